/*
 * Keeps the variables as in-memory copies, indexed by variable id, so that settings can be read
 * and changed without touching the store. A build reads the store into gNvramSnapshot, copies that
 * into fresh entries, fills the gaps from an optional source and moves the result into
 * gCurrentCache. Reads fall back to gOptimalCache while there is no current cache. Writes either
 * compose a whole new value, for the language and the orders, or put plain bytes into the entry.
 * The language alone is stored as soon as it is written.
 */
#include "engine/settings/variable_cache.h"

#include <algorithm>
#include <cstring>

#include "engine/boot/boot_options.h"
#include "engine/boot/legacy_order.h"
#include "engine/engine_state.h"
#include "engine/hii/languages.h"
#include "engine/hooks.h"
#include "engine/settings/order_slots.h"
#include "engine/setup_data.h"
#include "engine/text_ui.h"
#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"
#include "platform/base/strings.h"

VARIABLE_CACHE gCurrentCache;
VARIABLE_CACHE gOptimalCache;
VARIABLE_CACHE gFailsafeCache;
VARIABLE_CACHE gNvramSnapshot;

namespace {

// Checks both sizes, as a cache and the variable list can differ in length until
// ResizeVariableCaches has run. The pointer holds only until the cache is resized.
Buffer* FindEntry(VARIABLE_CACHE& cache, uint32_t id) {
  return id < cache.size() && id < GetVariableCount() ? &cache[id] : nullptr;
}

// A variable that was never stored starts out as zeros of its declared size, so that no save writes a stump of it.
bool FillEmptyEntry(Buffer& entry, uint32_t id, CacheAccess access) {
  CacheReloadEntry(entry, id);
  const VARIABLE_INFO& info = *GetVariableInfo(id);
  // A read gets zeros only for a cache-only variable; for others that the store lacks it fails,
  // and the entry stays empty.
  if (entry.empty() && (access == CacheAccess::Write || info.Has(kVariableCacheOnly))) {
    entry = Buffer::Allocate(info.Size);
  }
  return !entry.empty() || access == CacheAccess::Write;
}

EFI_STATUS LoadBytes(VARIABLE_CACHE& cache, uint32_t id, uint32_t offset, MutableByteSpan bytes) {
  // Cleared first, so that a failed read leaves zeros and a short one is padded: 8 bytes from
  // offset 4 of a 6-byte entry give 2 bytes and 6 zeros.
  std::ranges::fill(bytes, 0);
  Buffer* entry = FindEntry(cache, id);
  if (!entry || (entry->empty() && !FillEmptyEntry(*entry, id, CacheAccess::Read))) return EFI_INVALID_PARAMETER;
  if (offset < entry->size()) {
    std::memcpy(bytes.data(), entry->data() + offset, std::min(bytes.size(), entry->size() - offset));
  }
  return EFI_SUCCESS;
}

// The entry holds the language code as text, while callers work with its position in gLanguages. A
// code that is not in the list leaves the bytes as they were read.
void ReplaceByLanguageIndex(MutableByteSpan bytes) {
  const Buffer* entry = FindEntry(gCurrentCache, VARIABLE_ID_LANGUAGE);
  if (!entry) return;
  const auto language = std::ranges::find(gLanguages, AsciiFieldText(*entry), &LANGUAGE_ENTRY::Code);
  if (language == gLanguages.end()) return;
  const auto index = static_cast<uint16_t>(language - gLanguages.begin());
  std::ranges::fill(bytes, 0);
  std::memcpy(bytes.data(), &index, std::min(bytes.size(), sizeof index));
}

// A one-byte value has no full word, so its single byte is taken. The bytes must not be empty,
// which CacheWriteValueQuiet ensures.
uint16_t FirstWord(ByteSpan bytes) { return ReadAt<uint16_t>(bytes, 0).value_or(bytes[0]); }

// The terminating zero is part of the value, so a code of 5 characters gives 6 bytes. An index
// past the list gives an empty buffer, which refuses the write.
Buffer LanguageCode(uint16_t index) {
  if (index >= gLanguages.size()) return {};
  const std::string& code = gLanguages[index].Code;
  return Buffer::CopyOf(ElementBytes(std::span(code.c_str(), code.size() + 1)));
}

Buffer LegacyOrderSlotChange(uint32_t offset, uint16_t value) {
  Buffer order;
  if (!gCurrentBootOption || EFI_ERROR(SetLegacyOrderEntry(value, offset, &order))) return {};
  return order;
}

// For the variables of which a write gives a whole new value; that value is false when the write is refused.
std::optional<Buffer> ComposeWholeValue(uint32_t id, uint32_t offset, ByteSpan bytes) {
  switch (id) {
    case VARIABLE_ID_LANGUAGE:
      return LanguageCode(FirstWord(bytes));
    case VARIABLE_ID_BOOT_ORDER:
      return OptionOrderSlotChange(kBootOptions, offset, bytes);
    case VARIABLE_ID_DRIVER_ORDER:
      return OptionOrderSlotChange(kDriverOptions, offset, bytes);
    case VARIABLE_ID_LEGACY_DEV_ORDER:
      return LegacyOrderSlotChange(offset, FirstWord(bytes));
    default:
      return std::nullopt;
  }
}

EFI_STATUS StoreLanguage() {
  if (gTextApplication) gTextApplication->redraw = true;
  const EFI_STATUS status = StoreVariable(VARIABLE_ID_LANGUAGE, gCurrentCache[VARIABLE_ID_LANGUAGE]);
  // Read back even when the write failed, so that the cache shows the language that the store
  // really holds. The caller still gets the status of the write.
  CacheRefreshVariable(VARIABLE_ID_LANGUAGE);
  return status;
}

// A variable that is there but could not be read fails the whole snapshot: taken for a missing one, it would get its
// default, and the next save would write that over the stored value.
EFI_STATUS ReadSnapshotWhenDue() {
  // Past the setup state a snapshot of the right length is used again, with only the page count
  // read anew. Up to that state the whole store is read each time.
  if (gNvramSnapshot.size() == GetVariableCount() && gPostState > POST_STATE_SETUP) {
    if (Buffer* counter = FindEntry(gNvramSnapshot, VARIABLE_ID_DYNAMIC_PAGE_COUNT)) {
      CacheReloadEntry(*counter, VARIABLE_ID_DYNAMIC_PAGE_COUNT);
    }
    return EFI_SUCCESS;
  }
  gNvramSnapshot.resize(GetVariableCount());
  for (uint32_t id = 0; id < gNvramSnapshot.size(); ++id) {
    if (NvramReadVariable(id, gNvramSnapshot[id]) == EFI_OUT_OF_RESOURCES) {
      // A half-read snapshot already has the full length and could pass for a complete one at the
      // next call, so it is dropped.
      FreeNvramSnapshot();
      return EFI_OUT_OF_RESOURCES;
    }
  }
  return EFI_SUCCESS;
}

// Copies into the entries that are still empty, and goes on when memory is short.
EFI_STATUS FillEmptyEntries(VARIABLE_CACHE& cache, const VARIABLE_CACHE& source) {
  EFI_STATUS status = EFI_SUCCESS;
  for (size_t id = 0; id < std::min(cache.size(), source.size()); ++id) {
    // Whoever fills an entry first wins. CacheBuild relies on this: stored values go in before
    // those of its source.
    if (!cache[id].empty() || source[id].empty()) continue;
    cache[id] = Buffer::CopyOf(source[id]);
    if (!cache[id]) status = EFI_OUT_OF_RESOURCES;
  }
  return status;
}

}  // namespace

