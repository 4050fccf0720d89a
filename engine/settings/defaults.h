// The optimized and failsafe defaults, and the defaults that the user saved.
#pragma once

#include <cstdint>
#include <span>

#include "engine/settings/variable_cache.h"

inline constexpr EFI_GUID kDefaultBootOrderGuid = Guid("45CF35F6-0D6E-4D04-856A-0370A5B16F53");
inline constexpr EFI_GUID kDefaultDriverOrderGuid = Guid("DE788BED-B6E2-4290-BDC8-2ABB65D62178");
inline constexpr EFI_GUID kDefaultLegacyDevOrderGuid = Guid("3C4EAD08-45AE-4315-8D15-A60EAA8CAF69");

struct PAGE_INFO;
class NVAR_STORE;

// The stored language as of setup entry or the last save; a discard goes back to it.
extern Buffer gSavedLanguage;

// Builds gOptimalCache and gFailsafeCache, the default orders included.
EFI_STATUS InitDefaults();
EFI_STATUS LoadDefaultCaches();
void ReadStoreDefault(uint32_t variable_id, const NVAR_STORE& store, Buffer& entry);

// For a page added at run time. The variables in `unstored` also take the optimized defaults as current values.
void ApplyControlDefaults(const PAGE_INFO& page, std::span<const uint32_t> unstored);

enum class DefaultKind { Optimal, Failsafe };
// The stored values with the defaults of all controls written over them, plain UEFI variables excepted.
EFI_STATUS BuildCacheFromControlDefaults(VARIABLE_CACHE& cache, DefaultKind kind);

// The first boot: builds the pages and caches and creates ZEPLVXSetup.
EFI_STATUS InitVariablesToDefaults();

// Writes loaded values into gCurrentCache. The passwords are never among them.
void LoadBytesIntoCurrentCache(uint32_t variable_id, uint32_t offset, ByteSpan bytes);

EFI_STATUS SaveUserDefaults();
// EFI_NOT_FOUND when none were saved.
EFI_STATUS RestoreUserDefaults();
