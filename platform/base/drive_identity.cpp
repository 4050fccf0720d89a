#include "platform/base/drive_identity.h"

#include "platform/base/byte_reader.h"
#include "platform/base/format.h"

namespace {

enum AtaWord : size_t {
  kConfiguration = 0,
  kModel = 27,
  kSectors28 = 60,
  kCommandSets = 83,
  kSectors48 = 100,
  kSectorLayout = 106,
  kWordsPerSector = 117,
};

template <typename T>
T AtaField(ByteSpan identify, AtaWord word) {
  return ReadAt<T>(identify, 2 * word).value_or(0);
}

std::string ModelField(ByteSpan identify, size_t offset, bool pairs_swapped) {
  constexpr size_t kLength = 40;
  std::string model;
  for (size_t i = 0; i < kLength; ++i) {
    const char next = ReadAt<char>(identify, offset + (pairs_swapped ? i ^ 1 : i)).value_or('\0');
    if (next == '\0') break;
    model += next;
  }
  model.resize(model.find_last_not_of(' ') + 1);
  return model;
}

}  // namespace

std::string AtaModel(ByteSpan identify) { return ModelField(identify, 2 * kModel, true); }

std::string NvmeModel(ByteSpan identify) {
  constexpr size_t kModelOffset = 24;
  return ModelField(identify, kModelOffset, false);
}

bool IsAtapiDevice(ByteSpan identify) {
  constexpr uint16_t kPacketDevice = 0x8000;
  return AtaField<uint16_t>(identify, kConfiguration) & kPacketDevice;
}

uint64_t AtaCapacityInBytes(ByteSpan identify) {
  constexpr uint16_t k48BitAddresses = 0x0400;
  constexpr uint16_t kLongSectorsMask = 0xD000, kValidWithLongSectors = 0x5000;
  constexpr uint64_t kUsualSectorSize = 512;
  if (!(AtaField<uint16_t>(identify, kCommandSets) & k48BitAddresses)) {
    return AtaField<uint32_t>(identify, kSectors28) * kUsualSectorSize;
  }
  const bool long_sectors = (AtaField<uint16_t>(identify, kSectorLayout) & kLongSectorsMask) == kValidWithLongSectors;
  const uint64_t words_per_sector = AtaField<uint32_t>(identify, kWordsPerSector);
  return AtaField<uint64_t>(identify, kSectors48) * (long_sectors ? 2 * words_per_sector : kUsualSectorSize);
}

std::u16string GigabyteText(uint64_t bytes) {
  const uint64_t tenths = bytes / 100'000'000;
  return Format(u"%u.%uGB", tenths / 10, tenths % 10);
}
