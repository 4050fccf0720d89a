#include "refboard/services/services.h"

#include <algorithm>
#include <array>

#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/board_services.h"
#include "refboard/options.h"
#include "refboard/registers.h"

namespace refboard {
namespace {

class TpmHeader final : public RegisterDevice {
 public:
  std::optional<uint64_t> Read(RegisterSpace space, uint64_t address, size_t) override {
    constexpr uint8_t kValidAndEstablished = 0x81, kNoModule = 0xFF;
    if (space != RegisterSpace::Memory || address != kTpmAccessRegister) return std::nullopt;
    return Option("tpm-module") ? kValidAndEstablished : kNoModule;
  }
};

// The registers that open the legacy region, which QEMU's processor does not have.
class ShadowControl final : public RegisterDevice {
 public:
  std::optional<uint64_t> Read(RegisterSpace space, uint64_t address, size_t) override {
    const uint64_t* value = Find(space, address);
    return value ? std::optional(*value) : std::nullopt;
  }

  bool Write(RegisterSpace space, uint64_t address, size_t, uint64_t value) override {
    uint64_t* target = Find(space, address);
    if (!target) return false;
    DebugPrint("board: MSR %X is %016X\n", address, *target = value);
    return true;
  }

 private:
  uint64_t* Find(RegisterSpace space, uint64_t address) {
    constexpr uint64_t kSystemConfiguration = 0xC0010010, kFirstRange = 0x26C;
    if (space != RegisterSpace::Msr) return nullptr;
    if (address == kSystemConfiguration) return &configuration_;
    return address - kFirstRange < ranges_.size() ? &ranges_[address - kFirstRange] : nullptr;
  }

  uint64_t configuration_ = 0;
  std::array<uint64_t, 4> ranges_ = {};
};

EFI_STATUS CopyToLegacyRegion(const void* data, size_t alignment, size_t length, uint64_t* address) {
  // Room for the few small tables that drivers place there.
  constexpr size_t kRegionSize = 1024;
  alignas(16) static uint8_t region[kRegionSize];
  static size_t used = 0;
  const size_t start = (used + alignment - 1) / alignment * alignment;
  if (start + length > sizeof(region)) return EFI_OUT_OF_RESOURCES;
  std::copy_n(static_cast<const uint8_t*>(data), length, region + start);
  used = start + length;
  if (address) *address = reinterpret_cast<uintptr_t>(region + start);
  DebugPrint("board: legacy table %.4s, %d bytes\n", std::string_view(static_cast<const char*>(data), length), length);
  return EFI_SUCCESS;
}

void GetFolder(OS_BOOT_FOLDER* folder) {
  const std::string name = Option("boot-folder").value_or("");
  folder->Requested = !name.empty();
  std::copy_n(name.begin(), std::min(name.size(), std::size(folder->Name)), folder->Name);
}

}  // namespace

void InstallTpmRecord() {
  static constexpr uint8_t kSha1Bank = 0x01, kSha256Bank = 0x02;
  static TPM_DEVICE_PROTOCOL record{};
  static TpmHeader header;
  record.Tpm20Device = record.SecurityDeviceSupport = record.TpmEnable = true;
  record.TpmEnabledState = record.TpmActiveState = true;
  record.ActivePcrBanks = kSha256Bank;
  SetVariableData(kPcrBitmapName, kPcrBitmapGuid, kVariableBoot, BytesOf(PCR_BITMAP{kSha1Bank | kSha256Bank, {}}));
  AttachRegisterDevice(header);
  InstallOnNewHandle(&record);
}

void InstallPostKeyService() {
  static constexpr BOARD_POST_KEY_PROTOCOL kService = {nullptr, [](BOARD_POST_KEY_PROTOCOL*, size_t) {
                                                         static bool polled = false;
                                                         if (!std::exchange(polled, true))
                                                           DebugPrint("board: its own power-on keys are polled\n");
                                                       }};
  InstallOnNewHandle(&kService);
}

void InstallBootNotify() {
  static constexpr EFI_BOOT_NOTIFY_PROTOCOL kService = {[] { DebugPrint("board: an EFI boot starts\n"); },
                                                        [] { DebugPrint("board: an EFI boot has returned\n"); }};
  InstallOnNewHandle(&kService);
}

void InstallBootFolder() {
  static constexpr OS_BOOT_FOLDER_PROTOCOL kService = {
      nullptr, [] { DebugPrint("board: the boot folder service hears of setup\n"); }, [] { return true; }, GetFolder};
  InstallOnNewHandle(&kService);
}

void InstallLegacyTableCopy() {
  static constexpr LEGACY_TABLE_COPY_PROTOCOL kService = {nullptr, CopyToLegacyRegion};
  static ShadowControl control;
  AttachRegisterDevice(control);
  InstallOnNewHandle(&kService);
}

void InstallResetRequest() {
  constexpr char16_t kAsked[] = u"ResetAsked";
  static RESET_REQUEST_PROTOCOL request = {false, EfiResetWarm};
  request.Requested = !GetVariableAs<uint8_t>(kAsked, request.kGuid).value_or(false);
  SetVariableData(kAsked, request.kGuid, kVariableStoredBoot, BytesOf(request.Requested));
  InstallOnNewHandle(&request);
}

}  // namespace refboard
