// One interface of a USB device.
#pragma once

#include "platform/uefi/types.h"

#pragma pack(push, 1)

struct EFI_USB_DEVICE_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint16_t BcdUSB;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
  uint8_t MaxPacketSize0;
  uint16_t IdVendor;
  uint16_t IdProduct;
  uint16_t BcdDevice;
  uint8_t StrManufacturer;
  uint8_t StrProduct;
  uint8_t StrSerialNumber;
  uint8_t NumConfigurations;
};
static_assert(sizeof(EFI_USB_DEVICE_DESCRIPTOR) == 18);

struct EFI_USB_INTERFACE_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint8_t InterfaceNumber;
  uint8_t AlternateSetting;
  uint8_t NumEndpoints;
  uint8_t InterfaceClass;
  uint8_t InterfaceSubClass;
  uint8_t InterfaceProtocol;
  uint8_t Interface;
};
static_assert(sizeof(EFI_USB_INTERFACE_DESCRIPTOR) == 9);

struct EFI_USB_ENDPOINT_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint8_t EndpointAddress;
  uint8_t Attributes;
  uint16_t MaxPacketSize;
  uint8_t Interval;
};
static_assert(sizeof(EFI_USB_ENDPOINT_DESCRIPTOR) == 7);

#pragma pack(pop)

using EFI_ASYNC_USB_TRANSFER_CALLBACK = EFI_STATUS (*)(void* Data, size_t Size, void* Context, uint32_t Result);

struct EFI_USB_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2B2F68D6-0CD2-44CF-8E8B-BBA20B1B5B75");
  using This = EFI_USB_IO_PROTOCOL*;

  void* UsbControlTransfer;
  void* UsbBulkTransfer;
  EFI_STATUS(*UsbAsyncInterruptTransfer)
  (This, uint8_t Endpoint, bool Start, size_t Interval, size_t Size, EFI_ASYNC_USB_TRANSFER_CALLBACK, void* Context);
  void* UsbSyncInterruptTransfer;
  void* UsbIsochronousTransfer;
  void* UsbAsyncIsochronousTransfer;
  EFI_STATUS (*UsbGetDeviceDescriptor)(This, EFI_USB_DEVICE_DESCRIPTOR*);
  void* UsbGetConfigDescriptor;
  EFI_STATUS (*UsbGetInterfaceDescriptor)(This, EFI_USB_INTERFACE_DESCRIPTOR*);
  EFI_STATUS (*UsbGetEndpointDescriptor)(This, uint8_t Index, EFI_USB_ENDPOINT_DESCRIPTOR*);
  // The caller frees the text.
  EFI_STATUS (*UsbGetStringDescriptor)(This, uint16_t Language, uint8_t Index, char16_t** Text);
  // The table stays the driver's; its size is in bytes.
  EFI_STATUS (*UsbGetSupportedLanguages)(This, uint16_t** Table, uint16_t* Size);
  void* UsbPortReset;
};
