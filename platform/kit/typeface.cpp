#include "platform/kit/typeface.h"

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>

#include <array>

#include "platform/kit/rasteriser.h"

namespace {

constexpr size_t kCacheBudget = 2 << 20;
constexpr float kSubpixels = 64;

int32_t UsableSize(int32_t size) { return size > 0 ? std::min(size, Typeface::kMaxSize) : Typeface::kDefaultSize; }

// Blending ignores the display's gamma, which leaves thin light strokes on a dark ground too faint.
uint8_t Strengthen(uint8_t coverage) { return coverage + coverage * (255 - coverage) / 512; }

struct OutlineCopier {
  static OutlineCopier& From(void* context) { return *static_cast<OutlineCopier*>(context); }

  PointF Map(const FT_Vector* point) const {
    return {origin.x + static_cast<float>(point->x) / kSubpixels, origin.y - static_cast<float>(point->y) / kSubpixels};
  }

  static int Move(const FT_Vector* to, void* context) {
    From(context).path.Close();
    From(context).path.MoveTo(From(context).Map(to));
    return 0;
  }

  static int Line(const FT_Vector* to, void* context) {
    From(context).path.LineTo(From(context).Map(to));
    return 0;
  }

  static int Conic(const FT_Vector* control, const FT_Vector* to, void* context) {
    OutlineCopier& self = From(context);
    auto towards_control = [middle = self.Map(control)](PointF end) {
      return PointF{(end.x + 2 * middle.x) / 3, (end.y + 2 * middle.y) / 3};
    };
    self.path.CubicTo(towards_control(self.path.Points().back()), towards_control(self.Map(to)), self.Map(to));
    return 0;
  }

  static int Cubic(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* context) {
    OutlineCopier& self = From(context);
    self.path.CubicTo(self.Map(first), self.Map(second), self.Map(to));
    return 0;
  }

  Path& path;
  PointF origin;
};

}  // namespace

// The glyphs of one size, hashed by character and phase.
struct Typeface::Strike {
  struct Entry {
    uint32_t key;
    Glyph glyph;
  };

  int32_t size = 0;
  std::array<std::vector<Entry>, 128 * kPhases> buckets;
};

std::unique_ptr<Typeface> Typeface::FromMemory(std::span<const uint8_t> data) {
  FT_Face face = nullptr;
  if (data.size() > INT32_MAX) return nullptr;
  if (FT_New_Memory_Face(FreeTypeLibrary(), data.data(), static_cast<FT_Long>(data.size()), 0, &face)) return nullptr;
  std::unique_ptr<Typeface> typeface(new Typeface(face));
  return FT_IS_SCALABLE(face) && face->units_per_EM != 0 ? std::move(typeface) : nullptr;
}

Typeface::Typeface(FT_Face face) : face_(face) {}

Typeface::~Typeface() { FT_Done_Face(face_); }

bool Typeface::HasGlyph(char32_t character) const { return FT_Get_Char_Index(face_, character) != 0; }

FontMetrics Typeface::GetMetrics(int32_t size) {
  const float scale = static_cast<float>(UsableSize(size)) / face_->units_per_EM;
  const int32_t leading = std::max(0, face_->height - (face_->ascender - face_->descender));
  return {-face_->ascender * scale, -face_->descender * scale, static_cast<float>(leading) * scale};
}

const Glyph& Typeface::GetGlyph(char32_t character, int32_t size, int32_t phase) {
  if (cached_bytes_ > kCacheBudget) PurgeGlyphCache();
  size = UsableSize(size);
  Strike& strike = last_strike_ && last_strike_->size == size ? *last_strike_ : FindStrike(size);
  const uint32_t key = character * kPhases + phase;
  std::vector<Strike::Entry>& bucket = strike.buckets[key % strike.buckets.size()];
  for (const Strike::Entry& entry : bucket) {
    if (entry.key == key) return entry.glyph;
  }
  bucket.push_back({key, RenderGlyph(character, size, phase)});
  cached_bytes_ += sizeof(Strike::Entry) + bucket.back().glyph.coverage.size();
  return bucket.back().glyph;
}

void Typeface::AppendOutline(char32_t character, int32_t size, PointF origin, Path& path) {
  static constexpr FT_Outline_Funcs kCopy{
      OutlineCopier::Move, OutlineCopier::Line, OutlineCopier::Conic, OutlineCopier::Cubic, 0, 0};
  FT_Face face = LoadGlyph(character, UsableSize(size));
  if (!face) return;
  OutlineCopier copier{path, origin};
  FT_Outline_Decompose(&face->glyph->outline, &kCopy, &copier);
  path.Close();
}

void Typeface::PurgeGlyphCache() {
  strikes_.clear();
  last_strike_ = nullptr;
  cached_bytes_ = 0;
}

Typeface::Strike& Typeface::FindStrike(int32_t size) {
  for (const auto& strike : strikes_) {
    if (strike->size == size) return *(last_strike_ = strike.get());
  }
  last_strike_ = strikes_.emplace_back(std::make_unique<Strike>()).get();
  last_strike_->size = size;
  cached_bytes_ += sizeof(Strike);
  return *last_strike_;
}

Glyph Typeface::RenderGlyph(char32_t character, int32_t size, int32_t phase) {
  FT_Face face = LoadGlyph(character, size);
  if (!face) return {};
  FT_GlyphSlot slot = face->glyph;
  FT_Outline_Translate(&slot->outline, phase * static_cast<int32_t>(kSubpixels) / kPhases, 0);
  // The limit keeps a damaged font from asking for any amount of memory.
  const Mask mask = RasteriseOutline(slot->outline, Rect{}.Grown(3 * size));

  Glyph glyph{static_cast<int32_t>(slot->linearHoriAdvance), static_cast<int16_t>(slot->lsb_delta),
              static_cast<int16_t>(slot->rsb_delta), mask.Bounds()};
  glyph.coverage.resize(static_cast<size_t>(glyph.bounds.Width()) * glyph.bounds.Height());
  std::transform(mask.View().coverage, mask.View().coverage + glyph.coverage.size(), glyph.coverage.begin(),
                 Strengthen);
  return glyph;
}

// Returns the face whose slot now holds the glyph.
FT_Face Typeface::LoadGlyph(char32_t character, int32_t size) {
  if (character < ' ') character = ' ';
  if (fallback_ && !HasGlyph(character) && fallback_->HasGlyph(character)) return fallback_->LoadGlyph(character, size);
  const bool sized = face_->size->metrics.y_ppem == size || FT_Set_Pixel_Sizes(face_, 0, size) == 0;
  if (!sized || FT_Load_Char(face_, character, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return nullptr;
  return face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE ? face_ : nullptr;
}
