// From an option to a running image, and the names of the drives on the way.
#include "engine/boot/launch.h"

#include "engine/boot/names.h"
#include "engine/engine_state.h"
#include "engine/power_on/logo.h"
#include "engine/timer_event.h"
#include "platform/base/guards.h"
#include "platform/base/handle_users.h"
#include "platform/base/protocol.h"
#include "platform/uefi/boot_flow.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_io.h"
#include "platform/uefi/usb_io.h"
#include "tests/support/boot_test.h"

namespace {

using fake::Bytes;
using fake::DevicePath;
using fake::StatusCode;
using testing::ElementsAre;
using testing::IsEmpty;

// One GUID plays several parts: it is the partition signature on the disks that AddPartitionedDisk
// makes, the signature a short-form path asks for, and in the shell test the name of both the
// firmware volume and the file in it.
constexpr EFI_GUID kPartition = Guid("11111111-2222-3333-4444-555555555555");
// The tests compare whole lists of these codes, so order and number count. A launch first reports
// kReadyToBoot; kLoadFailed follows when no image could be loaded, kBootFailed when an image ran
// and returned an error.
constexpr StatusCode kReadyToBoot = {1, 0x03051001};
constexpr StatusCode kLoadFailed = {0x80000002, 0x03051002};
constexpr StatusCode kBootFailed = {0x80000002, 0x03051003};

// Starting the board reports status codes of its own, so the list is cleared after StartBoard and
// the tests see only what their launches report.
struct Launch : BootTest {
  Launch() {
    StartBoard();
    machine.status_codes.reported.clear();
  }

  // A disk of 512 MB with one partition, which is returned.
  fake::FileSystem& AddPartitionedDisk(const DevicePath& path) {
    // LastBlock is the index of the last block, hence the minus one: 1048576 blocks of 512 bytes
    // make 512 MB. AddDrive gives every drive a file system, so the one on the whole disk is taken
    // away again and files can be found only through the partition.
    whole_disk = &machine.AddDrive(path);
    whole_disk->media = {.MediaPresent = true, .BlockSize = 512, .LastBlock = (1 << 20) - 1};
    RemoveFileSystem(whole_disk->handle);
    fake::FileSystem& partition = machine.AddDrive(path.GptPartition(1, kPartition));
    partition.media.LogicalPartition = true;
    return partition;
  }

  // Uninstalling needs the very interface pointer that was installed, so it is looked up on the
  // handle first.
  static void RemoveFileSystem(EFI_HANDLE handle) {
    UninstallProtocol(handle, HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle));
  }

  // Records in the handle database that the driver uses the protocol on this handle for the child.
  // The code under test can follow such a record from a partition to its disk, or from a disk to
  // the driver that can name it. A failed ASSERT ends only this helper, not the test that called
  // it.
  static void Open(EFI_HANDLE handle, const EFI_GUID& protocol, EFI_HANDLE driver, EFI_HANDLE child) {
    void* interface = nullptr;
    ASSERT_EQ(gBS->OpenProtocol(handle, &protocol, &interface, driver, child, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER),
              EFI_SUCCESS);
  }

  // Launches a bare path without load options. The status that comes back is the launch's own, so
  // a missing file and an image's error can be told apart.
  static EFI_STATUS Boot(const DevicePath& path) { return LaunchBootOption(path.get(), {}, true); }

  // Null until AddPartitionedDisk has run, then the disk made last. The machine holds the object;
  // this is only a pointer to it.
  fake::FileSystem* whole_disk = nullptr;
};

