#include "app/dialogs/message_box.h"

#include "app/binding/refresh.h"
#include "app/dialogs/dialog_look.h"
#include "app/dialogs/message_box_actions.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/template.h"
#include "engine/hii/hii_strings.h"
#include "gui/screen.h"
#include "gui/view.h"
#include "resources/strings.h"

namespace {

void OnMessageBoxOk(LayoutItem& button);
void OnMessageBoxCancel(LayoutItem& button);

enum : StyleId { kFrame = 62, kBackdrop, kBand, kTitle, kMessage, kOk, kCancel };

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::Dialog),
    Image(kBackdrop, kFrame),
    Image(kBand, kFrame),
    Label(kTitle, kFrame),
    Label(kMessage, kFrame),
    Button(kOk, kFrame, Str::Ok, OnMessageBoxOk),
    Button(kCancel, kFrame, Str::Cancel, OnMessageBoxCancel),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, theme::FullScreen()),
    Style(kBackdrop, theme::Backdrop()),
    Style(kBand, theme::DialogBand(350)),
    Style(kTitle, At(225, 239), dialog_look::Heading(600)),
    Style(kMessage, At(225, 279), dialog_look::Body(600)),
    Style(kOk, theme::DialogButton(520, 534)),
    Style(kCancel, theme::DialogButton(660, 534)));
constexpr auto kLoneButtonStyle = Set(Property::Left, 480);
// clang-format on

uint8_t gMessageBoxChoice = kChoiceCancel;

LayoutNode* Part(StyleId style) { return FindLayoutNodeByStyleId(gMessageBoxPage, style); }

MessageBoxAction ActionOf(const LayoutItem& button) { return static_cast<MessageBoxAction>(button.data.parameter); }

void Answer(uint8_t choice) {
  gMessageBoxChoice = choice;
  EndModalDialog();
}

void OnMessageBoxOk(LayoutItem& button) {
  if (ActionOf(button) == MessageBoxAction::Answer) return Answer(kChoiceOk);
  CarryOutMessageBoxAction(ActionOf(button));
}

void OnMessageBoxCancel(LayoutItem& button) {
  if (ActionOf(button) == MessageBoxAction::Answer) return Answer(kChoiceCancel);
  DeclineMessageBoxAction(ActionOf(button));
}

void MoveDown(StyleId style, int32_t distance) {
  if (const LayoutNode* node = Part(style)) node->view->SetTop(node->view->GetTop() + distance);
}

// Texts that would run into each other or into the buttons make the band grow, upwards and downwards alike.
void MakeRoomForTexts() {
  RealizeLayoutWidgets(gMessageBoxPage);
  ProcessLayoutUpdates(gMessageBoxPage);
  const auto overlap = [](StyleId upper, StyleId lower) {
    return std::max(Part(upper)->view->GetBounds().bottom + ScaleY(8) - Part(lower)->view->GetTop(), 0);
  };
  const int32_t title_excess = overlap(kTitle, kMessage);
  MoveDown(kMessage, title_excess);
  CView& band = *Part(kBand)->view;
  const int32_t growth = std::min(overlap(kMessage, kOk), static_cast<int32_t>(gScreenHeight) - band.GetHeight());
  if (growth == 0) return;
  const int32_t room_below = static_cast<int32_t>(gScreenHeight) - band.GetBounds().bottom;
  const int32_t downwards = std::min(growth / 2, room_below);
  band.SetHeight(band.GetHeight() + growth);
  for (const StyleId style : {kBand, kTitle, kMessage}) MoveDown(style, downwards - growth);
  for (const StyleId style : {kOk, kCancel}) MoveDown(style, downwards);
}

// Every question gets a new tree, so nothing of the one before is left in it.
void LoadMessageBox(std::u16string_view title, std::u16string_view message, uint8_t type, MessageBoxAction action) {
  BuildMessageBoxPage();
  SetNodeText(Part(kTitle), title);
  SetNodeText(Part(kMessage), message);
  for (const StyleId button : {kOk, kCancel}) Part(button)->item.data.parameter = static_cast<uint32_t>(action);
  if (type == kBoxOk) {
    AddNodeProperties(*Part(kOk), kLoneButtonStyle);
    FreeLayoutTree(Part(kCancel));
  } else if (type == kBoxYesNo) {
    SetNodeText(Part(kOk), Str::Yes);
    SetNodeText(Part(kCancel), Str::No);
  }
  MakeRoomForTexts();
}

std::u16string TitleOf(const MessageTemplate& record) { return HiiText(record.Handle(), record.Title); }
std::u16string MessageOf(const MessageTemplate& record) { return HiiText(record.Handle(), record.Message); }

}  // namespace

void BuildMessageBoxPage() { RebuildLayoutTree(gMessageBoxPage, kTemplate, kStyles); }

void SetMessageBoxContent(const MessageTemplate& message, MessageBoxAction action) {
  if (CanShowDialogs()) LoadMessageBox(TitleOf(message), MessageOf(message), kBoxOkCancel, action);
}

void AskToConfirm(const MessageTemplate& message, MessageBoxAction action) {
  SetMessageBoxContent(message, action);
  ShowLayoutPage(gMessageBoxPage);
}

void AskToConfirm(std::u16string_view title, std::u16string_view message, MessageBoxAction action) {
  if (CanShowDialogs()) LoadMessageBox(title, message, kBoxOkCancel, action);
  ShowLayoutPage(gMessageBoxPage);
}

uint8_t RunMessageBox(std::u16string_view title, std::u16string_view message, uint8_t type) {
  if (!CanShowDialogs()) return kChoiceCancel;
  gMessageBoxChoice = kChoiceCancel;
  LoadMessageBox(title, message, type, MessageBoxAction::Answer);
  ShowLayoutPage(gMessageBoxPage);
  RunModalDialog();
  const uint8_t choice = std::exchange(gMessageBoxChoice, kChoiceCancel);
  if (choice == kChoiceOk) RefreshMainPageRows();
  ReturnToMainPage();
  return choice;
}

uint8_t RunMessageBox(const MessageTemplate& message, uint8_t type) {
  return RunMessageBox(TitleOf(message), MessageOf(message), type);
}

uint8_t MessageBoxByIds(EFI_STRING_ID title, EFI_STRING_ID message, uint8_t type) {
  return RunMessageBox(HiiText(title), HiiText(message), type);
}

uint8_t MessageBoxIdText(EFI_STRING_ID title, std::u16string_view message, uint8_t type) {
  return RunMessageBox(HiiText(title), message, type);
}

EFI_STATUS MessageBoxByText(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* answer) {
  const uint8_t choice = RunMessageBox(title ? title : u"", message ? message : u"", type);
  if (answer) *answer = choice;
  return EFI_SUCCESS;
}

void ColdResetTimerNotify(EFI_EVENT, void*) { gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr); }
