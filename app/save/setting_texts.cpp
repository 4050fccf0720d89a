#include "app/save/setting_texts.h"

#include <algorithm>

#include "app/binding/item_values.h"
#include "engine/forms/conditions.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/text_strings.h"
#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "platform/uefi/board_setup.h"

namespace {

// Of the board's own form set.
constexpr uint16_t kUnlistedForms[] = {10082, 10005, 10081, 10361, 10038, 10025, 10022, 10023, 10024, 10265, 10281};

// The question's bytes, with room behind them so that they can be read as a 64-bit number.
Buffer ReadQuestion(const CONTROL_INFO& control, VARIABLE_CACHE* snapshot) {
  const size_t width = GetIfrQuestionWidth(control.IfrOp);
  const uint16_t offset = GetIfrVarOffset(control);
  Buffer bytes = Buffer::Allocate(std::max(width, sizeof(uint64_t)));
  if (!bytes || (snapshot && control.VariableId >= snapshot->size())) return {};
  const EFI_STATUS status =
      snapshot ? CacheAccessValue(CacheAccess::Read, *snapshot, control.VariableId, offset, width, bytes.data())
               : CacheReadValue(control.VariableId, offset, width, bytes.data());
  return EFI_ERROR(status) ? Buffer() : std::move(bytes);
}

// A value that no option has counts as the first.
size_t FindOptionIndex(const IfrOptionList& list, uint64_t value) {
  const auto found = std::ranges::find(list.options, value, &IfrOption::value);
  return found == list.options.end() ? 0 : found - list.options.begin();
}

std::u16string OptionText(const CONTROL_INFO& control, uint64_t value) {
  const IfrOptionList list = GetIfrOptionList(control);
  if (list.options.empty()) return {};
  return HiiText(list.handle, list.options[FindOptionIndex(list, value)].text);
}

std::u16string FormatNumberText(const CONTROL_INFO& control, uint64_t value) {
  const DisplayMode mode = GetDisplayMode(control);
  if (mode != DisplayMode::Signed) return Format(mode == DisplayMode::Hex ? u"%x" : u"%u", value);
  const size_t unused_bits = 64 - 8 * std::clamp<size_t>(GetIfrQuestionWidth(control.IfrOp), 1, sizeof value);
  return Format(u"%d", static_cast<int64_t>(value << unused_bits) >> unused_bits);
}

}  // namespace

bool HoldsListedSettings(const PAGE_INFO& page) {
  if (!page.Handle || page.FormId == 0) return false;
  const PAGE_ID_INFO* id = GetPageIdInfo(page);
  return !id || id->FormSet != kMainFormSetGuid || std::ranges::count(kUnlistedForms, page.FormId) == 0;
}

bool IsListedSetting(const CONTROL_INFO& control) {
  using enum ControlType;
  if (control.Type != OneOf && control.Type != Checkbox && control.Type != Numeric && control.Type != String) {
    return false;
  }
  const ControlCondition condition = CheckControlCondition(control);
  return (condition == ControlCondition::None || condition == ControlCondition::GrayedOut) &&
         GetControlConditionValue(control) == kNotSpecial;
}

std::optional<std::u16string> GetSettingText(const CONTROL_INFO& control, VARIABLE_CACHE* snapshot) {
  const Buffer bytes = ReadQuestion(control, snapshot);
  if (!bytes) return std::nullopt;
  if (control.Type == ControlType::String) return StrStripColorCodes(Ucs2FieldText(bytes));
  const uint64_t value = *ReadAt<uint64_t>(bytes, 0);
  if (control.Type == ControlType::Numeric) return FormatNumberText(control, value);
  return StrStripColorCodes(OptionText(control, value));
}
