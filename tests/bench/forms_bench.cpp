// Parses a form set and builds its caches, at two sizes. Nothing else is loaded, since any fixed cost would flatter
// the ratio between them.
#include "engine/forms/dynamic_pages.h"
#include "engine/hii/form_browser.h"
#include "engine/hii/hii_protocols.h"
#include "engine/settings/defaults.h"
#include "engine/setup_data.h"
#include "platform/base/debug.h"
#include "platform/base/variable.h"
#include "platform/hardware/hardware.h"
#include "refboard/console/console.h"
#include "tests/support/ifr_builder.h"

namespace {

using namespace ifr;

constexpr uint16_t kQuestionsPerForm = 50;

Code AnyQuestion(uint16_t id) {
  const Q place{id, static_cast<uint16_t>(id - 1)};
  switch (id % 3) {
    case 0:
      return OneOf(place, {Option(0), Option(1, EFI_IFR_OPTION_DEFAULT), Option(2)});
    case 1:
      return Checkbox(place, EFI_IFR_CHECKBOX_DEFAULT);
    default:
      return SuppressIf({Equals(id - 1, 0), Numeric(place, {Default(5)})});
  }
}

Code LargeFormSet(uint16_t questions) {
  Codes forms = {EfiVarStore(1, "Bench", questions)};
  for (uint16_t form = 1; form <= questions / kQuestionsPerForm; ++form) {
    Codes statements = {Ref(0x8000 + form, form + 1)};
    for (uint16_t i = 0; i < kQuestionsPerForm; ++i) statements.push_back(AnyQuestion(form * kQuestionsPerForm - i));
    forms.push_back(Form(form, statements));
  }
  return FormSet(forms);
}

void Measure(uint16_t questions) {
  const Code list = PackageList(LargeFormSet(questions));
  EFI_HII_HANDLE handle = nullptr;
  gHiiDatabase->NewPackageList(gHiiDatabase, AsList(list), nullptr, &handle);
  gSendFormHandles = {handle};
  SetVariableData(u"Bench", kStoreGuid, kVariableBoot, Code(questions));

  const uint64_t start = ReadTsc();
  BuildDynamicPages();
  InitDefaults();
  CacheBuild(&gOptimalCache);
  const uint64_t cost = ReadTsc() - start;

  const bool complete = gControlData.size() > questions && gOptimalCache.back().size() == questions;
  DebugPrint(complete ? "bench: forms_%u %u\n" : "fatal: %u questions were not all parsed\n", questions, cost);
  FreeDynamicTables();
  gHiiDatabase->RemovePackageList(gHiiDatabase, handle);
}

}  // namespace

EFI_STATUS BenchMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  refboard::InstallDebugLog();
  LocateHiiProtocols();
  gSetupData.Variables.resize(55, {.Flags = kVariableCacheOnly});
  ResetSetupTables();
  for (uint16_t questions : {500, 5000}) Measure(questions);
  HaltForever();
}
