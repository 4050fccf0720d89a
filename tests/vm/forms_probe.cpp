// Runs the settings engine without a screen, over the board's forms and those of the firmware's own drivers, and logs
// every question. Then it makes the changes that QEMU hands it as ";<store>/<prompt>=<value>;...", and saves.
#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/forms/expression.h"
#include "engine/forms/form_package.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/live_controls.h"
#include "engine/hii/config_strings.h"
#include "engine/hii/form_browser.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/languages.h"
#include "engine/hooks.h"
#include "engine/settings/defaults.h"
#include "engine/settings/save.h"
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/hardware/hardware.h"
#include "refboard/console/console.h"
#include "refboard/forms/board_forms.h"
#include "refboard/forms/board_forms_driver.h"
#include "refboard/qemu_config.h"
#include "tests/support/ifr_builder.h"

namespace {

std::string NameOf(const CONTROL_INFO& control) {
  return Format("%s/%s", gVariables[control.VariableId]->Name, HiiText(control.Handle, control.Prompt));
}

std::u16string ValueOf(const CONTROL_INFO& control) {
  std::vector<uint8_t> value(GetIfrValueWidth(control.IfrOp));
  CacheReadValue(control.VariableId, GetIfrVarOffset(control), value.size(), value.data());
  return control.Type == ControlType::String ? Ucs2FieldText(value) : BytesToHex(value);
}

void EnterSetup() {
  HOOK_TABLE = {};
  IndexSetupData(board_forms::Forms().SetupData);
  InitPlatformLanguages();
  BuildDynamicPages();
  CallAllInteractiveCallbacks(CALLBACK_ACTION_FORM_OPEN);
  InitDefaults();
  CacheBuild(&gOptimalCache);
  CallAllInteractiveCallbacks(CALLBACK_ACTION_RETRIEVE);
  ForgetSubmitRequests();
  KeepShownDriverStores();
  // Several drivers fill their forms in when they are opened.
  ApplyPackageNotifications();
}

void LogFormSets() {
  for (EFI_HII_HANDLE handle : ListHiiHandles()) {
    const auto package = GetFormSetForHandle(handle);
    if (!package) continue;
    const auto form_set = package->FormSet().As<EFI_IFR_FORM_SET>();
    const size_t pages = std::ranges::count(gPages, handle, [](const auto& page) { return page->Handle; });
    DebugPrint("probe: form set %g class %g pages %u %s\n", package->FormSetGuid(), EFI_GUID(form_set.ClassGuid), pages,
               HiiText(handle, form_set.FormSetTitle));
  }
}

// A form set comes, changes, turns malformed and goes.
void FollowTheDatabase() {
  using namespace ifr;
  const auto log_controls = [] {
    ApplyPackageNotifications();
    const auto page = FindPageByFormSetGuid(kFormSet);
    DebugPrint("probe: late form has %u controls\n", page ? GetPageControlCount(*page) : 0);
  };
  EFI_HII_HANDLE handle = nullptr;
  gHiiDatabase->NewPackageList(gHiiDatabase, AsList(PackageList(FormSet({Form(1, {Text()})}))), nullptr, &handle);
  log_controls();
  for (const Codes& rows : {Codes{Text(), Text()}, Codes{Text(), Op(EFI_IFR_END_OP)}, Codes{Text()}}) {
    gHiiDatabase->UpdatePackageList(gHiiDatabase, handle, AsList(PackageList(FormSet({Form(1, rows)}))));
    log_controls();
  }
  gHiiDatabase->RemovePackageList(gHiiDatabase, handle);
  log_controls();
}

void LogControl(const CONTROL_INFO& control) {
  for (IfrOp op = control.Condition; op && (op == control.Condition || op.IsBefore(control.IfrOp)); op = op.Next()) {
    EXPRESSION_VALUE value;
    if (op.IsCondition()) DebugPrint("probe: condition %u\n", EvaluateExpression(control, op, value) & ~kEfiErrorBit);
  }
  const ControlCondition condition = CheckControlCondition(control);
  if (GetIfrValueWidth(control.IfrOp) == 0) return;
  DebugPrint("probe: question %s = %s, state %u\n", NameOf(control), ValueOf(control), condition);
}

void ChangeIfAsked(const CONTROL_INFO& control, const std::string& changes) {
  const std::string key = ";" + NameOf(control) + "=";
  const size_t found = changes.find(key);
  const size_t width = GetIfrValueWidth(control.IfrOp);
  if (found == changes.npos || width == 0) return;
  const size_t start = found + key.size();
  const std::u16string text = Widen(changes.substr(start, changes.find(';', start) - start));
  std::vector<uint8_t> value = HexToLittleEndian(text);
  if (control.Type == ControlType::String) value.assign(ElementBytes(text).begin(), ElementBytes(text).end());
  value.resize(width);

  SaveControlValueSnapshot(&control);
  CacheWriteValue(control.VariableId, GetIfrVarOffset(control), width, value.data());
  if (control.Has(kControlInteractive)) CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGING);
}

}  // namespace

EFI_STATUS ProbeMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  refboard::InstallDebugLog();
  RemoveForeignFormBrowser();
  InstallOnNewHandle(&gFormBrowser);
  refboard::InstallBoardForms();
  for (EFI_HANDLE handle : LocateAllHandles()) gBS->ConnectController(handle, nullptr, nullptr, true);

  EnterSetup();
  LogFormSets();
  FollowTheDatabase();
  ForEachLiveControl(LogControl);
  const std::string changes = AsciiFieldText(refboard::ReadQemuFile("opt/koru/changes"));
  ForEachLiveControl([&](const CONTROL_INFO& control) { ChangeIfAsked(control, changes); });
  DebugPrint("probe: saved, %u failed\n", WriteAllSettings().size());
  HaltForever();
}
