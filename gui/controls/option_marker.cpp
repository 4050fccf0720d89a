#include "gui/controls/option_marker.h"

#include <algorithm>

namespace {

constexpr size_t kKindPosition = 2;
constexpr size_t kLengthPosition = 4;
constexpr size_t kLengthDigits = 2;

constexpr size_t kTextColourPosition = 7;
constexpr size_t kBackgroundColourPosition = 16;
constexpr size_t kColourDigits = 8;
constexpr size_t kColouredTextPosition = 25;

constexpr size_t kStatusColourPosition = 7;
constexpr size_t kStatusTextPosition = 13;
constexpr size_t kMaxStatusLength = 128;
constexpr uint32_t kStatusWhite = 0xFFFFFFFF;
constexpr uint32_t kStatusRed = 0xFFFF0037;

uint32_t HexField(std::u16string_view text, size_t position, size_t digits) {
  uint32_t value = 0;
  for (size_t i = 0; i < digits; ++i) value = value * 16 + HexDigitValue(text, position + i);
  return value;
}

std::u16string_view ShownText(std::u16string_view text, size_t position) {
  return text.substr(std::min(position, text.size()), HexField(text, kLengthPosition, kLengthDigits));
}

}  // namespace

uint32_t HexDigitValue(std::u16string_view text, size_t position) {
  if (position >= text.size()) return 0;
  const char16_t digit = text[position];
  if (digit >= u'0' && digit <= u'9') return digit - u'0';
  if (digit >= u'A' && digit <= u'F') return digit - u'A' + 10;
  return 0;
}

std::optional<ColourMarker> ParseColourMarker(std::u16string_view text) {
  if (!text.starts_with(u"[:C")) return std::nullopt;
  return ColourMarker{HexField(text, kTextColourPosition, kColourDigits),
                      HexField(text, kBackgroundColourPosition, kColourDigits), ShownText(text, kColouredTextPosition)};
}

bool IsMarkerText(std::u16string_view text) {
  return text.size() >= kStatusTextPosition && text.starts_with(u"[:") && text[kStatusTextPosition - 1] == u']';
}

const OptionEntry* FindReservedOption(const OptionList& list) {
  return list.options.size() == 3 && IsMarkerText(list.options.back().text) ? &list.options.back() : nullptr;
}

std::optional<StatusMarker> ParseStatusMarker(std::u16string_view text) {
  if (!IsMarkerText(text) || text[kKindPosition] == u'N') return std::nullopt;
  return StatusMarker{text[kStatusColourPosition] == u'R' ? kStatusRed : kStatusWhite,
                      ShownText(text, kStatusTextPosition).substr(0, kMaxStatusLength)};
}
