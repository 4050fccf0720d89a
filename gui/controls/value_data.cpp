#include "gui/controls/value_data.h"

#include <algorithm>

#include "platform/base/pool.h"

namespace {

ValueData FromMemory(const void* data, size_t size) { return ValueData({static_cast<const uint8_t*>(data), size}); }

}  // namespace

ValueData& ValueData::operator=(ValueData other) noexcept {
  bytes_.swap(other.bytes_);
  return *this;
}

ValueData::~ValueData() { WipeMemory(bytes_.data(), bytes_.size()); }

ValueData ValueData::FromText(std::u16string_view text) {
  ValueData value;
  value.bytes_.resize((text.size() + 1) * sizeof(char16_t));
  std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), text.size() * sizeof(char16_t), value.bytes_.begin());
  return value;
}

ValueData ValueData::FromNumber(uint64_t number, size_t width) {
  return FromMemory(&number, std::min(width, sizeof(number)));
}

ValueData ValueData::FromTime(const EFI_TIME& time) { return FromMemory(&time, sizeof(time)); }

ValueData ValueData::FromWords(std::span<const uint16_t> words) { return FromMemory(words.data(), words.size_bytes()); }

uint64_t ValueData::Number(size_t width) const {
  uint64_t number = 0;
  CopyTo(&number, std::min(width, sizeof(number)));
  return number;
}

std::u16string ValueData::Text() const {
  // Measured first, so that a password leaves no discarded or hidden copy behind.
  size_t length = 0;
  while (length < bytes_.size() / 2 && (bytes_[2 * length] != 0 || bytes_[2 * length + 1] != 0)) ++length;
  std::u16string text(length, u'\0');
  CopyTo(text.data(), length * sizeof(char16_t));
  return text;
}

EFI_TIME ValueData::Time() const {
  EFI_TIME time{};
  CopyTo(&time, sizeof(time));
  return time;
}

std::vector<uint16_t> ValueData::Words() const {
  std::vector<uint16_t> words(bytes_.size() / sizeof(uint16_t));
  CopyTo(words.data(), words.size() * sizeof(uint16_t));
  return words;
}

void ValueData::CopyTo(void* destination, size_t size) const {
  std::copy_n(bytes_.begin(), std::min(size, bytes_.size()), static_cast<uint8_t*>(destination));
}
