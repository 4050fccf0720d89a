// The settings engine on the fake firmware, with setup data that has no pages and a driver whose forms a test writes.
#pragma once

#include <functional>
#include <map>

#include "engine/forms/dynamic_pages.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_data.h"
#include "platform/uefi/hii.h"
#include "tests/firmware/firmware.h"
#include "tests/support/ifr_builder.h"

// Owns the buffer store "Config", store id 1, and any name/value pairs.
class ScriptedFormDriver : EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  static constexpr uint16_t kStoreSize = 96;

  struct Call {
    EFI_BROWSER_ACTION action;
    EFI_QUESTION_ID question;
    uint8_t type;
    EFI_IFR_TYPE_VALUE* value;
    EFI_BROWSER_ACTION_REQUEST* request;
  };

  // Under a FormsRig its device path reads "Pci(<pci_device>)".
  explicit ScriptedFormDriver(uint8_t pci_device);
  ScriptedFormDriver(const ScriptedFormDriver&) = delete;

  // A form set with the store and these opcodes.
  static ifr::Code WithStore(ifr::Codes inner, const EFI_GUID& form_set = ifr::kFormSet);
  // The first call adds a package list and later ones update it, until Withdraw.
  void Publish(const ifr::Code& form_set);
  void Withdraw();
  // Leaves the forms published, as a driver does that keeps its settings in plain variables and has no callbacks.
  void RemoveConfigAccess();

  EFI_HANDLE device;
  EFI_HII_HANDLE handle = nullptr;
  // A driver holds one package list of each GUID at a time.
  EFI_GUID list_guid = ifr::kFormSet;
  fake::Strings strings = {{1, u"Prompt"}, {2, u"Help"}, {3, u"Form"}, {4, u"Form set"}};
  fake::Bytes store = fake::Bytes(kStoreSize);
  std::map<std::u16string, std::u16string> named_values;  // as digits
  EFI_STATUS route_status = EFI_SUCCESS;

  std::function<EFI_STATUS(const Call&)> on_callback;  // without one, callbacks succeed
  std::function<void()> on_route;
  std::function<void()> after_route;  // once the routed bytes are in the store
  std::vector<EFI_BROWSER_ACTION> actions;

 private:
  EFI_STATUS Extract(std::u16string_view request, char16_t** results);
  EFI_STATUS Route(std::u16string_view configuration);
  static ScriptedFormDriver& Of(This protocol);
};

class FormsRig {
 public:
  static constexpr uint32_t kFixedVariables = 55;
  static constexpr EFI_GUID kFixedGuid = Guid("5A1F0003-7E57-4F0B-8C1D-0123456789AB");

  FormsRig();
  ~FormsRig();

  // What setup does when it opens, without the callbacks.
  void EnterSetup();
  // Publishes one form with these statements and enters setup.
  void Load(const ifr::Codes& statements);

  static CONTROL_INFO& Control(EFI_QUESTION_ID question);
  static PAGE_INFO& Page(EFI_FORM_ID form, const EFI_GUID& form_set = ifr::kFormSet);
  static uint64_t Value(EFI_QUESTION_ID question);
  static void SetValue(EFI_QUESTION_ID question, uint64_t value);
  static fake::Bytes Cached(uint32_t variable_id, const VARIABLE_CACHE& cache = gCurrentCache);

  // The stored form of one of the fixed variables.
  void Store(uint32_t variable_id, ByteSpan data);
  fake::Bytes Stored(uint32_t variable_id);

  fake::Machine& machine = fake::PowerOn({.graphics = false});
  ScriptedFormDriver driver{1};
  // "title: message" of every box that the engine service was asked for.
  static inline std::vector<std::u16string> boxes;
};
