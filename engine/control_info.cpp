#include "engine/control_info.h"

#include "engine/forms/ifr_op.h"

namespace {

constexpr EFI_GUID kCheckboxMark = Guid("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6");

}  // namespace

ControlType GetCheckboxControlType(const CONTROL_INFO& control) {
  for (IfrOp op : IfrOp(control.IfrOp).Scope()) {
    if (op.Code() == EFI_IFR_GUID_OP && op.As<EFI_GUID>(sizeof(EFI_IFR_OP_HEADER)) == kCheckboxMark) {
      return ControlType::MarkedCheckbox;
    }
  }
  return ControlType::Checkbox;
}
