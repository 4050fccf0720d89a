// The box with several labelled text fields that other drivers ask for.
#include <algorithm>
#include <span>

#include "engine/hii/hii_strings.h"
#include "engine/hii/string_columns.h"
#include "platform/base/guards.h"
#include "platform/base/strings.h"
#include "text/dialogs/entry_popup.h"
#include "text/objects/action_reader.h"
#include "text/objects/text_area.h"
#include "text/screen/console.h"
#include "text/screen/text_metrics.h"

namespace {

constexpr size_t kColumnsBeforeLabel = 4;
constexpr size_t kLabelGap = 2;
constexpr size_t kFieldMargins = 12;
constexpr size_t kTitleMargins = 8;

// Stands in for the entry popup's Draw. The field with the cursor has its `editing` flag set.
EFI_STATUS DrawTextInputField(TextEntryPopup& field) {
  const uint8_t attribute = field.editing ? kWhiteOnBlack : field.Attribute();
  const std::u16string prompt = field.title.value_or(u"");
  const size_t length = field.text.Capacity();
  DrawString(Minus(field.column, TextColumns(prompt) + kLabelGap), field.row, prompt, attribute);
  DrawGlyph(field.column, field.row, u'[', attribute);
  DrawGlyph(field.column + length + 1, field.row, u']', attribute);
  if (field.editing) DrawFillRect(field.column + 1, field.row, length, 1, field.foreground);
  const std::vector<std::u16string> lines = field.VisibleLines(Minus(field.width, 1));
  field.lines_shown = std::min(lines.size(), field.height);
  for (size_t i = 0; i < field.lines_shown; ++i) DrawString(field.column + 1, field.row + i, lines[i], attribute);
  MarkScreenRowsDirty(field.row, field.row);
  return field.TextControl::Draw();
}

class InputBox {
 public:
  InputBox(EFI_HII_HANDLE package, std::span<InputBoxField> records, InputBoxValidator validator)
      : package_(package), records_(records), validator_(validator) {}

  EFI_STATUS Open(EFI_STRING_ID title) {
    statement_.Prompt = title;
    frame_.Initialize(MakeControlRecord(package_, &statement_, ControlType::String));
    frame_.UsePopupColors();
    frame_.framed = frame_.titled_layout = true;
    frame_.title = HiiGetStringByLang(package_, title);
    if (!frame_.title) return EFI_UNSUPPORTED;
    if (!std::all_of(records_.begin(), records_.end(),
                     [this](const InputBoxField& record) { return IsUsable(record); })) {
      return EFI_INVALID_PARAMETER;
    }
    Measure();
    if (frame_.width + 2 > gScreenColumns || frame_.height + 2 > gScreenRows) return EFI_UNSUPPORTED;
    for (const InputBoxField& record : records_) {
      if (const EFI_STATUS status = AddField(record); EFI_ERROR(status)) return status;
    }
    return EFI_SUCCESS;
  }

  // False after Esc.
  bool RunTextInputBox() {
    const ScopedValue draw(TextEntryPopupMethods.Draw, DrawTextInputField);
    const ScopedCursor cursor;
    for (DialogReader reader;;) {
      Draw();
      if (!reader->NextAction() || !reader->IsKey()) continue;
      const KEY_ACTION action = reader->MappedAction();
      if (action == KEY_ACTION_ESCAPE) return false;
      if (action == KEY_ACTION_SELECT && current_ + 1 == fields_.size()) return true;
      if (!MoveCursor(action) && Accepts(reader->action.key.UnicodeChar)) Current().HandleAction(*reader);
    }
  }

  void CopyTextsOut() const {
    for (size_t i = 0; i < records_.size(); ++i) {
      const std::u16string_view text = fields_[i]->popup.text.View();
      *std::copy(text.begin(), text.end(), records_[i].Text) = 0;
    }
  }

 private:
  struct Field {
    EFI_IFR_STRING question{};
    TextEntryPopup popup;
  };

  TextEntryPopup& Current() { return fields_[current_]->popup; }

  bool IsUsable(const InputBoxField& record) const {
    return record.Text && record.MaxLength && (record.Type != InputFieldType::Validated || validator_);
  }

