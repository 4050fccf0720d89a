// Device paths. Nodes follow each other without padding, so every one of them is packed.
#pragma once

#include "platform/uefi/types.h"

inline constexpr uint8_t HARDWARE_DEVICE_PATH = 1;
inline constexpr uint8_t HW_PCI_DP = 1;
inline constexpr uint8_t HW_PCCARD_DP = 2;
inline constexpr uint8_t HW_MEMMAP_DP = 3;
inline constexpr uint8_t HW_VENDOR_DP = 4;

inline constexpr uint8_t ACPI_DEVICE_PATH = 2;
inline constexpr uint8_t ACPI_DP = 1;

inline constexpr uint8_t MESSAGING_DEVICE_PATH = 3;
inline constexpr uint8_t MSG_ATAPI_DP = 1;
inline constexpr uint8_t MSG_SCSI_DP = 2;
inline constexpr uint8_t MSG_FIBRECHANNEL_DP = 3;
inline constexpr uint8_t MSG_1394_DP = 4;
inline constexpr uint8_t MSG_USB_DP = 5;
inline constexpr uint8_t MSG_I2O_DP = 6;
inline constexpr uint8_t MSG_INFINIBAND_DP = 9;
inline constexpr uint8_t MSG_VENDOR_DP = 10;
inline constexpr uint8_t MSG_MAC_ADDR_DP = 11;
inline constexpr uint8_t MSG_IPv4_DP = 12;
inline constexpr uint8_t MSG_IPv6_DP = 13;
inline constexpr uint8_t MSG_UART_DP = 14;
inline constexpr uint8_t MSG_USB_CLASS_DP = 15;
inline constexpr uint8_t MSG_USB_WWID_DP = 16;
inline constexpr uint8_t MSG_DEVICE_LOGICAL_UNIT_DP = 17;
inline constexpr uint8_t MSG_SATA_DP = 18;
inline constexpr uint8_t MSG_ISCSI_DP = 19;
inline constexpr uint8_t MSG_NVME_NAMESPACE_DP = 23;

inline constexpr uint8_t MEDIA_DEVICE_PATH = 4;
inline constexpr uint8_t MEDIA_HARDDRIVE_DP = 1;
inline constexpr uint8_t MEDIA_CDROM_DP = 2;
inline constexpr uint8_t MEDIA_VENDOR_DP = 3;
inline constexpr uint8_t MEDIA_FILEPATH_DP = 4;
inline constexpr uint8_t MEDIA_PIWG_FW_FILE_DP = 6;
inline constexpr uint8_t MEDIA_PIWG_FW_VOL_DP = 7;

inline constexpr uint8_t BBS_DEVICE_PATH = 5;
inline constexpr uint8_t BBS_BBS_DP = 1;

inline constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7F;
inline constexpr uint8_t END_INSTANCE_DEVICE_PATH_SUBTYPE = 0x01;
inline constexpr uint8_t END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xFF;

#pragma pack(push, 1)

struct EFI_DEVICE_PATH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("09576E91-6D3F-11D2-8E39-00A0C969723B");

  uint8_t Type;
  uint8_t SubType;
  uint16_t Length;
};
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4 && alignof(EFI_DEVICE_PATH_PROTOCOL) == 1);

struct PCI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t Function;
  uint8_t Device;
};

struct ACPI_HID_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t HID;
  uint32_t UID;
};

struct VENDOR_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID Guid;
};

struct SATA_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t HBAPortNumber;
  uint16_t PortMultiplierPortNumber;
  uint16_t Lun;
};

struct HARDDRIVE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t PartitionNumber;
  uint64_t PartitionStart;
  uint64_t PartitionSize;
  uint8_t Signature[16];
  uint8_t MBRType;
  uint8_t SignatureType;
};
static_assert(sizeof(HARDDRIVE_DEVICE_PATH) == 42);

struct MEDIA_FW_VOL_FILEPATH_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID FvFileName;
};
static_assert(sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH) == 20);

#pragma pack(pop)

inline constexpr EFI_DEVICE_PATH_PROTOCOL kEndDevicePathNode{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4};

struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8B843E20-8132-4852-90CC-551A4E4A7F1C");

  char16_t* (*ConvertDeviceNodeToText)(const EFI_DEVICE_PATH_PROTOCOL*, bool DisplayOnly, bool AllowShortcuts);
  char16_t* (*ConvertDevicePathToText)(const EFI_DEVICE_PATH_PROTOCOL*, bool DisplayOnly, bool AllowShortcuts);
};