TEST_F(Launch, AShortFormOptionRunsWithItsNumberItsArgumentsAndTheLogosVideoMode) {
  // These checks run inside the started image, the only moment at which BootCurrent, the lowered
  // TPL and the logo's video mode can be seen together. The checks after the launch show that the
  // state has been put back. The error returned here is what makes the launch report kBootFailed.
  auto loader = [this](EFI_HANDLE, EFI_LOADED_IMAGE_PROTOCOL& loaded) {
    const auto* options = static_cast<uint8_t*>(loaded.LoadOptions);
    EXPECT_THAT(Bytes(options, options + loaded.LoadOptionsSize), ElementsAre(1, 2, 3));
    EXPECT_EQ(machine.variables.Value<uint16_t>(u"BootCurrent"), 7);
    EXPECT_EQ(machine.events.Tpl(), TPL_APPLICATION);
    EXPECT_EQ(gPostState, POST_STATE_BOOT);
    EXPECT_EQ(machine.graphics.Width(), 800u);
    EXPECT_EQ(machine.protocols.TimesInstalled(kEventBeforeEfiBoot), 1u);
    return EFI_ABORTED;
  };
  // The disk has a full hardware path, while the option stored next names only the partition's
  // signature and the file. The launch has to find the disk by that signature.
  AddPartitionedDisk(DevicePath().PciRoot().Pci(2, 0).Nvme()).Write(u"\\os.efi", machine.images.Define("os", {loader}));
  StoreOption(u"Boot0007", u"OS", DevicePath().GptPartition(1, kPartition).File(u"\\os.efi"), kActive, Bytes{1, 2, 3});
  DiscoverBootOptions();
  gLogoScreenSize = {800, 600};
  // Counted after discovery, so that a difference at the end can come only from the launch: it
  // must close each event it opens.
  const size_t events = machine.events.OpenEvents();

  // UEFI wants images loaded and started below TPL_CALLBACK. Calling from that level forces the
  // launch to drop to TPL_APPLICATION for the image and to return to the caller's level
  // afterwards.
  const ScopedTpl caller(TPL_CALLBACK);
  EXPECT_EQ(BootOptionByNumber(7), EFI_ABORTED);
  EXPECT_EQ(machine.events.Tpl(), TPL_CALLBACK);
  EXPECT_EQ(gPostState, POST_STATE_QUIET_BOOT);
  EXPECT_FALSE(machine.variables.Find(u"BootCurrent"));
  EXPECT_THAT(machine.status_codes.reported, ElementsAre(kReadyToBoot, kBootFailed));
  EXPECT_EQ(machine.protocols.TimesInstalled(kEventAfterBoot), 1u);
  EXPECT_EQ(machine.events.OpenEvents(), events);
}

TEST_F(Launch, TheRemovableFileIsTriedOnlyForAPathThatEndsAtAFileSystem) {
  // The fallback is present from the start, so the two failures below are not for want of it. The
  // first path already names a file, and the second names a partition that no drive has. Only the
  // third ends at the file system itself and gets the fallback.
  disk.Write(kRemovableMediaFile, machine.images.Define("fallback"));
  EXPECT_EQ(Boot(disk.path.File(u"\\gone.efi")), EFI_NOT_FOUND);
  EXPECT_EQ(Boot(DevicePath().GptPartition(1, kPartition)), EFI_NOT_FOUND);
  EXPECT_THAT(machine.status_codes.reported, ElementsAre(kReadyToBoot, kLoadFailed, kReadyToBoot, kLoadFailed));
  // Neither failed launch got as far as running an image, so the event that follows a boot must
  // not have been signalled.
  EXPECT_EQ(machine.protocols.TimesInstalled(kEventAfterBoot), 0u);
  EXPECT_EQ(Boot(disk.path), EFI_SUCCESS);
  EXPECT_THAT(started, ElementsAre("fallback"));
}

