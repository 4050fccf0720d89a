#include "gui/controls/edit_box.h"

#include <algorithm>

#include "gui/controls/value_text.h"
#include "gui/host.h"
#include "gui/on_screen_keyboard.h"
#include "gui/text_layout.h"
#include "platform/base/pool.h"
#include "platform/kit/typeface.h"

namespace {

constexpr char16_t kMaskCharacter = u'*';
constexpr int32_t kRightPadding = 6;

void Wipe(std::u16string& text) {
  WipeMemory(text.data(), text.capacity() * sizeof(char16_t));
  text.clear();
}

// The digit as it is stored, or nothing if the mode has no such digit.
std::optional<char16_t> AsDigit(char16_t character, DisplayMode mode) {
  if (character >= u'0' && character <= u'9') return character;
  if (mode != DisplayMode::Hex) return std::nullopt;
  if (character >= u'a' && character <= u'f') return static_cast<char16_t>(character - u'a' + u'A');
  if (character >= u'A' && character <= u'F') return character;
  return std::nullopt;
}

}  // namespace

CEditBox::CEditBox(CView* parent) : CValueField(parent) {
  label_->SetVerticalAlignment(Alignment::Start);
  border_colour_ = style_.border.normal;
  fill_colour_ = style_.fill.normal;
  GetView()->SetFill(true);
  GetView()->SetBorder(true);
  GetView()->SetShadow(true);
}

CEditBox::~CEditBox() {
  Wipe(text_);
  Wipe(committed_);
}

void CEditBox::OnViewDestroyed() {
  CValueField::OnViewDestroyed();
  editing_ = false;
  if (focused_) HideOnScreenKeyboard();
}

void CEditBox::ApplyProperties(PropertyList properties) {
  CValueField::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::AutoCommit) auto_commit_ = true;
  }
  ShowTextColour(*label_->GetView(), style_.text.normal);
  if (style_.background.normal == 0) style_.background.normal = GetView()->GetBackgroundColour();
}

void CEditBox::SetValueKind(ValueKind kind) {
  CControl::SetValueKind(kind);
  limits_.reset();
  minimum_length_ = maximum_length_ = 0;
  if (const auto* range = GetConstraints<NumericRange>(); range && IsIntegerKind(kind)) {
    limits_.emplace(*range, kind);
    minimum_length_ = limits_->MinimumLength();
    maximum_length_ = limits_->MaximumLength();
  } else if (const auto* lengths = GetConstraints<TextLimits>(); lengths && (IsText() || IsPassword())) {
    minimum_length_ = lengths->minimum_length;
    maximum_length_ = lengths->maximum_length;
  }
}

void CEditBox::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  Wipe(text_);
  if (!GetValueData()) return;
  Wipe(committed_);
  if (auto text = FormatValueText(GetValueData(), GetValueKind(), GetDisplayMode())) {
    committed_ = *text;
    Wipe(*text);
  }
  // With room for every character the text never moves, and leaves no copy of a password behind.
  text_.reserve(maximum_length_);
  RestoreCommittedText();
  if (!IsPassword()) ShowEndOf(committed_);
  FitToLabel();
}

void CEditBox::UpdateStateColors() {
  const Look look = GetLook();
  const Look text_look = look == Look::HoveredFocused ? Look::Hovered : look;
  ShowStateBackground(text_look);
  ShowTextColour(*label_->GetView(), style_.text[text_look]);
  // Here a colour of 0 clears the frame, which must not happen to the field that was just clicked.
  const auto pick = [look](const PerLook<uint32_t>& colours) {
    return look == Look::HoveredFocused && colours[look] == 0 ? colours.focused : colours[look];
  };
  if (border_colour_ == pick(style_.border) && fill_colour_ == pick(style_.fill)) return;
  border_colour_ = pick(style_.border);
  fill_colour_ = pick(style_.fill);
  GetView()->Redraw();
}

