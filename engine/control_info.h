// The record through which every layer reaches one setup item: a question, a text or a reference to another page.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uefi/types.h"

enum class ControlType : uint16_t {
  Placeholder = 0,  // LOCKED and MODAL_TAG; never shown
  Ref = 1,
  Label = 2,
  Text = 3,
  Date = 4,
  Time = 5,
  OneOf = 6,
  Subtitle = 8,
  InconsistentIf = 9,
  Checkbox = 10,
  Numeric = 11,
  Password = 13,
  PageMenu = 14,
  OrderedList = 15,
  String = 19,
  NoSubmitIf = 22,
  Action = 27,
  ResetButton = 28,
  Rule = 29,
  PageLink = 30,
  MarkedCheckbox = 31,
};

inline constexpr uint32_t kControlValid = 0x01;
inline constexpr uint32_t kControlAccessMask = 0x06;  // only the setup data's own records carry access bits
inline constexpr uint32_t kControlResetRequired = 0x08;
inline constexpr uint32_t kControlReadOnly = 0x10;
inline constexpr uint32_t kControlInteractive = 0x20;
inline constexpr uint32_t kControlExpressionDefault = 0x40;
inline constexpr uint32_t kControlRefreshMask = 0xFF00;
inline constexpr uint32_t kControlRefreshByEvent = 0x10000;
inline constexpr uint32_t kControlMapped = 0x20000;  // READ, WRITE or MAP expressions on a form-map page

inline constexpr uint16_t kNoPage = 0xFFFF;

struct ControlDefault {
  uint16_t DefaultId = 0;
  std::vector<uint8_t> Value;
};

struct CONTROL_INFO {
  EFI_HII_HANDLE Handle = nullptr;
  uint32_t VariableId = 0;
  uint16_t QuestionId = 0;  // the rule id for a rule
  EFI_STRING_ID DevicePathId = 0;
  uint16_t TargetQuestionId = 0;
  ControlType Type = ControlType::Placeholder;
  uint16_t PageIndex = 0;
  uint16_t TargetPageIndex = kNoPage;
  uint32_t Flags = 0;
  EFI_STRING_ID Help = 0;
  EFI_STRING_ID Prompt = 0;
  // With the form id these two identify a control from one boot to the next; the tag counts a form's statements.
  uint16_t ControlSubTag = 0;
  uint16_t ControlTag = 0;

  const uint8_t* IfrOp = nullptr;          // null for inconsistent-if and no-submit-if records
  const uint8_t* Condition = nullptr;      // the outermost condition around the control
  std::shared_ptr<const void> IfrStorage;  // keeps what those two point into alive

  uint16_t Width = 0;  // of each default; 0 when the control has none
  std::vector<uint8_t> FailsafeDefault;
  std::vector<uint8_t> OptimalDefault;
  std::vector<ControlDefault> ExtraDefaults;

  bool Has(uint32_t flag) const { return (Flags & flag) != 0; }
  uint8_t AccessBits() const { return (Flags & kControlAccessMask) >> 1; }
  // In ticks of 0.2 s; 0 for a control that is never refreshed.
  uint8_t RefreshPeriod() const { return (Flags & kControlRefreshMask) >> 8; }
  void SetRefreshPeriod(uint8_t ticks) { Flags = (Flags & ~kControlRefreshMask) | uint32_t{ticks} << 8; }
};

// Checkbox, or MarkedCheckbox when the marking GUID opcode lies anywhere in the control's scope.
ControlType GetCheckboxControlType(const CONTROL_INFO& control);
