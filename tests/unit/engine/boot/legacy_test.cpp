// Legacy devices: their order, their priorities and their names.
#include "engine/boot/boot_menu.h"
#include "engine/boot/delete_option.h"
#include "engine/boot/launch.h"
#include "engine/boot/legacy_order.h"
#include "engine/boot/names.h"
#include "engine/boot/option_lists.h"
#include "engine/forms/control_edit.h"
#include "engine/forms/ifr_access.h"
#include "engine/settings/save.h"
#include "tests/support/boot_test.h"

namespace {

using fake::Bytes;
using fake::DevicePath;
using testing::ElementsAre;

// Values of BootPriority next to the ranks, which count from 0: kUnranked is expected for devices
// that a boot leaves out, kBarred for a device that is disabled.
constexpr uint16_t kUnranked = BBS_UNPRIORITIZED_ENTRY;
constexpr uint16_t kBarred = BBS_DO_NOT_BOOT_FROM;

// Options: 1 EFI, 2 the hard disks, 3 EFI, 4 the CD drives.
struct Legacy : BootTest {
  Legacy() {
    AddBootOption(1, "a");
    AddLegacyOption(2, BBS_HARDDISK);
    AddBootOption(3, "b");
    AddLegacyOption(4, BBS_CDROM);
  }

  // Writes the full device paths one after another into a single variable. Port n is the device at
  // index n of the BIOS table, so the numbers are the same as those in the orders.
  void Disable(std::initializer_list<int> entries) {
    Bytes paths;
    for (const int port : entries) {
      const Bytes path = DevicePath().PciRoot().Pci(0x1F, 2).Sata(port).bytes();
      paths.insert(paths.end(), path.begin(), path.end());
    }
    machine.variables.Set(u"DisabledDevs", kBootManagerGuid, paths, kVariableStoredBoot);
  }

  // Starting the board runs discovery, so whatever a test wants discovered, such as options,
  // disabled devices or changes to the table, has to be stored before this call.
  void Start(const std::vector<std::pair<uint32_t, Words>>& groups) {
    bios.StoreOrder(groups);
    StartBoard();
    BuildPages();
  }

