// A field for typing a number, a text or a password. Characters are added and removed at the end.
//
// It sends ITEM_EVENT_EDIT before a change and ITEM_EVENT_ACTIVATE with the number or text on Enter, or with
// Property::AutoCommit also when the user goes elsewhere. Each key of a password is first offered to the callback,
// with its KEY_ACTION as the event.
#pragma once

#include "gui/controls/number_limits.h"
#include "gui/controls/value_field.h"

// Set while "+" or "-" commits an auto-commit text, so that the question's owner can step the value itself.
inline uint64_t gEditCommitFlags = 0;
inline constexpr uint64_t kEditCommitPlus = 1;
inline constexpr uint64_t kEditCommitMinus = 2;

// What the callback puts in place of a password's character to refuse it.
inline constexpr char16_t kRefusedCharacter = 0x2000;

class CEditBox final : public CValueField {
 public:
  explicit CEditBox(CView* parent);
  ~CEditBox() override;

  // What is typed so far, committed or not.
  std::u16string_view GetText() const { return text_; }
  bool IsEditing() const { return editing_; }

  void ApplyProperties(PropertyList properties) override;
  void SetValueKind(ValueKind kind) override;
  void SetValueData(ValueData value) override;
  void UpdateStateColors() override;

  void OnClick(const PointerEvent& event) override;
  void OnPointerUpElsewhere(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnRelease() override;
  void OnViewDestroyed() override;
  bool CommitIfAutomatic() override;

 private:
  bool IsPassword() const { return GetValueKind() == ValueKind::Password; }
  bool IsText() const { return GetValueKind() == ValueKind::Text; }
  bool CanEdit() const { return IsEnabled() && GetValueData() && maximum_length_ != 0; }
  DisplayMode GetDisplayMode() const { return limits_ ? limits_->Mode() : DisplayMode::Signed; }

  void ShowText();
  void ShowEndOf(std::u16string_view text);
  void RestoreCommittedText();
  bool TakeNumber(uint64_t number);
  std::optional<uint64_t> ParseNumber(std::u16string_view text) const;

  bool TypeKey(KEY_ACTION action);
  void Append(char16_t character);
  bool TypeSpace();
  bool EraseLast();
  bool OnPlusOrMinus(KEY_ACTION action);
  void StepNumber(bool up);

  bool Commit();
  bool CommitPassword();
  void CommitText();
  std::optional<uint64_t> GetValidNumber() const;
  void CommitNumber();
  void CommitValue(uint64_t number);

  std::optional<NumberLimits> limits_;
  size_t minimum_length_ = 0;
  size_t maximum_length_ = 0;
  std::u16string committed_;
  std::u16string text_;
  bool auto_commit_ = false;
  bool editing_ = false;
};
