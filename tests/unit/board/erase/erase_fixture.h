// An NVM Express controller and a SATA drive whose answers a test can spoil.
#pragma once

#include <algorithm>
#include <deque>
#include <map>

#include "platform/base/protocol.h"
#include "platform/uefi/nvme.h"
#include "platform/uefi/pci_io.h"
#include "refboard/security/security.h"
#include "tests/support/board_test.h"

struct FakeNvme : EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL, EFI_PCI_IO_PROTOCOL {
  using Controller = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL;

  explicit FakeNvme(std::string_view model) : Controller{&mode}, EFI_PCI_IO_PROTOCOL{} {
    std::ranges::fill(identity.Model, ' ');
    std::ranges::copy(model, identity.Model);
    identity.AdminCommands = identity.kHasFormatNvm;
    space.Size = space.Capacity = 244'190'646;
    space.CurrentFormat = 0x11;
    space.Formats[1].BlockSizeLog2 = 12;
    GetNextNamespace = [](Controller* self, uint32_t* id) {
      *id = *id == kBeforeFirstNamespace ? 1 : *id + 1;
      return *id <= static_cast<FakeNvme*>(self)->namespaces ? EFI_SUCCESS : EFI_NOT_FOUND;
    };
    PassThru = [](Controller* self, uint32_t id, auto* packet, EFI_EVENT) {
      return static_cast<FakeNvme*>(self)->Execute(id, *packet);
    };
    Pci.Read = [](EFI_PCI_IO_PROTOCOL* self, auto, uint32_t offset, size_t, void* value) {
      *static_cast<uint32_t*>(value) = static_cast<FakeNvme*>(self)->config[offset];
      return EFI_SUCCESS;
    };
  }

  EFI_STATUS Execute(uint32_t id, const EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET& packet) {
    const EFI_NVM_EXPRESS_COMMAND& command = *packet.NvmeCmd;
    EXPECT_TRUE(packet.NvmeCompletion && command.Nsid == id && command.Flags == command.kCdw10Valid);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(packet.TransferBuffer) % mode.IoAlign, 0u);
    if (command.Opcode == kNvmeFormatNvm) {
      formats.emplace_back(id, command.Cdw10);
      return format_status;
    }
    // Like some real ones, it describes itself only without a namespace.
    const bool about_controller = command.Cdw10 == 1;
    if (dead || about_controller != (id == 0)) return EFI_DEVICE_ERROR;
    std::ranges::copy(about_controller ? BytesOf(identity) : BytesOf(space),
                      static_cast<uint8_t*>(packet.TransferBuffer));
    return EFI_SUCCESS;
  }

  EFI_NVM_EXPRESS_PASS_THRU_MODE mode = {.IoAlign = 4096};
  NVME_CONTROLLER_DATA identity = {};
  NVME_NAMESPACE_DATA space = {};
  std::map<uint32_t, uint32_t> config;
  uint32_t namespaces = 1;
  bool dead = false;
  EFI_STATUS format_status = EFI_SUCCESS;
  std::vector<std::pair<uint32_t, uint32_t>> formats;  // namespace and CDW10
};

struct EraseTest : BoardTest {
  EraseTest() { current = this; }

  FakeNvme& AddNvme(std::string_view model, bool marked = true) {
    FakeNvme& drive = nvme.emplace_back(model);
    EFI_HANDLE handle = machine.protocols.AddDevice(fake::DevicePath().PciRoot().Pci(20, nvme.size()));
    InstallProtocol<FakeNvme::Controller>(handle, &drive);
    InstallProtocol<EFI_PCI_IO_PROTOCOL>(handle, &drive);
    if (marked) InstallProtocol<void>(handle, nullptr, kNvmeControllerMarkerGuid);
    return drive;
  }

  // Every command is noted. `spoil` then gets it with the drive's answer; `failures` keep it from the drive.
  AHCI_DEVICE& AddSata() {
    sata.emplace(0, "KORU SATA SSD").Connect();
    AHCI_BUS_PROTOCOL& bus = *LocateProtocol<AHCI_BUS_PROTOCOL>();
    bus.ExecuteNonDataCommand = [](AHCI_DEVICE*, ATA_COMMAND_BLOCK* command) { return current->Execute(*command); };
    bus.ExecutePioDataCommand = [](AHCI_DEVICE*, ATA_COMMAND_BLOCK* command, AtaDirection direction) {
      EXPECT_EQ(direction == AtaDirection::In, command->Command == kAtaIdentifyDevice);
      return current->Execute(*command);
    };
    AHCI_DEVICE* device = nullptr;
    bus.ForEachDevice([&](AHCI_DEVICE& each) { device = &each; });
    return *device;
  }

  EFI_STATUS Execute(const ATA_COMMAND_BLOCK& command) {
    const auto failure = failures.find(commands.size());
    commands.push_back(command.Command);
    if (failure != failures.end()) return failure->second;
    const EFI_STATUS status = sata->drive.Execute(command);
    if (spoil) spoil(command);
    return status;
  }

  static inline EraseTest* current = nullptr;
  std::deque<FakeNvme> nvme;
  std::optional<refboard::AtaPort> sata;
  std::vector<uint8_t> commands;
  std::map<size_t, EFI_STATUS> failures;  // by position in `commands`
  std::function<void(const ATA_COMMAND_BLOCK&)> spoil;
};
