// Publishes one compiled form set, and keeps its stores in UEFI variables of the same names.
#pragma once

#include <string_view>

#include "platform/uefi/device_path.h"
#include "platform/uefi/hii.h"
#include "refboard/forms/compiled_forms.h"

namespace refboard {

// Creates the variables that have a factory value and are missing or of the wrong size, and the two defaults stores.
void InstallFactoryValues(const CompiledForms& forms);

struct FormCallback {
  EFI_BROWSER_ACTION action;
  EFI_QUESTION_ID question;
  uint8_t type;
  EFI_IFR_TYPE_VALUE* value;
  EFI_BROWSER_ACTION_REQUEST* request;
};

// Once published it must stay where it is.
class FormsDriver : private EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  explicit FormsDriver(const CompiledForms& forms, size_t form_set = 0);
  FormsDriver(const FormsDriver&) = delete;
  virtual ~FormsDriver() = default;

  EFI_STATUS Publish();
  EFI_HII_HANDLE Package() const { return package_; }

  // In every language.
  void SetText(EFI_STRING_ID id, std::u16string_view text) const;
  // Writes a store's variable.
  EFI_STATUS Store(std::u16string_view store, ByteSpan value) const;
  // Changes bytes of a routed store as setup shows it, without saving them. It works only during a callback.
  EFI_STATUS Show(std::u16string_view store, size_t offset, ByteSpan value) const;

 protected:
  // Before Publish, for a driver that others find by the vendor node of its device path.
  void SetPathGuid(const EFI_GUID& guid) { path_.node.Guid = guid; }

  virtual EFI_STATUS OnCallback(const FormCallback&) { return EFI_UNSUPPORTED; }

 private:
  static FormsDriver& Self(This self);
  const CompiledStore* FindStore(std::u16string_view name) const;
  const CompiledStore* AddressedStore(const char16_t* configuration) const;
  EFI_STATUS Extract(const char16_t* request, const char16_t** progress, char16_t** results) const;
  EFI_STATUS Route(const char16_t* configuration, const char16_t** progress) const;

  const CompiledForms& forms_;
  const ByteSpan package_list_;
  struct {
    VENDOR_DEVICE_PATH node;
    EFI_DEVICE_PATH_PROTOCOL end;
  } path_;
  EFI_HANDLE handle_ = nullptr;
  EFI_HII_HANDLE package_ = nullptr;
};

}  // namespace refboard