  // Six devices, so indexes 0 to 5 are valid. An order marks a disabled device with 0xFF in the
  // high byte: 0xFF02 is device 2, disabled.
  FakeLegacyBios bios{6};
};

TEST_F(Legacy, DiscoveryMatchesGroupsToOptionsAndReviewsDisabledDevices) {
  AddLegacyOption(5, BBS_HARDDISK);
  AddLegacyOption(6, BBS_EMBED_NETWORK);
  Disable({0, 5});
  // The groups are stored in an order other than that of the options, and there is no option for
  // the floppy group. Option 5 is a second option for hard disks, for which no group is left.
  Start({{BBS_EMBED_NETWORK, {0xFF05}}, {BBS_FLOPPY, {4}}, {BBS_CDROM, {3}}, {BBS_HARDDISK, {0xFF00, 0xFF01, 2}}});

  // The groups now follow the options 2, 4 and 6, and the floppy group is gone. Device 1 is not
  // among the disabled paths and is enabled where it stood; device 0 is, and moves behind the
  // enabled ones. The network device is expected enabled although its path is listed.
  EXPECT_EQ(bios.StoredOrder(),
            bios.OrderBytes({{BBS_HARDDISK, {1, 2, 0xFF00}}, {BBS_CDROM, {3}}, {BBS_EMBED_NETWORK, {5}}}));
  EXPECT_THAT(StoredBootOrder(), ElementsAre(1, 2, 3, 4, 6));
  // A group is a 4-byte type, a 2-byte length and 2 bytes for each device. The hard disks take 4 +
  // 2 + 3 * 2 = 12 bytes, so the CD group starts at 12.
  EXPECT_EQ(FindBootOption(4)->LegacyGroupOffset, 12u);
  // The variable holds the number of groups, not of devices.
  EXPECT_EQ(machine.variables.Value<uint16_t>(u"LegacyDev", kLegacyDevOrderGuid), 3);
}

TEST_F(Legacy, AnOptionThatNamesItsDeviceGetsThatDevicesGroup) {
  // The option holds two paths in a row: the usual one for the hard disks, then that of device 4.
  // Both groups are of the right type, so only the second path can decide between them.
  Bytes paths = LegacyPath(BBS_HARDDISK).bytes();
  const Bytes device = DevicePath().PciRoot().Pci(0x1F, 2).Sata(4).bytes();
  paths.insert(paths.end(), device.begin(), device.end());
  machine.variables.Set(u"Boot0002", kGlobalVariableGuid, LoadOptionBytes(kActive, u"Named", paths));
  // A group whose device path starts with a node of the group's type would match any option.
  bios.table[1].DeviceHandle = machine.protocols.AddDevice(DevicePath().Pci(3, 0));
  Start({{BBS_HARDDISK, {1}}, {BBS_HARDDISK, {4}}});
  EXPECT_EQ(bios.StoredOrder(), bios.OrderBytes({{BBS_HARDDISK, {4}}}));
}

TEST_F(Legacy, ADamagedOrderIsLeftAloneAndBootsNothing) {
  StartBoard();
  // The length counts itself and the devices but not the type, so one device makes 4. The rows
  // have a length of zero, one that runs past the end, an odd one, a header cut short, and a sound
  // length with device 6, which the table of six does not have.
  const Bytes damaged[] = {
      {2, 0, 0, 0, 0, 0, 1, 0}, {2, 0, 0, 0, 6, 0, 1, 0}, {2, 0, 0, 0, 3, 0, 1, 0}, {2, 0, 0}, {2, 0, 0, 0, 4, 0, 6, 0},
  };
  for (const Bytes& order : damaged) {
    machine.variables.Set(u"LegacyDevOrder", kLegacyDevOrderGuid, order);
    DiscoverBootOptions();
    EXPECT_EQ(bios.StoredOrder(), order);
    // Only the two EFI options are left in the menu, since the legacy ones have no usable group.
    EXPECT_EQ(GetBootMenuEntryCount(), 2);
    PrepareLegacyBootPriorities(*FindBootOption(2), {});
    EXPECT_THAT(bios.Priorities(), testing::Each(kUnranked));
  }
}

TEST_F(Legacy, PrioritiesFollowTheRestOfTheOrderOrTheChosenDevice) {
  Disable({2});
  bios.table[5].BootPriority = BBS_IGNORE_ENTRY;
  Start({{BBS_HARDDISK, {1, 0, 0xFF02}}, {BBS_CDROM, {3}}});

  // Only the option's own group is ranked: device 1 gets 0 and device 0 gets 1. The disabled
  // device 2 is barred, and device 5 keeps the value the table gave it.
  EXPECT_EQ(BootOptionByNumber(2), EFI_DEVICE_ERROR);
  // With the rest of the order given, option 4 adds its CD drive, device 3, at rank 2. Option 3 is
  // an EFI option and adds nothing.
  BootOptionByNumber(2, Words{2, 3, 4});
  // Entry 5 is the CD drive. The chosen device comes first with rank 0, and the hard disks follow
  // with 1 and 2.
  LaunchBootMenuEntry(5);
  // The board repeats a failed boot for each further device of the group.
  bios.boots.erase(std::unique(bios.boots.begin(), bios.boots.end()), bios.boots.end());
  EXPECT_THAT(bios.boots, ElementsAre(Words{1, 0, kBarred, kUnranked, kUnranked, BBS_IGNORE_ENTRY},
                                      Words{1, 0, kBarred, 2, kUnranked, BBS_IGNORE_ENTRY},
                                      Words{2, 1, kBarred, 0, kUnranked, BBS_IGNORE_ENTRY}));
  EXPECT_EQ(machine.console.screen_mode, EfiConsoleControlScreenText);
}

TEST_F(Legacy, TheMenuHasAnEntryForEachDevice) {
  Disable({2});
  StoreBootOrder({4, 3, 2, 1});
  Start({{BBS_HARDDISK, {1, 0, 0xFF02}}, {BBS_CDROM, {3}}});
  // Two EFI options, three hard disks and one CD drive; the disabled disk has an entry too. In
  // list order entry 0 is option 1, 1 to 3 are the disks, 4 is option 3 and 5 is the CD drive,
  // whatever the boot order says.
  ASSERT_EQ(GetBootMenuEntryCount(), 6);
  EXPECT_EQ(std::u16string(GetBootMenuEntryName(2)), u"USB SATA Device 0 HDD");
  EXPECT_EQ(std::u16string(GetBootMenuEntryName(4)), u"b");
  EXPECT_EQ(std::u16string(GetBootMenuEntryName(1, EntryOrder::CachedBootOrder)), u"b");
  EXPECT_EQ(GetBootMenuEntryName(6), nullptr);
  // Entry 6 does not exist and counts as not disabled, so a caller cannot use this to check the
  // range.
  for (size_t entry = 0; entry < 7; ++entry) EXPECT_EQ(IsBootMenuEntryDisabled(entry), entry == 3) << entry;
  EXPECT_EQ(LaunchBootMenuEntry(6), EFI_OUT_OF_RESOURCES);

  // Disabling the first slot in setup counts only for those who ask the cache.
  CacheWriteValue(VARIABLE_ID_BOOT_ORDER, 0, 2, &gBootOrderMarker);
  EXPECT_FALSE(IsBootMenuEntryDisabled(5));
  EXPECT_TRUE(IsBootMenuEntryDisabled(5, EntryOrder::List, JudgedBy::Cache));
  // Option 4 has lost its slot and now comes after the others: entry 0 is option 3, 1 to 3 are the
  // disks, 4 is option 1 and 5 is option 4.
  EXPECT_EQ(FindBootMenuEntry(5, EntryOrder::CachedBootOrder)->option->Number, 4);

  DeleteBootOption(2);
  // A legacy option stands for a group of devices, and asking for its deletion leaves it in the
  // list.
  EXPECT_TRUE(FindBootOption(2));
}

TEST_F(Legacy, ThePageEditsTheSelectedGroupAndASaveKeepsIt) {
  // The hard disk group takes bytes 0 to 7. The CD group has its type at 8, its length at 12 and
  // its devices at 14, 16 and 18, and ends at 20. The offsets below rest on this layout.
  Start({{BBS_HARDDISK, {0}}, {BBS_CDROM, {3, 4, 5}}});
  SelectLegacyBootOption(1);
  CONTROL_INFO slot = Control(u"Boot Option #%d");
  SetControlVarOffset(slot, 2);
  BuildLegacyDeviceOptionList(&slot, 0);
  // The control's offset of 2 means the second slot. Building the list turns it into a place in
  // the whole variable: 14 + 2 = 16.
  ASSERT_EQ(GetIfrVarOffset(slot), 16);
  // Three devices and the choice to disable the slot.
  EXPECT_EQ(GetIfrOptionList(slot).options.size(), 4u);
  EXPECT_EQ(GetAdjacentLegacyOrderValue(&slot, true), 3);
  EXPECT_EQ(GetAdjacentLegacyOrderValue(&slot, false), 5);

  CacheWriteValue(VARIABLE_ID_LEGACY_DEV_ORDER, 14, 2, &gBootOrderMarker);
  EXPECT_EQ(GetAdjacentLegacyOrderValue(&slot, false), 5);
  EXPECT_EQ(std::u16string(GetBootOptionName(*FindBootOption(4))), u"USB SATA Device 4 HDD");
  Buffer order;
  // Offset 12 is the group's length and 20 lies behind its last device. Writing to either would
  // damage the order.
  for (const size_t outside : {12, 20}) EXPECT_EQ(SetLegacyOrderEntry(3, outside, &order), EFI_INVALID_PARAMETER);

  SelectLegacyBootOption(0);
  CacheWriteValue(VARIABLE_ID_LEGACY_DEV_ORDER, 6, 2, &gBootOrderMarker);
  EXPECT_EQ(std::u16string(GetBootOptionName(*FindBootOption(2))), u"Disabled in BBS Order");

  ASSERT_TRUE(SaveChanges(nullptr));
  DiscoverBootOptions();
  // The marker in the cache does not say which device was switched off. The save finds it as the
  // one missing from the group, stores it with 0xFF in the high byte and puts it last.
  EXPECT_EQ(bios.StoredOrder(), bios.OrderBytes({{BBS_HARDDISK, {0xFF00}}, {BBS_CDROM, {4, 5, 0xFF03}}}));
}

TEST_F(Legacy, DefaultsAreRearrangedAsTheBootOrderIs) {
  Start({{BBS_HARDDISK, {1, 0}}, {BBS_CDROM, {3}}});
  Buffer copy;
  // The groups change places to follow the boot order, but the devices within a group keep the
  // sequence of the defaults: 0, 1 and not the stored 1, 0.
  RebuildLegacyDevOrderCopy(&copy, bios.OrderBytes({{BBS_CDROM, {3}}, {BBS_HARDDISK, {0, 1}}}));
  EXPECT_EQ(Bytes(copy.begin(), copy.end()), bios.OrderBytes({{BBS_HARDDISK, {0, 1}}, {BBS_CDROM, {3}}}));
  EXPECT_EQ(machine.protocols.TimesInstalled(ENGINE_EVENT_BOOT_ORDER_CHANGED), 1u);
}

TEST_F(Legacy, ADeviceIsNamedAfterItsLastMessagingNode) {
  StartBoard();
  std::vector<HDD_INFO> channels(1);
  // Word 76 of the ATA identify data tells what SATA can do, so a value here marks the second
  // drive of the first channel as a SATA drive.
  channels[0].Identify[1][76] = 0x4;
  // Table index 2 leads to that SATA drive, hence "SATA 1". Indexes 0 and 200 lead to no drive,
  // and the name is made from the node's channel and drive instead. Channel 2 is neither primary
  // nor secondary, so the USB node before it gives the name. A MAC address shows only its first
  // six bytes.
  const struct {
    uint8_t subtype;
    Bytes data;
    size_t bbs_index;
    std::u16string name;
  } cases[] = {
      {MSG_ATAPI_DP, {0, 1, 0, 0}, 2, u"SATA 1"},
      {MSG_ATAPI_DP, {1, 0, 0, 0}, 1, u"Secondary Master"},
      {MSG_ATAPI_DP, {0, 1, 0, 0}, 0, u"Primary Slave"},
      {MSG_ATAPI_DP, {0, 1, 0, 0}, 200, u"Primary Slave"},
      {MSG_ATAPI_DP, {2, 0, 0, 0}, 1, u"USB 9"},
      {MSG_SCSI_DP, {3, 0, 1, 0}, 1, u"SCSI 3 LUN 1"},
      {MSG_I2O_DP, {0xAB, 0, 0, 0}, 1, u"I20 (Tid: ab)"},
      {MSG_MAC_ADDR_DP, {0x52, 0x54, 0, 0x12, 0x34, 0xAB, 0, 0}, 1, u"Mac: 5254001234AB"},
      {MSG_USB_CLASS_DP, {0, 0, 0, 0, 8, 0, 0}, 1, u"USB 8h - Mass Storage Device"},
      {MSG_INFINIBAND_DP, {}, 1, u"InfiniBand Device 0"},
  };
  for (const auto& [subtype, data, bbs_index, name] : cases) {
    const EFI_HANDLE device =
        machine.protocols.AddDevice(DevicePath().PciRoot().Usb(9).Node(MESSAGING_DEVICE_PATH, subtype, data));
    EXPECT_EQ(GetLegacyDeviceName(device, bbs_index, channels), name);
  }
}

TEST_F(Legacy, AnEntryUsesItsOwnDescriptionAndFindsItsSizeByDriveNumber) {
  StartBoard();
  BBS_TABLE entry{.Bus = 3, .DeviceType = BBS_PCMCIA, .AssignedDriveNumber = 0x80};
  EXPECT_EQ(BuildLegacyEntryName(entry, 1, {}), u"Unknown Unknown");

  // Segment 0xC800 and offset 0x10 give the address 0xC800 * 16 + 0x10 = 0xC8010. The loop over
  // the literal also writes its closing zero, which ends the description.
  for (uint64_t address = 0xC8010; const char letter : "RAID  ")
    machine.registers.Set(RegisterSpace::Memory, address++, 1, letter);
  entry.DescStringSegment = 0xC800;
  entry.DescStringOffset = 0x10;
  // The 3 and the 0x80 in the node match the entry's Bus and AssignedDriveNumber, which is how the
  // drive is found. Its 4096 blocks of 512 bytes are the 2MB in the name.
  auto& drive = machine.AddDrive(
      DevicePath().Node(BBS_DEVICE_PATH, BBS_LEGACY_DRIVE_DP, Bytes{3, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}));
  drive.media = {.MediaPresent = true, .BlockSize = 512, .LastBlock = 4095};
  EXPECT_EQ(BuildLegacyEntryName(entry, 1, {}), u"RAID  (2MB)  ");

  // Memory that nobody has written never ends.
  entry.DescStringSegment = 0xD000;
  // The reader must stop at a limit of its own, since no zero ever comes.
  EXPECT_EQ(BuildLegacyEntryName(entry, 1, {}).size(), 49u);
}

}  // namespace
