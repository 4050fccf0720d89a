#include <list>

#include "app/system_info.h"
#include "engine/text_strings.h"
#include "platform/base/byte_reader.h"
#include "platform/base/protocol.h"
#include "platform/uefi/board_monitor.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_registers.h"
#include "refboard/chipset/pci_bus.h"
#include "tests/support/board_test.h"

namespace {

using Rows = std::vector<std::string>;
using testing::ElementsAre;

struct Disk : EFI_DISK_INFO_PROTOCOL {
  Disk(uint32_t on_channel, uint32_t as_device) : EFI_DISK_INFO_PROTOCOL{}, channel(on_channel), device(as_device) {
    WriteAt(data, 2 * 27, std::to_array("iDks  "));
    WriteAt(data, 2 * 60, uint32_t{4'000'000});
    WhichIde = [](This self, uint32_t* channel_out, uint32_t* device_out) {
      const auto& disk = *static_cast<Disk*>(self);
      std::tie(*channel_out, *device_out) = std::pair(disk.channel, disk.device);
      return disk.port_status;
    };
    Identify = [](This self, void* out, uint32_t* size) {
      const auto& disk = *static_cast<Disk*>(self);
      if (std::exchange(*size, disk.data.size()) < disk.data.size()) return EFI_BUFFER_TOO_SMALL;
      std::ranges::copy(disk.data, static_cast<uint8_t*>(out));
      return disk.identify_status;
    };
  }

  uint32_t channel, device;
  fake::Bytes data = fake::Bytes(512);
  EFI_STATUS port_status = EFI_SUCCESS;
  EFI_STATUS identify_status = EFI_SUCCESS;
};

struct DriveRows : BoardTest {
  Disk& Add(const fake::DevicePath& path, uint32_t channel, uint32_t device = 0) {
    Disk& disk = disks.emplace_back(channel, device);
    machine.protocols.Install<EFI_DISK_INFO_PROTOCOL>(&disk, machine.protocols.AddDevice(path));
    return disk;
  }

  static Rows Filled() {
    BuildDriveInfoList();
    Rows rows;
    for (uint8_t row = 0; const auto text = GetDriveInfoText(row); ++row) {
      if (!text->ends_with(u"N/A")) rows.push_back(fake::Utf8(StrStripColorCodes(*text)));
    }
    return rows;
  }

  std::list<Disk> disks;
  const fake::DevicePath chipset = fake::DevicePath().PciRoot().Pci(1, 3).Pci(0, 1).Sata(0);
  const fake::DevicePath processor = fake::DevicePath().PciRoot().Pci(8, 3).Pci(0, 0).Sata(0);
};

struct EachProcessor : DriveRows, testing::WithParamInterface<std::string> {};

TEST_P(EachProcessor, FindsItsPortsAndItsSocket) {
  EXPECT_FALSE(GetDriveInfoText(0));
  FitHardware("cpu=" + GetParam());
  const Rows rows = Filled();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[2], "SATA6G_3: KORU HDD 1TB (1000.2GB)");
  EXPECT_EQ(rows[7], "SATA6G_8: KORU DVD-RW ATAPI");
  EXPECT_EQ(rows[8], "M.2: KORU M.2 SSD 256GB (256.0GB)");
}

INSTANTIATE_TEST_SUITE_P(Drives, EachProcessor, testing::Values("660F01", "800F11", "810F10", "870F10"));

TEST_F(DriveRows, ReadEveryFormOfIdentityAndLeaveOutWhatIsNotOnAPort) {
  FitHardware("no-sample-drives");
  Add(chipset, 0).data.resize(600);
  Disk& long_sectors = Add(chipset, 1);
  WriteAt(long_sectors.data, 2 * 83, uint16_t{0x0400});
  WriteAt(long_sectors.data, 2 * 100, uint64_t{4'394'582'016});
  WriteAt(long_sectors.data, 2 * 106, uint16_t{0x5000});
  WriteAt(long_sectors.data, 2 * 117, uint32_t{2048});
  Add(processor, 5).data[1] = 0x80;

  Add(chipset, 2).port_status = EFI_UNSUPPORTED;
  Add(chipset, 3).identify_status = EFI_NOT_FOUND;
  Add(chipset, 9);
  Add(fake::DevicePath().PciRoot().Pci(0x1F, 2), 4);
  Add(fake::DevicePath().PciRoot(), 4);
  refboard::PciFunction::Add(refboard::PciFunction::Find(0, {1, 3}), {5, 0}, 0x0612'1B21, 0x0106);
  Add(fake::DevicePath().PciRoot().Pci(1, 3).Pci(5, 0).Sata(0), 6);

  EXPECT_THAT(Filled(), ElementsAre("SATA6G_1: Disk (2.0GB)", "SATA6G_2: Disk (18000.2GB)", "SATA6G_9: Disk ATAPI"));
}

TEST_F(DriveRows, CountMastersFirstInIdeMode) {
  FitHardware("no-sample-drives");
  refboard::PciFunction::Find(1, {0, 1})->config[kPciSubclass] = kPciSubclassIde;
  Add(chipset, 0, 1);
  Add(chipset, 1, 0).data[1] = 0x80;
  Add(chipset, 0x80000000, 0);
  EXPECT_THAT(Filled(), ElementsAre("SATA6G_2: Disk ATAPI", "SATA6G_3: Disk (2.0GB)"));
}

TEST_F(DriveRows, EndAtTheFirstChipsetDiskWithoutARootPort) {
  FitHardware("no-sample-drives no-chipset-link");
  Add(processor, 5);
  Add(chipset, 0);
  Add(processor, 1);
  EXPECT_THAT(Filled(), ElementsAre("M.2: Disk (2.0GB)"));
  CHIPSET_LINK_RECORD record = {{}, 20};
  CHIPSET_LINK_PROTOCOL link = {{}, &record};
  machine.protocols.Install(&link);
  EXPECT_THAT(Filled(), ElementsAre("M.2: Disk (2.0GB)"));
}

}  // namespace
