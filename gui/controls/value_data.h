// The value that a control shows: raw bytes, and the kind that says how to read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/types.h"

enum class ValueKind : uint32_t {
  None = 0,
  U8 = 101,
  U16 = 102,
  U32 = 103,
  U64 = 104,
  Text = 105,
  Option = 106,  // A list control holds the chosen index (16 bits); the text conversions read this kind as text.
  Boolean = 107,
  Date = 108,  // Laid out as EFI_TIME, like the two kinds of time.
  Time = 109,
  I8 = 110,
  I16 = 111,
  I32 = 112,
  I64 = 113,
  Password = 114,
  StaticText = 115,
  TimeWithoutSeconds = 116,
  Caption = 117,  // The text of a labelled image; no conversion knows it.
};

constexpr bool IsSignedKind(ValueKind kind) { return kind >= ValueKind::I8 && kind <= ValueKind::I64; }
constexpr bool IsUnsignedKind(ValueKind kind) { return kind >= ValueKind::U8 && kind <= ValueKind::U64; }
constexpr bool IsIntegerKind(ValueKind kind) { return IsSignedKind(kind) || IsUnsignedKind(kind); }

// In bytes; 0 for a kind that is no integer.
constexpr size_t IntegerWidth(ValueKind kind) {
  if (!IsIntegerKind(kind)) return 0;
  const ValueKind narrowest = IsSignedKind(kind) ? ValueKind::I8 : ValueKind::U8;
  return size_t{1} << (static_cast<uint32_t>(kind) - static_cast<uint32_t>(narrowest));
}

// The values are the display bits of an IFR numeric question's flags.
enum class DisplayMode : uint8_t { Signed = 0x00, Unsigned = 0x10, Hex = 0x20 };

// Owns its bytes and wipes them when it lets go of them, since they may be a password. No bytes means no value.
// Reading never passes the end: missing bytes count as zero.
class ValueData {
 public:
  ValueData() = default;
  explicit ValueData(std::span<const uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
  ValueData(const ValueData&) = default;
  ValueData(ValueData&&) noexcept = default;
  ValueData& operator=(ValueData other) noexcept;
  ~ValueData();

  static ValueData FromText(std::u16string_view text);  // With its terminator, so an empty text is still a value.
  static ValueData FromNumber(uint64_t number, size_t width = sizeof(uint64_t));
  static ValueData FromTime(const EFI_TIME& time);
  static ValueData FromWords(std::span<const uint16_t> words);

  explicit operator bool() const { return !bytes_.empty(); }
  bool operator==(const ValueData&) const = default;

  std::span<const uint8_t> Bytes() const { return bytes_; }
  uint64_t Number(size_t width = sizeof(uint64_t)) const;  // The first `width` bytes, zero-extended.
  std::u16string Text() const;                             // Up to the terminator, if there is one.
  EFI_TIME Time() const;
  std::vector<uint16_t> Words() const;

 private:
  void CopyTo(void* destination, size_t size) const;

  std::vector<uint8_t> bytes_;
};
