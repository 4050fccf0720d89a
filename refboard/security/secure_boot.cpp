// The board's secure boot driver. At each power-on it tells setup how each key stands and whether the firmware attempts
// Secure Boot; after a save it hands setup's switch to the firmware when the save changed it, and otherwise takes the
// firmware's.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/board_stores.h"
#include "platform/uefi/secure_boot_keys.h"
#include "platform/uefi/services.h"
#include "platform/uefi/setup_service.h"
#include "platform/uefi/signature_list.h"
#include "refboard/flash/sha256.h"
#include "refboard/security/security.h"

namespace refboard {
namespace {

// The firmware's own switch, which its Secure Boot page sets: 1 attempts Secure Boot once keys are enrolled.
constexpr EFI_GUID kSecureBootEnableGuid = Guid("F0A30BC7-AF08-4556-99C4-001009C93A44");
constexpr char16_t kSecureBootEnableName[] = u"SecureBootEnable";
// Setup installs and removes a null interface under these GUIDs after it has saved, and after it has loaded values
// from its defaults.
constexpr EFI_GUID kSettingsSaved = Guid("D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1");
constexpr EFI_GUID kValuesLoaded = Guid("855FBEB3-0535-4A69-9B6C-2A90E5739707");

enum KeyStatus : uint8_t { kAbsent, kPresent, kIsDefault, kHoldsDefault, kHoldsKnownCertificate };

// Each whole list, from its header to the end of the key.
std::vector<ByteSpan> Lists(ByteSpan key) {
  std::vector<ByteSpan> lists;
  ByteReader reader(key);
  while (const auto header = reader.Peek<EFI_SIGNATURE_LIST>()) {
    const ByteSpan rest = reader.Rest();
    if (header->SignatureListSize < sizeof(EFI_SIGNATURE_LIST) || !reader.Skip(header->SignatureListSize)) break;
    lists.push_back(rest);
  }
  return lists;
}

// The same certificates that setup's key status points out.
bool StartsWithKnownCertificate(ByteSpan list) {
  constexpr size_t kOwnerSize = sizeof(EFI_GUID), kDataStart = sizeof(EFI_SIGNATURE_LIST) + kOwnerSize;
  const auto header = ReadAt<EFI_SIGNATURE_LIST>(list, 0);
  if (header->SignatureType != EFI_CERT_X509_GUID && header->SignatureType != EFI_CERT_RSA2048_GUID) return false;
  if (header->SignatureSize < kOwnerSize || header->SignatureHeaderSize != 0 ||
      kDataStart + header->SignatureSize - kOwnerSize > header->SignatureListSize) {
    return false;
  }
  std::string digest;
  for (uint8_t byte : Sha256(list.subspan(kDataStart, header->SignatureSize - kOwnerSize)))
    digest += Format("%02x", byte);
  return EqualsIgnoringCase(digest, KORU_KNOWN_CERTIFICATE_1) || EqualsIgnoringCase(digest, KORU_KNOWN_CERTIFICATE_2);
}

KeyStatus Classify(const SecureBootKey& key) {
  if (!VariableExists(key.name, key.vendor)) return kAbsent;
  const Buffer contents = GetVariableData(key.name, key.vendor);
  const std::vector<ByteSpan> lists = Lists(contents);
  if (std::ranges::any_of(lists, StartsWithKnownCertificate)) return kHoldsKnownCertificate;
  const Buffer factory = GetVariableData(Format(u"%sDefault", key.name).c_str(), kGlobalVariableGuid);
  const auto holds_factory = [&factory](ByteSpan list) {
    return factory.size() <= list.size() && std::equal(factory.begin(), factory.end(), list.begin());
  };
  if (factory.empty() || std::ranges::none_of(lists, holds_factory)) return kPresent;
  return contents.size() > factory.size() ? kHoldsDefault : kIsDefault;
}

uint8_t FirmwareSwitch() { return GetVariableAs<uint8_t>(kSecureBootEnableName, kSecureBootEnableGuid) == 1; }
bool FirmwareHasSwitch() { return VariableExists(kSecureBootEnableName, kSecureBootEnableGuid); }

std::optional<uint8_t> StoredBoardSwitch() {
  const auto setup = GetVariableAs<SECURE_BOOT_SETUP>(kSecureBootSetupName, kMainFormSetGuid);
  return setup ? std::optional<uint8_t>(setup->Enable == 1) : std::nullopt;
}

// The board's switch as the firmware last had it, or as it was stored at power-on: a save changed the board's switch
// only when the store holds another value afterwards.
std::optional<uint8_t> gHandedOver;

// With the attributes that the store has: a store that another firmware made keeps them, and a write with others fails.
EFI_STATUS StoreBoardSwitch(uint8_t enable) {
  uint32_t attributes = kVariableStoredBoot;
  auto setup = GetVariableAs<SECURE_BOOT_SETUP>(kSecureBootSetupName, kMainFormSetGuid, &attributes)
                   .value_or(SECURE_BOOT_SETUP());
  setup.Enable = enable;
  return SetVariableData(kSecureBootSetupName, kMainFormSetGuid, attributes, BytesOf(setup));
}

// Setup's own copy, which the next save stores; null while setup is closed.
SECURE_BOOT_SETUP* CachedBoardSwitch() {
  const auto* service = LocateProtocol<KORU_SETUP_SERVICE_PROTOCOL>();
  void* buffer = nullptr;
  size_t size = 0;
  if (!service || EFI_ERROR(service->GetVariableBuffer(kSecureBootSetupName, &kMainFormSetGuid, &buffer, &size)) ||
      size < sizeof(SECURE_BOOT_SETUP)) {
    return nullptr;
  }
  return static_cast<SECURE_BOOT_SETUP*>(buffer);
}

// The firmware's switch, changed on its own page, becomes the board's, in the store and in what setup shows.
void TakeFirmwareSwitch() {
  const uint8_t enable = FirmwareSwitch();
  if (const EFI_STATUS status = StoreBoardSwitch(enable); EFI_ERROR(status)) {
    DebugPrint("board: the firmware's Secure Boot switch %d was not taken: %r\n", enable, status);
  } else if (SECURE_BOOT_SETUP* cached = CachedBoardSwitch()) {
    cached->Enable = enable;
  }
  gHandedOver = StoredBoardSwitch();
}

// A switch that the firmware refuses goes back in the board's store to what the firmware has. Setup still holds the
// user's value, so its save names the change as not kept.
void HandSwitchToFirmware(uint8_t enable) {
  const EFI_STATUS status =
      SetVariableData(kSecureBootEnableName, kSecureBootEnableGuid, kVariableStoredBoot, BytesOf(enable));
  DebugPrint("board: Secure Boot switch %d handed to the firmware: %r\n", enable, status);
  if (FirmwareSwitch() != enable) StoreBoardSwitch(FirmwareSwitch());
  gHandedOver = StoredBoardSwitch();
}

// Only a save that changed the board's switch hands it over; otherwise the firmware's switch counts, which its own page
// may have changed in the meantime.
void OnSettingsSaved(EFI_EVENT, void*) {
  const std::optional<uint8_t> board = StoredBoardSwitch();
  if (!board) return;
  if (board != gHandedOver) {
    if (*board != FirmwareSwitch()) return HandSwitchToFirmware(*board);
    gHandedOver = board;
  } else if (FirmwareHasSwitch() && *board != FirmwareSwitch()) {
    TakeFirmwareSwitch();
  }
}

// The firmware's own defaults leave its switch alone, and so do setup's.
void OnValuesLoaded(EFI_EVENT, void*) {
  SECURE_BOOT_SETUP* cached = CachedBoardSwitch();
  if (cached && FirmwareHasSwitch()) cached->Enable = FirmwareSwitch();
}

}  // namespace

void KeepSecureBootState() {
  SECURE_VAR_PRESENT keys{};
  for (const SecureBootKey& key : kSecureBootKeys) keys.*key.status = Classify(key);
  SetVariableData(kSecureVarPresentName, kMainFormSetGuid, kVariableBoot, BytesOf(keys));

  // The firmware's switch counts once the firmware has one; until then setup's stays as it was saved.
  gHandedOver = StoredBoardSwitch();
  if (FirmwareHasSwitch() && gHandedOver != FirmwareSwitch()) TakeFirmwareSwitch();

  WatchProtocol(kSettingsSaved, OnSettingsSaved);
  WatchProtocol(kValuesLoaded, OnValuesLoaded);
}

}  // namespace refboard
