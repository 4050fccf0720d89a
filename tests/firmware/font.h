// The HII font protocol. Every glyph but the space is a solid block: 8 x 19 pixels, or 16 x 19 for East Asian scripts.
#pragma once

#include <set>

#include "platform/uefi/hii.h"

namespace fake {

class Font {
 public:
  static constexpr size_t kHeight = 19;
  static constexpr size_t kNarrowWidth = 8;
  static constexpr bool IsWide(char16_t c) { return (c >= 0x2E80 && c <= 0xD7A3) || (c >= 0xFF01 && c <= 0xFF60); }

  void Connect();

  // For these and for control characters GetGlyph warns and gives no image.
  std::set<char16_t> missing;
  size_t glyph_requests = 0;

 private:
  EFI_HII_FONT_PROTOCOL protocol_{};
};

}  // namespace fake
