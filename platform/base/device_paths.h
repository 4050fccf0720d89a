// Measures, copies and joins device paths. A node shorter than its own header ends a path, and every path made here
// has an end node.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/base/pool.h"
#include "platform/uefi/device_path.h"

using DevicePathPtr = PoolPtr<EFI_DEVICE_PATH_PROTOCOL>;

// With the end node; 0 for null.
size_t EfiDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path);

// All of these take null for an empty path, and return null only when the pool is exhausted.
DevicePathPtr EfiDuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path);
DevicePathPtr AppendDevicePath(const EFI_DEVICE_PATH_PROTOCOL* first, const EFI_DEVICE_PATH_PROTOCOL* second);
DevicePathPtr EfiAppendDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path, const EFI_DEVICE_PATH_PROTOCOL* node);
DevicePathPtr FileDevicePath(EFI_HANDLE device, std::u16string_view file_name);

inline ByteSpan DevicePathBytes(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return {reinterpret_cast<const uint8_t*>(path), EfiDevicePathSize(path)};
}
