// What a drive says of itself in its identify data. Whatever the data are too short for reads as zero.
#pragma once

#include <string>

#include "platform/base/pool.h"

// Without the blanks that pad the field.
std::string AtaModel(ByteSpan identify);
std::string NvmeModel(ByteSpan identify);

bool IsAtapiDevice(ByteSpan identify);
uint64_t AtaCapacityInBytes(ByteSpan identify);

// In decimal gigabytes, cut after the first decimal: "1000.2GB".
std::u16string GigabyteText(uint64_t bytes);
