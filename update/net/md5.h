// The MD5 digest (RFC 1321), which CHAP prescribes. It is not fit for anything else.
#pragma once

#include <array>

#include "platform/base/pool.h"

using Md5Digest = std::array<uint8_t, 16>;

// Leaves no copy of the message behind.
Md5Digest Md5(ByteSpan message);
