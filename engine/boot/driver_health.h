// The driver health pages: the drivers that report health, the controllers of one of them, and what the user can do
// about a controller.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/device_path.h"
#include "platform/uefi/driver_health.h"

struct CONTROL_INFO;

struct CONTROLLER_HEALTH_NODE {
  EFI_HANDLE Controller;
  EFI_HANDLE Child;
  EFI_DRIVER_HEALTH_STATUS Status;
};

// The controllers of the driver that ResetDriverHealthList chose last.
extern std::vector<CONTROLLER_HEALTH_NODE> gControllerHealthList;

// The list line of the n-th driver: its name and its health.
std::optional<std::u16string> GetDriverHealthName(size_t n);
void ResetDriverHealthList(size_t n);
// The list line of the n-th controller, whose status is read afresh.
std::optional<std::u16string> GetControllerHealthName(size_t n);
// Does what the n-th controller's status calls for. A configuration form becomes the target page of `control`.
void RepairDriverHealth(CONTROL_INFO* control, size_t n);
void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages);

// EFI_SUCCESS when the device on this path is healthy now and loading is worth another try.
EFI_STATUS RepairBootDevice(const EFI_DEVICE_PATH_PROTOCOL* path);
bool IsControllerUnderHealthDriver(EFI_HANDLE controller);
