#include "platform/pictures/jpeg.h"

#include <algorithm>

namespace {

constexpr int kFractionBits = 14;

// Coefficients go through the transform this many bits larger, so that its truncations stay below one level.
constexpr int kGuardBits = 3;

constexpr uint32_t kBlockSide = 8;
// Samples are coded around 0, while the colour conversion takes a luminance of 0 to 255.
constexpr int kLuminanceOffset = 128;
constexpr int kEndOfBlock = 0x00;
constexpr int kMaxCategory = 15;

constexpr uint8_t kZigZag[kJpegBlockSize] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

using Block = std::array<int16_t, kJpegBlockSize>;

int16_t Saturate(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

// The scan's bits, most significant first. Past its end there are zeros, which may be looked at but not taken.
class BitReader {
 public:
  explicit BitReader(ByteSpan scan) : scan_(scan) {}

  uint32_t Peek(int count) {
    if (available_ < count) Refill();
    return static_cast<uint32_t>(bits_ >> (available_ - count)) & ((1u << count) - 1);
  }

  void Skip(int count) { available_ -= count; }

  // A number of the given size category, in which a leading 0 bit means negative.
  int TakeSigned(int category) {
    if (category == 0) return 0;
    const int value = static_cast<int>(Peek(category));
    Skip(category);
    return value >> (category - 1) ? value : value - (1 << category) + 1;
  }

  bool RanOut() const { return padding_ > available_; }

 private:
  void Refill() {
    for (; available_ < kRefillBelow; available_ += 8) {
      bits_ <<= 8;
      if (position_ >= scan_.size()) {
        padding_ += 8;
        continue;
      }
      const uint8_t byte = scan_[position_];
      bits_ |= byte;
      position_ += byte == 0xFF ? 2 : 1;  // FF is followed by a stuffed byte
    }
  }

  // Bytes are added while fewer bits than this are buffered, and the last of them must still fit in 64.
  static constexpr int kRefillBelow = 48;

  ByteSpan scan_;
  size_t position_ = 0;
  uint64_t bits_ = 0;
  int available_ = 0;
  int padding_ = 0;
};

// Codes are canonical: counted up within a length, and doubled on going to the next.
class HuffmanTable {
 public:
  explicit HuffmanTable(ByteSpan table) : symbols_(table.subspan(kJpegMaxCodeLength)) {
    uint32_t code = 0;
    uint32_t index = 0;
    for (size_t i = 0; i < kJpegMaxCodeLength; ++i) {
      lengths_[i] = {code, table[i], index};
      code = (code + table[i]) * 2;
      index += table[i];
    }
  }

  std::optional<uint8_t> Decode(BitReader& bits) const {
    const uint32_t ahead = bits.Peek(kJpegMaxCodeLength);
    for (size_t length = 1; length <= kJpegMaxCodeLength; ++length) {
      const Length& codes = lengths_[length - 1];
      const uint32_t rank = (ahead >> (kJpegMaxCodeLength - length)) - codes.first_code;
      if (rank >= codes.count) continue;
      bits.Skip(static_cast<int>(length));
      return symbols_[codes.first_symbol + rank];
    }
    return std::nullopt;
  }

 private:
  struct Length {
    uint32_t first_code;
    uint32_t count;
    uint32_t first_symbol;
  };

  ByteSpan symbols_;
  std::array<Length, kJpegMaxCodeLength> lengths_;
};

// One colour component. Its tables go by its role; the file's own table selectors are not consulted.
class Component {
 public:
  Component(const JpegFrame& frame, size_t tables)
      : quantisation_(frame.quantisation[tables]), dc_(frame.dc_huffman[tables]), ac_(frame.ac_huffman[tables]) {}

  // Leaves samples around 0 in the block.
  bool DecodeBlock(BitReader& bits, Block& block) {
    if (!ReadCoefficients(bits, block) || bits.RanOut()) return false;
    for (uint32_t row = 0; row < kBlockSide; ++row) JpegIdct8(&block[row * kBlockSide], 1);
    for (uint32_t column = 0; column < kBlockSide; ++column) JpegIdct8(&block[column], kBlockSide);
    for (int16_t& sample : block) {
      sample = static_cast<int16_t>(std::clamp((sample + (1 << (kGuardBits - 1))) >> kGuardBits, -128, 127));
    }
    return true;
  }

 private:
  bool ReadCoefficients(BitReader& bits, Block& block) {
    block.fill(0);
    const auto category = dc_.Decode(bits);
    if (!category || *category > kMaxCategory) return false;
    predictor_ = Saturate(predictor_ + bits.TakeSigned(*category));
    block[0] = Dequantise(predictor_, 0);

    for (size_t position = 1; position < kJpegBlockSize; ++position) {
      const auto symbol = ac_.Decode(bits);
      if (!symbol) return false;
      // The high half counts the zeros that come first, and the low half is the value's category.
      const int zeros = *symbol >> 4, category = *symbol & 0x0F;
      position += zeros;
      if (*symbol == kEndOfBlock || position >= kJpegBlockSize) break;
      block[kZigZag[position]] = Dequantise(bits.TakeSigned(category), position);
    }
    return true;
  }

  int16_t Dequantise(int value, size_t position) const {
    return Saturate(value * quantisation_[position] * (1 << kGuardBits));
  }

  ByteSpan quantisation_;
  HuffmanTable dc_;
  HuffmanTable ac_;
  int predictor_ = 0;
};

// A minimum coded unit: one or four luminance blocks, which share one block of each chroma.
struct Unit {
  std::array<Block, 4> luminance;
  Block blue;
  Block red;

  uint32_t Colour(uint32_t x, uint32_t y, uint32_t chroma_shift) const {
    const Block& block = luminance[y / kBlockSide * 2 + x / kBlockSide];
    const uint32_t chroma = (y >> chroma_shift) * kBlockSide + (x >> chroma_shift);
    return YCbCrToRgb(block[y % kBlockSide * kBlockSide + x % kBlockSide] + kLuminanceOffset, blue[chroma],
                      red[chroma]);
  }
};

// `put` gets the index of a pixel in the output and its colour.
template <typename PutPixel>
bool DecodeScan(const JpegFrame& frame, uint32_t width, uint32_t height, PutPixel put) {
  BitReader bits(frame.scan);
  Component luminance(frame, 0);
  Component blue(frame, 1);
  Component red(frame, 1);
  const uint32_t chroma_shift = frame.subsampled ? 1 : 0;
  const uint32_t side = kBlockSide << chroma_shift;
  const uint32_t right = std::min(width, frame.width);
  const uint32_t bottom = std::min(height, frame.height);

  Unit unit;
  for (uint32_t top = 0; top < bottom; top += side) {
    for (uint32_t left = 0; left < frame.width; left += side) {
      for (Block& block : std::span(unit.luminance).first(frame.subsampled ? 4 : 1)) {
        if (!luminance.DecodeBlock(bits, block)) return false;
      }
      if (!blue.DecodeBlock(bits, unit.blue) || !red.DecodeBlock(bits, unit.red)) return false;

      for (uint32_t y = 0; y < side && top + y < bottom; ++y) {
        const size_t row = size_t{top + y} * width + left;
        for (uint32_t x = 0; x < side && left + x < right; ++x) put(row + x, unit.Colour(x, y, chroma_shift));
      }
    }
  }
  return true;
}

int64_t Times(int64_t value, int64_t constant) { return value * constant >> kFractionBits; }

// The transform splits into one of the even inputs and one of the sums of neighbouring odd inputs. The constants are
// 1 / (2 cos a) for the angles at which the halves are joined again.
constexpr int64_t kJoinTwo = 11585;
constexpr int64_t kJoinFour[] = {8867, 21407};
constexpr int64_t kJoinEight[] = {8352, 9852, 14745, 41990};

std::array<int64_t, 4> Idct4(int64_t a, int64_t b, int64_t c, int64_t d) {
  const int64_t even = Times(c, kJoinTwo);
  const int64_t odd = Times(b + d, kJoinTwo);
  const int64_t outer = Times(b + odd, kJoinFour[0]);
  const int64_t inner = Times(b - odd, kJoinFour[1]);
  return {a + even + outer, a - even + inner, a - even - inner, a + even - outer};
}

}  // namespace

void JpegIdct8(int16_t* values, uint32_t stride) {
  auto at = [=](uint32_t index) -> int16_t& { return values[index * stride]; };
  const int64_t mean = Times(at(0), kJoinTwo);
  if ((at(1) | at(2) | at(3) | at(4) | at(5) | at(6) | at(7)) == 0) {
    for (uint32_t i = 0; i < kBlockSide; ++i) at(i) = static_cast<int16_t>(mean >> 1);
    return;
  }
  const auto even = Idct4(mean, at(2), at(4), at(6));
  const auto odd = Idct4(at(1), at(1) + at(3), at(3) + at(5), at(5) + at(7));
  for (uint32_t i = 0; i < even.size(); ++i) {
    const int64_t difference = Times(odd[i], kJoinEight[i]);
    at(i) = Saturate((even[i] + difference) >> 1);
    at(kBlockSide - 1 - i) = Saturate((even[i] - difference) >> 1);
  }
}

// These weights, in 1/2^kFractionBits, are deliberately kept although they are up to 2 % off the standard ones.
uint32_t YCbCrToRgb(int32_t y, int32_t cb, int32_t cr) {
  constexpr int32_t kCrToRed = 23400, kCbToGreen = 5638, kCrToGreen = 11700, kCbToBlue = 28190;
  const int32_t base = y << kFractionBits;
  auto channel = [](int32_t value) { return static_cast<uint32_t>(std::clamp(value >> kFractionBits, 0, 255)); };
  return channel(base + cr * kCrToRed) << 16 | channel(base - cb * kCbToGreen - cr * kCrToGreen) << 8 |
         channel(base + (cb * kCbToGreen >> 3) + cb * kCbToBlue);
}

bool JpegDecodeToBlt(const JpegFrame& frame, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* output, uint32_t width, uint32_t height) {
  return DecodeScan(frame, width, height, [output](size_t index, uint32_t colour) {
    output[index] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                     static_cast<uint8_t>(colour >> 16), 0};
  });
}

bool JpegDecodeToRgb(const JpegFrame& frame, uint8_t* output, uint32_t width, uint32_t height) {
  return DecodeScan(frame, width, height, [output](size_t index, uint32_t colour) {
    output[3 * index] = static_cast<uint8_t>(colour >> 16);
    output[3 * index + 1] = static_cast<uint8_t>(colour >> 8);
    output[3 * index + 2] = static_cast<uint8_t>(colour);
  });
}

EFI_STATUS ConvertJpegToBlt(ByteSpan jpeg, BltImage* image) {
  const auto frame = JpegParseMarkersBlt(jpeg);
  if (!frame) return EFI_UNSUPPORTED;
  if (const EFI_STATUS status = image->Resize(frame->width, frame->height); EFI_ERROR(status)) return status;
  if (JpegDecodeToBlt(*frame, image->pixels(), frame->width, frame->height)) return EFI_SUCCESS;
  image->Clear();
  return EFI_UNSUPPORTED;
}
