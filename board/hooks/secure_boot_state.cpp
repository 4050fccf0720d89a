#include "board/hooks/secure_boot_state.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/hii/callback_context.h"
#include "engine/hii/config_routing.h"
#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"
#include "platform/uefi/board_services.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/board_stores.h"
#include "platform/uefi/secure_boot_keys.h"
#include "platform/uefi/signature_list.h"
#include "resources/build_settings.h"

namespace {

constexpr size_t kLargestKey = 0x20000;
constexpr size_t kHeaderSize = sizeof(EFI_SIGNATURE_LIST);
constexpr size_t kOwnerSize = sizeof(EFI_GUID);
constexpr size_t kShortestList = kHeaderSize + kOwnerSize + 1;
constexpr size_t kShortestHashList = kHeaderSize + kOwnerSize + BOARD_HASH_PROTOCOL::kSha256Size;

constexpr EFI_GUID kSignatureTypes[] = {
    EFI_CERT_X509_SHA256_GUID,    EFI_CERT_X509_SHA384_GUID,  EFI_CERT_X509_SHA512_GUID,
    EFI_CERT_SHA256_GUID,         EFI_CERT_X509_GUID,         EFI_CERT_RSA2048_GUID,
    EFI_CERT_RSA2048_SHA256_GUID, EFI_CERT_RSA2048_SHA1_GUID, EFI_CERT_EXTERNAL_MANAGEMENT_GUID};

constexpr const char16_t* kStateVariables[] = {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode",
                                               u"DeployedMode"};

struct SignatureList {
  EFI_SIGNATURE_LIST header;
  ByteSpan rest_of_key;  // from this list's header on
};

bool IsSound(const EFI_SIGNATURE_LIST& list) {
  return std::ranges::count(kSignatureTypes, list.SignatureType) != 0 && list.SignatureListSize >= kShortestList &&
         list.SignatureHeaderSize == 0 && list.SignatureSize >= kOwnerSize &&
         list.SignatureSize <= list.SignatureListSize - kHeaderSize;
}

// The whole lists; none when one of them is unsound.
std::vector<SignatureList> ParseLists(ByteSpan key) {
  if (key.size() > kLargestKey) return {};
  std::vector<SignatureList> lists;
  ByteReader reader(key);
  while (const auto header = reader.Peek<EFI_SIGNATURE_LIST>()) {
    const ByteSpan rest = reader.Rest();
    if (!reader.Skip(header->SignatureListSize)) break;
    if (!IsSound(*header)) return {};
    lists.push_back({*header, rest});
  }
  return lists;
}

bool HoldsAt(const SignatureList& list, ByteSpan contents) {
  return contents.size() <= list.rest_of_key.size() &&
         std::equal(contents.begin(), contents.end(), list.rest_of_key.begin());
}

bool StartsWithKnownCertificate(BOARD_HASH_PROTOCOL& hasher, const SignatureList& list) {
  const EFI_GUID& type = list.header.SignatureType;
  if (type != EFI_CERT_RSA2048_GUID && type != EFI_CERT_X509_GUID) return false;
  const uint8_t* certificate = list.rest_of_key.data() + kHeaderSize + kOwnerSize;
  const size_t length = list.header.SignatureSize - kOwnerSize;
  uint8_t digest[BOARD_HASH_PROTOCOL::kSha256Size] = {};
  if (EFI_ERROR(hasher.Hash(&hasher, &BOARD_HASH_PROTOCOL::kSha256, 1, &certificate, &length, digest))) return false;
  std::string text;
  for (uint8_t byte : digest) text += Format("%02x", byte);
  return EqualsIgnoringCase(text, kKnownCertificate1) || EqualsIgnoringCase(text, kKnownCertificate2);
}

bool HoldsKnownCertificate(std::span<const SignatureList> lists) {
  auto* hasher = LocateProtocol<BOARD_HASH_PROTOCOL>();
  if (!hasher) return false;
  for (const SignatureList& list : lists) {
    if (StartsWithKnownCertificate(*hasher, list)) return true;
    if (list.header.SignatureListSize < kShortestHashList) break;
  }
  return false;
}

// Nothing for a damaged key.
std::optional<KeyStatus> Classify(const SecureBootKey& key) {
  size_t size = 0;
  if (gRT->GetVariable(key.name, &key.vendor, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return kKeyAbsent;
  const Buffer contents = GetVariableData(key.name, key.vendor);
  if (!contents) return kKeyPresent;
  if (EFI_ERROR(ValidateSignatureLists(contents))) return std::nullopt;

  const std::vector<SignatureList> lists = ParseLists(contents);
  if (HoldsKnownCertificate(lists)) return kKeyHoldsKnownCertificate;
  const Buffer factory = GetVariableData(Format(u"%sDefault", key.name).c_str(), kGlobalVariableGuid);
  const auto holds_factory = [&factory](const SignatureList& list) { return HoldsAt(list, factory); };
  if (factory.empty() || std::ranges::none_of(lists, holds_factory)) return kKeyPresent;
  return contents.size() > factory.size() ? kKeyHoldsDefault : kKeyIsDefault;
}

// A variable that cannot be read shows as zeros.
template <typename Record>
EFI_STATUS Publish(const char16_t* name, const EFI_GUID& vendor) {
  const Record value = GetVariableAs<Record>(name, vendor).value_or(Record());
  return HiiSetBrowserData(BytesOf(value), vendor, name);
}

}  // namespace

EFI_STATUS ValidateSignatureLists(ByteSpan key, size_t* signature_count) {
  const std::vector<SignatureList> lists = ParseLists(key);
  if (lists.empty()) return EFI_SECURITY_VIOLATION;
  size_t count = 0;
  for (const SignatureList& list : lists) {
    count += (list.header.SignatureListSize - kHeaderSize + list.header.SignatureSize - 1) / list.header.SignatureSize;
  }
  if (signature_count) *signature_count = count;
  return EFI_SUCCESS;
}

void UpdateSecureVarPresent() {
  SECURE_VAR_PRESENT record{};
  for (const SecureBootKey& key : kSecureBootKeys) {
    const auto status = Classify(key);
    if (!status) return;
    record.*key.status = *status;
  }
  SetVariableData(kSecureVarPresentName, kMainFormSetGuid, kVariableBoot, BytesOf(record));
  PublishSecureBootState();
}

EFI_STATUS PublishSecureBootState() {
  // The browser takes data only during a callback.
  const ScopedValue in_callback(gInFormCallback, true);
  EFI_STATUS status = Publish<SECURE_VAR_PRESENT>(kSecureVarPresentName, kMainFormSetGuid);
  for (const char16_t* name : kStateVariables) {
    const EFI_STATUS published = Publish<uint8_t>(name, kGlobalVariableGuid);
    if (!EFI_ERROR(status)) status = published;
  }
  return status;
}
