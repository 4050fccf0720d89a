// The digest of FIPS 180-4.
#pragma once

#include <array>

#include "platform/base/pool.h"

namespace refboard {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(ByteSpan message);

}  // namespace refboard
