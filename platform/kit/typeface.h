// TrueType fonts, their metrics and the cache of rendered glyphs.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/kit/geometry.h"

struct FT_FaceRec_;
class Path;

struct FontMetrics {
  float ascent = 0;  // negative: above the baseline
  float descent = 0;
  float leading = 0;
};

struct Glyph {
  int32_t advance = 0;  // 16.16 pixels
  // How far hinting moved the side bearings, in 1/64 pixel.
  int16_t left_delta = 0;
  int16_t right_delta = 0;
  Rect bounds;                    // relative to the pen on the baseline
  std::vector<uint8_t> coverage;  // one byte for each pixel of the bounds
};

class Typeface {
 public:
  static constexpr int32_t kDefaultSize = 12;
  static constexpr int32_t kMaxSize = 256;
  // Glyphs are not hinted, so for even spacing each is rendered at this many offsets within a pixel.
  static constexpr int32_t kPhases = 4;

  // The data must outlive the typeface. Null when it is no TrueType font.
  static std::unique_ptr<Typeface> FromMemory(std::span<const uint8_t> data);
  ~Typeface();

  // Characters that this font lacks are taken from the fallback.
  void SetFallback(Typeface* fallback) { fallback_ = fallback; }
  bool HasGlyph(char32_t character) const;

  // Sizes are in pixels; 0 or less stands for kDefaultSize.
  FontMetrics GetMetrics(int32_t size);
  // The result is good until the next call. Control characters have the shape of a blank.
  const Glyph& GetGlyph(char32_t character, int32_t size, int32_t phase = 0);
  // Adds the glyph's outline, with the pen at `origin`.
  void AppendOutline(char32_t character, int32_t size, PointF origin, Path& path);
  void PurgeGlyphCache();

 private:
  struct Strike;

  explicit Typeface(FT_FaceRec_* face);
  Strike& FindStrike(int32_t size);
  Glyph RenderGlyph(char32_t character, int32_t size, int32_t phase);
  FT_FaceRec_* LoadGlyph(char32_t character, int32_t size);

  FT_FaceRec_* face_;
  Typeface* fallback_ = nullptr;
  std::vector<std::unique_ptr<Strike>> strikes_;
  Strike* last_strike_ = nullptr;
  size_t cached_bytes_ = 0;
};

// A typeface at one size. Without a typeface text has no width and draws nothing.
struct Font {
  Typeface* typeface = nullptr;
  int32_t size = Typeface::kDefaultSize;
};

// Takes one character off the front of a text that is not empty. A lone surrogate gives U+FFFD.
inline char32_t TakeCodePoint(std::u16string_view& text) {
  const char32_t first = text.front();
  text.remove_prefix(1);
  if ((first & 0xF800) != 0xD800) return first;
  if (first >= 0xDC00 || text.empty() || (text.front() & 0xFC00) != 0xDC00) return 0xFFFD;
  const char32_t second = text.front();
  text.remove_prefix(1);
  return 0x10000 + ((first & 0x3FF) << 10) + (second & 0x3FF);
}

// Moves a pen along a line of glyphs, making up in whole pixels for what hinting did to their side bearings.
class GlyphPen {
 public:
  // Returns where the glyph stands, in 16.16 pixels from the start of the line.
  int64_t Place(const Glyph& glyph) {
    const int64_t start = position_ + int64_t{(glyph.left_delta - right_delta_ + 32) >> 6} * 0x10000;
    right_delta_ = glyph.right_delta;
    position_ = start + glyph.advance;
    return start;
  }
  int64_t Position() const { return position_; }

 private:
  int64_t position_ = 0;
  int32_t right_delta_ = 0;
};
