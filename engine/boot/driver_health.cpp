#include "engine/boot/driver_health.h"

#include <algorithm>

#include "engine/boot/names.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data.h"
#include "engine/text_ui.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/format.h"
#include "platform/base/handle_users.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/engine_service.h"
#include "platform/uefi/hii.h"
#include "resources/strings.h"

std::vector<CONTROLLER_HEALTH_NODE> gControllerHealthList;

namespace {

constexpr EFI_GUID kControllerCountGuid = Guid("58279C2D-FB19-466E-B42E-CD437016DC25");
constexpr size_t kMaxMessages = 15;

constexpr const char16_t* kHealthTexts[] = {
    u"Healthy", u"Repair Required", u"Configuration Required", u"Failed", u"Reconnect Required", u"Reboot Required",
};

// The driver whose controllers are listed. Its protocol is looked up for each use, as it may have been unloaded.
EFI_HANDLE gDriverHealthHandle = nullptr;

EFI_DRIVER_HEALTH_PROTOCOL* HealthOf(EFI_HANDLE driver) { return HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver); }

EFI_HANDLE FindHealthDriver(size_t n) {
  for (EFI_HANDLE driver : LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>()) {
    if (HealthOf(driver) && n-- == 0) return driver;
  }
  return nullptr;
}

std::optional<EFI_DRIVER_HEALTH_STATUS> ReadHealth(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child,
                                                   EFI_DRIVER_HEALTH_HII_MESSAGE** messages = nullptr,
                                                   EFI_HII_HANDLE* form = nullptr) {
  auto* health = HealthOf(driver);
  EFI_DRIVER_HEALTH_STATUS status{};
  if (!health || EFI_ERROR(health->GetHealthStatus(health, controller, child, &status, messages, form)))
    return std::nullopt;
  return status;
}

bool Repair(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  auto* health = HealthOf(driver);
  if (!health) return false;
  const ScopedScreenLoan screen;
  return !EFI_ERROR(health->Repair(health, controller, child, nullptr));
}

std::u16string ListLine(const std::u16string& name, std::optional<EFI_DRIVER_HEALTH_STATUS> status) {
  return status && *status < std::size(kHealthTexts) ? Format(u"%s     %s", name, kHealthTexts[*status]) : name;
}

// The driver's own name for a null controller. Every driver can answer in the first language that it lists.
std::optional<std::u16string> AskName(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver);
  if (!names || !names->SupportedLanguages) return std::nullopt;
  const std::string_view languages = names->SupportedLanguages;
  const std::string language(languages.substr(0, languages.find(';')));
  const char16_t* name = nullptr;
  const EFI_STATUS status = controller ? names->GetControllerName(names, controller, child, language.c_str(), &name)
                                       : names->GetDriverName(names, language.c_str(), &name);
  if (EFI_ERROR(status) || !name) return std::nullopt;
  return name;
}

bool AppendControllerHealthNode(EFI_HANDLE controller, EFI_HANDLE child) {
  const auto status = ReadHealth(gDriverHealthHandle, controller, child);
  if (status) gControllerHealthList.push_back({controller, child, *status});
  return status.has_value();
}

void BuildControllerHealthList(size_t n) {
  gControllerHealthList.clear();
  gDriverHealthHandle = FindHealthDriver(n);
  const std::vector<EFI_HANDLE> handles = LocateAllHandles();
  for (EFI_HANDLE controller : handles) {
    if (!AppendControllerHealthNode(controller, nullptr)) continue;
    for (EFI_HANDLE child : handles) AppendControllerHealthNode(controller, child);
  }
}

// True for Ok.
bool ShowHealthBox(const std::u16string& text, MessageBoxType buttons) {
  const auto* service = LocateProtocol<ENGINE_SERVICE_PROTOCOL>();
  uint8_t choice = kChoiceCancel;
  return service &&
         !EFI_ERROR(service->ShowMessageBox(HiiText(Str::DriverHealth).c_str(), text.c_str(), buttons, &choice)) &&
         choice == kChoiceOk;
}

void LinkConfigurationForm(CONTROL_INFO& control, EFI_HII_HANDLE form) {
  for (uint16_t index = 0; PAGE_INFO* page = GetPageInfo(index); ++index) {
    if (page->Handle != form) continue;
    control.TargetPageIndex = index;
    page->Flags &= ~kPageUnlisted;
    page->ParentPageIndex = control.PageIndex;
    if (!gTextApplication) return;
    gTextApplication->RebuildPage(index);
    gTextApplication->current_page = index;
    return;
  }
}

void ShowStateAndOfferForm(CONTROL_INFO& control, const CONTROLLER_HEALTH_NODE& node) {
  PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE[]> messages;
  EFI_HII_HANDLE form = nullptr;
  const auto status = ReadHealth(gDriverHealthHandle, node.Controller, node.Child, Out(messages), &form);
  if (!status) return;
  const auto configure = EfiDriverHealthStatusConfigurationRequired;
  // A controller listed as needing configuration is only worth a word when there is a form to open.
  if (form || node.Status != configure) ShowDriverHealthMessages(messages.get());
  if (form && (*status == configure || node.Status == configure)) LinkConfigurationForm(control, form);
}

