// The expression operators that take or give a text.
#include <algorithm>

#include "engine/forms/operand_stack.h"
#include "engine/hii/config_strings.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/collation.h"

namespace {

constexpr size_t kMaxTextLength = 4096;

std::u16string UpperCased(std::u16string text) {
  std::ranges::transform(text, text.begin(), ToUpper<char16_t>);
  return text;
}

EFI_UNICODE_COLLATION_PROTOCOL* Collation(OperandStack& stack) {
  auto* collation = LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>();
  if (!collation) stack.Fail(EFI_NOT_FOUND);
  return collation;
}

void IfrChangeCase(OperandStack& stack, bool upper) {
  std::u16string text = stack.PopText();
  if (auto* collation = Collation(stack)) (upper ? collation->StrUpr : collation->StrLwr)(collation, text.data());
  stack.PushText(std::move(text));
}

void IfrMatch(OperandStack& stack) {
  const std::u16string text = stack.PopText();
  const std::u16string pattern = stack.PopText();
  auto* collation = Collation(stack);
  stack.PushBoolean(collation && collation->MetaiMatch(collation, text.c_str(), pattern.c_str()));
}

void IfrToString(OperandStack& stack, uint8_t format) {
  constexpr std::u16string_view kFormats[] = {u"%d", u"%d", u"%x", u"%X"};
  EXPRESSION_VALUE value = stack.Pop();
  if (value.Type == EFI_IFR_TYPE_STRING) return stack.Push(std::move(value));
  if (value.Type == EFI_IFR_TYPE_BOOLEAN) return stack.PushText(value.Number ? u"True" : u"False");
  if (value.Type > EFI_IFR_TYPE_NUM_SIZE_64 || format >= std::size(kFormats)) return stack.Fail(EFI_UNSUPPORTED);
  stack.PushText(Format(kFormats[format], static_cast<int64_t>(value.Number)));
}

void IfrToUint(OperandStack& stack) {
  const EXPRESSION_VALUE value = stack.Pop();
  if (value.Type > EFI_IFR_TYPE_STRING) return stack.Fail(EFI_UNSUPPORTED);
  if (value.Type != EFI_IFR_TYPE_STRING) return stack.PushNumber(value.Number);
  if (!value.Text) return stack.Fail(EFI_NOT_FOUND);

  uint64_t number = 0;
  if (const size_t prefix = UpperCased(*value.Text).find(u"0X"); prefix != std::u16string::npos) {
    const std::vector<uint8_t> bytes = HexToLittleEndian(value.Text->substr(prefix + 2));
    if (bytes.size() <= sizeof number) std::ranges::copy(bytes, MutableBytesOf(number).begin());
  }
  stack.PushNumber(number);
}

void IfrToBoolean(OperandStack& stack) {
  EXPRESSION_VALUE value = stack.Pop();
  if (value.Type < EFI_IFR_TYPE_STRING) return stack.PushBoolean(value.Number != 0);
  if (value.Type > EFI_IFR_TYPE_STRING) return stack.Push(std::move(value));
  if (!value.Text) return stack.Fail(EFI_INVALID_PARAMETER);
  if (value.Text == u"true" || value.Text == u"false") return stack.PushBoolean(value.Text == u"true");
  stack.Push({});
}

void IfrCatenate(OperandStack& stack) {
  const std::u16string second = stack.PopText();
  const std::u16string first = stack.PopText();
  if (first.size() + second.size() > kMaxTextLength) return stack.Fail(EFI_OUT_OF_RESOURCES);
  stack.PushText(first + second);
}

void IfrMid(OperandStack& stack) {
  const uint64_t length = stack.PopInteger();
  const uint64_t start = stack.PopInteger();
  const std::u16string text = stack.PopText();
  stack.PushText(start < text.size() ? text.substr(start, length) : u"");
}

void IfrFind(OperandStack& stack, uint8_t format) {
  constexpr uint8_t kIgnoreCase = 1;
  if (format > kIgnoreCase) return stack.Fail(EFI_UNSUPPORTED);
  const auto pop_text = [&] { return format == kIgnoreCase ? UpperCased(stack.PopText()) : stack.PopText(); };
  const uint64_t start = stack.PopInteger();
  const std::u16string wanted = pop_text();
  const std::u16string text = pop_text();
  stack.PushNumber(start < text.size() ? text.find(wanted, start) : std::u16string::npos);
}

void IfrToken(OperandStack& stack) {
  uint64_t index = stack.PopInteger();
  const std::u16string delimiter = stack.PopText();
  const std::u16string text = stack.PopText();
  const auto end_of_piece = [&](size_t from) { return delimiter.empty() ? text.npos : text.find(delimiter, from); };
  size_t start = 0;
  for (; index > 0; --index) {
    const size_t end = end_of_piece(start);
    if (end == text.npos) return stack.PushText(u"");
    start = end + delimiter.size();
  }
  stack.PushText(text.substr(start, end_of_piece(start) - start));
}

void IfrSpan(OperandStack& stack, uint8_t flags) {
  constexpr uint8_t kFirstNonMatching = 1;
  size_t position = stack.PopInteger();
  const std::u16string pairs = stack.PopText();
  const std::u16string text = stack.PopText();
  if (position >= text.size()) return stack.Fail(EFI_UNSUPPORTED);

  const auto in_a_pair = [&pairs](char16_t c) {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
      if (c >= pairs[i] && c <= pairs[i + 1]) return true;
    }
    return false;
  };
  while (position < text.size() && in_a_pair(text[position]) == (flags == kFirstNonMatching)) ++position;
  stack.PushNumber(position);
}

}  // namespace

bool ApplyStringOperator(IfrOp op, OperandStack& stack) {
  const auto argument = op.As<uint8_t>(sizeof(EFI_IFR_OP_HEADER));
  switch (op.Code()) {
    case EFI_IFR_TO_LOWER_OP:
    case EFI_IFR_TO_UPPER_OP:
      IfrChangeCase(stack, op.Code() == EFI_IFR_TO_UPPER_OP);
      break;
    case EFI_IFR_MATCH_OP:
      IfrMatch(stack);
      break;
    case EFI_IFR_TO_STRING_OP:
      IfrToString(stack, argument);
      break;
    case EFI_IFR_TO_UINT_OP:
      IfrToUint(stack);
      break;
    case EFI_IFR_TO_BOOLEAN_OP:
      IfrToBoolean(stack);
      break;
    case EFI_IFR_CATENATE_OP:
      IfrCatenate(stack);
      break;
    case EFI_IFR_MID_OP:
      IfrMid(stack);
      break;
    case EFI_IFR_FIND_OP:
      IfrFind(stack, argument);
      break;
    case EFI_IFR_TOKEN_OP:
      IfrToken(stack);
      break;
    case EFI_IFR_SPAN_OP:
      IfrSpan(stack, argument);
      break;
    case EFI_IFR_LENGTH_OP:
      stack.PushNumber(stack.PopText(EFI_INVALID_PARAMETER, EFI_INVALID_PARAMETER).size());
      break;
    default:
      return false;
  }
  return true;
}
