// The user's defaults are one variable, the USER_DEFAULTS_BLOB: a u32 count and that many records.
#include <algorithm>
#include <limits>

#include "engine/hooks.h"
#include "engine/settings/defaults.h"
#include "engine/settings/save.h"
#include "engine/setup_data.h"
#include "platform/base/byte_reader.h"
#include "platform/base/strings.h"

namespace {

#pragma pack(push, 1)
// Followed by the variable's data.
struct UserDefaultsRecord {
  uint32_t VariableId;
  uint16_t Size;
  EFI_GUID Guid;
  uint8_t Name[sizeof(VARIABLE_INFO::Name)];
};
#pragma pack(pop)
// The packed fields take 4 + 2 + 16 bytes, which leaves 80 for the name. Another layout would make
// blobs that are already stored unreadable.
static_assert(sizeof(UserDefaultsRecord) == 102);

// Both passes of BuildBlob ask this, so the answer must not change between them. The blob cannot
// hold itself, and an entry above 65535 bytes would not fit the record's Size.
bool BelongsInBlob(uint32_t id) {
  switch (id) {
    case VARIABLE_ID_USER_DEFAULTS:
    case VARIABLE_ID_ENGINE_LIST:
    case VARIABLE_ID_BOOT_ORDER:
    case VARIABLE_ID_LEGACY_DEV_ORDER:
    case VARIABLE_ID_BOOT_MANAGER:
    case VARIABLE_ID_BOOT_NOW_COUNT:
      return false;
    default:
      return gCurrentCache[id].size() <= std::numeric_limits<uint16_t>::max();
  }
}

// Measures first, then fills: a single entry of 10 bytes gives 4 + 102 + 10 = 116 bytes. An empty
// entry still gets a record, with Size 0.
Buffer BuildBlob() {
  uint32_t count = 0;
  size_t size = sizeof count;
  for (uint32_t id = 0; id < gCurrentCache.size(); ++id) {
    if (BelongsInBlob(id)) size += sizeof(UserDefaultsRecord) + gCurrentCache[id].size();
  }
  Buffer blob = Buffer::Allocate(size);
  if (!blob) return {};

  uint8_t* out = blob.data() + sizeof count;
  for (uint32_t id = 0; id < gCurrentCache.size(); ++id) {
    if (!BelongsInBlob(id)) continue;
    const VARIABLE_INFO& info = *GetVariableInfo(id);
    UserDefaultsRecord record{id, static_cast<uint16_t>(gCurrentCache[id].size()), info.Guid, {}};
    std::ranges::copy(ElementBytes(std::u16string_view(info.Name)), record.Name);
    out = std::ranges::copy(BytesOf(record), out).out;
    out = std::ranges::copy(gCurrentCache[id], out).out;
    ++count;
  }
  WriteAt(blob, 0, count);
  return blob;
}

// The ids of other drivers' variables change with the set of drivers.
std::optional<uint32_t> FindTarget(const UserDefaultsRecord& record) {
  const EFI_GUID guid = record.Guid;
  const std::u16string name = Ucs2FieldText(record.Name);
  const auto is_named = [&](uint32_t id) { return gVariables[id]->Guid == guid && gVariables[id]->Name == name; };
  // The recorded id is only a first guess and counts when size, GUID and name agree too. Otherwise
  // the search below goes by the declared size instead of the cached one.
  const uint32_t stored_id = record.VariableId;
  if (stored_id < gCurrentCache.size() && gCurrentCache[stored_id].size() == record.Size && is_named(stored_id)) {
    return stored_id;
  }
  for (uint32_t id = 0; id < gCurrentCache.size(); ++id) {
    if (gVariables[id]->Size == record.Size && is_named(id)) return id;
  }
  return std::nullopt;
}

}  // namespace

EFI_STATUS SaveUserDefaults() {
  // Without a cache the blob would have a count of 0 and replace the stored defaults.
  if (gCurrentCache.empty()) return EFI_NOT_READY;
  const Buffer blob = BuildBlob();
  return blob ? NvramWriteVariable(VARIABLE_ID_USER_DEFAULTS, blob) : EFI_OUT_OF_RESOURCES;
}

// Changes the current cache only; the settings in the store stay as they are until a save.
EFI_STATUS RestoreUserDefaults() {
  const Buffer blob = CacheCopyVariable(VARIABLE_ID_USER_DEFAULTS);
  if (!blob) return EFI_NOT_FOUND;

  ByteReader reader(blob);
  for (uint32_t left = reader.U32().value_or(0); left > 0; --left) {
    const auto record = reader.Read<UserDefaultsRecord>();
    const auto data = record ? reader.Bytes(record->Size) : std::nullopt;
    // A blob that ends early stops the loop, and the records before that point stay loaded.
    if (!data) break;
    if (const auto id = FindTarget(*record)) {
      // The entry may be shorter than its declared size: 8 recorded bytes for an entry of 6 load
      // only the first 6.
      LoadBytesIntoCurrentCache(*id, 0, data->first(std::min(data->size(), gCurrentCache[*id].size())));
    }
  }
  CallHook(HOOK_AFTER_RESTORE_USER_DEFAULTS);
  gSettingsModified = true;
  return EFI_SUCCESS;
}