TEST_F(Launch, AUsbStickIsFoundByItsInterfaceClassOrItsSerialNumber) {
  // Static because the stubs below are plain function pointers: their lambdas cannot capture a
  // local variable.
  static uint16_t english = 0x409;
  // The stick is vendor 0x11, product 0x22, class 8, subclass 6, with the serial number "AB". The
  // string is handed over as pool memory because the caller of UsbGetStringDescriptor has to free
  // it. The size of the language table is in bytes, so 2 means one language.
  static EFI_USB_IO_PROTOCOL usb{
      .UsbGetDeviceDescriptor =
          [](auto, auto* device) {
            return *device = {.IdVendor = 0x11, .IdProduct = 0x22, .StrSerialNumber = 3}, EFI_SUCCESS;
          },
      .UsbGetInterfaceDescriptor =
          [](auto, auto* function) { return *function = {.InterfaceClass = 8, .InterfaceSubClass = 6}, EFI_SUCCESS; },
      .UsbGetStringDescriptor = [](auto, auto, auto,
                                   char16_t** text) { return *text = CopyToPool(u"AB").release(), EFI_SUCCESS; },
      .UsbGetSupportedLanguages = [](auto, uint16_t** table,
                                     uint16_t* size) { return *table = &english, *size = 2, EFI_SUCCESS; }};
  fake::FileSystem& partition = AddPartitionedDisk(DevicePath().PciRoot().Pci(3, 0).Usb(1));
  partition.Write(kRemovableMediaFile, machine.images.Define("stick"));
  // USB I/O sits on the whole disk and the file system on the partition. The open record made
  // below is what links the two.
  machine.protocols.Install(&usb, whole_disk->handle);
  // Disk I/O is needed only as something that can be opened for the partition, so any address will
  // do as its interface.
  machine.protocols.Install(kDiskIoProtocolGuid, &english, whole_disk->handle);
  Open(whole_disk->handle, kDiskIoProtocolGuid, gImageHandle, partition.handle);

  // The bytes are the node's data after its header, with numbers in little-endian order. In a
  // class node they are vendor, product, class, subclass and protocol, where all ones match
  // anything: class 8 alone finds the stick, class 3 does not, and vendor 0x12 fails although the
  // class fits. A WWID node holds interface, vendor, product and serial number; leaving out the
  // serial number of a stick that has one is no match, and a single byte is too short for the
  // fixed fields.
  const std::tuple<uint8_t, Bytes, EFI_STATUS> cases[] = {
      {MSG_USB_CLASS_DP, {0xFF, 0xFF, 0xFF, 0xFF, 8, 0xFF, 0xFF}, EFI_SUCCESS},
      {MSG_USB_CLASS_DP, {0xFF, 0xFF, 0xFF, 0xFF, 3, 0xFF, 0xFF}, EFI_NOT_FOUND},
      {MSG_USB_CLASS_DP, {0x12, 0, 0xFF, 0xFF, 8, 6, 0}, EFI_NOT_FOUND},
      {MSG_USB_WWID_DP, {0, 0, 0x11, 0, 0x22, 0, 'A', 0, 'B', 0}, EFI_SUCCESS},
      {MSG_USB_WWID_DP, {0, 0, 0x11, 0, 0x22, 0}, EFI_NOT_FOUND},
      {MSG_USB_WWID_DP, {0}, EFI_NOT_FOUND},
  };
  for (const auto& [subtype, data, status] : cases) {
    EXPECT_EQ(Boot(DevicePath().Node(MESSAGING_DEVICE_PATH, subtype, data)), status) << testing::PrintToString(data);
  }
  EXPECT_EQ(machine.images.Loaded(), 0u);
}

TEST_F(Launch, AnUnsignedImageIsExplainedUnloadedAndNeverStarted) {
  // With EFI_SECURITY_VIOLATION, LoadImage still hands out an image handle, although the image may
  // not be started. The launch must therefore unload it, which the count at the end checks.
  disk.Write(u"\\bad.efi", machine.images.Define("bad", {.load_status = EFI_SECURITY_VIOLATION}));
  CloseTimerEvent(&gPostKeyTimer);
  // The check runs before Enter is pressed, so the message has to be on the screen while the
  // launch waits for a key. ScriptDone then proves that the key was really taken.
  machine.keyboard.Then([this] { EXPECT_TRUE(machine.console.Shows(u"Secure Boot Violation")); }).Press(fake::kEnter);
  EXPECT_TRUE(EFI_ERROR(Boot(disk.path.File(u"\\bad.efi"))));
  EXPECT_TRUE(machine.keyboard.ScriptDone());
  EXPECT_THAT(started, IsEmpty());
  EXPECT_EQ(machine.images.Loaded(), 0u);
}

TEST_F(Launch, AShellGetsACleanScreenAndACursor) {
  auto shell = [this](EFI_HANDLE image, auto&) {
    // The screen is painted first; otherwise a black pixel would not prove that it was cleared.
    // Installing the protocol on the image's own handle is the trigger: both effects must be there
    // as soon as Install returns.
    machine.graphics.Clear(0x123456);
    EXPECT_FALSE(machine.console.CursorVisible());
    machine.protocols.Install(Guid("6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"), this, image);
    EXPECT_TRUE(machine.console.CursorVisible());
    EXPECT_EQ(machine.graphics.Pixel(0, 0), 0u);
    return EFI_SUCCESS;
  };
  machine.AddVolume(kPartition).AddSection(kPartition, EFI_SECTION_PE32, machine.images.Define("shell", {shell}));
  EXPECT_EQ(BootFvFileByGuid(kPartition), EFI_SUCCESS);
  // Each also accepts an empty list, so this says only that no failure was reported.
  EXPECT_THAT(machine.status_codes.reported, testing::Each(kReadyToBoot));
}

