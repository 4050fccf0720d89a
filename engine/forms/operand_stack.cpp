#include "engine/forms/operand_stack.h"

#include <limits>

namespace {

constexpr size_t kMaxDepth = 1024;
constexpr uint16_t kUefiVersion = 0x231;
// Shifts count modulo the width of a value; C++ leaves a shift by the whole width undefined.
constexpr unsigned kValueBits = std::numeric_limits<uint64_t>::digits;

void Compare(uint8_t code, OperandStack& stack) {
  const EXPRESSION_VALUE right = stack.Pop();
  const auto order = CompareValues(stack.Pop(), right);
  if (!order || right.Type == EFI_IFR_TYPE_TIME || right.Type == EFI_IFR_TYPE_DATE) {
    return stack.Fail(EFI_INVALID_PARAMETER);
  }
  switch (code) {
    case EFI_IFR_EQUAL_OP:
      return stack.PushBoolean(*order == 0);
    case EFI_IFR_NOT_EQUAL_OP:
      return stack.PushBoolean(*order != 0);
    case EFI_IFR_GREATER_THAN_OP:
      return stack.PushBoolean(*order > 0);
    case EFI_IFR_GREATER_EQUAL_OP:
      return stack.PushBoolean(*order >= 0);
    case EFI_IFR_LESS_THAN_OP:
      return stack.PushBoolean(*order < 0);
    default:
      return stack.PushBoolean(*order <= 0);
  }
}

void Calculate(uint8_t code, OperandStack& stack) {
  const uint64_t right = stack.PopNumber();
  const uint64_t left = stack.PopNumber();
  const auto factor = static_cast<uint32_t>(right);
  switch (code) {
    case EFI_IFR_BITWISE_AND_OP:
      return stack.PushNumber(left & right);
    case EFI_IFR_BITWISE_OR_OP:
      return stack.PushNumber(left | right);
    case EFI_IFR_SHIFT_LEFT_OP:
      return stack.PushNumber(left << right % kValueBits);
    case EFI_IFR_SHIFT_RIGHT_OP:
      return stack.PushNumber(left >> right % kValueBits);
    case EFI_IFR_ADD_OP:
      return stack.PushNumber(left + right);
    case EFI_IFR_SUBTRACT_OP:
      return stack.PushNumber(left - right);
    case EFI_IFR_MULTIPLY_OP:
      return stack.PushNumber(left * factor);
    default:
      if (factor == 0) return stack.Fail(EFI_INVALID_PARAMETER);
      return stack.PushNumber(code == EFI_IFR_DIVIDE_OP ? left / factor : left % factor);
  }
}

}  // namespace

void OperandStack::Fail(EFI_STATUS status) {
  if (!Failed()) status_ = status;
}

void OperandStack::Push(EXPRESSION_VALUE value) {
  if (values_.size() == kMaxDepth) return Fail(EFI_OUT_OF_RESOURCES);
  values_.push_back(std::move(value));
}

EXPRESSION_VALUE OperandStack::Pop() {
  if (values_.empty()) {
    Fail(EFI_ACCESS_DENIED);
    return {};
  }
  EXPRESSION_VALUE value = std::move(values_.back());
  values_.pop_back();
  return value;
}

bool OperandStack::PopBoolean() {
  const EXPRESSION_VALUE value = Pop();
  if (value.Type != EFI_IFR_TYPE_BOOLEAN) Fail(EFI_INVALID_PARAMETER);
  return value.Number != 0;
}

uint64_t OperandStack::PopNumber() {
  const EXPRESSION_VALUE value = Pop();
  if (value.Type > EFI_IFR_TYPE_DATE) Fail(EFI_INVALID_PARAMETER);
  return value.Number;
}

uint64_t OperandStack::PopInteger(EFI_STATUS wrong_type) {
  const EXPRESSION_VALUE value = Pop();
  if (value.Type > EFI_IFR_TYPE_NUM_SIZE_64) Fail(wrong_type);
  return value.Number;
}

uint16_t OperandStack::PopId() {
  const uint64_t id = PopInteger(EFI_NOT_FOUND);
  if (id > UINT16_MAX) Fail(EFI_NOT_FOUND);
  return static_cast<uint16_t>(id);
}

