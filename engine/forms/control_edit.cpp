#include "engine/forms/control_edit.h"

#include <algorithm>

#include "engine/forms/ifr_access.h"
#include "platform/base/byte_reader.h"

namespace {

size_t LengthWithScope(IfrOp op) {
  size_t length = op.Length();
  for (IfrOp inner : op.Scope()) length += inner.Length();
  return length + (op.HasScope() ? sizeof(EFI_IFR_OP_HEADER) : 0);
}

// Copies from the control's condition to `kept` bytes into its opcode, and returns the opcode in the copy.
uint8_t* CopyControlIfr(CONTROL_INFO& control, size_t kept, size_t room) {
  if (!IfrOp(control.IfrOp)) return nullptr;
  const bool has_condition = IfrOp(control.Condition).IsBefore(control.IfrOp);
  const uint8_t* start = has_condition ? control.Condition : control.IfrOp;
  const size_t prefix = control.IfrOp - start;

  std::shared_ptr<Buffer> copy(new Buffer(Buffer::Allocate(prefix + kept + room + kIfrTerminatorSize)));
  if (!*copy) return nullptr;
  std::copy_n(start, prefix + kept, copy->data());
  uint8_t* op = copy->data() + prefix;
  control.Condition = has_condition ? copy->data() : nullptr;
  control.IfrOp = op;
  control.IfrStorage = std::move(copy);
  return op;
}

// `target` is the control's opcode, or one between its condition and that.
bool SetField(CONTROL_INFO& control, IfrOp target, size_t offset, uint16_t value) {
  if (offset + sizeof value > target.Length() || IfrOp(control.IfrOp).IsBefore(target)) return false;
  const size_t distance = control.IfrOp - target.Address();
  const size_t length = target.Length();
  uint8_t* op = CopyControlIfr(control, LengthWithScope(control.IfrOp), 0);
  return op && WriteAt({op - distance, length}, offset, value);
}

bool IsStatement(IfrOp op) {
  return op.IsQuestion() || op.Code() == EFI_IFR_TEXT_OP || op.Code() == EFI_IFR_SUBTITLE_OP ||
         op.Code() == EFI_IFR_RESET_BUTTON_OP;
}

}  // namespace

bool SetControlPrompt(CONTROL_INFO& control, EFI_STRING_ID prompt) {
  control.Prompt = prompt;
  return IsStatement(control.IfrOp) && SetField(control, control.IfrOp, offsetof(EFI_IFR_STATEMENT, Prompt), prompt);
}

bool SetControlHelp(CONTROL_INFO& control, EFI_STRING_ID help) {
  control.Help = help;
  return IsStatement(control.IfrOp) && SetField(control, control.IfrOp, offsetof(EFI_IFR_STATEMENT, Help), help);
}

bool SetControlVarOffset(CONTROL_INFO& control, uint16_t offset) {
  return IfrOp(control.IfrOp).IsQuestion() &&
         SetField(control, control.IfrOp, offsetof(EFI_IFR_QUESTION, VarStoreInfo), offset);
}

bool SetControlConditionValue(CONTROL_INFO& control, uint16_t value) {
  const IfrOp test = FindSpecialConditionTest(control).test;
  if (test.Code() == EFI_IFR_EQ_ID_VAL_OP) return SetField(control, test, offsetof(EFI_IFR_EQ_ID_VAL, Value), value);
  return test.Code() == EFI_IFR_EQ_ID_VAL_LIST_OP && SetField(control, test, sizeof(EFI_IFR_EQ_ID_VAL_LIST), value);
}

uint8_t* GrowControlOpForOptions(size_t extra_options, CONTROL_INFO& control) {
  return CopyControlIfr(control, IfrOp(control.IfrOp).Length(),
                        extra_options * kMaxOptionOpSize + sizeof(EFI_IFR_OP_HEADER));
}