  void Measure() {
    size_t label = 0, longest = 0;
    for (const InputBoxField& record : records_) {
      label = std::max(label, GetStringColumns(package_, record.Prompt));
      longest = std::max<size_t>(longest, record.MaxLength);
    }
    frame_.SetDimensions(label + longest + kFieldMargins, records_.size() + 2);
    field_offset_ = kColumnsBeforeLabel + label + kLabelGap;
    if (const size_t title = TextColumns(*frame_.title); title > frame_.width) {
      frame_.width = title + kTitleMargins;
      field_offset_ = (frame_.width - longest - label - kLabelGap) / 2 + label;
    }
  }

  EFI_STATUS AddField(const InputBoxField& record) {
    Field& field = *fields_.emplace_back(std::make_unique<Field>());
    field.question.Question.Header = {EFI_IFR_STRING_OP, sizeof(field.question)};
    field.question.Question.Prompt = record.Prompt;
    field.question.MaxSize = record.MaxLength;
    TextEntryPopupSetText(field.popup, {record.Text, std::find(record.Text, record.Text + record.MaxLength, 0)});
    TextEntryPopupSetPasswordMode(field.popup, record.Masked);
    const EFI_STATUS status = field.popup.Initialize(MakeControlRecord(package_, &field.question, ControlType::String));
    field.popup.SetDimensions(field.popup.width, 1);
    // Every field has saved the same screen, and one of them is enough to bring it back.
    if (fields_.size() > 1) RestoreScreenBuffer(field.popup.beneath.release());
    return status;
  }

  void Draw() {
    frame_.Draw();
    for (size_t i = 0; i < fields_.size(); ++i) {
      TextEntryPopup& field = fields_[i]->popup;
      field.SetPosition(frame_.column + field_offset_, frame_.row + 1 + i);
      field.editing = i == current_;
      field.Draw();
    }
    FlushScreenLines();
    const std::u16string_view text = Current().text.View();
    if (text.size() == Current().text.Capacity()) return SetCursorVisible(false);
    ShowCursorAt(Current().column + 1 + TextColumns(text), Current().row, Current().Attribute());
  }

  bool MoveCursor(KEY_ACTION action) {
    const size_t last = fields_.size() - 1;
    if (action == KEY_ACTION_UP) {
      current_ = Minus(current_, 1);
    } else if (action == KEY_ACTION_DOWN || action == KEY_ACTION_TAB || action == KEY_ACTION_SELECT) {
      current_ = std::min(current_ + 1, last);
    } else if (action == KEY_ACTION_HOME || action == KEY_ACTION_END) {
      current_ = action == KEY_ACTION_HOME ? 0 : last;
    } else {
      return false;
    }
    return true;
  }

  bool Accepts(char16_t character) {
    if (character < u' ') return true;
    switch (records_[current_].Type) {
      case InputFieldType::Digits:
        return IsDigit(character);
      case InputFieldType::Letters:
        return IsLetter(character);
      case InputFieldType::LettersAndDigits:
        return IsDigit(character) || IsLetter(character);
      case InputFieldType::Validated:
        return validator_(current_, character, Current().text.View().data());
      default:
        return true;
    }
  }

  const EFI_HII_HANDLE package_;
  const std::span<InputBoxField> records_;
  const InputBoxValidator validator_;
  SubtitleStatement statement_;
  TextPopup frame_;
  std::vector<std::unique_ptr<Field>> fields_;
  size_t field_offset_ = 0;
  size_t current_ = 0;
};

}  // namespace

EFI_STATUS ShowTextInputBox(EFI_HII_HANDLE package, EFI_STRING_ID title, InputBoxField* fields, uint16_t count,
                            InputBoxValidator validator) {
  if (!package) return EFI_UNSUPPORTED;
  if (!fields || count == 0) return EFI_INVALID_PARAMETER;
  const ScopedApplicationTpl tpl;
  InputBox box(package, {fields, count}, validator);
  if (const EFI_STATUS status = box.Open(title); EFI_ERROR(status)) return status;
  if (!box.RunTextInputBox()) return EFI_ABORTED;
  box.CopyTextsOut();
  return EFI_SUCCESS;
}
