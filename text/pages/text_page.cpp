#include "text/pages/text_page.h"

#include <algorithm>

#include "engine/forms/dynamic_pages.h"
#include "engine/hii/hii_strings.h"
#include "engine/page_history.h"
#include "engine/settings/save.h"
#include "resources/strings.h"
#include "text/pages/frame_focus.h"
#include "text/pages/text_application.h"

namespace {

using enum TextFrameKind;

constexpr TextFrameKind kActionOrder[] = {Controls, Title, Help, KeyLegend, PageMenu, BottomLine};

void TextPageSetFrameText(TextPage& page, TextFrameKind kind, EFI_HII_HANDLE package, EFI_STRING_ID text) {
  TextFrame* frame = page.Frame(kind);
  if (!frame || frame->controls.empty() || text == 0) return;
  frame->controls.front()->control.Handle = package;
  frame->statement.Prompt = text;
}

void TextPageUpdateHelp(TextPage& page) {
  TextPageSetFrameText(page, Help, kOwnHiiHandle, Str::NoHelp);
  const TextControl* control = page.ControlFrame().FocusedControl();
  if (control && control->focused) TextPageSetFrameText(page, Help, control->control.Handle, control->control.Help);
}

EFI_STATUS TextPageDraw(TextPage& page) {
  TextApplication& application = TextApplication::Running();
  if (application.redraw) application.navigation = TextNavigation::None;
  // The list comes first, since drawing it can move the focus, and with that the help.
  page.ControlFrame().Draw();
  if (PageHasPendingEdit(page)) return EFI_SUCCESS;
  TextPageUpdateHelp(page);
  if (page.record.Title) {
    TextPageSetFrameText(page, Title, page.record.Handle, page.record.Title);
  } else {
    TextPageSetFrameText(page, Title, kOwnHiiHandle, gSetupData.Titles.Title);
  }
  TextPageSetFrameText(page, KeyLegend, kOwnHiiHandle, Str::TextKeyLegend);
  for (const auto& frame : page.frames) {
    if (frame->layout.kind != Controls) frame->Draw();
  }
  return EFI_SUCCESS;
}

bool IsOwnParent(const TextPage& page) { return page.record.ParentPageIndex == page.record.PageIndex; }

// The page is rewound for the next visit. The way back is the way by which the user came.
void LeaveSubPage(TextPage& page) {
  if (CheckInconsistentIf(page.record)) return;
  TextFrame& list = page.ControlFrame();
  for (size_t i = 0; i < list.controls.size(); ++i) {
    if (!TextFrameSetFocusIndex(list, i)) continue;
    list.first_visible = 0;
    break;
  }
  TextApplication& application = TextApplication::Running();
  const auto parent = FindParentPageInHistory(application.current_page);
  application.GoToPage(parent ? parent->PageIndex : page.record.ParentPageIndex, TextNavigation::ByReference);
}

EFI_STATUS HandleEscape(TextPage& page) {
  TextApplication& application = TextApplication::Running();
  if (page.record.ParentPageIndex == 0) {
    if (!application.CurrentPage()) return EFI_ABORTED;
    const auto parent = FindParentPageInHistory(application.current_page);
    return parent && application.GoToPage(parent->PageIndex, TextNavigation::ByReference) ? EFI_SUCCESS : EFI_NOT_FOUND;
  }
  if (IsOwnParent(page)) return EFI_UNSUPPORTED;
  LeaveSubPage(page);
  return EFI_SUCCESS;
}

EFI_STATUS OfferAction(TextPage& page, TextActionReader& reader) {
  for (const TextFrameKind kind : kActionOrder) {
    TextFrame* frame = page.Frame(kind);
    if (frame && frame->HandleAction(reader) == EFI_SUCCESS) return EFI_SUCCESS;
  }
  if (IsModalPage(page.record.PageIndex)) {
    if (reader.IsKey()) reader.ClearAction();
    return EFI_UNSUPPORTED;
  }
  for (const auto& hot_key : page.hot_keys) {
    if (hot_key->HandleAction(reader) == EFI_SUCCESS) return EFI_SUCCESS;
  }
  return reader.MappedAction() == KEY_ACTION_ESCAPE ? HandleEscape(page) : EFI_UNSUPPORTED;
}

EFI_STATUS TextPageHandleAction(TextPage& page, TextActionReader& reader) {
  TextApplication& application = TextApplication::Running();
  EFI_STATUS status = OfferAction(page, reader);
  if (status == EFI_SUCCESS) AddPageToHistory(page.record.PageIndex, application.current_page);
  if (!PageHasPendingEdit(page) && ApplyPackageNotifications()) {
    application.FollowChangedForms();
    status = EFI_SUCCESS;
  }
  return status;
}

}  // namespace

TextObjectTable<TextPage> TextPageMethods = {.Draw = TextPageDraw, .HandleAction = TextPageHandleAction};

TextFrame* TextPage::Frame(TextFrameKind kind) const {
  for (const auto& frame : frames) {
    if (frame->layout.kind == kind) return frame.get();
  }
  return nullptr;
}

bool TextPage::Shows(const PAGE_INFO& live) const {
  return live.Handle == record.Handle && live.FormId == record.FormId && live.Controls == record.Controls;
}

void TextPage::FocusQuestion(EFI_QUESTION_ID question) {
  TextFrame& list = ControlFrame();
  for (size_t i = 0; i < list.controls.size(); ++i) {
    if (list.controls[i]->control.QuestionId != question) continue;
    if (TextFrameSetFocusIndex(list, i) && (i < list.first_visible || i > list.last_visible)) list.first_visible = i;
    return;
  }
}

EFI_STATUS TextPageInitialize(TextPage& page, const PAGE_INFO& record) {
  page.record = record;
  for (const FrameLayout& layout : CurrentFrameLayouts()) {
    TextFrame& frame = *page.frames.emplace_back(std::make_unique<TextFrame>(layout, record.PageIndex));
    if (const EFI_STATUS status = TextFrameFillByKind(frame, record); EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

bool PageHasPendingEdit(const TextPage& page) {
  return std::any_of(page.frames.begin(), page.frames.end(),
                     [](const auto& frame) { return frame->FocusedControl() && frame->FocusedControl()->editing; });
}

void TextPageGoBack() {
  TextApplication& application = TextApplication::Running();
  TextPage* page = application.CurrentPage();
  if (!page) return;
  if (page->record.ParentPageIndex == 0) {
    application.exit = DiscardChangesWithPrompt();
  } else if (!IsOwnParent(*page)) {
    LeaveSubPage(*page);
    AddPageToHistory(page->record.PageIndex, application.current_page);
  }
}