void CEditBox::OnClick(const PointerEvent&) {
  if (!IsEnabled()) return;
  const bool letters = IsText() || IsPassword() || GetDisplayMode() == DisplayMode::Hex;
  ShowOnScreenKeyboardForEdit(letters ? OskMode::Full : OskMode::Numeric);
  UpdateStateColors();
}

void CEditBox::OnPointerUpElsewhere(const PointerEvent&) {
  if (!IsEnabled()) return;
  if (!IsOnScreenKeyboardPressed()) HideOnScreenKeyboard();
  CommitIfAutomatic();
  UpdateStateColors();
}

void CEditBox::OnRelease() {
  CControl::OnRelease();  // NOLINT(bugprone-parent-virtual-call): the colours follow the commit
  if (text_.empty() && CanEdit()) RestoreCommittedText();
  CommitIfAutomatic();
  UpdateStateColors();
  HideOnScreenKeyboard();
}

bool CEditBox::OnKeyAction(KEY_ACTION action) {
  switch (action) {
    case KEY_ACTION_LEFT:
    case KEY_ACTION_RIGHT:
    case KEY_ACTION_UP:
    case KEY_ACTION_DOWN:
    case KEY_ACTION_TAB:
      // After a refused number the focus stays for another try.
      if (auto_commit_ && editing_ && limits_ && !text_.empty() && !GetValidNumber()) return Commit();
      return CControl::OnKeyAction(action);
    case KEY_ACTION_SELECT:
      return Commit();
    case KEY_ACTION_BACKSPACE:
      return EraseLast();
    case KEY_ACTION_SPACE:
      return IsPassword() ? TypeKey(action) : TypeSpace();
    case KEY_ACTION_PLUS:
    case KEY_ACTION_MINUS:
      return OnPlusOrMinus(action);
    default:
      return TypeKey(action) || CControl::OnKeyAction(action);
  }
}

void CEditBox::ShowText() { ShowEndOf(IsPassword() ? std::u16string(text_.size(), kMaskCharacter) : text_); }

// A box that cannot grow has one line, and typing happens at its end.
void CEditBox::ShowEndOf(std::u16string_view text) {
  const CView& view = *label_->GetView();
  const int32_t room = view.GetWidth() - view.GetLeft() - kRightPadding;
  if (room > 0 && !view.GetFitHeight() && !view.GetFitWidth()) {
    const Font font = label_->GetFont();
    while (text.size() > 1 && TextWidth(text, font) > room) text.remove_prefix(1);
  }
  label_->SetText(text);
}

void CEditBox::RestoreCommittedText() {
  text_.assign(committed_, 0, maximum_length_);
  ShowText();
}

bool CEditBox::TakeNumber(uint64_t number) {
  const auto text = FormatValueText(ValueData::FromNumber(number), GetValueKind(), GetDisplayMode());
  if (!text || text->size() > maximum_length_) return false;
  committed_ = *text;
  RestoreCommittedText();
  return true;
}

std::optional<uint64_t> CEditBox::ParseNumber(std::u16string_view text) const {
  // The parser would take both for zero.
  if (text.empty() || text == u"-") return std::nullopt;
  const ValueData value = ParseTypedValue(text, GetValueKind(), GetDisplayMode());
  return value ? std::optional(value.Number()) : std::nullopt;
}

bool CEditBox::TypeKey(KEY_ACTION action) {
  char16_t character = GetKeyChar();
  if (!CanEdit() || GetKeyScanCode() != 0 || character < u' ') return false;
  const bool replace = auto_commit_ && !editing_;
  if (!replace && text_.size() >= maximum_length_) return false;

  Send(ITEM_EVENT_EDIT);
  if (IsPassword()) {
    Send(static_cast<ItemEvent>(action), {.character = &character});
    if (character == 0 || character == kRefusedCharacter) return false;
  }
  if (replace) text_.clear();
  Append(character);
  return true;
}

