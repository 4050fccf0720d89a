// Evaluates IFR expressions against the values in the cache. The control supplies the strings, the page on which
// questions are looked for first, and the meaning of THIS.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/control_info.h"
#include "engine/forms/ifr_op.h"

// A text travels with its value and never enters the package list, whose 16-bit ids would soon run out.
struct EXPRESSION_VALUE {
  uint8_t Type = EFI_IFR_TYPE_OTHER;
  uint64_t Number = 0;                 // of a string, its id when it has one
  std::optional<std::u16string> Text;  // of a string, unless its id names none
};

// The expression behind a condition or VALUE opcode; any other opcode gives a value of type OTHER.
EFI_STATUS EvaluateExpression(const CONTROL_INFO& control, IfrOp opener, EXPRESSION_VALUE& result);
// An expression that fails, or that the engine does not support, is false.
bool IsConditionTrue(const CONTROL_INFO& control, IfrOp condition);

// A READ, WRITE or VALUE expression of a form-map question, from its first opcode. A failure gives type UNDEFINED.
EXPRESSION_VALUE EvaluateMapExpression(IfrOp first, const CONTROL_INFO& control);

// Negative, zero or positive; nothing for values that cannot be compared.
std::optional<int> CompareValues(const EXPRESSION_VALUE& left, const EXPRESSION_VALUE& right);

// A question that does not exist reads as 0 and takes any write.
EFI_STATUS GetExpressionQuestionValue(EFI_QUESTION_ID question_id, uint32_t page_index, EXPRESSION_VALUE& value);
EFI_STATUS SetExpressionQuestionValue(EFI_QUESTION_ID question_id, uint32_t page_index, const EXPRESSION_VALUE& value);
