// A driver with one controller in each state of health. Repairing the one that asks for it cures it.
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/hii.h"
#include "refboard/boot/boot.h"

namespace refboard {
namespace {

constexpr EFI_GUID kControllerGuid = Guid("8C0E5B37-41D9-4A62-B7F3-6B6F72754448");
constexpr EFI_GUID kDriverCountGuid = Guid("A93C51E7-2F86-4B1D-9E70-64D8B0C3F5A2");

struct Controller {
  const char16_t* name;
  EFI_DRIVER_HEALTH_STATUS status;
  const char16_t* complaint;
  EFI_HANDLE handle = nullptr;
  EFI_STRING_ID message = 0;
};

Controller gControllers[] = {
    {u"Array 1", EfiDriverHealthStatusHealthy, u"All members are present."},
    {u"Array 2", EfiDriverHealthStatusRepairRequired, u"The mirror has been rebuilt."},
    {u"Array 3", EfiDriverHealthStatusConfigurationRequired, u"The array has no members yet."},
    {u"Array 4", EfiDriverHealthStatusFailed, u"Two members are missing."},
    {u"Array 5", EfiDriverHealthStatusReconnectRequired, u"A member has been added."},
    {u"Array 6", EfiDriverHealthStatusRebootRequired, u"New firmware is waiting."},
};

// The driver has no package list of its own: its messages and its form are in the one that was added last.
EFI_HII_HANDLE gForms;

EFI_HII_HANDLE FindLastForms() {
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HII_HANDLE handles[64];
  size_t size = sizeof(handles);
  if (!database || EFI_ERROR(database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size, handles)))
    return nullptr;
  return handles[size / sizeof(handles[0]) - 1];
}

Controller* Find(EFI_HANDLE controller, EFI_HANDLE child) {
  for (Controller& candidate : gControllers) {
    if (candidate.handle == controller && !child) return &candidate;
  }
  return nullptr;
}

EFI_STATUS GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE handle, EFI_HANDLE child,
                           EFI_DRIVER_HEALTH_STATUS* status, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                           EFI_HII_HANDLE* form) {
  *status = EfiDriverHealthStatusFailed;
  if (!handle) return EFI_SUCCESS;
  const Controller* controller = Find(handle, child);
  if (!controller) return EFI_UNSUPPORTED;

  *status = controller->status;
  if (form) *form = *status == EfiDriverHealthStatusConfigurationRequired ? gForms : nullptr;
  const EFI_DRIVER_HEALTH_HII_MESSAGE list[] = {{gForms, controller->message, 0}, {}};
  if (messages) *messages = reinterpret_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(Buffer::CopyOf(BytesOf(list)).Release());
  return EFI_SUCCESS;
}

EFI_STATUS Repair(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE handle, EFI_HANDLE child, void*) {
  Controller* controller = Find(handle, child);
  if (!controller || controller->status != EfiDriverHealthStatusRepairRequired) return EFI_UNSUPPORTED;
  controller->status = EfiDriverHealthStatusHealthy;
  DebugPrint("board: %s repaired\n", controller->name);
  return EFI_SUCCESS;
}

EFI_STATUS GetDriverName(EFI_COMPONENT_NAME2_PROTOCOL*, const char*, const char16_t** name) {
  *name = u"Koru Array Driver";
  return EFI_SUCCESS;
}

EFI_STATUS GetControllerName(EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE handle, EFI_HANDLE child, const char*,
                             const char16_t** name) {
  const Controller* controller = Find(handle, child);
  if (controller) *name = controller->name;
  return controller ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_DRIVER_HEALTH_PROTOCOL gHealth{GetHealthStatus, Repair};
EFI_COMPONENT_NAME2_PROTOCOL gNames{GetDriverName, GetControllerName, "en-US;en"};

}  // namespace

void InstallAilingDriver() {
  gForms = FindLastForms();
  auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  for (Controller& controller : gControllers) {
    InstallProtocol(controller.handle, &controller, kControllerGuid);
    if (gForms)
      strings->NewString(strings, gForms, &controller.message, "en-US", nullptr, controller.complaint, nullptr);
  }
  EFI_HANDLE driver = nullptr;
  InstallProtocol(driver, &gHealth);
  InstallProtocol(driver, &gNames);
  const auto drivers = static_cast<uint16_t>(LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>().size());
  SetVariableData(u"DriverHealthCount", kDriverCountGuid, kVariableBoot, BytesOf(drivers));
}

}  // namespace refboard
