/*
 * Checks which bridge locations follow from the CPUID signature and package type, how the platform
 * kind is read through the register service, and which storage controllers are listed. Each test
 * plants CPUID values, options or registers on the machine that fake::PowerOn returns, then calls
 * the board code. The table tests keep one machine for all their rows, so each row overwrites what
 * the row before it planted.
 */
#include <gtest/gtest.h>

#include "board/platform/processor.h"
#include "platform/uefi/pci_io.h"
#include "refboard/options.h"
#include "refboard/processor.h"
#include "tests/firmware/firmware.h"

namespace {

struct Platform : testing::Test {
  void FitProcessor(uint32_t signature, uint32_t package_type) {
    // The package type takes the top four bits of the second value, so 2 becomes 0x20000000.
    machine.registers.cpuid[0x80000001] = {signature, package_type << 28, 0, 0};
  }

  fake::Machine& machine = fake::PowerOn();
};

TEST_F(Platform, TheProcessorDecidesWhereTheBridgesAre) {
  using enum CpuGeneration;
  const struct {
    uint32_t signature, package_type;
    CpuGeneration generation;
    std::optional<PciLocation> chipset, sata;
    // 0x800F82 is family 17h (0xF plus 0x8), model 08h. It shares its generation with model 00h,
    // and the model check stays true even when package type 7 makes the generation Unknown.
    bool is_model_08h = false;
  } cases[] = {
      {0x660F51, 2, Family15hModel60h, PciLocation{0, 2, 4}, PciLocation{0, 0, 0}},
      {0x800F82, 2, Family17hModel00h, PciLocation{0, 1, 3}, PciLocation{0, 8, 1}, true},
      {0x810F81, 2, Family17hModel10h, PciLocation{0, 1, 2}, PciLocation{0, 8, 2}},
      {0x820F01, 2, Family17hModel20h, PciLocation{0, 1, 2}, {}},
      {0x870F10, 2, Family17hModel70h, PciLocation{0, 1, 3}, PciLocation{0, 8, 3}},
      {0x800F82, 7, Unknown, {}, {}, true},
      {0xA20F10, 2, Unknown, {}, {}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << each.signature);
    FitProcessor(each.signature, each.package_type);
    EXPECT_EQ(GetCpuGenerationId(), each.generation);
    EXPECT_EQ(GetChipsetBridgeDevFunc(), each.chipset);
    EXPECT_EQ(GetCpuSataBridgeDevFunc(), each.sata);
    EXPECT_EQ(IsCpuFamily17hModel08h(), each.is_model_08h);
  }
}

TEST_F(Platform, TheKindComesFromTheRegisterService) {
  // The kind is empty until register access is installed.
  EXPECT_FALSE(ReadPlatformKind());
  refboard::SetOptions("platform=B4");
  refboard::InstallRegisterAccess();
  EXPECT_EQ(ReadPlatformKind()->kind, 4);
  EXPECT_TRUE(ReadPlatformKind()->flag);
}

TEST_F(Platform, OnlyTheChipsetsOwnStorageControllerIsPassedOver) {
  static PciLocation location;
  static EFI_PCI_IO_PROTOCOL pci = {};
  // A lambda without captures is needed for the function pointer, so it can reach location only
  // because that is static.
  pci.GetLocation = [](auto*, size_t*, size_t* bus, size_t* device, size_t* function) {
    *bus = location.bus;
    *device = location.device;
    *function = location.function;
    return EFI_SUCCESS;
  };
  const fake::DevicePath path = fake::DevicePath().PciRoot().Pci(1, 3);
  EXPECT_FALSE(ClassifyStorageController(path.get()));
  machine.protocols.Install(&pci, machine.protocols.AddDevice(path));

  const struct {
    PciLocation location;
    uint64_t address;
    uint32_t ids;
    uint16_t device_class;
    bool listed;
  } cases[] = {
      {{3, 0, 1}, 0xF8301000, 0x43B71022, 0x0106, false}, {{3, 0, 2}, 0xF8302000, 0x43B71022, 0x0106, true},
      {{3, 1, 1}, 0xF8309000, 0x43B71022, 0x0106, true},  {{3, 0, 1}, 0xF8301000, 0x43B71B21, 0x0106, true},
      {{9, 0, 0}, 0xF8900000, 0x00101B36, 0x0108, true},  {{9, 0, 0}, 0xF8900000, 0x00101B36, 0x0104, false},
  };
  for (const auto& each : cases) {
    location = each.location;
    // The address is 0xF8000000 plus bus << 20, device << 15 and function << 12: {3, 1, 1} gives
    // 0xF8309000. The first row is the one passed over by identity; the next three each change the
    // function, the device or the vendor and are listed.
    machine.registers.Set(RegisterSpace::Memory, each.address, 4, each.ids);
    machine.registers.Set(RegisterSpace::Memory, each.address + 0x0A, 2, each.device_class);
    EXPECT_EQ(ClassifyStorageController(path.get()), each.listed) << &each - cases;
  }
}

}  // namespace
