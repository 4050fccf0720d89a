#include "engine/forms/ifr_op.h"

bool IfrOp::IsQuestion() const {
  switch (Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_CHECKBOX_OP:
    case EFI_IFR_NUMERIC_OP:
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_ACTION_OP:
    case EFI_IFR_REF_OP:
    case EFI_IFR_DATE_OP:
    case EFI_IFR_TIME_OP:
    case EFI_IFR_STRING_OP:
    case EFI_IFR_ORDERED_LIST_OP:
      return true;
    default:
      return false;
  }
}

bool IfrOp::IsVisibilityCondition() const {
  return Code() == EFI_IFR_SUPPRESS_IF_OP || Code() == EFI_IFR_GRAY_OUT_IF_OP || Code() == EFI_IFR_DISABLE_IF_OP;
}

bool IfrOp::IsCheckCondition() const {
  return Code() == EFI_IFR_INCONSISTENT_IF_OP || Code() == EFI_IFR_NO_SUBMIT_IF_OP;
}

bool IfrOp::IsExpression() const {
  const auto between = [code = Code()](uint8_t first, uint8_t last) { return code >= first && code <= last; };
  return between(EFI_IFR_EQ_ID_VAL_OP, EFI_IFR_NOT_OP) || between(EFI_IFR_TO_LOWER_OP, EFI_IFR_MAP_OP) ||
         between(EFI_IFR_MATCH_OP, EFI_IFR_SET_OP) || between(EFI_IFR_EQUAL_OP, EFI_IFR_SPAN_OP) ||
         Code() == EFI_IFR_VERSION_OP || Code() == EFI_IFR_CATENATE_OP || Code() == EFI_IFR_SECURITY_OP ||
         Code() == EFI_IFR_MATCH2_OP;
}

IfrOp IfrOp::NextSibling() const {
  IfrOp op = Next();
  for (int depth = HasScope(); op && depth > 0; op = op.Next()) depth += op.DepthChange();
  return op;
}

IfrOp IfrOp::FindInScope(uint8_t code) const {
  for (IfrOp op : Scope()) {
    if (op.Code() == code) return op;
  }
  return {};
}

bool IsWellFormedIfr(std::span<const uint8_t> opcodes) {
  int depth = 0;
  while (opcodes.size() >= sizeof(EFI_IFR_OP_HEADER)) {
    const IfrOp op(opcodes.data());
    if (!op || op.Length() > opcodes.size()) return false;
    depth += op.DepthChange();
    if (depth < 0) return false;
    opcodes = opcodes.subspan(op.Length());
  }
  return opcodes.empty() && depth == 0;
}

size_t IfrTypeWidth(uint8_t type) {
  constexpr uint8_t kWidths[] = {
      1, 2, 4, 8, sizeof(bool), sizeof(EFI_HII_TIME), sizeof(EFI_HII_DATE), sizeof(EFI_STRING_ID)};
  return type < std::size(kWidths) ? kWidths[type] : 0;
}
