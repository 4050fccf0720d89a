// Keeps what the secure boot pages show in step with the keys, after defaults were loaded or changes discarded.
#pragma once

#include "platform/base/pool.h"

// The bytes of "SecureVarPresent".
enum KeyStatus : uint8_t { kKeyAbsent, kKeyPresent, kKeyIsDefault, kKeyHoldsDefault, kKeyHoldsKnownCertificate };

// One key that is no run of signature lists stops the whole update.
void UpdateSecureVarPresent();
EFI_STATUS PublishSecureBootState();

// EFI_SECURITY_VIOLATION unless there is at least one whole list and all whole lists are sound. What follows the last
// whole list is ignored.
EFI_STATUS ValidateSignatureLists(ByteSpan key, size_t* signature_count = nullptr);
