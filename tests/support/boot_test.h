// The engine on a machine with boot options, and a legacy BIOS for it.
#pragma once

#include <gmock/gmock.h>

#include "engine/boot/boot_options.h"
#include "platform/uefi/legacy_bios.h"
#include "tests/support/engine_test.h"

using Words = std::vector<uint16_t>;

fake::Bytes LoadOptionBytes(uint32_t attributes, std::u16string_view description, ByteSpan paths,
                            ByteSpan optional_data = {});
fake::DevicePath LegacyPath(uint16_t device_type);

struct FakeLegacyBios : EFI_LEGACY_BIOS_PROTOCOL {
  // Installs the protocol. Entry n of the table is a hard disk on SATA port n.
  explicit FakeLegacyBios(size_t entries);

  // Each group is a device type and its entries.
  static fake::Bytes OrderBytes(const std::vector<std::pair<uint32_t, Words>>& groups);
  static void StoreOrder(const std::vector<std::pair<uint32_t, Words>>& groups);
  static fake::Bytes StoredOrder();
  Words Priorities() const;

  std::vector<BBS_TABLE> table;
  std::vector<HDD_INFO> channels;
  // The priorities at each LegacyBoot, which fails.
  std::vector<Words> boots;
};

struct BootTest : EngineTest {
  using EngineTest::EngineTest;
  static constexpr uint32_t kActive = BOOT_OPTION::kActive;
  static constexpr uint32_t kInactive = 0;

  void StoreOption(const std::u16string& variable, std::u16string_view description, const fake::DevicePath& path,
                   uint32_t attributes = kActive, ByteSpan optional_data = {});
  // Boot<number>, described as `name`, whose file is a program of that name. Programs return unless told otherwise.
  void AddBootOption(uint16_t number, const std::string& name, uint32_t attributes = kActive,
                     fake::Program program = {});
  void AddLegacyOption(uint16_t number, uint16_t device_type);
  void StoreBootOrder(const Words& order);
  Words StoredBootOrder() const;

  fake::FileSystem& disk = machine.AddDrive(fake::DevicePath().PciRoot().Pci(9, 0));
  std::vector<std::string>& started = machine.images.started;
};
