#include "update/puff.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace {

constexpr int kMaxCodeBits = 15;
constexpr int kQuickBits = 10;
constexpr size_t kLiteralCodes = 286;
constexpr size_t kFixedLiteralCodes = 288;
constexpr size_t kDistanceCodes = 30;
constexpr int kEndOfBlock = 256;

enum BlockType { kStored, kFixed, kDynamic };
constexpr int kBlockTypeBits = 2;
constexpr int kStoredLengthBits = 16;

// A dynamic block's header stores each count less the least that it may be.
struct CountField {
  int bits;
  size_t least;
};
constexpr CountField kLiteralCountField = {5, kEndOfBlock + 1};
constexpr CountField kDistanceCountField = {5, 1};
constexpr CountField kCodeLengthCountField = {4, 4};
constexpr int kCodeLengthBits = 3;
enum CodeLengthSymbol { kRepeatLast = 16, kFewZeros, kManyZeros };

constexpr uint8_t kCodeLengthOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The numbers that one symbol stands for.
struct Range {
  uint16_t base;
  uint8_t extra_bits;
};

// The ranges follow each other, and double in size after each `group` of them but the first.
template <size_t kCount>
constexpr std::array<Range, kCount> MakeRanges(uint16_t base, size_t group) {
  std::array<Range, kCount> ranges{};
  for (size_t i = 0; i < kCount; ++i) {
    ranges[i] = {base, static_cast<uint8_t>(std::max<size_t>(i / group, 1) - 1)};
    base += 1 << ranges[i].extra_bits;
  }
  return ranges;
}

constexpr auto kDistances = MakeRanges<kDistanceCodes>(1, 2);
constexpr auto kLengths = [] {
  auto lengths = MakeRanges<kLiteralCodes - kEndOfBlock - 1>(3, 4);
  lengths.back() = {258, 0};
  return lengths;
}();
static_assert(kLengths[27].base == 227 && kDistances.back().base == 24577);

// Reading beyond the end gives zeros and makes the count negative, so a decoder need look only once for each symbol.
struct BitInput {
  const uint8_t* next;
  const uint8_t* end;
  uint64_t bits = 0;
  int count = 0;

  bool Exhausted() const { return count < 0; }

  void Need(int wanted) {
    if (count >= wanted) return;
    if (end - next >= 8) {
      // The bits beyond the count are the right ones, so loading them again does no harm.
      uint64_t word;
      std::memcpy(&word, next, sizeof(word));
      bits |= word << count;
      next += (63 - count) / 8;
      count |= 56;
      return;
    }
    for (; count < wanted && next < end; count += 8) bits |= uint64_t{*next++} << count;
  }

  void Drop(int used) {
    bits >>= used;
    count -= used;
  }

  // Gives the whole bytes back and forgets the rest.
  void AlignToByte() {
    next -= count / 8;
    bits = count = 0;
  }
};

struct Output {
  uint8_t* bytes;  // Null while only counting.
  size_t capacity;
  size_t size = 0;

  size_t Room() const { return capacity - size; }

  void Repeat(size_t distance, size_t length) {
    const size_t start = size;
    size += length;
    if (!bytes) return;
    uint8_t* to = bytes + start;
    uint8_t* const end = to + length;
    constexpr ptrdiff_t kWord = 8;
    if (distance >= kWord) {
      for (; end - to >= kWord; to += kWord) std::memcpy(to, to - distance, kWord);
    } else if (distance == 1) {
      const uint64_t run = to[-1] * 0x0101010101010101u;
      for (; end - to >= kWord; to += kWord) std::memcpy(to, &run, kWord);
    }
    for (; to < end; ++to) *to = *(to - distance);
  }
};

// A canonical code. `quick` is indexed by the next bits of input, and holds symbol << 4 | length for the short codes.
constexpr int kQuickLengthBits = 4;
constexpr int kQuickLengthMask = (1 << kQuickLengthBits) - 1;

struct Huffman {
  std::array<uint16_t, kMaxCodeBits + 1> counts{};
  std::array<uint16_t, kFixedLiteralCodes> symbols{};
  std::array<uint16_t, 1 << kQuickBits> quick{};
};

inline uint32_t PuffBits(BitInput& input, int count) {
  input.Need(count);
  const uint32_t value = input.bits & ((1u << count) - 1);
  input.Drop(count);
  return value;
}

struct Code {
  int symbol;
  int length;
};

