#include "engine/forms/form_package.h"

#include <algorithm>

#include "engine/hii/hii_protocols.h"
#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"

namespace {

std::optional<ByteSpan> FirstFormsPackage(ByteSpan list) {
  ByteReader reader(list);
  if (!reader.Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER))) return std::nullopt;
  while (const auto header = reader.Peek<EFI_HII_PACKAGE_HEADER>()) {
    if (header->Type == EFI_HII_PACKAGE_END || header->Length < sizeof *header) break;
    const auto package = reader.Bytes(header->Length);
    if (!package || header->Type == EFI_HII_PACKAGE_FORMS) return package;
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<FormPackage> FormPackage::Copy(ByteSpan package) {
  const auto first = ReadAt<EFI_IFR_OP_HEADER>(package, sizeof(EFI_HII_PACKAGE_HEADER));
  if (!first || first->OpCode != EFI_IFR_FORM_SET_OP) return nullptr;
  if (!IsWellFormedIfr(package.subspan(sizeof(EFI_HII_PACKAGE_HEADER)))) return nullptr;
  Buffer bytes = Buffer::Allocate(package.size() + kIfrTerminatorSize);
  if (!bytes) return nullptr;
  std::ranges::copy(package, bytes.begin());
  return std::shared_ptr<FormPackage>(new FormPackage(std::move(bytes)));
}

FormPackage::FormPackage(Buffer bytes) : bytes_(std::move(bytes)), op_starts_(Length()) {
  for (IfrOp op = FormSet(); op; op = op.Next()) {
    op_starts_[op.Address() - bytes_.data()] = true;
    if (op.IsForm()) form_ids_.push_back(op.As<EFI_IFR_FORM>().FormId);
  }
  ReadFormSetClassGuids();
}

// Vendors use GUIDs of their own for these two extensions, so the GUID is not compared.
void FormPackage::ReadFormSetClassGuids() {
  bool has_class = false;
  for (IfrOp op : FormSet().Scope()) {
    if (op.Code() != EFI_IFR_GUID_OP || op.Length() < sizeof(EFI_IFR_GUID_CLASS)) continue;
    const auto extension = op.As<EFI_IFR_GUID_CLASS>();
    if (extension.ExtendedOpCode == EFI_IFR_EXTEND_OP_SUBCLASS) {
      subclass_ = extension.Value;
      return;
    }
    if (extension.ExtendedOpCode == EFI_IFR_EXTEND_OP_CLASS && !std::exchange(has_class, true)) {
      class_ = extension.Value;
    }
  }
}

IfrOp FormPackage::FormSet() const { return bytes_.data() + sizeof(EFI_HII_PACKAGE_HEADER); }

bool FormPackage::HasForm(EFI_FORM_ID form_id) const {
  return std::ranges::find(form_ids_, form_id) != form_ids_.end();
}

IfrOp FormPackage::OpAt(size_t offset) const {
  return offset < op_starts_.size() && op_starts_[offset] ? IfrOp(&bytes_[offset]) : IfrOp();
}

void FormPackage::MoveQuestion(IfrOp question, uint16_t offset) {
  const MutableByteSpan op(&bytes_[question.Address() - bytes_.data()], question.Length());
  WriteAt(op, offsetof(EFI_IFR_QUESTION, VarStoreInfo), offset);
}

std::vector<EFI_HII_HANDLE> ListHiiHandles() {
  if (EFI_ERROR(LocateHiiProtocols())) return {};
  Buffer list;
  const EFI_STATUS status = ReadGrowing(list, 0, [](size_t* size, void* handles) {
    return gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_TYPE_ALL, nullptr, size,
                                          static_cast<EFI_HII_HANDLE*>(handles));
  });
  if (EFI_ERROR(status)) return {};
  const auto handles = list.AsArray<EFI_HII_HANDLE>();
  return {handles.begin(), handles.end()};
}

Buffer ExportPackageList(EFI_HII_HANDLE handle) {
  // A null handle would ask for the whole database.
  if (!handle || EFI_ERROR(LocateHiiProtocols())) return {};
  const auto export_list = [handle](size_t* size, void* list) {
    return gHiiDatabase->ExportPackageLists(gHiiDatabase, handle, size,
                                            static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list));
  };
  EFI_HII_PACKAGE_LIST_HEADER probe;
  size_t size = sizeof probe;
  if (export_list(&size, &probe) != EFI_BUFFER_TOO_SMALL) return {};
  Buffer list;
  if (EFI_ERROR(ReadGrowing(list, size, export_list)) || !list.As<EFI_HII_PACKAGE_LIST_HEADER>()) return {};
  return list;
}

std::shared_ptr<FormPackage> GetFormSetForHandle(EFI_HII_HANDLE handle) {
  const Buffer list = ExportPackageList(handle);
  const auto bytes = FirstFormsPackage(list);
  if (!bytes) return nullptr;
  auto package = FormPackage::Copy(*bytes);
  if (!package) DebugPrint("Setup: skipped the malformed form set of package list %g\n", *ReadAt<EFI_GUID>(list, 0));
  return package;
}
