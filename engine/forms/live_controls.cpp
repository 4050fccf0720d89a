#include "engine/forms/live_controls.h"

#include "engine/forms/ifr_op.h"
#include "engine/hii/config_routing.h"
#include "platform/base/protocol.h"
#include "platform/uefi/device_path.h"

namespace {

bool BelongsTo(const PAGE_INFO& page, const EFI_GUID& form_set) {
  const PAGE_ID_INFO* id = GetPageIdInfo(page);
  return page.Handle && id && id->FormSet == form_set;
}

}  // namespace

const CONTROL_INFO* FindQuestionOnPage(const PAGE_INFO& page, EFI_QUESTION_ID question_id) {
  for (const CONTROL_INFO* control : page.Controls) {
    if (control->QuestionId == question_id && IfrOp(control->IfrOp).IsQuestion()) return control;
  }
  return nullptr;
}

const CONTROL_INFO* FindQuestionFromPage(const PAGE_INFO& page, EFI_QUESTION_ID question_id) {
  if (!page.Handle) return nullptr;
  if (const CONTROL_INFO* control = FindQuestionOnPage(page, question_id)) return control;
  for (const auto& other : gPages) {
    if (other.get() == &page || other->Handle != page.Handle) continue;
    if (const CONTROL_INFO* control = FindQuestionOnPage(*other, question_id)) return control;
  }
  return nullptr;
}

std::optional<uint16_t> FindPageByFormSetGuid(const EFI_GUID& form_set) {
  for (const auto& page : gPages) {
    if (BelongsTo(*page, form_set)) return page->PageIndex;
  }
  return std::nullopt;
}

std::optional<uint16_t> FindPageByGuidAndFormId(const EFI_GUID& form_set, EFI_FORM_ID form_id) {
  for (const auto& page : gPages) {
    if (page->FormId == form_id && BelongsTo(*page, form_set)) return page->PageIndex;
  }
  return std::nullopt;
}

std::u16string GetDevicePathText(const PAGE_INFO& page) {
  const EFI_DEVICE_PATH_PROTOCOL* path = GetHiiHandleDevicePath(page.Handle);
  const auto* converter = LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  if (!path || !converter) return {};
  const PoolPtr<char16_t> text(converter->ConvertDevicePathToText(path, false, false));
  return text ? text.get() : u"";
}
