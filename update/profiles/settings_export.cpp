#include "update/profiles/settings_export.h"

#include <algorithm>

#include "app/save/setting_texts.h"
#include "engine/forms/ifr_access.h"
#include "platform/base/format.h"
#include "platform/uefi/board_setup.h"

namespace {

constexpr size_t kMaxLineLength = 99;
constexpr char16_t kByteOrderMark = 0xFEFF;
// Beside those that the change log leaves out too.
constexpr EFI_FORM_ID kUnexportedForms[] = {10026, 10027, 10514};

bool IsExported(const PAGE_INFO& page) {
  if (!HoldsListedSettings(page) || page.Has(kPageDynamic) || std::ranges::count(kUnexportedForms, page.FormId)) {
    return false;
  }
  const PAGE_ID_INFO* id = GetPageIdInfo(page);
  return id && id->FormSet == kMainFormSetGuid;
}

std::u16string SettingLine(const CONTROL_INFO& control) {
  const std::optional<std::u16string> value = IsListedSetting(control) ? GetSettingText(control) : std::nullopt;
  return value ? Format(u"%s [%s]", GetQuestionPrompt(control), *value).substr(0, kMaxLineLength) + u"\r\n" : u"";
}

}  // namespace

std::u16string BuildSettingsText() {
  std::u16string lines;
  for (uint32_t index = 0; index < GetPageCount(); ++index) {
    const PAGE_INFO& page = *GetPageInfo(index);
    if (!IsExported(page)) continue;
    for (const CONTROL_INFO* control : page.Controls) lines += SettingLine(*control);
  }
  if (lines.empty()) return lines;
  EFI_TIME now = {};
  gRT->GetTime(&now, nullptr);
  return kByteOrderMark +
         Format(u"[%02d/%02d/%02d %02d:%02d:%02d]\r\n", now.Year, now.Month, now.Day, now.Hour, now.Minute,
                now.Second) +
         lines;
}
