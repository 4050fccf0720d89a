#include "platform/base/device_paths.h"

#include <gtest/gtest.h>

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

}  // namespace
