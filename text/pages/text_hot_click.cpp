#include "text/pages/text_hot_click.h"

#include "engine/hook_invokers.h"
#include "engine/message_templates.h"
#include "engine/settings/save.h"
#include "text/pages/text_application.h"

namespace {

// Lines of Str::TextKeyLegend.
enum LegendLine : uint32_t { kHelp = 4, kPreviousValues, kOptimizedDefaults, kSaveAndExit, kExit };

void TextMainFrameClicked(const HotClickArea&, const POINTER_EVENT& click) {
  if (click.Type == PointerEventType::RightClick) gTextApplication->exit = DiscardChangesWithPrompt();
}

void TextKeyLegendClicked(const HotClickArea& area, const POINTER_EVENT& click) {
  const KEY_ACTION action = HookMapPointerToAction(&click);
  const uint32_t line = click.Row - area.top;
  if (action != KEY_ACTION_SELECT && action != KEY_ACTION_POINTER_CLICK) return;
  if (gTextApplication->current_page == 0 && line < kSaveAndExit) return;
  switch (line) {
    case kHelp:
      ShowTemplateMessageBox(Messages::kGeneralHelp, kBoxOk | kBoxLeftJustified);
      break;
    case kPreviousValues:
      DiscardChanges(true);
      break;
    case kOptimizedDefaults:
      HookLoadOptimalDefaults(&Messages::kLoadOptimizedDefaults);
      break;
    case kSaveAndExit:
      gTextApplication->exit = SaveChanges(&Messages::kSaveAndExit);
      gSettingsSaved |= gTextApplication->exit;
      break;
    case kExit:
      TextPageGoBack();
      break;
  }
}

constexpr HotClickArea kAreas[] = {
    {100, 31, 1, 3, 65, 29, TextMainFrameClicked},
    {100, 31, 67, 3, 99, 14, nullptr},
    {100, 31, 67, 16, 99, 29, TextKeyLegendClicked},
    {80, 24, 1, 3, 52, 21, TextMainFrameClicked},
    {80, 24, 54, 3, 78, 11, nullptr},
    {80, 24, 54, 13, 78, 21, TextKeyLegendClicked},
};

bool Holds(const HotClickArea& area, const POINTER_EVENT& click) {
  return gScreenColumns == area.screen_columns && gScreenRows == area.screen_rows && click.Column >= area.left &&
         click.Column <= area.right && click.Row >= area.top && click.Row <= area.bottom;
}

EFI_STATUS TextHotClickHandleAction(TextHotClick& hot_click, TextActionReader& reader) {
  const TextPage* page = TextApplication::Running().CurrentPage();
  const POINTER_EVENT click = reader.action.pointer;
  if (!reader.IsClick() || !page || IsModalPage(page->record.PageIndex) || !Holds(hot_click.area, click))
    return EFI_UNSUPPORTED;
  if (hot_click.area.clicked) hot_click.area.clicked(hot_click.area, click);
  reader.ClearAction();
  return EFI_SUCCESS;
}

}  // namespace

TextObjectTable<TextHotClick> TextHotClickMethods = {.HandleAction = TextHotClickHandleAction};

std::span<const HotClickArea> HotClickAreas() { return kAreas; }
