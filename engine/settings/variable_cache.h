// The copies of the variables through which every setting is read and written. Only a save moves them to the store.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/variable_id.h"
#include "platform/base/pool.h"

struct VARIABLE_INFO;

// One entry for each variable id; no entries when the cache does not exist. Other drivers read the entries as
// {pointer, size} pairs. An entry keeps its block through reloads and rebuilds for as long as its size stays the same.
using VARIABLE_CACHE = std::vector<Buffer>;
static_assert(sizeof(Buffer) == 16);

extern VARIABLE_CACHE gCurrentCache;
extern VARIABLE_CACHE gOptimalCache;
extern VARIABLE_CACHE gFailsafeCache;
extern VARIABLE_CACHE gNvramSnapshot;  // what the store held when the current cache was built

// Set by CacheWriteValue for every variable that is a setting.
inline bool gValueChanged = false;

// Bytes beyond the variable's end read as zero. The language reads as its index in gLanguages.
EFI_STATUS CacheReadValue(uint32_t variable_id, uint32_t offset, size_t size, void* buffer, bool from_optimal = false);
// A little-endian number of up to eight bytes; 0 when it cannot be read.
uint64_t CacheReadNumber(uint32_t variable_id, uint32_t offset, size_t size);

// The language is written as its index, and goes straight to the store. A write to BootOrder, DriverOrder or
// LegacyDevOrder chooses the entry of a slot, and the other entries make way.
EFI_STATUS CacheWriteValue(uint32_t variable_id, uint32_t offset, size_t size, const void* buffer);
// The same without the store, the hook and gValueChanged.
EFI_STATUS CacheWriteValueQuiet(uint32_t variable_id, uint32_t offset, size_t size, const void* buffer);

// Plain bytes of any cache, without the special cases. An empty entry is filled from the store first.
enum class CacheAccess { Read, Write };
EFI_STATUS CacheAccessValue(CacheAccess access, VARIABLE_CACHE& cache, uint32_t variable_id, uint32_t offset,
                            size_t size, void* buffer);
EFI_STATUS CacheStoreBytes(VARIABLE_CACHE& cache, uint32_t variable_id, uint32_t offset, ByteSpan bytes);

// At most `limit` bytes, or all for 0. False when the entry is empty.
Buffer CacheCopyVariable(uint32_t variable_id, size_t limit = 0);
Buffer CacheOrNvramReadVariable(uint32_t variable_id);

// Both leave the entry alone when the store gives nothing.
void CacheRefreshVariable(uint32_t variable_id);
void CacheReloadEntry(Buffer& entry, uint32_t variable_id);
// Gives the entry this value, in its own block when the sizes are equal.
void CacheReplaceEntry(Buffer& entry, Buffer value);

// Builds gCurrentCache from the store; variables that the store lacks come from `source`.
EFI_STATUS CacheBuild(const VARIABLE_CACHE* source = nullptr);
EFI_STATUS CacheAllocateFromSnapshot(VARIABLE_CACHE& cache);
void FreeNvramSnapshot();
void FreeCurrentCache();
// Fits every cache that exists to the variable list.
void ResizeVariableCaches();

// The id of the first variable with this varstore id.
std::optional<uint32_t> FindVariableInfoByKind(uint32_t var_store_id);

// True for a plain UEFI variable; every other one is reached through its driver.
bool IsEngineVariable(uint32_t variable_id, const VARIABLE_INFO& info);
// False when nothing could be read.
Buffer NvramReadVariable(uint32_t variable_id);
// The same, telling a variable that is absent (EFI_NOT_FOUND) from one that is there but could not be read for want of
// memory (EFI_OUT_OF_RESOURCES), which must not be replaced as if it were missing.
EFI_STATUS NvramReadVariable(uint32_t variable_id, Buffer& value);
// Reloads the cache entry afterwards.
EFI_STATUS NvramWriteVariable(uint32_t variable_id, ByteSpan data);
// The same, leaving the cache alone.
EFI_STATUS StoreVariable(uint32_t variable_id, ByteSpan data);
