#include "platform/base/device_paths.h"

#include <gtest/gtest.h>

#include "platform/base/device_path_nodes.h"
#include "tests/firmware/firmware.h"

namespace {

using fake::DevicePath;

fake::Bytes Whole(const DevicePathPtr& path) {
  const auto* start = reinterpret_cast<const uint8_t*>(path.get());
  return {start, start + EfiDevicePathSize(path.get())};
}

TEST(DevicePaths, JoinedPathsHaveOneEnd) {
  fake::Machine& machine = fake::PowerOn();
  const DevicePath root = DevicePath().PciRoot(), disk = DevicePath().Pci(2, 0).Sata(1);
  EXPECT_EQ(Whole(AppendDevicePath(root.get(), disk.get())), root.Pci(2, 0).Sata(1).bytes());
  EXPECT_EQ(Whole(AppendDevicePath(nullptr, disk.get())), disk.bytes());
  EXPECT_EQ(Whole(AppendDevicePath(nullptr, nullptr)), DevicePath().bytes());
  EXPECT_EQ(Whole(EfiAppendDevicePathNode(root.get(), disk.get())), root.Pci(2, 0).bytes());
  EXPECT_EQ(Whole(FileDevicePath(machine.protocols.AddDevice(disk), u"\\a.efi")), disk.File(u"\\a.efi").bytes());
  EXPECT_EQ(Whole(FileDevicePath(nullptr, u"\\a.efi")), DevicePath().File(u"\\a.efi").bytes());
  machine.memory.FailAfter(0);
  EXPECT_EQ(EfiDuplicateDevicePath(root.get()), nullptr);
}

TEST(DevicePaths, ANodeShorterThanItsHeaderEndsThePath) {
  fake::PowerOn();
  const DevicePath usb = DevicePath().Usb(1);
  for (uint8_t length : {0, 3}) {
    const uint8_t broken[] = {HARDWARE_DEVICE_PATH, HW_PCI_DP, length, 0};
    const auto* path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(broken);
    EXPECT_EQ(Whole(EfiDuplicateDevicePath(path)), DevicePath().bytes());
    EXPECT_EQ(Whole(AppendDevicePath(path, usb.get())), usb.bytes());
  }
}

// The fake firmware builds its paths from the same constants as the driver, so a wrong one would show only against
// the bytes that real firmware writes: here a PCI root, device 1Fh function 2, and a vendor's hardware node.
TEST(DevicePaths, NodesAreReadAndBuiltAsFirmwareWritesThem) {
  fake::PowerOn();
  constexpr EFI_GUID kVendor = Guid("12345678-9ABC-DEF0-1122-334455667788");
  const fake::Bytes real = {
      0x02, 0x01, 0x0C, 0x00, 0xD0, 0x41, 0x03, 0x0A, 0x00, 0x00, 0x00, 0x00,  // ACPI, HID PNP0A03, UID 0
      0x01, 0x01, 0x06, 0x00, 0x02, 0x1F,                                      // PCI, function then device
      0x01, 0x04, 0x14, 0x00, 0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,  // hardware vendor, its GUID
      0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,                          //
      0x7F, 0xFF, 0x04, 0x00};                                                 // end of the whole path
  EXPECT_EQ(DevicePath().PciRoot().Pci(0x1F, 2).Vendor(kVendor).bytes(), real);

  const auto* path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(real.data());
  const EFI_DEVICE_PATH_PROTOCOL* vendor = LastNode(path);
  EXPECT_TRUE(IsNode(NextNode(path), HARDWARE_DEVICE_PATH, HW_PCI_DP));
  const auto node = NodeAs<VENDOR_DEVICE_PATH>(vendor, HARDWARE_DEVICE_PATH, HW_VENDOR_DP);
  ASSERT_TRUE(node);
  EXPECT_EQ(node->Guid, kVendor);
}

}  // namespace