TEST_F(Launch, AFileIsTriedOnEachDriveUntilItSucceeds) {
  disk.Write(u"\\x.efi", machine.images.Define("fails", {[](auto, auto&) { return EFI_ABORTED; }}));
  // This stick has no such file and must be passed over. The search also goes on after an image
  // that ran and failed, and it ends at the first success, so the last stick is never reached.
  machine.AddUsbStick();
  machine.AddUsbStick().Write(u"\\x.efi", machine.images.Define("works"));
  machine.AddUsbStick().Write(u"\\x.efi", machine.images.Define("too late"));
  EXPECT_EQ(BootFileOnAnyFileSystem(u"\\x.efi"), EFI_SUCCESS);
  EXPECT_THAT(started, ElementsAre("fails", "works"));
}

TEST_F(Launch, AnOptionOnADiskShowsTheWholeDisksSize) {
  StoreOption(u"Boot0001", u"SSD  ", AddPartitionedDisk(DevicePath().PciRoot().Pci(2, 0).Sata(0)).path.File(u"\\a"));
  DiscoverBootOptions();
  // The option names a file on the partition, but the size is that of the whole disk. The stored
  // name's two trailing blanks give way to a single one before the size.
  EXPECT_EQ(gBootOptions[0].Description, u"SSD (512MB) ");
  // Without a medium there is no size to show, and the name stays exactly as stored, blanks
  // included.
  whole_disk->media.MediaPresent = false;
  DiscoverBootOptions();
  EXPECT_EQ(gBootOptions[0].Description, u"SSD  ");
}

// The device and function place the controller on the PCI bus, and pci_id is its answer to a
// configuration read, with the vendor in the low half. The bus is the subtype of the drive's
// messaging node; channel and drive are what WhichIde reports.
struct DriveCase {
  uint8_t device, function;
  uint32_t pci_id;
  uint8_t bus;
  uint32_t channel, drive;
  std::u16string label;
};

struct DriveLabels : Launch, testing::WithParamInterface<DriveCase> {};
// Port numbers in the labels start at 1, so channel 2 is expected as SATA6G_3 and channel 11 as
// SATA6G_12. The first two rows differ only in the vendor half of the ID, and the second gets no
// port. On ATAPI, channel 1 with drive 0 is expected as SATA6G_6, while drive 1 gets only the
// model.
INSTANTIATE_TEST_SUITE_P(, DriveLabels,
                         testing::Values(DriveCase{0, 1, 0x43B71022, MSG_SATA_DP, 2, 0, u"D (SATA6G_3: Model  9)"},
                                         DriveCase{0, 1, 0x43B78086, MSG_SATA_DP, 2, 0, u"D (Model  9)"},
                                         DriveCase{0x11, 0, 0, MSG_SATA_DP, 1, 0, u"D (M.2: Model  9)"},
                                         DriveCase{0x11, 0, 0, MSG_SATA_DP, 11, 0, u"D (SATA6G_12: Model  9)"},
                                         DriveCase{0, 0, 0x79041022, MSG_SATA_DP, 5, 0, u"D (M.2: Model  9)"},
                                         DriveCase{0x11, 0, 0, MSG_NVME_NAMESPACE_DP, 0, 0, u"D (Model  9)"},
                                         DriveCase{0x1F, 5, 0, MSG_ATAPI_DP, 1, 0, u"D (SATA6G_6: Model  9)"},
                                         DriveCase{0x1F, 5, 0, MSG_ATAPI_DP, 1, 1, u"D (Model  9)"}));

