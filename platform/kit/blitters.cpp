#include "platform/kit/blitters.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "platform/kit/geometry.h"

namespace {

using Quad = __m128i;  // four pixels
constexpr size_t kQuad = 4;
constexpr size_t kBlock = 4 * kQuad;

Quad Load(const Pixel* pixels) { return _mm_loadu_si128(reinterpret_cast<const Quad*>(pixels)); }
void Store(Pixel* pixels, Quad quad) { _mm_storeu_si128(reinterpret_cast<Quad*>(pixels), quad); }
Quad Repeat(Pixel pixel) { return _mm_set1_epi32(static_cast<int32_t>(pixel)); }

// Rounds exactly as ScalePixel does, so that a picture does not depend on where its runs begin.
Quad ScaleLanes(Quad lanes, Quad factors) {
  return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(lanes, factors), _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Each pixel's factor stands in both of its 16-bit lanes.
Quad ScaleQuad(Quad pixels, Quad factors) {
  const Quad red_blue = ScaleLanes(_mm_and_si128(pixels, _mm_set1_epi16(0xFF)), factors);
  const Quad alpha_green = ScaleLanes(_mm_srli_epi16(pixels, 8), factors);
  return _mm_or_si128(red_blue, _mm_slli_epi16(alpha_green, 8));
}

Quad Transparency(Quad pixels) {
  constexpr int kUpperLaneTwice = _MM_SHUFFLE(3, 3, 1, 1);
  const Quad alphas = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, kUpperLaneTwice), kUpperLaneTwice);
  return _mm_srli_epi16(_mm_xor_si128(alphas, _mm_set1_epi32(-1)), 8);
}

void BlendQuad(Pixel* destination, Quad source) {
  Store(destination, _mm_add_epi8(source, ScaleQuad(Load(destination), Transparency(source))));
}

Pixel ApplyColourMatrix(Pixel pixel, const ColourMatrix& matrix) {
  const auto alpha = static_cast<float>(AlphaOf(pixel));
  const float unmultiply = alpha > 0 ? kFullAlpha / alpha : 0;
  const float red = static_cast<float>(pixel >> 16 & 0xFF) * unmultiply;
  const float green = static_cast<float>(pixel >> 8 & 0xFF) * unmultiply;
  const float blue = static_cast<float>(pixel & 0xFF) * unmultiply;
  auto channel = [&](size_t row) -> uint32_t {
    const float* weights = &matrix[row * 5];
    const float sum = weights[0] * red + weights[1] * green + weights[2] * blue + weights[3] * alpha + weights[4];
    return std::clamp(RoundToInt(sum), 0, 255);
  };
  return Premultiply(channel(3) << 24 | channel(0) << 16 | channel(1) << 8 | channel(2));
}

}  // namespace

void FillPixels(Pixel* destination, size_t count, Pixel pixel) {
  const Quad quad = Repeat(pixel);
  for (; count >= kBlock; count -= kBlock, destination += kBlock) {
#pragma GCC unroll 4
    for (size_t i = 0; i < kBlock; i += kQuad) Store(destination + i, quad);
  }
  std::fill_n(destination, count, pixel);
}

bool AreOpaque(const Pixel* pixels, size_t count) {
  for (; count >= kBlock; count -= kBlock, pixels += kBlock) {
    const Quad all = _mm_and_si128(_mm_and_si128(Load(pixels), Load(pixels + kQuad)),
                                   _mm_and_si128(Load(pixels + 2 * kQuad), Load(pixels + 3 * kQuad)));
    constexpr int kAlphaBytes = 0x8888;
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi32(-1))) & kAlphaBytes) != kAlphaBytes) return false;
  }
  return std::all_of(pixels, pixels + count, [](Pixel pixel) { return AlphaOf(pixel) == kFullAlpha; });
}

