// The board's firmware volume: the driver's file, and the pictures, fonts and modules around it.
#pragma once

#include <vector>

#include "platform/base/pool.h"

namespace refboard {

inline constexpr EFI_GUID kDriverFile = Guid("3C7E91A4-5E6C-4C41-9A0B-6B6F72755331");

// As the build made it.
ByteSpan BuiltVolume();

// The copy that the board publishes. Until then a variant may damage it.
MutableByteSpan Volume();

struct VolumeSection {
  EFI_GUID file;
  uint8_t type;
  MutableByteSpan contents;
};

// Every section of every file of Volume().
std::vector<VolumeSection> VolumeSections();

// The contents of a file's first section of that type within Volume(); empty when there is none.
MutableByteSpan SectionInVolume(const EFI_GUID& file, uint8_t type);

}  // namespace refboard
