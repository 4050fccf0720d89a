// The fields of a control's IFR opcode. Every function gives 0 for a null opcode and for one without that field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/control_info.h"
#include "engine/forms/ifr_op.h"
#include "platform/base/pool.h"

struct SPECIAL_GUID_INFO;

inline constexpr uint16_t kNoStorageOffset = 0xFFFF;

EFI_STRING_ID GetIfrHelpToken(IfrOp op);
// 0 for TEXT and SUBTITLE; CONTROL_INFO::Prompt has theirs.
EFI_STRING_ID GetIfrPromptToken(IfrOp op);
EFI_STRING_ID GetIfrTitleToken(IfrOp op);
// The question's prompt as the user reads it, without the blanks around it.
std::u16string GetQuestionPrompt(const CONTROL_INFO& control);

// Of a NUMERIC, without sign extension; the length in characters of a PASSWORD or STRING.
uint64_t GetIfrMinimum(IfrOp op);
uint64_t GetIfrMaximum(IfrOp op);
uint64_t GetIfrStep(IfrOp op);

// In bytes; 0 for an ordered list.
uint16_t GetIfrQuestionWidth(IfrOp op);
// The same, with all containers of an ordered list.
uint16_t GetIfrValueWidth(IfrOp op);
// Where the question's value lies in its variable.
uint16_t GetIfrVarOffset(const CONTROL_INFO& control);
// The question's value within a value of its whole variable: empty when the question has no store there or the
// variable's value is too short to hold it.
ByteSpan GetQuestionBytes(const CONTROL_INFO& control, ByteSpan variable);
MutableByteSpan GetQuestionBytes(const CONTROL_INFO& control, MutableByteSpan variable);

struct IfrOption {
  EFI_STRING_ID text;
  uint64_t value;
};

struct IfrOptionList {
  EFI_HII_HANDLE handle;  // of the texts: the driver's own package list for a checkbox
  std::vector<IfrOption> options;
  bool interactive;
  EFI_QUESTION_ID question_id;
};

// The options that are not suppressed now. A checkbox has "Disabled" 0 and "Enabled" 1.
IfrOptionList GetIfrOptionList(const CONTROL_INFO& control);

struct IfrValueType {
  uint8_t type = EFI_IFR_TYPE_NUM_SIZE_8;
  uint8_t width = 1;
};
// Of the first option that is not suppressed.
std::optional<IfrValueType> GetIfrOptionValueType(const CONTROL_INFO& control);

// Sends an action button's configuration string, when it has one.
EFI_STATUS RouteActionConfig(const CONTROL_INFO& control);

// Special controls: those inside a condition that tests a variable with a listed GUID.

inline constexpr uint16_t kNotSpecial = 0xFFFE;
inline constexpr uint16_t kDynamicListTemplate = 0xFFFF;
inline constexpr uint16_t kNoSuppressValue = 0xFFFF;

struct SpecialConditionTest {
  IfrOp test;  // empty for an ordinary control
  uint32_t variable_id = 0;
  const SPECIAL_GUID_INFO* info = nullptr;
};
SpecialConditionTest FindSpecialConditionTest(const CONTROL_INFO& control);

// The value that the special condition compares against, or kNotSpecial.
uint16_t GetControlConditionValue(const CONTROL_INFO& control, const SPECIAL_GUID_INFO** info = nullptr);
// The variable of the question that the outermost condition tests; 0 for none.
uint32_t GetConditionVariable(const CONTROL_INFO& control);
// The value that the innermost SUPPRESS_IF between the two opcodes compares against, or kNoSuppressValue.
uint16_t GetSuppressIfValue(IfrOp scope_start, IfrOp position);
// The length of a condition opcode and its first operand.
size_t ConditionPrefixLength(IfrOp op);
