/*
 * Checks how drivers and their controllers are listed with their health, and what a repair does
 * for each status. The fixture starts the board, installs the ailing driver and fills the
 * controller list for driver 0, so the index given to RepairDriverHealth is also the status it
 * meets. Message boxes are replaced by a function that records the text in boxes and replies with
 * answer. The tests read the result from these boxes, from the row's target page, from reconnected
 * handles or from a reset; the last one reaches the repair through launching a boot option
 * instead.
 */
#include "engine/boot/driver_health.h"

#include "engine/boot/launch.h"
#include "engine/engine_state.h"
#include "engine/power_on/service.h"
#include "platform/base/protocol.h"
#include "refboard/boot/boot.h"
#include "resources/strings.h"
#include "tests/support/boot_test.h"

namespace {

using testing::ElementsAre;

// The board's ailing driver: controller n has health status n.
struct DriverHealth : BootTest {
  DriverHealth() {
    StartBoard();
    refboard::InstallAilingDriver();
    BuildPages();
    gEngineService.ShowMessageBox = [](const char16_t*, const char16_t* text, uint8_t, uint8_t* choice) {
      boxes.push_back(text);
      *choice = answer;
      return EFI_SUCCESS;
    };
    ResetDriverHealthList(0);
  }

  // Static, as is answer, because the replaced ShowMessageBox is a plain function pointer and its
  // lambda can capture nothing.
  static inline std::vector<std::u16string> boxes;
  static inline uint8_t answer = kChoiceOk;
  CONTROL_INFO row{.PageIndex = 3};
};

TEST_F(DriverHealth, DriversAndControllersAreListedWithTheirHealth) {
  // Reports itself healthy, zero being that status, and sits on a handle that offers no name, so
  // the list has to fall back on the device path.
  static EFI_DRIVER_HEALTH_PROTOCOL nameless{
      [](auto, auto, auto, auto* status, auto, auto) { return *status = {}, EFI_SUCCESS; }, nullptr};
  machine.protocols.Install(&nameless,
                            machine.protocols.AddDevice(fake::DevicePath().PciRoot().Pci(0x1F, 2).Usb(3).Sata(1)));

  EXPECT_EQ(GetDriverHealthName(0), u"Koru Array Driver     Failed");
  // The root is left out of the path. The SATA node is written by its type and subtype, in
  // hexadecimal: 12 is 18, the subtype of SATA.
  EXPECT_EQ(GetDriverHealthName(1), u"PCI(1F|2)\\USB(3,0)\\DevicePath(Type 3, SubType 12)     Healthy");
  EXPECT_EQ(GetDriverHealthName(2), std::nullopt);
  EXPECT_EQ(GetControllerHealthName(4), u"Array 5     Reconnect Required");
  EXPECT_EQ(GetControllerHealthName(6), std::nullopt);
  EXPECT_EQ(machine.variables.Value<uint64_t>(u"DrvHealthCtrlCnt", Guid("58279C2D-FB19-466E-B42E-CD437016DC25")), 6u);
}

TEST_F(DriverHealth, RepairingAndConfiguringShowTheDriversMessages) {
  // Controller 1 gets repaired, controller 3 has failed and can just say so, and 99 lies beyond
  // the list and must be ignored. The two boxes from these calls come first in the list below.
  for (const size_t controller : {1, 3, 99}) RepairDriverHealth(&row, controller);
  EXPECT_EQ(GetControllerHealthName(1), u"Array 2     Healthy");
  EXPECT_EQ(row.TargetPageIndex, kNoPage);

  RepairDriverHealth(&row, 2);
  EXPECT_THAT(boxes, ElementsAre(u"The mirror has been rebuilt.\n", u"Two members are missing.\n",
                                 u"The array has no members yet.\n"));
  ASSERT_NE(row.TargetPageIndex, kNoPage);
  // The configuration page gets the row's own page as its parent, so that leaving it leads back to
  // the list.
  EXPECT_EQ(GetPageInfo(row.TargetPageIndex)->ParentPageIndex, 3);
}

// A controller that needs configuring but offers no form: there is nothing to open, so nothing is shown either.
TEST_F(DriverHealth, AConfigurationWithoutAFormShowsNothing) {
  static EFI_HANDLE controller = machine.protocols.AddDevice(fake::DevicePath().PciRoot().Pci(3, 0));
  static EFI_DRIVER_HEALTH_PROTOCOL formless{
      [](auto, EFI_HANDLE handle, EFI_HANDLE child, auto* status, auto** messages, auto* form) {
        // A null handle asks for the health of the driver as a whole. Refusing this, and other
        // handles and children, leaves exactly one controller for the list.
        if (!handle || handle != controller || child) return EFI_UNSUPPORTED;
        *status = EfiDriverHealthStatusConfigurationRequired;
        if (form) *form = nullptr;
        // The empty second entry ends the list, as the protocol demands. The caller has to free
        // the messages, so the copy is released to it from the buffer that made it.
        const EFI_DRIVER_HEALTH_HII_MESSAGE list[] = {{gEngineHiiHandle, Str::DriverHealth, 0}, {}};
        if (messages)
          *messages = reinterpret_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(Buffer::CopyOf(BytesOf(list)).Release());
        return EFI_SUCCESS;
      },
      nullptr};
  EFI_HANDLE driver = nullptr;
  InstallProtocol(driver, &formless);
  // The ailing driver is number 0, so the one just installed is number 1.
  ResetDriverHealthList(1);
  ASSERT_EQ(gControllerHealthList.size(), 1u);

  RepairDriverHealth(&row, 0);
  EXPECT_THAT(boxes, testing::IsEmpty());
  EXPECT_EQ(row.TargetPageIndex, kNoPage);
}

TEST_F(DriverHealth, ReconnectingAndRebootingNeedTheUsersConsent) {
  answer = kChoiceCancel;
  RepairDriverHealth(&row, 4);
  RepairDriverHealth(&row, 5);
  // Declined, the calls must not even have begun: a reconnection starts by disconnecting.
  EXPECT_THAT(machine.protocols.disconnected, testing::IsEmpty());

  answer = kChoiceOk;
  RepairDriverHealth(&row, 4);
  EXPECT_THAT(machine.protocols.connected, ElementsAre(gControllerHealthList[4].Controller));
  // Runs inside the machine because the reset does not return to its caller.
  EXPECT_EQ(machine.Run([this] { RepairDriverHealth(&row, 5); }), fake::Outcome::Reset);
  EXPECT_THAT(machine.status_codes.log, testing::HasSubstr("Array 2 repaired"));
}

TEST_F(DriverHealth, ABootDeviceIsRepairedAndTriedAgain) {
  // The driver's functions cannot capture, so they reach the drive through a static. The drive
  // wants repair as long as opening it fails, and the repair clears that error; the assignment's
  // value is also the status returned.
  static fake::FileSystem* drive = &disk;
  static EFI_DRIVER_HEALTH_PROTOCOL health{[](auto, auto, auto, auto* status, auto, auto) {
                                             *status = drive->open_status ? EfiDriverHealthStatusRepairRequired
                                                                          : EfiDriverHealthStatusHealthy;
                                             return EFI_SUCCESS;
                                           },
                                           [](auto...) { return drive->open_status = EFI_SUCCESS; }};
  disk.Write(u"\\os.efi", machine.images.Define("os"));
  disk.open_status = EFI_DEVICE_ERROR;
  machine.protocols.Install(&health, disk.handle);
  const fake::DevicePath path = disk.path.File(u"\\os.efi");

  // Two drivers that hold each other open must not send the search round in circles.
  auto open = [](EFI_HANDLE handle, EFI_HANDLE agent, EFI_HANDLE controller) {
    void* interface = nullptr;
    gBS->OpenProtocol(handle, &EFI_DEVICE_PATH_PROTOCOL::kGuid, &interface, agent, controller,
                      EFI_OPEN_PROTOCOL_BY_DRIVER);
  };
  const EFI_HANDLE first = machine.AddUsbStick().handle, second = machine.AddUsbStick().handle;
  open(disk.handle, first, first);
  open(first, second, second);
  open(second, first, first);
  // The disk is held by first, first by second, and second by first again. The search has to
  // notice the circle and give up, as none of these links leads to a driver that reports health.
  EXPECT_EQ(RepairBootDevice(path.get()), EFI_UNSUPPORTED);

  void* interface = nullptr;
  // Adds the one link that was missing: through it the search now arrives at the handle that
  // carries the health protocol.
  gBS->OpenProtocol(second, &EFI_BLOCK_IO_PROTOCOL::kGuid, &interface, first, disk.handle,
                    EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
  // The first attempt fails on the drive's error, the repair clears it and the second attempt
  // starts the image, which is why "os" is listed once.
  EXPECT_EQ(LaunchBootOption(path.get(), {}, false), EFI_SUCCESS);
  EXPECT_THAT(started, ElementsAre("os"));
}

}  // namespace
