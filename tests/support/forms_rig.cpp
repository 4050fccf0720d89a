#include "tests/support/forms_rig.h"

#include <stdexcept>

#include "engine/boot/legacy_order.h"
#include "engine/engine_state.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/live_controls.h"
#include "engine/hii/form_browser.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/languages.h"
#include "engine/hooks.h"
#include "engine/security/passwords.h"
#include "engine/settings/defaults.h"
#include "engine/settings/save.h"
#include "platform/base/format.h"
#include "platform/uefi/engine_service.h"

namespace {

EFI_STATUS NoteBox(const char16_t* title, const char16_t* message) {
  FormsRig::boxes.push_back(Format(u"%s: %s", title, message));
  return EFI_SUCCESS;
}

ENGINE_SERVICE_PROTOCOL gRecordingService = {
    .ShowMessageBox = [](const char16_t* title, const char16_t* text, uint8_t,
                         uint8_t*) { return NoteBox(title, text); },
    .ShowInfoBox = [](const char16_t* title, const char16_t* text, size_t, EFI_EVENT*) { return NoteBox(title, text); },
};

EFI_DEVICE_PATH_TO_TEXT_PROTOCOL gPciDeviceNames = {
    .ConvertDevicePathToText = [](const EFI_DEVICE_PATH_PROTOCOL* path, bool, bool) {
      return fake::Firmware().memory.Copy(Format(u"Pci(%u)", fake::DevicePath(path).Nodes().back()));
    }};

SETUP_DATA FixedVariablesOnly() {
  SETUP_DATA data{.Pages = {{}}, .PageIds = {{}}, .FormSetLengths = {0}};
  for (uint32_t id = 0; id < FormsRig::kFixedVariables; ++id) {
    data.Variables.push_back({.Guid = FormsRig::kFixedGuid, .Flags = kVariablePlain, .Size = 2});
    data.Variables.back().SetName(Format(u"Fixed%u", id));
  }
  const auto name = [&data](uint32_t id, std::u16string_view text, const EFI_GUID& guid, uint16_t size) {
    data.Variables[id] = {.Guid = guid, .Size = size};
    data.Variables[id].SetName(text);
  };
  name(VARIABLE_ID_LANGUAGE, u"PlatformLang", kGlobalVariableGuid, 6);
  name(VARIABLE_ID_ZEPLVX_SETUP, PasswordVariable::kName, PasswordVariable::kGuid, sizeof(PasswordVariable));
  name(VARIABLE_ID_BOOT_ORDER, u"BootOrder", kGlobalVariableGuid, 2);
  name(VARIABLE_ID_LEGACY_DEV_ORDER, u"LegacyDevOrder", kLegacyDevOrderGuid, 2);
  name(VARIABLE_ID_DYNAMIC_PAGE_COUNT, u"DynamicPageCount", Guid("B63BF800-F267-4F55-9217-E97FB3B69846"), 8);
  name(VARIABLE_ID_DRIVER_ORDER, u"DriverOrder", kGlobalVariableGuid, 2);
  data.Variables[VARIABLE_ID_DYNAMIC_PAGE_COUNT].Flags = kVariablePlain;
  return data;
}

// What follows the PATH of a configuration string.
std::u16string_view Elements(std::u16string_view text) {
  return text.substr(text.find(u'&', text.find(u"&PATH=") + 1) + 1);
}

}  // namespace

ScriptedFormDriver::ScriptedFormDriver(uint8_t pci_device)
    : device(fake::Firmware().protocols.AddDevice(fake::DevicePath().PciRoot().Pci(pci_device, 0))) {
  ExtractConfig = [](This self, const char16_t* request, const char16_t**, char16_t** results) {
    return Of(self).Extract(request, results);
  };
  RouteConfig = [](This self, const char16_t* text, const char16_t**) { return Of(self).Route(text); };
  Callback = [](This self, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, uint8_t type, EFI_IFR_TYPE_VALUE* value,
                EFI_BROWSER_ACTION_REQUEST* request) {
    ScriptedFormDriver& driver = Of(self);
    driver.actions.push_back(action);
    return driver.on_callback ? driver.on_callback({action, question, type, value, request}) : EFI_SUCCESS;
  };
  fake::Firmware().protocols.Install<EFI_HII_CONFIG_ACCESS_PROTOCOL>(this, device);
}

ScriptedFormDriver& ScriptedFormDriver::Of(This protocol) {
  return *static_cast<ScriptedFormDriver*>(const_cast<EFI_HII_CONFIG_ACCESS_PROTOCOL*>(protocol));
}

ifr::Code ScriptedFormDriver::WithStore(ifr::Codes inner, const EFI_GUID& form_set) {
  inner.insert(inner.begin(), ifr::VarStore(1, "Config", kStoreSize));
  return ifr::FormSet(inner, form_set);
}

