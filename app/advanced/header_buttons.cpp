#include "app/advanced/header_buttons.h"

#include "app/dialogs/language_popup.h"
#include "app/dialogs/message_box.h"
#include "app/easy/qv_mode_page.h"
#include "app/layout/pages.h"
#include "resources/strings.h"

void OnLanguageButtonEvent(LayoutItem& item, ItemEvent event) {
  if (UpdateTooltip(event, Str::LanguageTooltip)) return;
  gMainPageFocus = &item;
  ShowLanguagePopup(*item.node);
}

void OnHotKeysButtonEvent(LayoutItem&, ItemEvent event) {
  if (!UpdateTooltip(event, Str::HotKeysTooltip)) OnHelpHotKey();
}

void OnQvModeButton() {
  gSavedMainPageFocus = gMainPageFocus;
  ShowQvModePage();
}

void OnModeSwitchHotKey() {
  if (!gShownPage) return;
  if (gShownPage == gAdvancedFrame) return OnQvModeButton();
  if (gShownPage != gQvModePage) return;
  gMainPageFocus = gSavedMainPageFocus;
  SwitchToAdvancedMode();
}
