// Paths and URLs through the file layer.
#include "gui/files/kit_file.h"
#include "platform/uefi/firmware_volume_block.h"
#include "tests/firmware/firmware.h"

namespace {

fake::FileSystem& StartMachine() {
  static constexpr uint8_t kContents[] = {1, 2, 3};
  static EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL blocks{.GetPhysicalAddress = [](auto*, auto*) { return EFI_UNSUPPORTED; }};
  fake::Machine& machine = fake::PowerOn();
  machine.protocols.Install(&blocks, machine.MainVolume().AddSection(EFI_GUID{1}, EFI_SECTION_RAW, kContents).handle);
  machine.AddUsbStick(u"fs1 a");
  return machine.AddUsbStick(u"MY STICK").Write(u"\\dir\\a.png", kContents);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fake::FileSystem& stick = StartMachine();
  const std::string path(data, data + size);
  // Whatever a URL opens must be safe to read.
  FileStream(path).ReadAll();
  FileStream("file://" + path).ReadAll();
  // A device path may name any address, so it is never read.
  DeviceFileSeek(OpenDeviceFile(path, EFI_FILE_MODE_READ, EFI_SECTION_RAW).get(), size, SeekOrigin::Current);
  if (stick.OpenFiles() != 0) __builtin_trap();
  return 0;
}
