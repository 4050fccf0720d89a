/*
 * Gives the board a processor signature and a platform register value taken from the machine's
 * options. The signature is served as a CPUID answer on the register bus, the platform value
 * through a protocol of its own. Both are worked out from the options at every query, so nothing
 * is cached here.
 */
#include "refboard/processor.h"

#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/register_access.h"
#include "refboard/options.h"
#include "refboard/registers.h"

namespace refboard {
namespace {

// The text is read as hexadecimal; a missing option gives the standard value.
uint32_t HexOption(std::string_view name, uint32_t standard) {
  return static_cast<uint32_t>(ParseUnsigned(Option(name).value_or(""), 16).value_or(standard));
}

class Processor final : public RegisterDevice {
 public:
  std::optional<CPUID_RESULT> Cpuid(uint32_t leaf) override {
    constexpr uint32_t kExtendedIdentityLeaf = 0x80000001;
    constexpr uint32_t kPackageType = 2u << 28;
    // Declining the other leaves lets a later device answer them.
    if (leaf != kExtendedIdentityLeaf) return std::nullopt;
    return CPUID_RESULT{.Eax = ProcessorSignature(), .Ebx = kPackageType, .Ecx = 0, .Edx = 0};
  }
};

EFI_STATUS ReadByte(REGISTER_ACCESS_PROTOCOL*, uint32_t number, uint8_t* value) {
  if (number != REGISTER_ACCESS_PROTOCOL::kPlatformRegister) return EFI_UNSUPPORTED;
  *value = PlatformRegister();
  return EFI_SUCCESS;
}

}  // namespace

// What the machine's options name when they name no other processor.
constexpr uint32_t kDefaultSignature = 0x870F10;
constexpr uint8_t kDefaultPlatform = 2;

uint32_t ProcessorSignature() { return HexOption("cpu", kDefaultSignature); }

// The return type keeps only the low eight bits: "102" gives 0x02.
uint8_t PlatformRegister() { return HexOption("platform", kDefaultPlatform); }

void InstallProcessorIdentity() {
  // Static, because the bus keeps a pointer to the device for good.
  static Processor processor;
  AttachRegisterDevice(processor);
}

void InstallRegisterAccess() {
  static REGISTER_ACCESS_PROTOCOL protocol = {nullptr, ReadByte};
  InstallOnNewHandle(&protocol);
}

}  // namespace refboard
