// Reads and writes the variable stores that belong to other drivers.
#pragma once

#include <string>

#include "platform/base/pool.h"
#include "platform/uefi/hii.h"

struct VARIABLE_INFO;

// Of the driver that published the package list.
EFI_STATUS GetConfigAccess(EFI_HII_HANDLE handle, EFI_HII_CONFIG_ACCESS_PROTOCOL*& access);
const EFI_DEVICE_PATH_PROTOCOL* GetHiiHandleDevicePath(EFI_HII_HANDLE handle);

EFI_STATUS GetConfigHeader(const VARIABLE_INFO& info, std::u16string& header);

// `value` gets exactly `width` bytes; those that the driver left out are zero.
EFI_STATUS ExtractConfigByVarInfo(const VARIABLE_INFO& info, Buffer& value, size_t offset, size_t width);
// Writes from the start of the store.
EFI_STATUS RouteConfigByVarInfo(const VARIABLE_INFO& info, ByteSpan data);

// Changes the browser's copy of a buffer store, as a driver would. The caller holds gInFormCallback set.
EFI_STATUS HiiSetBrowserData(ByteSpan data, const EFI_GUID& guid, const char16_t* name);

// Configuration access for a form set whose stores are plain UEFI variables. The engine does not install it.
extern const EFI_HII_CONFIG_ACCESS_PROTOCOL gVariableConfigAccess;