// The model is shown as its driver gives it, without its trailing blanks.
TEST_P(DriveLabels, NameThePortAndTheModel) {
  static const DriveCase& drive = GetParam();
  // Every read gets the 32-bit ID, whatever register or width is asked for, so the reader must
  // offer room for four bytes.
  static EFI_PCI_IO_PROTOCOL pci{.Pci = {.Read = [](auto, auto, auto, auto, void* id) {
                                   return *static_cast<uint32_t*>(id) = drive.pci_id, EFI_SUCCESS;
                                 }}};
  static EFI_DISK_INFO_PROTOCOL info{.WhichIde = [](auto, uint32_t* channel, uint32_t* device) {
    return *channel = drive.channel, *device = drive.drive, EFI_SUCCESS;
  }};
  static EFI_COMPONENT_NAME2_PROTOCOL names{.GetControllerName = [](auto, auto, auto, auto, const char16_t** name) {
    return *name = u"Model  9   ", EFI_SUCCESS;
  }};
  const DevicePath controller_path = DevicePath().PciRoot().Pci(drive.device, drive.function);
  const EFI_HANDLE controller = machine.protocols.Install(&pci, machine.protocols.AddDevice(controller_path));
  // The node's data is zero whatever the bus, so a port number in a label can come only from
  // WhichIde and not from the path.
  const fake::FileSystem& partition =
      AddPartitionedDisk(controller_path.Node(MESSAGING_DEVICE_PATH, drive.bus, Bytes(6)));
  machine.protocols.Install(&info, whole_disk->handle);
  // The handle that carries the name protocol acts as the driver that opened the controller for
  // the disk. Through this record the driver can be found and asked for the model.
  Open(controller, EFI_PCI_IO_PROTOCOL::kGuid, machine.protocols.Install(&names), whole_disk->handle);

  const DevicePath short_form = DevicePath().GptPartition(1, kPartition).File(u"\\a");
  StoreOption(u"Boot0001", u"D", short_form);
  DiscoverBootOptions();
  LabelDriveBootOptions();
  EXPECT_EQ(gBootOptions[0].Description, drive.label);

  // Once the file system is gone, the short form leads to no drive, and the label says so instead
  // of naming a model.
  RemoveFileSystem(partition.handle);
  EXPECT_EQ(BuildDriveBootName(short_form.get(), u"D"), u"D (Drive not present)");
}

// The names that the firmware's drivers give in QEMU come first: serial number, model and namespace of the NVMe drive,
// and the ATA drive's model, each field as long as the identify data has it.
TEST_F(Launch, AModelLosesTheBlanksThatPadItsFields) {
  // The stub reads the name through this pointer, so the loop can change it without installing the
  // driver again.
  static const char16_t* model;
  static EFI_COMPONENT_NAME2_PROTOCOL names{
      .GetControllerName = [](auto, auto, auto, auto, const char16_t** name) { return *name = model, EFI_SUCCESS; }};
  const DevicePath controller_path = DevicePath().PciRoot().Pci(4, 0);
  const EFI_HANDLE controller = machine.protocols.AddDevice(controller_path);
  AddPartitionedDisk(controller_path.Nvme());
  Open(controller, EFI_DEVICE_PATH_PROTOCOL::kGuid, machine.protocols.Install(&names), whole_disk->handle);
  const DevicePath short_form = DevicePath().GptPartition(1, kPartition).File(u"\\a");

  // Blanks go where they stand before a dash or at the end, while those inside a name stay, as in
  // "KORU  HDD-1TB". The third name fills its fields completely and is not shortened. A name of
  // nothing but blanks leaves the bare description, without empty brackets.
  const struct {
    const char16_t* model;
    std::u16string label;
  } cases[] = {
      {u"KORU0001            -QEMU NVMe Ctrl                          -0", u"D (KORU0001-QEMU NVMe Ctrl-0)"},
      {u"QEMU HARDDISK                           ", u"D (QEMU HARDDISK)"},
      {u"KORU0001KORU0001KORU-KORU M.2 SSD 256GB PCIe GEN3 X4 AND MORE-1",
       u"D (KORU0001KORU0001KORU-KORU M.2 SSD 256GB PCIe GEN3 X4 AND MORE-1)"},
      {u"KORU  HDD-1TB  ", u"D (KORU  HDD-1TB)"},
      {u"                                        ", u"D"},
  };
  for (const auto& [padded, label] : cases) {
    model = padded;
    EXPECT_EQ(BuildDriveBootName(short_form.get(), u"D"), label) << testing::PrintToString(padded);
  }
}

}  // namespace