EFI_STATUS CacheReadValue(uint32_t variable_id, uint32_t offset, size_t size, void* buffer, bool from_optimal) {
  VARIABLE_CACHE& cache = from_optimal || gCurrentCache.empty() ? gOptimalCache : gCurrentCache;
  const EFI_STATUS status = CacheAccessValue(CacheAccess::Read, cache, variable_id, offset, size, buffer);
  if (!EFI_ERROR(status) && variable_id == VARIABLE_ID_LANGUAGE) {
    ReplaceByLanguageIndex({static_cast<uint8_t*>(buffer), size});
  }
  return status;
}

uint64_t CacheReadNumber(uint32_t variable_id, uint32_t offset, size_t size) {
  uint64_t number = 0;
  // The status can be ignored, since a failed read leaves zeros. Bytes that are not asked for stay
  // zero too: the two bytes 34 12 give 0x1234.
  CacheReadValue(variable_id, offset, std::min(size, sizeof number), &number);
  return number;
}

// The hook runs only after the cache, and for the language also the store, has taken the value.
// Bookkeeping variables change without the hook and without gValueChanged.
EFI_STATUS CacheWriteValue(uint32_t variable_id, uint32_t offset, size_t size, const void* buffer) {
  EFI_STATUS status = CacheWriteValueQuiet(variable_id, offset, size, buffer);
  if (!EFI_ERROR(status) && variable_id == VARIABLE_ID_LANGUAGE) status = StoreLanguage();
  if (!EFI_ERROR(status) && !IsInRanges(variable_id, kBookkeepingVariableIds)) {
    CallHook(HOOK_AFTER_VALUE_CHANGE);
    gValueChanged = true;
  }
  return status;
}

