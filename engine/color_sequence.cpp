#include "engine/color_sequence.h"

#include "platform/base/strings.h"

namespace {

constexpr std::u16string_view kIntroducer = u"\x1B[";
constexpr size_t kLastEndPosition = 10;

uint8_t FieldValue(std::u16string_view field) {
  uint8_t value = 0;
  for (char16_t character : field) {
    if (IsDigit(character)) value = static_cast<uint8_t>(value * 10 + (character - '0'));
  }
  return field.empty() ? kColorUnchanged : value;
}

}  // namespace

size_t ParseEscColorSequence(std::u16string_view text, ColorSequence& colors) {
  const size_t end = text.substr(0, kLastEndPosition + 1).find('m');
  if (!text.starts_with(kIntroducer) || end == text.npos) return 0;

  colors = {};
  std::u16string_view fields = text.substr(kIntroducer.size(), end - kIntroducer.size());
  for (uint8_t* leading : {&colors.Intensity, &colors.Foreground}) {
    const size_t separator = fields.find(';');
    if (separator == fields.npos) break;
    *leading = FieldValue(fields.substr(0, separator));
    fields.remove_prefix(separator + 1);
  }
  // The last field is the background, however many precede it.
  colors.Background = FieldValue(fields.substr(fields.rfind(';') + 1));
  return end;
}