Code FindLongCode(uint64_t bits, const Huffman& table) {
  int code = 0, first = 0, index = 0;
  for (int length = 1; length <= kMaxCodeBits; ++length, bits >>= 1) {
    code = code << 1 | (bits & 1);
    const int count = table.counts[length];
    if (code - first < count) return {table.symbols[index + code - first], length};
    index += count;
    first = (first + count) << 1;
  }
  return {kPuffBadSymbol, kMaxCodeBits};
}

inline int PuffDecode(BitInput& input, const Huffman& table) {
  input.Need(kMaxCodeBits);
  const int entry = table.quick[input.bits % table.quick.size()];
  const Code code = entry ? Code{entry >> kQuickLengthBits, entry & kQuickLengthMask} : FindLongCode(input.bits, table);
  input.Drop(code.length);
  return code.symbol;
}

// Codes are sent from their top bit, so the table's index counts with its bits reversed.
constexpr size_t NextReversedCode(size_t code, int length) {
  size_t bit = size_t{1} << (length - 1);
  for (; code & bit; bit >>= 1) code ^= bit;
  return code | bit;
}

constexpr void FillQuickTable(Huffman& table) {
  size_t code = 0, index = 0;
  for (int length = 1; length <= kQuickBits; ++length) {
    for (int i = 0; i < table.counts[length]; ++i, code = NextReversedCode(code, length)) {
      const uint16_t entry = table.symbols[index++] << kQuickLengthBits | length;
      for (size_t slot = code; slot < table.quick.size(); slot += size_t{1} << length) table.quick[slot] = entry;
    }
  }
}

// Fills a new table. Returns 0 for a complete code, how many codes are missing, or less than 0 when there are too many.
constexpr int PuffConstruct(Huffman& table, std::span<const uint8_t> lengths) {
  for (const uint8_t length : lengths) ++table.counts[length];
  int unused = 1;
  std::array<uint16_t, kMaxCodeBits + 2> offsets{};
  for (int length = 1; length <= kMaxCodeBits; ++length) {
    unused = unused * 2 - table.counts[length];
    if (unused < 0) return unused;
    offsets[length + 1] = offsets[length] + table.counts[length];
  }
  for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    if (lengths[symbol]) table.symbols[offsets[lengths[symbol]]++] = symbol;
  }
  FillQuickTable(table);
  return unused;
}

template <size_t kCount>
constexpr Huffman MakeFixedTable(uint8_t (*length_of)(size_t symbol)) {
  std::array<uint8_t, kCount> lengths{};
  for (size_t symbol = 0; symbol < kCount; ++symbol) lengths[symbol] = length_of(symbol);
  Huffman table;
  PuffConstruct(table, lengths);
  return table;
}

constexpr Huffman kFixedLiterals = MakeFixedTable<kFixedLiteralCodes>([](size_t symbol) -> uint8_t {
  if (symbol >= 144 && symbol < 256) return 9;
  return symbol >= 256 && symbol < 280 ? 7 : 8;
});
constexpr Huffman kFixedDistances = MakeFixedTable<kDistanceCodes>([](size_t) -> uint8_t { return 5; });

inline size_t ReadRange(BitInput& input, const Range& range) { return range.base + PuffBits(input, range.extra_bits); }

size_t ReadCount(BitInput& input, const CountField& field) { return field.least + PuffBits(input, field.bits); }

inline PuffStatus DecodeSymbols(BitInput& input, Output& output, const Huffman& literals, const Huffman& distances) {
  for (;;) {
    const unsigned symbol = PuffDecode(input, literals);
    if (input.Exhausted()) return kPuffInputExhausted;
    if (symbol < kEndOfBlock) {
      if (output.Room() == 0) return kPuffOutputFull;
      if (output.bytes) output.bytes[output.size] = symbol;
      ++output.size;
      continue;
    }
    if (symbol == kEndOfBlock) return kPuffDone;
    if (symbol >= kLiteralCodes) return kPuffBadSymbol;

    const size_t length = ReadRange(input, kLengths[symbol - kEndOfBlock - 1]);
    const int distance_symbol = PuffDecode(input, distances);
    if (distance_symbol < 0) return kPuffBadSymbol;
    const size_t distance = ReadRange(input, kDistances[distance_symbol]);
    if (input.Exhausted()) return kPuffInputExhausted;
    if (distance > output.size) return kPuffDistanceTooFar;
    if (length > output.Room()) return kPuffOutputFull;
    output.Repeat(distance, length);
  }
}

// Works on copies, which can live in registers: a byte written to the output could alias the originals.
[[gnu::flatten]] PuffStatus PuffCodes(BitInput& input, Output& output, const Huffman& literals,
                                      const Huffman& distances) {
  BitInput local_input = input;
  Output local_output = output;
  const PuffStatus status = DecodeSymbols(local_input, local_output, literals, distances);
  input = local_input;
  output = local_output;
  return status;
}