std::u16string OperandStack::PopText(EFI_STATUS wrong_type, EFI_STATUS missing) {
  EXPRESSION_VALUE value = Pop();
  if (value.Type != EFI_IFR_TYPE_STRING) Fail(wrong_type);
  if (!value.Text) Fail(missing);
  return std::move(value.Text).value_or(u"");
}

bool ApplyConstant(IfrOp op, OperandStack& stack) {
  switch (op.Code()) {
    case EFI_IFR_UINT8_OP:
    case EFI_IFR_UINT16_OP:
    case EFI_IFR_UINT32_OP:
    case EFI_IFR_UINT64_OP: {
      const uint8_t type = op.Code() - EFI_IFR_UINT8_OP;
      stack.PushNumber(op.Number(sizeof(EFI_IFR_OP_HEADER), size_t{1} << type), type);
      return true;
    }
    case EFI_IFR_TRUE_OP:
    case EFI_IFR_FALSE_OP:
      stack.PushBoolean(op.Code() == EFI_IFR_TRUE_OP);
      return true;
    case EFI_IFR_ZERO_OP:
    case EFI_IFR_ONE_OP:
      stack.PushNumber(op.Code() == EFI_IFR_ONE_OP, EFI_IFR_TYPE_NUM_SIZE_8);
      return true;
    case EFI_IFR_ONES_OP:
      stack.PushNumber(UINT64_MAX);
      return true;
    case EFI_IFR_VERSION_OP:
      stack.PushNumber(kUefiVersion, EFI_IFR_TYPE_NUM_SIZE_16);
      return true;
    case EFI_IFR_UNDEFINED_OP:
      stack.Push({});
      return true;
    default:
      return false;
  }
}

bool ApplyBinaryOperator(IfrOp op, OperandStack& stack) {
  const uint8_t code = op.Code();
  if (code < EFI_IFR_EQUAL_OP || code > EFI_IFR_MODULO_OP || code == EFI_IFR_BITWISE_NOT_OP) return false;
  (code <= EFI_IFR_LESS_EQUAL_OP ? Compare : Calculate)(code, stack);
  return true;
}

bool ApplyLogicOperator(IfrOp op, OperandStack& stack) {
  switch (op.Code()) {
    case EFI_IFR_AND_OP:
    case EFI_IFR_OR_OP: {
      const bool right = stack.PopBoolean();
      const bool left = stack.PopBoolean();
      stack.PushBoolean(op.Code() == EFI_IFR_AND_OP ? left && right : left || right);
      return true;
    }
    case EFI_IFR_NOT_OP:
      stack.PushBoolean(!stack.PopBoolean());
      return true;
    case EFI_IFR_BITWISE_NOT_OP:
      stack.PushNumber(~stack.PopNumber());
      return true;
    case EFI_IFR_CONDITIONAL_OP: {
      const EXPRESSION_VALUE when_true = stack.Pop();
      const EXPRESSION_VALUE when_false = stack.Pop();
      stack.Push(stack.PopBoolean() ? when_true : when_false);
      return true;
    }
    case EFI_IFR_DUP_OP: {
      const EXPRESSION_VALUE value = stack.Pop();
      stack.Push(value);
      stack.Push(value);
      return true;
    }
    default:
      return false;
  }
}

std::optional<int> CompareValues(const EXPRESSION_VALUE& left, const EXPRESSION_VALUE& right) {
  if (left.Type >= EFI_IFR_TYPE_OTHER || right.Type >= EFI_IFR_TYPE_OTHER) return std::nullopt;
  if (left.Type != EFI_IFR_TYPE_STRING && right.Type != EFI_IFR_TYPE_STRING) {
    // By the sign of the difference, so that the all-ones of a failed FIND is less than every position.
    const auto difference = static_cast<int64_t>(left.Number - right.Number);
    return (difference > 0) - (difference < 0);
  }
  if (left.Type != right.Type) return std::nullopt;
  if (left.Number != 0 && left.Number == right.Number) return 0;
  return left.Text && right.Text ? std::optional(left.Text->compare(*right.Text)) : std::nullopt;
}