void ScriptedFormDriver::Publish(const ifr::Code& form_set) {
  std::vector<fake::Bytes> packages = {fake::Package(EFI_HII_PACKAGE_FORMS, form_set)};
  if (!handle) packages.push_back(fake::StringPackage("en-US", strings));
  const fake::Bytes list = fake::PackageList(list_guid, packages);
  if (!handle) {
    handle = fake::Firmware().hii.Add(list, device);
  } else {
    gHiiDatabase->UpdatePackageList(gHiiDatabase, handle, ifr::AsList(list));
  }
}

void ScriptedFormDriver::Withdraw() { gHiiDatabase->RemovePackageList(gHiiDatabase, std::exchange(handle, nullptr)); }

void ScriptedFormDriver::RemoveConfigAccess() {
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = this;
  gBS->UninstallProtocolInterface(device, &EFI_HII_CONFIG_ACCESS_PROTOCOL::kGuid, access);
}

EFI_STATUS ScriptedFormDriver::Extract(std::u16string_view request, char16_t** results) {
  if (const std::u16string name(Elements(request)); !name.starts_with(u"OFFSET=")) {
    if (!named_values.contains(name)) return EFI_NOT_FOUND;
    *results = fake::Firmware().memory.Copy(std::u16string(request) + u"=" + named_values[name]);
    return EFI_SUCCESS;
  }
  const char16_t* progress = nullptr;
  return gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, request.data(), store.data(), store.size(), results,
                                          &progress);
}

EFI_STATUS ScriptedFormDriver::Route(std::u16string_view configuration) {
  if (on_route) on_route();
  if (EFI_ERROR(route_status)) return route_status;
  if (const std::u16string pair(Elements(configuration)); !pair.starts_with(u"OFFSET=")) {
    const size_t digits = pair.find(u'=') + 1;
    named_values[pair.substr(0, digits - 1)] = pair.substr(digits, pair.find(u'&') - digits);
    return EFI_SUCCESS;
  }
  size_t size = store.size();
  const char16_t* progress = nullptr;
  const EFI_STATUS status =
      gHiiConfigRouting->ConfigToBlock(gHiiConfigRouting, configuration.data(), store.data(), &size, &progress);
  if (after_route) after_route();
  return status;
}

FormsRig::FormsRig() {
  HOOK_TABLE = {};
  boxes.clear();
  gHiiConfigRouting = nullptr;  // is otherwise kept from the machine before
  LocateHiiProtocols();
  gEngineHiiHandle = machine.hii.Add(DriverStringPackage());
  machine.variables.SetText(u"PlatformLangCodes", "en-US;fr-FR");
  InitPlatformLanguages();
  machine.protocols.Install(&gFormBrowser, machine.protocols.Install(&gRecordingService));
  machine.protocols.Install(&gPciDeviceNames);
  gSetupData = FixedVariablesOnly();
  ResetSetupTables();
}

FormsRig::~FormsRig() {
  FreeDynamicTables();
  for (VARIABLE_CACHE* cache : {&gCurrentCache, &gOptimalCache, &gFailsafeCache, &gNvramSnapshot}) cache->clear();
}

void FormsRig::EnterSetup() {
  BuildDynamicPages();
  InitDefaults();
  CacheBuild(&gOptimalCache);
  ForgetSubmitRequests();
  KeepShownDriverStores();
}

void FormsRig::Load(const ifr::Codes& statements) {
  driver.Publish(ScriptedFormDriver::WithStore({ifr::Form(1, statements)}));
  EnterSetup();
}

CONTROL_INFO& FormsRig::Control(EFI_QUESTION_ID question) {
  for (const auto& page : gPages) {
    const CONTROL_INFO* control = page->Handle ? FindQuestionOnPage(*page, question) : nullptr;
    if (control) return const_cast<CONTROL_INFO&>(*control);
  }
  throw std::out_of_range(Format("no question %u", question));
}

PAGE_INFO& FormsRig::Page(EFI_FORM_ID form, const EFI_GUID& form_set) {
  return *gPages[FindPageByGuidAndFormId(form_set, form).value()];
}

uint64_t FormsRig::Value(EFI_QUESTION_ID question) {
  const CONTROL_INFO& control = Control(question);
  return CacheReadNumber(control.VariableId, GetIfrVarOffset(control), GetIfrValueWidth(control.IfrOp));
}

void FormsRig::SetValue(EFI_QUESTION_ID question, uint64_t value) {
  const CONTROL_INFO& control = Control(question);
  const size_t width = std::min<size_t>(GetIfrValueWidth(control.IfrOp), sizeof value);
  CacheWriteValue(control.VariableId, GetIfrVarOffset(control), width, &value);
}

fake::Bytes FormsRig::Cached(uint32_t variable_id, const VARIABLE_CACHE& cache) {
  return {cache.at(variable_id).begin(), cache.at(variable_id).end()};
}

void FormsRig::Store(uint32_t variable_id, ByteSpan data) {
  machine.variables.Set(gVariables[variable_id]->Name, gVariables[variable_id]->Guid, data);
}

fake::Bytes FormsRig::Stored(uint32_t variable_id) {
  return machine.variables.Data(gVariables[variable_id]->Name, gVariables[variable_id]->Guid);
}