PuffStatus PuffStored(BitInput& input, Output& output) {
  input.Drop(input.count % 8);
  const uint16_t length = PuffBits(input, kStoredLengthBits);
  const uint16_t complement = PuffBits(input, kStoredLengthBits);
  if (input.Exhausted()) return kPuffInputExhausted;
  input.AlignToByte();
  if (length + complement != UINT16_MAX) return kPuffBadStoredLength;
  if (length > input.end - input.next) return kPuffInputExhausted;
  if (length > output.Room()) return kPuffOutputFull;
  if (output.bytes) std::memcpy(output.bytes + output.size, input.next, length);
  input.next += length;
  output.size += length;
  return kPuffDone;
}

PuffStatus ReadCodeLengths(BitInput& input, const Huffman& code, std::span<uint8_t> lengths) {
  for (size_t index = 0; index < lengths.size();) {
    const int symbol = PuffDecode(input, code);
    if (symbol < kRepeatLast) {
      lengths[index++] = symbol;
      continue;
    }
    if (symbol == kRepeatLast && index == 0) return kPuffNothingToRepeat;
    constexpr Range kRepeats[] = {{3, 2}, {3, 3}, {11, 7}};
    const size_t count = ReadRange(input, kRepeats[symbol - kRepeatLast]);
    if (count > lengths.size() - index) return kPuffRepeatTooLong;
    std::fill_n(&lengths[index], count, symbol == kRepeatLast ? lengths[index - 1] : 0);
    index += count;
  }
  return kPuffDone;
}

// An incomplete code is allowed only with one symbol, or with `fewest` = 0 none at all.
bool ConstructBlockCode(Huffman& table, std::span<const uint8_t> lengths, size_t fewest) {
  const int missing = PuffConstruct(table, lengths);
  const size_t used = lengths.size() - table.counts[0];
  return missing == 0 || (missing > 0 && used >= fewest && used <= 1);
}

PuffStatus PuffDynamic(BitInput& input, Output& output) {
  const size_t literal_count = ReadCount(input, kLiteralCountField);
  const size_t distance_count = ReadCount(input, kDistanceCountField);
  const size_t code_length_count = ReadCount(input, kCodeLengthCountField);
  if (literal_count > kLiteralCodes || distance_count > kDistanceCodes) return kPuffTooManyCodes;

  std::array<uint8_t, std::size(kCodeLengthOrder)> code_lengths{};
  for (size_t i = 0; i < code_length_count; ++i) code_lengths[kCodeLengthOrder[i]] = PuffBits(input, kCodeLengthBits);
  Huffman length_code;
  if (PuffConstruct(length_code, code_lengths) != 0) return kPuffBadCodeLengthCode;

  std::array<uint8_t, kLiteralCodes + kDistanceCodes> room{};
  const auto lengths = std::span(room).first(literal_count + distance_count);
  if (const PuffStatus status = ReadCodeLengths(input, length_code, lengths)) return status;

  Huffman literals, distances;
  if (!ConstructBlockCode(literals, lengths.first(literal_count), 1)) return kPuffBadLiteralCode;
  if (!ConstructBlockCode(distances, lengths.last(distance_count), 0)) return kPuffBadDistanceCode;
  return PuffCodes(input, output, literals, distances);
}

PuffStatus PuffBlock(BitInput& input, Output& output) {
  const uint32_t type = PuffBits(input, kBlockTypeBits);
  if (input.Exhausted()) return kPuffInputExhausted;
  switch (type) {
    case kStored:
      return PuffStored(input, output);
    case kFixed:
      return PuffCodes(input, output, kFixedLiterals, kFixedDistances);
    case kDynamic:
      return PuffDynamic(input, output);
    default:
      return kPuffBadBlockType;
  }
}

}  // namespace

PuffStatus puff(uint8_t* output_bytes, size_t& output_size, const uint8_t* input_bytes, size_t& input_size) {
  BitInput input{input_bytes, input_bytes + input_size};
  Output output{output_bytes, output_bytes ? output_size : SIZE_MAX};
  PuffStatus status = kPuffDone;
  for (bool last = false; !last && status == kPuffDone;) {
    last = PuffBits(input, 1);
    status = PuffBlock(input, output);
  }
  // Whatever fault was found in the zeros beyond the end is not the data's.
  if (input.Exhausted()) return kPuffInputExhausted;
  if (status <= kPuffDone) {
    input.AlignToByte();
    output_size = output.size;
    input_size = input.next - input_bytes;
  }
  return status;
}
