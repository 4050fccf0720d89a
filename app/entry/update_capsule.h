// What the early firmware hands over when the machine was started to be flashed.
#pragma once

#include "platform/base/pool.h"

// The boot modes "flash update" and "recovery", in which setup shows only the flash utility.
bool IsFlashBootMode();
bool IsFlashUpdateBoot();

// The firmware update capsule, from its own header on; empty when there is none.
ByteSpan FindFwUpdateCapsule();