void ScalePixels(Pixel* pixels, size_t count, uint8_t factor) {
  const Quad factors = _mm_set1_epi16(factor);
  for (; count >= kQuad; count -= kQuad, pixels += kQuad) Store(pixels, ScaleQuad(Load(pixels), factors));
  for (size_t i = 0; i < count; ++i) pixels[i] = ScalePixel(pixels[i], factor);
}

void ScalePixels(Pixel* pixels, size_t count, const uint8_t* factors) {
  for (size_t i = 0; i < count; ++i) {
    if (factors[i] != kFullAlpha) pixels[i] = ScalePixel(pixels[i], factors[i]);
  }
}

void ApplyColourMatrix(Pixel* pixels, size_t count, const ColourMatrix& matrix) {
  for (size_t i = 0; i < count; ++i) pixels[i] = ApplyColourMatrix(pixels[i], matrix);
}

void BlendPixels(Pixel* destination, size_t count, const Pixel* source) {
  for (; count >= kBlock; count -= kBlock, destination += kBlock, source += kBlock) {
    // Each quad is loaded once: the stores may alias the source, so the compiler would load it again.
    const Quad first = Load(source), second = Load(source + kQuad);
    const Quad third = Load(source + 2 * kQuad), fourth = Load(source + 3 * kQuad);
    const Quad any = _mm_or_si128(_mm_or_si128(first, second), _mm_or_si128(third, fourth));
    if (source[0] == 0 && _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF) continue;
    BlendQuad(destination, first);
    BlendQuad(destination + kQuad, second);
    BlendQuad(destination + 2 * kQuad, third);
    BlendQuad(destination + 3 * kQuad, fourth);
  }
  for (size_t i = 0; i < count; ++i) {
    if (source[i] != 0) destination[i] = SourceOver(source[i], destination[i]);
  }
}

void BlendColour(Pixel* destination, size_t count, Pixel colour) {
  if (AlphaOf(colour) == kFullAlpha) return FillPixels(destination, count, colour);
  const Quad quad = Repeat(colour);
  for (; count >= kQuad; count -= kQuad, destination += kQuad) BlendQuad(destination, quad);
  for (size_t i = 0; i < count; ++i) destination[i] = SourceOver(colour, destination[i]);
}

void BlendColourThroughMask(Pixel* destination, size_t count, Pixel colour, const uint8_t* coverage) {
  BlendColourThroughMask({destination, count, 1, 0}, colour, coverage, 0);
}

// A glyph's rows are short and mostly edges, so the mask is read four pixels at a time, and the rows of a whole mask
// are blended in one call.
void BlendColourThroughMask(const PixelRows& rows, Pixel colour, const uint8_t* coverage, size_t coverage_stride) {
  const Quad quad = Repeat(colour);
  const bool opaque = AlphaOf(colour) == kFullAlpha;
  for (size_t row = 0; row < rows.height; ++row, coverage += coverage_stride) {
    Pixel* const destination = rows.first + row * rows.stride;
    size_t i = 0;
    for (; i + kQuad <= rows.width; i += kQuad) {
      uint32_t group;
      std::memcpy(&group, coverage + i, sizeof group);
      if (group == 0) continue;
      if (group == UINT32_MAX && opaque) {
        Store(destination + i, quad);
        continue;
      }
      const Quad bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(group)), _mm_setzero_si128());
      const Quad source = group == UINT32_MAX ? quad : ScaleQuad(quad, _mm_unpacklo_epi16(bytes, bytes));
      // Text is mostly drawn into the transparent surfaces of labels.
      const Quad below = Load(destination + i);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(below, _mm_setzero_si128())) == 0xFFFF) {
        Store(destination + i, source);
      } else {
        Store(destination + i, _mm_add_epi8(source, ScaleQuad(below, Transparency(source))));
      }
    }
    for (; i < rows.width; ++i) {
      if (coverage[i] == 0) continue;
      const Pixel source = ScalePixel(colour, coverage[i]);
      destination[i] = destination[i] == 0 ? source : SourceOver(source, destination[i]);
    }
  }
}
