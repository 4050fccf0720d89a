// Builds firmware images, from sections up to the reference board's update files.
#pragma once

#include <string_view>

#include "platform/uefi/types.h"
#include "tests/firmware/fault.h"

namespace image {

using fake::Bytes;

Bytes Join(std::initializer_list<Bytes> pieces, size_t alignment = 1);
// `long_form` gives the header with a 32-bit size.
Bytes Section(uint8_t type, const Bytes& contents, bool long_form = false);
Bytes Compressed(uint8_t method, const Bytes& packed);
Bytes GuidDefined(const EFI_GUID& definition, const Bytes& sections);
Bytes File(const EFI_GUID& name, uint8_t type, const Bytes& sections, bool long_form = false);
// Whole 4096-byte blocks.
Bytes Volume(std::initializer_list<Bytes> files, size_t extended_header_size = 0);

Bytes ModuleFile(const Bytes& program);
// Version 5010, several flash blocks long.
Bytes Update(const Bytes& program, std::string_view model);

}  // namespace image
