// The toolkit's colour escapes, as the board's texts use them.
#pragma once

#include <string>
#include <string_view>

inline constexpr char16_t kGreyText[] = u"\x1B[;37;m";
inline constexpr char16_t kWhiteText[] = u"\x1B[;45;m";
inline constexpr char16_t kRedText[] = u"\x1B[;42;m";

inline constexpr char16_t kNothingThere[] = u"N/A";

inline std::u16string LabelledText(std::u16string_view label, std::u16string_view value) {
  return std::u16string(kGreyText).append(label).append(u": ").append(kWhiteText).append(value);
}
