// The messaging nodes of device paths by which boot devices are found and named. Read them with NodeAs or NodeField,
// which check that a node is as long as the field.
#pragma once

#include "platform/uefi/device_path.h"

#pragma pack(push, 1)

struct ATAPI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t PrimarySecondary;  // 0 for the primary channel
  uint8_t SlaveMaster;       // 0 for the master
  uint16_t Lun;
};
static_assert(sizeof(ATAPI_DEVICE_PATH) == 8);

// All ones in a field stands for any value.
struct USB_CLASS_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t VendorId;
  uint16_t ProductId;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
};
static_assert(sizeof(USB_CLASS_DEVICE_PATH) == 11);

// The serial number follows, without a terminator.
struct USB_WWID_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t InterfaceNumber;
  uint16_t VendorId;
  uint16_t ProductId;
};
static_assert(sizeof(USB_WWID_DEVICE_PATH) == 10);

struct MAC_ADDR_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t MacAddress[32];  // an Ethernet address fills the first six bytes
  uint8_t IfType;
};
static_assert(sizeof(MAC_ADDR_DEVICE_PATH) == 37);

#pragma pack(pop)
