#include "engine/forms/question_value.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/live_controls.h"
#include "engine/hii/config_routing.h"
#include "engine/settings/variable_cache.h"

namespace {

uint8_t DateTimeStorage(const CONTROL_INFO& control) {
  const IfrOp op = control.IfrOp;
  return op ? op.As<EFI_IFR_DATE_TIME>().Flags & EFI_QF_DATE_TIME_STORAGE : EFI_QF_STORAGE_TIME;
}

// The questions whose value a refresh takes from their store; a marked checkbox is not one of them.
bool IsRefreshedType(ControlType type) {
  using enum ControlType;
  constexpr ControlType kRefreshed[] = {Date, Time, OneOf, Checkbox, Numeric, Password, OrderedList, String};
  return std::ranges::find(kRefreshed, type) != std::end(kRefreshed);
}

bool IsDate(const CONTROL_INFO& control) { return IfrOp(control.IfrOp).Code() == EFI_IFR_DATE_OP; }

// False when the store does not reach that far. A plain variable that does not exist counts as zeros.
Buffer ReadStoredBytes(uint32_t variable_id, size_t offset, size_t width) {
  const VARIABLE_INFO* info = GetVariableInfo(variable_id);
  if (!info) return {};
  if (IsEngineVariable(variable_id, *info) || info->Has(kVariableCacheOnly)) {
    const Buffer whole = NvramReadVariable(variable_id);
    if (!whole) return Buffer::Allocate(width);
    return offset + width <= whole.size() ? Buffer::CopyOf({&whole[offset], width}) : Buffer();
  }
  Buffer value;
  if (offset + width > info->Size || EFI_ERROR(ExtractConfigByVarInfo(*info, value, offset, width))) return {};
  return value;
}

template <typename Value>
EFI_STATUS ReadCached(const CONTROL_INFO& control, Value& value) {
  return CacheReadValue(control.VariableId, GetIfrVarOffset(control), sizeof value, &value);
}

template <typename Value>
EFI_STATUS WriteCached(const CONTROL_INFO& control, const Value& value) {
  return CacheWriteValue(control.VariableId, GetIfrVarOffset(control), sizeof value, &value);
}

EFI_STATUS GetCachedDateTime(const CONTROL_INFO& control, EFI_TIME& time) {
  if (IsDate(control)) {
    EFI_HII_DATE date{};
    const EFI_STATUS status = ReadCached(control, date);
    time.Year = date.Year;
    time.Month = date.Month;
    time.Day = date.Day;
    return status;
  }
  EFI_HII_TIME clock{};
  const EFI_STATUS status = ReadCached(control, clock);
  time.Hour = clock.Hour;
  time.Minute = clock.Minute;
  time.Second = clock.Second;
  return status;
}

// A field's largest value, and its first, which stands in when neither the given nor the stored value fits. Only values
// above the largest are replaced.
struct FieldRange {
  uint8_t first;
  uint8_t last;

  uint8_t Fit(uint8_t given, uint8_t stored) const { return given <= last ? given : stored <= last ? stored : first; }
};
constexpr FieldRange kMonths{1, 12};
constexpr FieldRange kDays{1, 31};
constexpr FieldRange kHours{0, 23};
constexpr FieldRange kMinutes{0, 59};
constexpr FieldRange kSeconds{0, 59};

EFI_STATUS SetCachedDateTime(const CONTROL_INFO& control, const EFI_TIME& time) {
  EFI_TIME now{};
  GetCachedDateTime(control, now);
  if (IsDate(control)) {
    return WriteCached(control,
                       EFI_HII_DATE{time.Year, kMonths.Fit(time.Month, now.Month), kDays.Fit(time.Day, now.Day)});
  }
  return WriteCached(control, EFI_HII_TIME{kHours.Fit(time.Hour, now.Hour), kMinutes.Fit(time.Minute, now.Minute),
                                           kSeconds.Fit(time.Second, now.Second)});
}

}  // namespace

uint16_t GetQuestionStorageWidth(const CONTROL_INFO& control) {
  return control.Type == ControlType::Text ? sizeof(EFI_STRING_ID) : GetIfrValueWidth(control.IfrOp);
}

EFI_STATUS RefreshQuestionValue(const CONTROL_INFO& control) {
  // An ordered list's stored bytes are its containers, however many options it lists.
  const size_t width = GetIfrValueWidth(control.IfrOp);
  if (width == 0 || !IsRefreshedType(control.Type)) return EFI_UNSUPPORTED;
  const bool date_or_time = control.Type == ControlType::Date || control.Type == ControlType::Time;
  if (date_or_time && DateTimeStorage(control) != EFI_QF_STORAGE_NORMAL) return EFI_SUCCESS;

  const uint16_t offset = GetIfrVarOffset(control);
  const Buffer stored = ReadStoredBytes(control.VariableId, offset, width);
  if (!stored) return EFI_SUCCESS;

  std::vector<uint8_t> cached(width);
  CacheAccessValue(CacheAccess::Read, gCurrentCache, control.VariableId, offset, width, cached.data());
  if (!std::ranges::equal(stored, cached)) {
    CacheStoreBytes(gCurrentCache, control.VariableId, offset, stored);
  } else if (control.Has(kControlInteractive)) {
    CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_RETRIEVE);
  }
  return EFI_SUCCESS;
}

EFI_STATUS GetDateTimeValue(const CONTROL_INFO& control, EFI_TIME& time) {
  bool enabled = false;
  bool pending = false;
  switch (DateTimeStorage(control)) {
    case EFI_QF_STORAGE_NORMAL:
      return GetCachedDateTime(control, time);
    case EFI_QF_STORAGE_TIME:
      return gRT->GetTime(&time, nullptr);
    case EFI_QF_STORAGE_WAKEUP:
      return gRT->GetWakeupTime(&enabled, &pending, &time);
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS SetDateTimeValue(const CONTROL_INFO& control, const EFI_TIME& time) {
  switch (DateTimeStorage(control)) {
    case EFI_QF_STORAGE_NORMAL:
      return SetCachedDateTime(control, time);
    case EFI_QF_STORAGE_TIME:
      return gRT->SetTime(&time);
    case EFI_QF_STORAGE_WAKEUP:
      return gRT->SetWakeupTime(true, &time);
    default:
      return EFI_UNSUPPORTED;
  }
}

bool IsEncodedPasswordControl(const CONTROL_INFO& control) {
  const PAGE_INFO* page = GetPageInfo(control.PageIndex);
  const PAGE_ID_INFO* page_id = page ? GetPageIdInfo(*page) : nullptr;
  for (const PasswordEncodingOverride& entry : gPasswordEncodingOverrides) {
    if (page_id && entry.form_set == page_id->FormSet && entry.question_id == control.QuestionId) return entry.encoded;
  }
  return control.VariableId == VARIABLE_ID_ZEPLVX_SETUP || control.VariableId == VARIABLE_ID_HDD_SECURITY;
}

std::optional<uint32_t> FindControlByQuestionId(uint32_t page_index, EFI_QUESTION_ID question_id) {
  const PAGE_INFO* page = GetPageInfo(page_index);
  const CONTROL_INFO* question = page ? FindQuestionOnPage(*page, question_id) : nullptr;
  if (!question) return std::nullopt;
  return std::ranges::find(page->Controls, question) - page->Controls.begin();
}
