#include "engine/forms/ref_targets.h"

#include "engine/forms/ifr_op.h"
#include "engine/forms/live_controls.h"
#include "engine/hii/hii_strings.h"
#include "platform/base/byte_reader.h"

namespace {

// The device's page with that form id, or else its first.
std::optional<uint16_t> FindPageByDevicePath(std::u16string_view path, EFI_FORM_ID form_id) {
  std::optional<uint16_t> first;
  for (const auto& page : gPages) {
    if (path.empty() || !page->Handle || (first && page->FormId != form_id)) continue;
    if (GetDevicePathText(*page) != path) continue;
    if (page->FormId == form_id) return page->PageIndex;
    first = page->PageIndex;
  }
  return first;
}

std::optional<uint16_t> FindPageInFormSet(EFI_GUID form_set, EFI_FORM_ID form_id) {
  if (form_set == EFI_GUID{}) return std::nullopt;
  return form_id ? FindPageByGuidAndFormId(form_set, form_id) : FindPageByFormSetGuid(form_set);
}

// Form sets that refer to each other must not become each other's parents.
void Adopt(const PAGE_INFO& parent, PAGE_INFO& child) {
  const PAGE_INFO* ancestor = &parent;
  for (uint32_t steps = 0; steps < GetPageCount() && ancestor && ancestor->PageIndex != 0; ++steps) {
    if (ancestor == &child) return;
    ancestor = GetPageInfo(ancestor->ParentPageIndex);
  }
  child.ParentPageIndex = parent.PageIndex;
}

void ResolveFromValue(const PAGE_INFO& page, CONTROL_INFO& control) {
  const auto ref = ReadAt<EFI_HII_REF>(control.OptimalDefault, 0);
  if (!ref) return;
  const auto target = ref->DevicePath ? FindPageByDevicePath(HiiText(control.Handle, ref->DevicePath), ref->FormId)
                                      : FindPageInFormSet(ref->FormSetGuid, ref->FormId);
  const bool found = target && FindQuestionOnPage(*gPages[*target], ref->QuestionId);
  control.TargetPageIndex = found ? *target : page.PageIndex;
  control.TargetQuestionId = found ? ref->QuestionId : control.Prompt;
}

void ResolveFromOpcode(const PAGE_INFO& page, CONTROL_INFO& control, const EFI_IFR_REF& ref) {
  control.TargetQuestionId = ref.QuestionId;
  auto target = FindPageInFormSet(ref.FormSetId, ref.FormId);
  if (target) Adopt(page, *gPages[*target]);

  if (const std::u16string path = ref.DevicePath ? HiiText(control.Handle, ref.DevicePath) : u""; !path.empty()) {
    target = FindPageByDevicePath(path, ref.FormId).value_or(page.PageIndex);
  }
  if (target) control.TargetPageIndex = *target;
}

}  // namespace

void ResolveRefTarget(const PAGE_INFO& page, CONTROL_INFO& control) {
  const IfrOp op = control.IfrOp;
  if (!control.Handle || op.Code() != EFI_IFR_REF_OP) return;
  if (op.Length() == sizeof(EFI_IFR_QUESTION)) {
    ResolveFromValue(page, control);
  } else if (op.Length() >= offsetof(EFI_IFR_REF, FormSetId)) {
    ResolveFromOpcode(page, control, op.As<EFI_IFR_REF>());
  }
}

void ResolveAllRefTargets() {
  for (const auto& page : gPages) {
    for (CONTROL_INFO* control : page->Controls) ResolveRefTarget(*page, *control);
  }
}
