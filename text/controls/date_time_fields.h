// What the date and the time control share: three fields, stepped with '+' and '-' or typed digit by digit. They store
// their value themselves, since it may live in the clock.
#pragma once

#include "text/controls/page_control.h"

struct TextDateTimeFields : TextPageControl {
  static constexpr size_t kFields = 3;
  // What the next key that is no digit does to typed digits.
  enum class Digits { AreCommitted, StayPending };

  EFI_STATUS SetFocus(bool focus) override;
  EFI_STATUS SetCallback(void*, TextCallback) override { return EFI_UNSUPPORTED; }
  EFI_STATUS GetControlHeight(const TextFrameColumns* frame, size_t& rows) override;
  EFI_STATUS HandleAction(TextActionReader& reader) override;

  // HandleAction, with the meaning of the key or click already decided.
  EFI_STATUS Dispatch(const TextActionReader& reader, KEY_ACTION action, Digits digits);

  // Draws the prompt, then `outline`, then each field over it at its offset.
  EFI_STATUS DrawFields(const EFI_TIME& time, std::u16string_view outline, const std::array<size_t, kFields>& offsets);
  EFI_TIME ReadTime() const;

  virtual uint32_t FieldValue(const EFI_TIME& time, size_t index) const = 0;
  virtual void SetFieldValue(EFI_TIME& time, size_t index, uint32_t value) const = 0;
  // Every field has two digits but a date's year, which has four.
  static constexpr size_t kFieldDigits = 2;
  static constexpr size_t kYearDigits = 4;
  virtual size_t FieldDigits(size_t /*index*/) const { return kFieldDigits; }
  // Stores `time` with the selected field one up or down, and returns what is stored now.
  virtual EFI_TIME Step(EFI_TIME time, bool up) = 0;

  size_t field = 0;
  std::u16string typed;  // stands for the selected field while `editing`

 private:
  EFI_STATUS ProcessAction(KEY_ACTION action, char16_t character, Digits digits);
  std::u16string FieldText(const EFI_TIME& time, size_t index) const;
  void TypeDigit(char16_t digit);
  void CommitField();
};

// The next or the previous number, going round.
constexpr uint32_t StepAround(uint32_t value, uint32_t first, uint32_t last, bool up) {
  if (up) return value >= last ? first : value + 1;
  return value <= first ? last : value - 1;
}
