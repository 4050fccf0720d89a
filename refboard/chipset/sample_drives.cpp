#include <list>

#include "platform/base/device_path_nodes.h"
#include "platform/base/protocol.h"
#include "platform/uefi/ahci_bus.h"
#include "platform/uefi/disk_info.h"
#include "refboard/chipset/chipset.h"

namespace refboard {
namespace {

struct Product {
  std::string_view model;
  uint64_t sectors;  // 0 for an optical drive
};

constexpr Product kSolidState = {"KORU SSD 500GB", 976'773'168};
constexpr Product kSmallDisk = {"KORU HDD 1TB", 1'953'525'168};
constexpr Product kLargeDisk = {"KORU HDD 4TB", 7'814'037'168};
constexpr Product kOptical = {"KORU DVD-RW", 0};
constexpr Product kM2 = {"KORU M.2 SSD 256GB", 500'118'192};

constexpr Product kOnChipsetPorts[] = {kSolidState, kSolidState, kSmallDisk, kSmallDisk,
                                       kLargeDisk,  kLargeDisk,  kLargeDisk, kOptical};

class SampleDrive : EFI_DISK_INFO_PROTOCOL {
 public:
  SampleDrive(DevicePathPtr path, const Product& product)
      : EFI_DISK_INFO_PROTOCOL{kAhciInterface}, path_(std::move(path)), product_(product) {
    Inquiry = [](auto...) { return EFI_NOT_FOUND; };
    SenseData = [](auto...) { return EFI_NOT_FOUND; };
    Identify = [](This self, void* data, uint32_t* size) {
      if (std::exchange(*size, kAtaSectorSize) < kAtaSectorSize) return EFI_BUFFER_TOO_SMALL;
      static_cast<SampleDrive*>(self)->Describe({static_cast<uint8_t*>(data), kAtaSectorSize});
      return EFI_SUCCESS;
    };
    WhichIde = [](This self, uint32_t* channel, uint32_t* device) {
      const auto* drive = LastNode(static_cast<SampleDrive*>(self)->path_.get());
      *channel = NodeField<uint16_t>(drive, offsetof(SATA_DEVICE_PATH, HBAPortNumber));
      *device = NodeField<uint16_t>(drive, offsetof(SATA_DEVICE_PATH, PortMultiplierPortNumber));
      return EFI_SUCCESS;
    };
    EFI_HANDLE handle = nullptr;
    InstallProtocol(handle, path_.get());
    InstallProtocol<EFI_DISK_INFO_PROTOCOL>(handle, this);
  }

 private:
  void Describe(MutableByteSpan data) const {
    constexpr size_t kModel = 2 * 27, kModelLength = 40, kCommandSets = 2 * 83, kSectors48 = 2 * 100;
    constexpr uint16_t kPacketDevice = 0x85C0, kValidWith48BitAddresses = 0x4400;
    std::fill(data.begin(), data.end(), 0);
    for (size_t i = 0; i < kModelLength; ++i)
      data[kModel + (i ^ 1)] = i < product_.model.size() ? product_.model[i] : ' ';
    if (product_.sectors == 0) WriteAt(data, 0, kPacketDevice);
    WriteAt(data, kCommandSets, kValidWith48BitAddresses);
    WriteAt(data, kSectors48, product_.sectors);
  }

  DevicePathPtr path_;
  const Product& product_;
};

void FillPort(DevicePathPtr path, const Product& product) {
  static std::list<SampleDrive> drives;
  if (!LocateOnPath(EFI_DISK_INFO_PROTOCOL::kGuid, path.get())) drives.emplace_back(std::move(path), product);
}

}  // namespace

void InstallSampleDrives() {
  for (size_t port = 0; port < std::size(kOnChipsetPorts); ++port)
    FillPort(ChipsetDrivePath(static_cast<uint8_t>(port)), kOnChipsetPorts[port]);
  FillPort(M2DrivePath(), kM2);
}

}  // namespace refboard