void RepairAllAndReboot() {
  for (const CONTROLLER_HEALTH_NODE& node : std::exchange(gControllerHealthList, {})) {
    if (node.Status == EfiDriverHealthStatusRepairRequired) Repair(gDriverHealthHandle, node.Controller, node.Child);
  }
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

// Whether the target holds a protocol of `handle` open, or one of a driver that does, and so on.
bool IsHandleOpenedBy(EFI_HANDLE handle, EFI_HANDLE target, std::vector<EFI_HANDLE>& visited) {
  if (std::find(visited.begin(), visited.end(), handle) != visited.end()) return false;
  visited.push_back(handle);
  for (const EFI_GUID& protocol : ListProtocols(handle)) {
    for (const auto& user : ListProtocolUsers(handle, protocol)) {
      if (!(user.Attributes & (EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER))) continue;
      if (user.AgentHandle == target || user.ControllerHandle == target) return true;
      if (IsHandleOpenedBy(user.AgentHandle, target, visited)) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::u16string> GetDriverHealthName(size_t n) {
  const EFI_HANDLE driver = FindHealthDriver(n);
  if (!driver) return std::nullopt;
  const auto status = ReadHealth(driver, nullptr, nullptr);
  if (const auto name = AskName(driver, nullptr, nullptr)) return ListLine(*name, status);
  if (const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(driver))
    return ListLine(DevicePathToText(path), status);
  return Format(u"Driver At Handle %x", driver);
}

void ResetDriverHealthList(size_t n) {
  BuildControllerHealthList(n);
  SetVariableData(u"DrvHealthCtrlCnt", kControllerCountGuid, kVariableBoot,
                  BytesOf(uint64_t{gControllerHealthList.size()}));
}

std::optional<std::u16string> GetControllerHealthName(size_t n) {
  if (n >= gControllerHealthList.size()) return std::nullopt;
  CONTROLLER_HEALTH_NODE& node = gControllerHealthList[n];
  const auto status = ReadHealth(gDriverHealthHandle, node.Controller, node.Child);
  if (!status) return std::nullopt;
  node.Status = *status;
  const auto name = AskName(gDriverHealthHandle, node.Controller, node.Child);
  return ListLine(name ? *name : Format(u"Controller %x Child %x", node.Controller, node.Child), status);
}

void RepairDriverHealth(CONTROL_INFO* control, size_t n) {
  if (n >= gControllerHealthList.size() || !LocateProtocol<ENGINE_SERVICE_PROTOCOL>()) return;
  const CONTROLLER_HEALTH_NODE node = gControllerHealthList[n];
  switch (node.Status) {
    case EfiDriverHealthStatusRepairRequired:
      if (!Repair(gDriverHealthHandle, node.Controller, node.Child)) break;
      [[fallthrough]];
    case EfiDriverHealthStatusHealthy:
    case EfiDriverHealthStatusFailed:
    case EfiDriverHealthStatusConfigurationRequired:
      ShowStateAndOfferForm(*control, node);
      break;
    case EfiDriverHealthStatusReconnectRequired:
      if (!ShowHealthBox(HiiText(Str::ProceedWithReconnect), kBoxOkCancel)) break;
      gBS->DisconnectController(node.Controller, nullptr, nullptr);
      gBS->ConnectController(node.Controller, nullptr, nullptr, true);
      break;
    case EfiDriverHealthStatusRebootRequired:
      if (ShowHealthBox(HiiText(Str::ProceedWithReboot), kBoxOkCancel)) RepairAllAndReboot();
      break;
  }
}

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
  std::u16string text;
  for (size_t i = 0; messages && i < kMaxMessages && messages[i].HiiHandle; ++i) {
    if (messages[i].StringId == kInvalidStringId) continue;
    if (const auto message = HiiGetStringByLang(messages[i].HiiHandle, messages[i].StringId)) text += *message + u'\n';
  }
  if (!text.empty()) ShowHealthBox(text, kBoxOk);
}

EFI_STATUS RepairBootDevice(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const EFI_HANDLE controller = LocateOnPath(EFI_DEVICE_PATH_PROTOCOL::kGuid, path);
  if (!controller) return EFI_NOT_FOUND;
  if (!IsControllerUnderHealthDriver(controller)) return EFI_UNSUPPORTED;

  // Only a controller that carries the health protocol itself is repaired here.
  EFI_HII_HANDLE form = nullptr;
  const auto status = ReadHealth(controller, controller, nullptr, nullptr, &form);
  if (!status) return EFI_UNSUPPORTED;
  if (!IsProtocolInstalled(EFI_FORM_BROWSER2_PROTOCOL::kGuid)) return EFI_NOT_FOUND;
  if (*status == EfiDriverHealthStatusRepairRequired && !Repair(controller, controller, nullptr))
    return EFI_UNSUPPORTED;
  return ReadHealth(controller, controller, nullptr) == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

bool IsControllerUnderHealthDriver(EFI_HANDLE controller) {
  std::vector<EFI_HANDLE> visited;
  for (EFI_HANDLE driver : LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>()) {
    if (IsHandleOpenedBy(driver, controller, visited)) return true;
  }
  return false;
}
