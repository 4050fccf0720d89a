// The engine's own, checked copy of a driver's forms package.
#pragma once

#include <memory>
#include <vector>

#include "engine/forms/ifr_op.h"
#include "platform/base/pool.h"

class FormPackage {
 public:
  // `package` starts with the package header. Null unless it is one well-formed form set.
  static std::shared_ptr<FormPackage> Copy(ByteSpan package);

  size_t Length() const { return bytes_.size() - kIfrTerminatorSize; }
  IfrOp FormSet() const;
  EFI_GUID FormSetGuid() const { return FormSet().As<EFI_IFR_FORM_SET>().Guid; }
  uint16_t Class() const { return class_; }
  uint16_t Subclass() const { return subclass_; }
  bool HasForm(EFI_FORM_ID form_id) const;

  // Offsets count from the package header. Empty when no opcode starts there.
  IfrOp OpAt(size_t offset) const;
  // Gives a question of this package another place in its variable.
  void MoveQuestion(IfrOp question, uint16_t offset);

 private:
  explicit FormPackage(Buffer bytes);
  void ReadFormSetClassGuids();

  Buffer bytes_;
  std::vector<bool> op_starts_;
  std::vector<EFI_FORM_ID> form_ids_;
  uint16_t class_ = 0;
  uint16_t subclass_ = 0;
};

std::vector<EFI_HII_HANDLE> ListHiiHandles();
// False when the database does not give it.
Buffer ExportPackageList(EFI_HII_HANDLE handle);

// The first forms package of the list. Null when there is none, or when it is malformed, which is logged.
std::shared_ptr<FormPackage> GetFormSetForHandle(EFI_HII_HANDLE handle);