EFI_STATUS CacheWriteValueQuiet(uint32_t variable_id, uint32_t offset, size_t size, const void* buffer) {
  if (!FindEntry(gCurrentCache, variable_id) || !buffer || size == 0) return EFI_INVALID_PARAMETER;
  const ByteSpan bytes(static_cast<const uint8_t*>(buffer), size);
  auto whole = ComposeWholeValue(variable_id, offset, bytes);
  if (!whole) return CacheStoreBytes(gCurrentCache, variable_id, offset, bytes);
  if (whole->empty()) return EFI_INVALID_PARAMETER;
  CacheReplaceEntry(gCurrentCache[variable_id], std::move(*whole));
  return EFI_SUCCESS;
}

EFI_STATUS CacheAccessValue(CacheAccess access, VARIABLE_CACHE& cache, uint32_t variable_id, uint32_t offset,
                            size_t size, void* buffer) {
  if (!buffer || size == 0) return EFI_INVALID_PARAMETER;
  const MutableByteSpan bytes(static_cast<uint8_t*>(buffer), size);
  return access == CacheAccess::Write ? CacheStoreBytes(cache, variable_id, offset, bytes)
                                      : LoadBytes(cache, variable_id, offset, bytes);
}

EFI_STATUS CacheStoreBytes(VARIABLE_CACHE& cache, uint32_t variable_id, uint32_t offset, ByteSpan bytes) {
  Buffer* entry = FindEntry(cache, variable_id);
  if (!entry || bytes.empty()) return EFI_INVALID_PARAMETER;
  if (entry->empty()) FillEmptyEntry(*entry, variable_id, CacheAccess::Write);
  const size_t end = offset + bytes.size();
  // A write past the end makes the entry grow: 2 bytes at offset 6 of a 4-byte entry make it 8
  // bytes long. This also gives a block to an entry whose allocation just failed.
  if (end > entry->size() && !entry->Resize(end)) return EFI_INVALID_PARAMETER;
  std::memmove(entry->data() + offset, bytes.data(), bytes.size());
  return EFI_SUCCESS;
}

Buffer CacheCopyVariable(uint32_t variable_id, size_t limit) {
  const Buffer* entry = FindEntry(gCurrentCache, variable_id);
  if (!entry || entry->empty()) return {};
  return Buffer::CopyOf({entry->data(), limit ? std::min(limit, entry->size()) : entry->size()});
}

