/*
 * Builds the simulated machine and connects it to the UEFI tables that the code under test calls.
 * PowerOn replaces any earlier Machine, lets the parts of the new one fill the static service
 * tables, and then sets up the running image, the language variables and the devices that
 * Equipment asks for. Service functions carry no context and reach the current machine through
 * Firmware(), which powers on a default one if there is none.
 */
#include "tests/firmware/firmware.h"

#include "tests/firmware/collation.h"

namespace fake {
namespace {

constexpr uint32_t kUefiRevision = 2 << 16 | 70;
constexpr EFI_GUID kMainVolume = Guid("7D1A52E0-3B49-4C86-A1F5-0C6E94B2D738");

Machine* gMachine;
EFI_SYSTEM_TABLE gSystemTable;
EFI_BOOT_SERVICES gBootServices;
EFI_RUNTIME_SERVICES gRuntimeServices;

void PublishServices(Machine& machine) {
  machine.memory.Publish(gBootServices);
  machine.events.Publish(gBootServices);
  machine.protocols.Publish(gBootServices);
  machine.images.Publish(gBootServices);
  gBootServices.GetNextMonotonicCount = [](uint64_t* count) {
    // Static, so the count keeps rising across power-ons.
    static uint64_t last;
    *count = ++last;
    return EFI_SUCCESS;
  };
  machine.variables.Publish(gRuntimeServices);
  machine.rtc.Publish(gRuntimeServices);
  gRuntimeServices.ResetSystem = [](EFI_RESET_TYPE type, EFI_STATUS, size_t, const void*) { Firmware().Reset(type); };

  // Drops what an earlier machine left in the table, so it must come before the devices connect.
  gSystemTable = {};
  gSystemTable.Hdr.Revision = kUefiRevision;
  gSystemTable.Hdr.HeaderSize = sizeof(gSystemTable);
  gSystemTable.FirmwareVendor = u"Fake firmware";
  gSystemTable.BootServices = &gBootServices;
  gSystemTable.RuntimeServices = &gRuntimeServices;
  KeepServiceTables(nullptr, &gSystemTable);
}

}  // namespace

void Machine::Reset(EFI_RESET_TYPE type) {
  reset = type;
  // ResetSystem must not return to its caller, so Stop is called again should it return.
  for (;;) runner.Stop(Outcome::Reset);
}

FileSystem& Machine::AddUsbStick(std::u16string label) {
  // The number of drives so far serves as the port and tells the sticks' paths apart.
  FileSystem& stick = AddDrive(DevicePath().PciRoot().Pci(2, 0).Usb(drives.size()), std::move(label));
  stick.media.RemovableMedia = true;
  return stick;
}

Machine& PowerOn(Equipment equipment) {
  delete gMachine;
  // gMachine is set only once the constructor has returned, so whatever calls Firmware() has to
  // come after this line. References to the previous machine are dead by now.
  Machine& machine = *(gMachine = new Machine);
  PublishServices(machine);
  gImageHandle = machine.images.Adopt(machine.AddVolume(kMainVolume).handle, DevicePath().VolumeFile(kImageFile));
  machine.protocols.Install(EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid, const_cast<uint8_t*>(DriverStringPackage().data()),
                            gImageHandle);
  machine.variables.SetText(u"PlatformLangCodes", "en-US");
  machine.variables.SetText(u"PlatformLang", "en-US");
  machine.status_codes.Connect();
  machine.hii.Connect();
  machine.font.Connect();
  machine.config_routing.Connect();
  InstallCollation();
  if (equipment.graphics) machine.graphics.Connect();
  if (equipment.console) machine.console.Connect();
  if (equipment.keyboard) machine.keyboard.Connect();
  if (equipment.console_control) machine.console.ConnectControl();
  return machine;
}

Machine& Firmware() { return gMachine ? *gMachine : PowerOn(); }

}  // namespace fake