void CEditBox::Append(char16_t character) {
  editing_ = true;
  const std::optional<char16_t> stored = limits_ ? AsDigit(character, limits_->Mode()) : character;
  if (stored && text_.size() < maximum_length_) text_.push_back(*stored);
  ShowText();
}

bool CEditBox::TypeSpace() {
  if (!IsText() || !CanEdit() || text_.size() >= maximum_length_) return false;
  Append(u' ');
  return true;
}

bool CEditBox::EraseLast() {
  if (!CanEdit() || text_.empty()) return false;
  if (!editing_) Send(ITEM_EVENT_EDIT);
  if (!text_.empty()) text_.pop_back();
  editing_ = true;
  ShowText();
  if (IsPassword()) {
    char16_t character = GetKeyChar();
    Send(static_cast<ItemEvent>(KEY_ACTION_BACKSPACE), {.character = &character});
  }
  return true;
}

// Outside a password the key counts as not handled even when it acted, so the containers see it too.
bool CEditBox::OnPlusOrMinus(KEY_ACTION action) {
  if (IsPassword()) return TypeKey(action);
  if (!CanEdit()) return false;
  if (limits_) {
    StepNumber(action == KEY_ACTION_PLUS);
  } else if (auto_commit_) {
    const uint64_t flag = action == KEY_ACTION_PLUS ? kEditCommitPlus : kEditCommitMinus;
    gEditCommitFlags |= flag;
    Commit();
    gEditCommitFlags &= ~flag;
  } else {
    TypeKey(action);
  }
  return false;
}

void CEditBox::StepNumber(bool up) {
  Send(ITEM_EVENT_EDIT);
  const std::optional<uint64_t> number = ParseNumber(committed_);
  if (!number || !limits_) return;
  TakeNumber(limits_->StepValue(*number, up));
  if (auto_commit_) Commit();
}

// The callback and the message box both move the focus, which commits again while `editing_` is set.
bool CEditBox::Commit() {
  editing_ = false;
  bool handled = CanEdit();
  if (handled && IsPassword()) {
    handled = CommitPassword();
  } else if (handled && IsText()) {
    CommitText();
  } else if (handled) {
    CommitNumber();
  }
  HideOnScreenKeyboard();
  return handled;
}

bool CEditBox::CommitPassword() {
  // Moving on restores an emptied field, and the callback may load a new value.
  std::u16string typed = text_;
  bool moved = false;
  if (focused_) {
    for (CView* view = GetView()->GetParent(); view && !moved; view = view->GetParent()) {
      moved = view->SendKeyAction(KEY_ACTION_DOWN);
    }
  }
  if (GetItem() && ReportsTypedPassword(GetItem())) Send(ITEM_EVENT_ACTIVATE, {.text = typed});
  Wipe(typed);
  return moved;
}

void CEditBox::CommitText() {
  if (text_.size() < minimum_length_) return RestoreCommittedText();
  const std::u16string typed = text_;
  Send(ITEM_EVENT_ACTIVATE, {.text = typed});
}

std::optional<uint64_t> CEditBox::GetValidNumber() const {
  const std::optional<uint64_t> number = ParseNumber(text_);
  return number && text_.size() >= minimum_length_ && limits_->CheckValueRange(*number) ? number : std::nullopt;
}

void CEditBox::CommitNumber() {
  const std::optional<uint64_t> number = GetValidNumber();
  if (!number) {
    RestoreCommittedText();
    ShowInvalidInputMessage(GetItem());
    return;
  }
  const uint64_t snapped = limits_->SnapToStep(*number);
  CommitValue(snapped != *number && TakeNumber(snapped) ? snapped : *number);
}

void CEditBox::CommitValue(uint64_t number) {
  if (!HasCallback() || !GetView()->IsFocusable()) return;
  committed_ = text_;
  Send(ITEM_EVENT_ACTIVATE, {.number = number});
}

bool CEditBox::CommitIfAutomatic() {
  if (!auto_commit_ || !editing_) return true;
  const bool valid = !limits_ || GetValidNumber();
  Commit();
  return valid;
}
