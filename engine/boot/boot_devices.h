// Finds the device that a short-form boot option means.
#pragma once

#include "platform/base/device_paths.h"

// The full path of the partition that the first node names, with the rest of `short_path` after it; or null.
DevicePathPtr ExpandHardDrivePath(const EFI_DEVICE_PATH_PROTOCOL* short_path);

// For a path that starts with a USB class or WWID node: the first file system of a matching device from which the
// removable-media boot file loads. Null for other paths.
EFI_HANDLE FindUsbBootFileSystem(const EFI_DEVICE_PATH_PROTOCOL* path);

// Loads an image as a boot choice. One that fails its signature check comes back loaded, and is unloaded here.
EFI_STATUS LoadBootImage(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image);
