#include "text/dialogs/message_box.h"

#include <algorithm>

#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/string_columns.h"
#include "text/objects/action_reader.h"
#include "text/screen/text_metrics.h"

namespace {

constexpr size_t kWidestBox = 45;
// Below this two buttons would run into each other and over the frame.
constexpr size_t kNarrowestTwoButtonBox = 16;
// The frame and a blank line, on both sides of the message.
constexpr size_t kMargins = 4;
constexpr size_t kFooterMargins = 8;
constexpr size_t kButtonRows = 2;
// A box type's high nibble is the message's justification.
constexpr uint8_t kJustificationShift = 4;

uint8_t AttributeOfKind(uint32_t kind) {
  switch (kind) {
    case 1:
      return EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY;
    case 3:
      return EFI_WHITE | EFI_BACKGROUND_GREEN;
    case 4:
    case 5:
      return EFI_WHITE | EFI_BACKGROUND_RED;
    case 6:
    case 7:
      return EFI_WHITE | EFI_BACKGROUND_LIGHTGRAY;
    default:
      return EFI_WHITE | EFI_BACKGROUND_BLUE;
  }
}

size_t WidthFor(const TextMessageBox& box, const MessageTemplate& texts) {
  const size_t width =
      std::max(GetStringMaxLineColumns(texts.Handle(), texts.Message), TextColumns(box.title.value_or(u""))) + kMargins;
  const size_t footer = TextColumns(box.footer.value_or(u""));
  return std::min(footer > width ? footer + kFooterMargins : width, kWidestBox);
}

void PrepareScreen(TextMessageBox& box) {
  if (gPostState == POST_STATE_GUI_SETUP) box.beneath.reset(SaveTextScreen());
  if (gPostState == POST_STATE_BOOT) {
    ClearGraphicsScreen();
    ClearTextScreen();
  }
}

void FitMessage(TextMessageBox& box, const MessageTemplate& texts) {
  box.statement.Prompt = texts.Message;
  box.area.Initialize(MakeControlRecord(texts.Handle(), &box.statement));
  box.area.SetAttributes(box.foreground, box.background);
  box.area.SetDimensions(box.width - 2, 0);
  size_t lines = 0;
  box.area.GetControlHeight(nullptr, lines);
  box.area.SetDimensions(box.width - 2, lines + 1);
  box.height = lines + kMargins;
}

EFI_STATUS TextMessageBoxInitialize(TextMessageBox& box, const CONTROL_INFO& record) {
  if (const EFI_STATUS status = box.TextPopup::Initialize(record); EFI_ERROR(status)) return status;
  const auto& texts = *reinterpret_cast<const MessageTemplate*>(record.IfrOp);
  box.SetAttributes(AttributeOfKind(box.kind) & 0x0F, AttributeOfKind(box.kind) & 0xF0);
  box.framed = true;
  if (texts.Title) box.title = HiiGetStringByLang(texts.Handle(), texts.Title).value_or(u" ");
  box.width = WidthFor(box, texts);
  PrepareScreen(box);
  FitMessage(box, texts);
  return EFI_SUCCESS;
}

EFI_STATUS TextMessageBoxDraw(TextMessageBox& box) {
  if (const EFI_STATUS status = box.TextPopup::Draw(); EFI_ERROR(status)) return status;
  DrawMessageBoxButtons(box);
  box.area.SetPosition(box.column + 1, box.row + 2);
  TextAreaSetJustification(box.area, box.type >> kJustificationShift);
  box.area.Draw();
  if (box.type == kBoxNoButtons && box.footer) {
    TextPopupDrawLine(box, Ellipsize(*box.footer, box.width - 2), box.row + box.height - 1);
  }
  FlushScreenLines();
  return EFI_SUCCESS;
}

size_t LastButton(const TextMessageBox& box) {
  if (box.Buttons() == kBoxChoices) return Minus(box.choices.size(), 1);
  return box.Buttons() == kBoxOk ? 0 : 1;
}

EFI_STATUS TextMessageBoxHandleAction(TextMessageBox& box, TextActionReader& reader) {
  if (reader.IsTick() || reader.IsClick()) return EFI_UNSUPPORTED;
  switch (reader.MappedAction()) {
    case KEY_ACTION_LEFT:
      box.selected = Minus(box.selected, 1);
      box.Draw();
      break;
    case KEY_ACTION_RIGHT:
      box.selected = std::min<size_t>(box.selected + 1, LastButton(box));
      box.Draw();
      break;
    case KEY_ACTION_SELECT:
      if (box.type != kBoxNoButtons) box.Report({TextReport::Kind::Choice, box.selected});
      break;
    case KEY_ACTION_ESCAPE:
      box.selected = kChoiceCancel;
      box.Report({TextReport::Kind::Choice, box.selected});
      reader.ClearAction();
      break;
    default:
      break;
  }
  return EFI_SUCCESS;
}

}  // namespace

TextControlTable<TextMessageBox> TextMessageBoxMethods = {
    .Initialize = TextMessageBoxInitialize,
    .Draw = TextMessageBoxDraw,
    .HandleAction = TextMessageBoxHandleAction,
    .SetFocus = TextPopupSetFocus,
};

EFI_STATUS TextMessageBox::Open(const MessageTemplate& texts, uint8_t box_type) {
  if ((box_type & kBoxButtonMask) == kBoxChoices && choices.empty()) return EFI_INVALID_PARAMETER;
  message_template = texts;
  const EFI_STATUS status = Initialize(MakeControlRecord(kOwnHiiHandle, &message_template));
  if (!EFI_ERROR(status)) TextMessageBoxSetMessageBoxType(*this, box_type);
  return status;
}

void TextMessageBoxSetMessageBoxType(TextMessageBox& box, uint8_t type) {
  box.type = type;
  if (box.Buttons() != kBoxNoButtons) box.height += kButtonRows;
  if ((box.Buttons() == kBoxOkCancel || box.Buttons() == kBoxYesNo) && box.width < kNarrowestTwoButtonBox) {
    box.width = kNarrowestTwoButtonBox;
    box.area.SetDimensions(box.width - 2, box.area.height);
  }
}

void MessageBoxResultCallback(void* choice, TextObject&, const TextReport* report) {
  if (report && report->kind == TextReport::Kind::Choice) *static_cast<std::optional<uint8_t>*>(choice) = report->index;
}

uint8_t RunTextMessageBox(TextMessageBox& box) {
  std::optional<uint8_t> choice;
  box.SetCallback(&choice, MessageBoxResultCallback);
  for (DialogReader reader; !choice;) {
    box.Draw();
    if (reader->NextAction()) box.HandleAction(*reader);
  }
  box.SetCallback(nullptr, nullptr);
  return *choice;
}

uint8_t ShowTemplateMessageBox(const MessageTemplate& message, uint8_t type) {
  TextMessageBox box;
  return EFI_ERROR(box.Open(message, type)) ? kChoiceNotShown : RunTextMessageBox(box);
}
