#include "engine/forms/question_scope.h"

#include <algorithm>
#include <limits>

#include "engine/forms/ifr_access.h"
#include "engine/forms/page_defaults.h"
#include "platform/base/pool.h"

namespace {

constexpr uint16_t kStandardDefaultId = 0;
// The forms of this platform use 0x20, where UEFI has 1.
constexpr uint16_t kFailsafeDefaultId = 0x20;

constexpr unsigned kTicksPerSecond = 5;
// An action button inside a SUPPRESS_IF that tests for this value is called back at every tick.
constexpr uint16_t kPeriodicActionValue = 11;

uint32_t ControlFlags(uint8_t question_flags) {
  return (question_flags & EFI_IFR_FLAG_READ_ONLY ? kControlReadOnly : 0) |
         (question_flags & EFI_IFR_FLAG_CALLBACK ? kControlInteractive : 0) |
         (question_flags & EFI_IFR_FLAG_RESET_REQUIRED ? kControlResetRequired : 0);
}

// Empty unless the DEFAULT holds a constant that a variable can hold; a string's id is none.
ByteSpan ReadIfrValue(IfrOp op) {
  const uint8_t type = op.As<EFI_IFR_DEFAULT>().Type;
  if (type == EFI_IFR_TYPE_OTHER) {
    const IfrOp constant = op.Next().Next();
    const bool is_constant =
        op.HasScope() && op.Next().Code() == EFI_IFR_VALUE_OP && constant.IsNumberConstant() && constant.Next().IsEnd();
    return is_constant ? constant.Tail(sizeof(EFI_IFR_OP_HEADER)) : ByteSpan();
  }
  const ByteSpan value = op.Tail(sizeof(EFI_IFR_DEFAULT));
  if (type == EFI_IFR_TYPE_BUFFER || (type == EFI_IFR_TYPE_REF && !op.HasScope())) return value;
  return type == EFI_IFR_TYPE_STRING ? ByteSpan() : value.first(std::min(value.size(), IfrTypeWidth(type)));
}

// Collects the defaults as they come, and fits them all to one width at the end.
class DefaultCollector {
 public:
  explicit DefaultCollector(CONTROL_INFO& control) : control_(control), op_(control.IfrOp) {
    if (op_.Code() != EFI_IFR_CHECKBOX_OP) return;
    const uint8_t flags = op_.As<EFI_IFR_CHECKBOX>().Flags;
    control_.OptimalDefault = {(flags & EFI_IFR_CHECKBOX_DEFAULT) != 0};
    control_.FailsafeDefault = {(flags & EFI_IFR_CHECKBOX_DEFAULT_MFG) != 0};
  }

  void AddOption(IfrOp op) {
    const auto option = op.As<EFI_IFR_ONE_OF_OPTION>();
    ByteSpan value = op.Tail(sizeof option);
    if (option.Type != EFI_IFR_TYPE_BUFFER) value = value.first(std::min(value.size(), IfrTypeWidth(option.Type)));
    if (option.Flags & EFI_IFR_OPTION_DEFAULT) control_.OptimalDefault.assign(value.begin(), value.end());
    if (option.Flags & EFI_IFR_OPTION_DEFAULT_MFG) control_.FailsafeDefault.assign(value.begin(), value.end());
  }

  void AddDefault(IfrOp op) {
    const auto header = op.As<EFI_IFR_DEFAULT>();
    const ByteSpan value = ReadIfrValue(op);
    if (value.empty()) {
      if (header.Type == EFI_IFR_TYPE_OTHER || (header.Type >= EFI_IFR_TYPE_REF && op.HasScope())) {
        control_.Flags |= kControlExpressionDefault;
        computed_ |= header.DefaultId == kStandardDefaultId;
      }
      return;
    }
    has_constant_ = true;
    control_.ExtraDefaults.push_back({header.DefaultId, {value.begin(), value.end()}});
    if (header.DefaultId == kStandardDefaultId) control_.OptimalDefault = control_.ExtraDefaults.back().Value;
    if (header.DefaultId == kFailsafeDefaultId) control_.FailsafeDefault = control_.ExtraDefaults.back().Value;
  }

