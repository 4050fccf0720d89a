#include "tests/support/engine_test.h"

#include <list>

#include "driver/main.h"
#include "engine/boot/boot_options.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/languages.h"
#include "engine/settings/defaults.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/format.h"
#include "refboard/forms/board_forms_driver.h"
#include "refboard/volume.h"

namespace {

void Require(EFI_STATUS status, std::string_view step) {
  if (EFI_ERROR(status)) fake::Fault(Format("%s failed: %r", step, status));
}

template <typename Test>
CONTROL_INFO* FindControl(Test wanted) {
  for (const auto& page : gPages) {
    for (CONTROL_INFO* control : page->Controls) {
      if (page->Handle && control->IfrOp && wanted(*control)) return control;
    }
  }
  return nullptr;
}

}  // namespace

void EngineRig::FitBoard() {
  for (const auto& [file, type, contents] : refboard::VolumeSections()) {
    machine.MainVolume().AddSection(file, type, contents);
  }
  refboard::InstallBoardForms();
}

void EngineRig::FitForms(const refboard::CompiledForms& forms, refboard::FormsDriver* main_driver) {
  static std::list<refboard::FormsDriver> drivers;
  AddSetupData(forms.SetupData);
  refboard::InstallFactoryValues(forms);
  for (size_t form_set = 0; form_set < forms.PackageLists.size(); ++form_set) {
    auto& driver = form_set == 0 && main_driver ? *main_driver : drivers.emplace_back(forms, form_set);
    Require(driver.Publish(), "publishing the forms");
  }
}

void EngineRig::AddSetupData(ByteSpan setup_data) {
  const ByteSpan board_section = refboard::SectionInVolume(refboard::kDriverFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID);
  fake::Bytes section(board_section.begin(), board_section.begin() + sizeof(EFI_GUID));
  section.insert(section.end(), setup_data.begin(), setup_data.end());
  machine.MainVolume().AddSection(fake::kImageFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID, section);
}

EFI_STATUS EngineRig::RunDriverEntry() { return DriverMain(gImageHandle, gST); }

void EngineRig::StartBoard() {
  FitBoard();
  Require(RunDriverEntry(), "the driver entry");
}

void EngineRig::StartWithForms(const refboard::CompiledForms& forms, refboard::FormsDriver* main_driver) {
  FitForms(forms, main_driver);
  Require(RunDriverEntry(), "the driver entry");
}

void EngineRig::BuildPages() {
  DiscoverBootOptions();
  InitPlatformLanguages();
  Require(BuildDynamicPages(), "building the pages");
  CallAllInteractiveCallbacks(CALLBACK_ACTION_FORM_OPEN);
  Require(InitDefaults(), "loading the defaults");
  Require(CacheBuild(&gOptimalCache), "building the cache");
  CallAllInteractiveCallbacks(CALLBACK_ACTION_RETRIEVE);
}

PAGE_INFO& EngineRig::Page(EFI_FORM_ID form, const EFI_GUID& form_set) {
  for (const auto& page : gPages) {
    if (page->Handle && page->FormId == form && GetPageIdInfo(*page)->FormSet == form_set) return *page;
  }
  fake::Fault(Format("there is no form %d", form));
}

CONTROL_INFO& EngineRig::Control(EFI_QUESTION_ID question) {
  CONTROL_INFO* control = FindControl([&](const CONTROL_INFO& each) { return each.QuestionId == question; });
  if (!control) fake::Fault(Format("there is no question %d", question));
  return *control;
}

CONTROL_INFO& EngineRig::Control(std::u16string_view prompt) {
  CONTROL_INFO* control =
      FindControl([&](const CONTROL_INFO& each) { return HiiText(each.Handle, each.Prompt) == prompt; });
  if (!control) fake::Fault("no control says " + fake::Utf8(prompt));
  return *control;
}

uint64_t EngineRig::Value(const CONTROL_INFO& control) {
  return CacheReadNumber(control.VariableId, GetIfrVarOffset(control), GetIfrQuestionWidth(control.IfrOp));
}

EFI_STATUS EngineRig::Change(const CONTROL_INFO& control, uint64_t value) {
  SaveControlValueSnapshot(&control);
  const size_t width = std::min<size_t>(GetIfrQuestionWidth(control.IfrOp), sizeof(value));
  const EFI_STATUS status = CacheWriteValue(control.VariableId, GetIfrVarOffset(control), width, &value);
  if (EFI_ERROR(status) || !control.Has(kControlInteractive)) return status;
  return CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGING);
}

BOARD_SETUP EngineRig::CachedSetup() {
  BOARD_SETUP setup;
  Require(CacheReadValue(VARIABLE_ID_SETUP, 0, sizeof(setup), &setup), "reading the cached Setup");
  return setup;
}

BOARD_SETUP EngineRig::StoredSetup() const {
  return machine.variables.Value<BOARD_SETUP>(kSetupVariableName, kSetupVariableGuid).value();
}

void EngineRig::StoreSetup(const BOARD_SETUP& setup) {
  machine.variables.SetValue(kSetupVariableName, kSetupVariableGuid, setup);
}
