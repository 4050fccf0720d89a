// A driver's forms package, through everything that the engine does with it.
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/control_edit.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/page_defaults.h"
#include "engine/forms/question_value.h"
#include "engine/settings/save.h"
#include "tests/support/forms_rig.h"

namespace {

// Most changes to a package unbalance its scopes, and the engine would then see none of it past the reader's checks.
ifr::Code Balanced(ByteSpan bytes) {
  ifr::Code code;
  int depth = 0;
  while (bytes.size() >= sizeof(EFI_IFR_OP_HEADER)) {
    const IfrOp op(bytes.data());
    if (!op || op.Length() > bytes.size() || depth + op.DepthChange() < 0) break;
    depth += op.DepthChange();
    code.insert(code.end(), bytes.begin(), bytes.begin() + op.Length());
    bytes = bytes.subspan(op.Length());
  }
  for (; depth > 0; --depth) ifr::Append(code, ifr::Op(EFI_IFR_END_OP));
  return code;
}

void UseControl(CONTROL_INFO control) {
  CheckControlCondition(control);
  GetIfrOptionList(control);
  GetSuppressIfValue(control.Condition, control.IfrOp);
  RefreshQuestionValue(control);
  SaveControlValueSnapshot(&control);
  CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGING);

  SetControlConditionValue(control, 1);
  SetControlVarOffset(control, 1);
  GrowControlOpForOptions(1, control);
  CheckControlCondition(control);
  GetControlConditionValue(control);
}

void UseForms(const ifr::Code& form_set) {
  FormsRig rig;
  gSetupData.SpecialGuids = {{.Guid = ifr::kStoreGuid}};
  rig.driver.Publish(form_set);
  rig.EnterSetup();
  for (const auto& page : gPages) {
    if (!page->Handle || page->Controls.empty()) continue;
    for (const CONTROL_INFO* control : page->Controls) UseControl(*control);
    LoadPageDefaults(*page->Controls.front(), 1);
    SavePageValues(page->PageIndex);
    DiscardPageValues(page->PageIndex);
  }
  LoadValuesFromCache(gOptimalCache, nullptr);
  SaveChanges(nullptr);
}

}  // namespace

// The input is tried as a whole package, and as the opcodes inside a sound form set: as they are, when balancing would
// change them, so that from every seed the reader's own checks meet opcodes that overrun the package, are shorter than
// a header or close scopes that are not open; and balanced, so that the rest of the engine sees most changes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ifr::Code input(data, data + size), balanced = Balanced(input);
  UseForms(input);
  if (balanced != input) UseForms(ScriptedFormDriver::WithStore({input}));
  UseForms(ScriptedFormDriver::WithStore({balanced}));
  return 0;
}