  void Finish() {
    control_.Width = Width();
    control_.OptimalDefault.resize(control_.Width);
    control_.FailsafeDefault.resize(control_.Width);
    if (!HasDefaultEntries(control_.Width)) control_.ExtraDefaults.clear();
    for (ControlDefault& entry : control_.ExtraDefaults) entry.Value.resize(control_.Width);
  }

 private:
  // Width 0 leaves the stored value as the default.
  uint16_t Width() const {
    if (computed_) return 0;
    switch (op_.Code()) {
      case EFI_IFR_ONE_OF_OP:
      case EFI_IFR_NUMERIC_OP:
      case EFI_IFR_CHECKBOX_OP:
      case EFI_IFR_ORDERED_LIST_OP:
        return GetIfrValueWidth(op_);
      case EFI_IFR_REF_OP:
        return has_constant_ ? sizeof(EFI_HII_REF) : 0;
      default:
        return has_constant_ ? GetIfrValueWidth(op_) : 0;
    }
  }

  CONTROL_INFO& control_;
  IfrOp op_;
  bool has_constant_ = false;
  bool computed_ = false;
};

// A long interval is cut to the longest period that a control can hold.
uint8_t RefreshTicks(uint8_t seconds) {
  return std::min<unsigned>(seconds * kTicksPerSecond, std::numeric_limits<uint8_t>::max());
}

uint8_t OwnRefreshPeriod(const CONTROL_INFO& control) {
  const IfrOp op = control.IfrOp;
  if (op.Code() == EFI_IFR_ACTION_OP) return GetSuppressIfValue(control.Condition, op) == kPeriodicActionValue;
  const bool in_clock = (op.Code() == EFI_IFR_DATE_OP || op.Code() == EFI_IFR_TIME_OP) &&
                        (op.As<EFI_IFR_DATE_TIME>().Flags & EFI_QF_DATE_TIME_STORAGE) == EFI_QF_STORAGE_TIME;
  return in_clock ? kTicksPerSecond : 0;
}

}  // namespace

void ParseQuestionScope(CONTROL_INFO& control) {
  const IfrOp statement = control.IfrOp;
  if (statement.IsQuestion()) {
    control.QuestionId = statement.As<EFI_IFR_QUESTION>().QuestionId;
    control.Flags |= ControlFlags(statement.As<EFI_IFR_QUESTION>().Flags);
  }
  control.SetRefreshPeriod(OwnRefreshPeriod(control));

  DefaultCollector defaults(control);
  for (IfrOp op : statement.Scope()) {
    switch (op.Code()) {
      case EFI_IFR_ONE_OF_OPTION_OP:
        defaults.AddOption(op);
        break;
      case EFI_IFR_DEFAULT_OP:
        defaults.AddDefault(op);
        break;
      case EFI_IFR_LOCKED_OP:
        control.Flags |= kControlReadOnly;
        break;
      case EFI_IFR_REFRESH_OP:
        control.SetRefreshPeriod(RefreshTicks(op.As<EFI_IFR_REFRESH>().RefreshInterval));
        break;
      case EFI_IFR_REFRESH_ID_OP:
        control.Flags |= kControlRefreshByEvent;
        break;
      case EFI_IFR_VARSTORE_DEVICE_OP:
        control.DevicePathId = op.As<EFI_IFR_VARSTORE_DEVICE>().DevicePath;
        break;
    }
  }
  defaults.Finish();
}

bool HasMappedExpressions(IfrOp statement) {
  return statement.FindInScope(EFI_IFR_READ_OP) || statement.FindInScope(EFI_IFR_WRITE_OP) ||
         statement.FindInScope(EFI_IFR_MAP_OP);
}