Buffer CacheOrNvramReadVariable(uint32_t variable_id) {
  Buffer cached = CacheCopyVariable(variable_id);
  return cached ? std::move(cached) : NvramReadVariable(variable_id);
}

void CacheRefreshVariable(uint32_t variable_id) {
  if (gCurrentCache.empty()) CacheBuild();
  if (Buffer* entry = FindEntry(gCurrentCache, variable_id)) CacheReloadEntry(*entry, variable_id);
}

void CacheReloadEntry(Buffer& entry, uint32_t variable_id) {
  if (Buffer stored = NvramReadVariable(variable_id)) CacheReplaceEntry(entry, std::move(stored));
}

void CacheReplaceEntry(Buffer& entry, Buffer value) {
  // Other drivers may hold the entry's pointer, which stays good only in this case. With another
  // size the entry gets a new block, and pointers to the old one go stale.
  if (entry.size() == value.size()) {
    std::ranges::copy(value, entry.begin());
  } else {
    entry = std::move(value);
  }
}

EFI_STATUS CacheBuild(const VARIABLE_CACHE* source) {
  if (GetVariableCount() == 0) {
    DebugPrint("Setup: the setup data lists no variables\n");
    return EFI_NOT_FOUND;
  }
  // A rebuild must see the store as it is now. The first build may use a snapshot that was read
  // before.
  if (!gCurrentCache.empty()) FreeNvramSnapshot();

  // The old values are out of sight while the store is read, or the cache-only variables would keep theirs.
  VARIABLE_CACHE old = std::exchange(gCurrentCache, {});
  VARIABLE_CACHE fresh;
  EFI_STATUS status = CacheAllocateFromSnapshot(fresh);
  gCurrentCache = std::move(old);
  // The old cache is back in place by now, so a failed read of the store leaves the settings as
  // they were.
  if (EFI_ERROR(status)) return status;

  // Running short of memory here does not stop the build: the new values still go in, and the
  // caller gets the error.
  if (source) status = FillEmptyEntries(fresh, *source);
  gCurrentCache.resize(fresh.size());
  // Moved entry by entry instead of swapping the vectors, so that entries of unchanged size keep
  // their blocks.
  for (size_t id = 0; id < fresh.size(); ++id) CacheReplaceEntry(gCurrentCache[id], std::move(fresh[id]));
  // The cached orders hold markers where the stored ones name disabled options, so this has to
  // follow the copying.
  MarkDisabledOrderSlots();
  return status;
}

// The entries are copies, so that later changes to the cache leave the snapshot as it was read.
EFI_STATUS CacheAllocateFromSnapshot(VARIABLE_CACHE& cache) {
  if (const EFI_STATUS status = ReadSnapshotWhenDue(); EFI_ERROR(status)) return status;
  cache = VARIABLE_CACHE(gNvramSnapshot.size());
  return FillEmptyEntries(cache, gNvramSnapshot);
}

void FreeNvramSnapshot() { gNvramSnapshot.clear(); }

void FreeCurrentCache() { gCurrentCache.clear(); }

void ResizeVariableCaches() {
  for (VARIABLE_CACHE* cache : {&gCurrentCache, &gOptimalCache, &gFailsafeCache}) {
    // A cache without entries counts as absent. Resizing it would make it look built, and
    // CacheReadValue would no longer fall back to gOptimalCache. The snapshot needs no fitting, as
    // a wrong length makes the next build read it again.
    if (!cache->empty()) cache->resize(GetVariableCount());
  }
}

std::optional<uint32_t> FindVariableInfoByKind(uint32_t var_store_id) {
  for (uint32_t id = 0; id < GetVariableCount(); ++id) {
    if (gVariables[id]->VarStoreId == var_store_id) return id;
  }
  return std::nullopt;
}
