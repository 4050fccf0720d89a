// The capsule header of this board's update images, as tools/koru/update_image.py writes it.
#pragma once

#include <array>

#include "platform/base/byte_reader.h"
#include "platform/uefi/flash_module.h"
#include "refboard/flash/sha256.h"

namespace refboard {

struct UpdateHeader {
  static constexpr std::array<char, 10> kMark = {"KORUIMAGE"};

  FIRMWARE_CAPSULE_HEADER Capsule;
  std::array<char, 10> Mark;
  // Of all that follows it in the file. It shows damage, not who made the image.
  Sha256Digest Digest;
  uint8_t Model[40];
  uint8_t Major[4];
  uint8_t Minor[4];
  uint8_t Date[12];

  bool IsMarked() const { return Capsule.CapsuleGuid == FIRMWARE_CAPSULE_HEADER::kGuid && Mark == kMark; }
};
static_assert(sizeof(UpdateHeader) == 132);

inline ByteSpan DigestedPart(ByteSpan image) { return image.subspan(offsetof(UpdateHeader, Model)); }

}  // namespace refboard
