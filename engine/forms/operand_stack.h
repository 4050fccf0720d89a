// The operands of an expression. The first failure sticks, and later pops give harmless values, so an operator reads
// straight through and the evaluator looks at the status once.
#pragma once

#include <vector>

#include "engine/forms/expression.h"

class OperandStack {
 public:
  EFI_STATUS Status() const { return status_; }
  bool Failed() const { return EFI_ERROR(status_); }
  size_t Depth() const { return values_.size(); }
  void Fail(EFI_STATUS status);

  void Push(EXPRESSION_VALUE value);
  void PushNumber(uint64_t number, uint8_t type = EFI_IFR_TYPE_NUM_SIZE_64) { Push({type, number, {}}); }
  void PushBoolean(bool value) { PushNumber(value, EFI_IFR_TYPE_BOOLEAN); }
  void PushText(std::u16string text) { Push({EFI_IFR_TYPE_STRING, 0, std::move(text)}); }

  EXPRESSION_VALUE Pop();
  bool PopBoolean();
  // Anything that has a number: an integer, a boolean, a time or a date.
  uint64_t PopNumber();
  uint64_t PopInteger(EFI_STATUS wrong_type = EFI_UNSUPPORTED);
  // A question's or a string's id.
  uint16_t PopId();
  std::u16string PopText(EFI_STATUS wrong_type = EFI_UNSUPPORTED, EFI_STATUS missing = EFI_NOT_FOUND);

 private:
  std::vector<EXPRESSION_VALUE> values_;
  EFI_STATUS status_ = EFI_SUCCESS;
};

// Each applies the opcode when it is of its kind, and says whether it was.
bool ApplyConstant(IfrOp op, OperandStack& stack);
bool ApplyBinaryOperator(IfrOp op, OperandStack& stack);
bool ApplyLogicOperator(IfrOp op, OperandStack& stack);
bool ApplyStringOperator(IfrOp op, OperandStack& stack);
