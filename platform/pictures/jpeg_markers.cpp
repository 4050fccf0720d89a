// Finds a JPEG file's segments and checks everything that the decoder relies on.
#include <numeric>

#include "platform/base/byte_reader.h"
#include "platform/pictures/jpeg.h"

namespace {

enum Marker : uint8_t {
  kBaselineFrame = 0xC0,
  kHuffmanTables = 0xC4,
  kFirstRestart = 0xD0,
  kLastRestart = 0xD7,
  kStartOfImage = 0xD8,
  kEndOfImage = 0xD9,
  kStartOfScan = 0xDA,
  kQuantisationTables = 0xDB,
  kRestartInterval = 0xDD,
  kFirstApplication = 0xE0,
  kComment = 0xFE,
  kMarkerPrefix = 0xFF,
};

constexpr uint8_t kComponentCount = 3;
constexpr uint8_t kSampledOnce = 0x11;
constexpr uint8_t kSampledTwice = 0x22;
constexpr uint8_t kAcTableClass = 0x10;

#pragma pack(push, 1)
struct FrameHeader {
  uint8_t Precision;
  uint8_t Height[2];
  uint8_t Width[2];
  uint8_t ComponentCount;
  struct {
    uint8_t Id;
    uint8_t Sampling;
    uint8_t QuantisationTable;
  } Components[kComponentCount];
};
#pragma pack(pop)

// The body of the segment whose length field is next.
std::optional<ByteSpan> ReadSegment(ByteReader& file) {
  const auto length = file.U16BigEndian();
  if (!length || *length < sizeof(*length)) return std::nullopt;
  return file.Bytes(*length - sizeof(*length));
}

// Each table may come only once, and there are only those of luminance and chroma.
bool KeepTable(JpegFrame::Tables& tables, uint8_t id, std::optional<ByteSpan> table) {
  if (!table || id >= tables.size() || !tables[id].empty()) return false;
  tables[id] = *table;
  return true;
}

class FrameBuilder {
 public:
  static bool Wants(uint8_t marker) {
    return marker == kBaselineFrame || marker == kHuffmanTables || marker == kQuantisationTables ||
           marker == kStartOfScan;
  }

  // Reads the segment of a wanted marker.
  bool Add(uint8_t marker, ByteReader& file) {
    const auto segment = ReadSegment(file);
    if (!segment) return false;
    const ByteReader body(*segment);
    if (marker == kBaselineFrame) return AddFrameHeader(body);
    if (marker == kHuffmanTables) return AddHuffmanTables(body);
    if (marker == kQuantisationTables) return AddQuantisationTables(body);
    frame_.scan = file.Rest();
    return body.Peek<uint8_t>() == kComponentCount;
  }

  std::optional<JpegFrame> Finish() const {
    for (const JpegFrame::Tables& tables : {frame_.quantisation, frame_.dc_huffman, frame_.ac_huffman}) {
      if (tables[0].empty() || tables[1].empty()) return std::nullopt;
    }
    // No block takes less than two bits, so a tiny file cannot make its reader allocate a huge picture.
    const size_t luminance_blocks = size_t{(frame_.width + 7) / 8} * ((frame_.height + 7) / 8);
    if (luminance_blocks == 0 || luminance_blocks > frame_.scan.size() * 4) return std::nullopt;
    return frame_;
  }

 private:
  bool AddFrameHeader(ByteReader body) {
    const auto header = body.Read<FrameHeader>();
    if (!header || header->Precision != 8 || header->ComponentCount != kComponentCount) return false;
    const auto& [luminance, blue, red] = header->Components;
    frame_.height = header->Height[0] << 8 | header->Height[1];
    frame_.width = header->Width[0] << 8 | header->Width[1];
    frame_.subsampled = luminance.Sampling == kSampledTwice;
    return (frame_.subsampled || luminance.Sampling == kSampledOnce) && blue.Sampling == kSampledOnce &&
           red.Sampling == kSampledOnce;
  }

  // The id byte of a 16-bit table is out of range, which refuses it.
  bool AddQuantisationTables(ByteReader body) {
    while (const auto id = body.U8()) {
      if (!KeepTable(frame_.quantisation, *id, body.Bytes(kJpegBlockSize))) return false;
    }
    return true;
  }

  bool AddHuffmanTables(ByteReader body) {
    while (const auto id = body.U8()) {
      const auto counts = body.Peek<std::array<uint8_t, kJpegMaxCodeLength>>();
      if (!counts) return false;
      const size_t symbols = std::accumulate(counts->begin(), counts->end(), size_t{0});
      JpegFrame::Tables& tables = *id & kAcTableClass ? frame_.ac_huffman : frame_.dc_huffman;
      if (symbols > 256 || !KeepTable(tables, *id & ~kAcTableClass, body.Bytes(counts->size() + symbols))) return false;
    }
    return true;
  }

  JpegFrame frame_;
};

bool SkipOtherSegment(uint8_t marker, ByteReader& file) {
  if (marker >= kFirstRestart && marker <= kLastRestart) return true;
  const auto segment = ReadSegment(file);
  if (!segment) return false;
  if (marker == kRestartInterval) return ByteReader(*segment).U16() == 0;
  return marker >= kFirstApplication && marker <= kComment;
}

bool IsJfifSegment(ByteReader file) {
  const auto segment = ReadSegment(file);
  return segment && ByteReader(*segment).AsciiText() == "JFIF";
}

}  // namespace

bool IsJpeg(ByteSpan file) { return file.size() >= 2 && file[0] == kMarkerPrefix && file[1] == kStartOfImage; }

std::optional<JpegFrame> JpegParseMarkersBlt(ByteSpan jpeg) {
  if (!IsJpeg(jpeg)) return std::nullopt;
  ByteReader file(jpeg.subspan(2));
  FrameBuilder builder;
  while (file.U8() == kMarkerPrefix) {
    const auto marker = file.U8();
    if (!marker) break;
    if (!(FrameBuilder::Wants(*marker) ? builder.Add(*marker, file) : SkipOtherSegment(*marker, file))) break;
    if (*marker == kStartOfScan) return builder.Finish();
  }
  return std::nullopt;
}

std::optional<JpegFrame> JpegParseMarkersRgb(ByteSpan jpeg) {
  ByteReader file(jpeg);
  FrameBuilder builder;
  bool is_jfif = false;
  while (const auto byte = file.U8()) {
    if (*byte != kMarkerPrefix || file.Peek<uint8_t>() == kMarkerPrefix) continue;
    const uint8_t marker = file.U8().value_or(kEndOfImage);
    if (marker == kEndOfImage) break;
    if (marker == kRestartInterval) return std::nullopt;
    if (marker == kFirstApplication && IsJfifSegment(file)) is_jfif = true;
    if (FrameBuilder::Wants(marker) && !builder.Add(marker, file)) return std::nullopt;
  }
  return is_jfif ? builder.Finish() : std::nullopt;
}
