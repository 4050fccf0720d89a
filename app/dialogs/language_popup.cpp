#include "app/dialogs/language_popup.h"

#include "app/binding/refresh.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "app/theme.h"
#include "engine/hii/languages.h"
#include "engine/settings/variable_cache.h"
#include "gui/view.h"
#include "platform/base/strings.h"

namespace {

void ListLanguages(LayoutItem& list) {
  list.data.rows.clear();
  for (const LANGUAGE_ENTRY& language : gLanguages) list.data.rows.push_back(language.Name);
  const std::string code = AsciiFieldText(CacheCopyVariable(VARIABLE_ID_LANGUAGE));
  const auto current = std::ranges::find(gLanguages, code, &LANGUAGE_ENTRY::Code);
  list.data.value = current == gLanguages.end() ? 0 : current - gLanguages.begin();
}

void ChooseLanguage(uint16_t index) {
  CacheWriteValue(VARIABLE_ID_LANGUAGE, 0, sizeof index, &index);
  // The first write reloads the cache from the store, which may have refused the language.
  CacheWriteValueQuiet(VARIABLE_ID_LANGUAGE, 0, sizeof index, &index);
  AdoptCachedLanguage();
  ReturnToSelectedTab();
  RefreshFixedPages();
  ProcessLayoutUpdates(gMainPage);
}

void OnLanguageListEvent(LayoutItem& list, int32_t row) {
  if (row == kListFill) ListLanguages(list);
  if (row >= 0) ChooseLanguage(static_cast<uint16_t>(row));
}

enum : StyleId { kPopup = 30784, kList };

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::Page, kPopup, LayoutItemKind::Dialog),
    List(kList, kPopup, OnLanguageListEvent).Kind(LayoutItemKind::ChoiceList),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kPopup, theme::FullScreen()),  // keeps the pointer from the page behind
    Style(kList, Size(250, 300), theme::List(), Set(Property::BorderColour, theme::kDisabled),
          Set(Property::CancelOnOutsideRelease, true)));
// clang-format on

void BuildLanguagePopup() { RebuildLayoutTree(gLanguagePopupPage, kTemplate, kStyles); }

}  // namespace

void ShowLanguagePopup(const LayoutNode& button) {
  constexpr int32_t kGap = 3;
  BuildLanguagePopup();
  ShowLayoutPage(gLanguagePopupPage);
  const Rect below = button.view->GetBounds();
  CView& list = *gLanguagePopupPage->first_child->view;
  list.SetLeft(below.left);
  list.SetTop(below.bottom + kGap);
}
