#include "tests/firmware/variables.h"

#include "tests/firmware/firmware.h"

namespace fake {
namespace {

constexpr size_t kLargestVariable = 64 << 10;
constexpr size_t kRecordHeaderSize = 60;

size_t RecordSize(std::u16string_view name, uint32_t attributes, size_t data_size) {
  if (!(attributes & EFI_VARIABLE_NON_VOLATILE) || data_size == 0) return 0;
  return kRecordHeaderSize + (name.size() + 1) * sizeof(char16_t) + data_size;
}

Variables& Self() {
  RequireTpl(TPL_CALLBACK, "A variable service");
  return Firmware().variables;
}

}  // namespace

void Variables::Publish(EFI_RUNTIME_SERVICES& services) {
  services.GetVariable = [](auto... arguments) { return Self().Get(arguments...); };
  services.GetNextVariableName = [](auto... arguments) { return Self().GetNextName(arguments...); };
  services.SetVariable = [](auto... arguments) { return Self().Write(arguments...); };
}

void Variables::Set(std::u16string_view name, const EFI_GUID& guid, ByteSpan data, uint32_t attributes) {
  Variable variable{std::u16string(name), guid, attributes, {data.begin(), data.end()}};
  if (const Variable* old = Find(name, guid)) {
    variables_[old - variables_.data()] = std::move(variable);
  } else {
    variables_.push_back(std::move(variable));
  }
  std::erase_if(variables_, [](const Variable& each) { return each.data.empty(); });
}

void Variables::SetText(std::u16string_view name, const std::string& text) {
  Set(name, kGlobalVariableGuid, ElementBytes(text + '\0'));
}

const Variable* Variables::Find(std::u16string_view name, const EFI_GUID& guid) const {
  for (const Variable& variable : variables_) {
    if (variable.name == name && variable.guid == guid) return &variable;
  }
  return nullptr;
}

Bytes Variables::Data(std::u16string_view name, const EFI_GUID& guid) const {
  const Variable* variable = Find(name, guid);
  return variable ? variable->data : Bytes();
}

void Variables::DropVolatile() {
  std::erase_if(variables_,
                [](const Variable& variable) { return !(variable.attributes & EFI_VARIABLE_NON_VOLATILE); });
}

void Variables::FailWrites(std::u16string name, EFI_STATUS status) {
  write_status = [=](std::u16string_view written) { return written == name ? status : EFI_SUCCESS; };
}

size_t Variables::StoredBytes() const {
  size_t total = 0;
  for (const Variable& each : variables_) total += RecordSize(each.name, each.attributes, each.data.size());
  return total;
}

EFI_STATUS Variables::Get(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size, void* data) {
  if (!name || !guid || !size) return EFI_INVALID_PARAMETER;
  if (const EFI_STATUS status = read_status ? read_status(name) : EFI_SUCCESS; EFI_ERROR(status)) return status;
  const Variable* variable = Find(name, *guid);
  if (!variable) return EFI_NOT_FOUND;
  if (attributes) *attributes = variable->attributes;
  return CopyOut(variable->data.data(), variable->data.size(), size, data);
}

EFI_STATUS Variables::GetNextName(size_t* size, char16_t* name, EFI_GUID* guid) {
  if (!size || !name || !guid) return EFI_INVALID_PARAMETER;
  const Variable* previous = *name ? Find(name, *guid) : nullptr;
  if (*name && !previous) return EFI_INVALID_PARAMETER;
  const size_t index = previous ? previous - variables_.data() + 1 : 0;
  if (index == variables_.size()) return EFI_NOT_FOUND;
  const Variable& next = variables_[index];
  const EFI_STATUS status = CopyOut(next.name.c_str(), (next.name.size() + 1) * sizeof(char16_t), size, name);
  if (!EFI_ERROR(status)) *guid = next.guid;
  return status;
}

EFI_STATUS Variables::Write(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size,
                            const void* data) {
  if (!name || !*name || !guid || (size && !data) || size > kLargestVariable) return EFI_INVALID_PARAMETER;
  if (attributes && !(attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS)) return EFI_INVALID_PARAMETER;
  if (const EFI_STATUS status = write_status ? write_status(name) : EFI_SUCCESS; EFI_ERROR(status)) return status;
  const Variable* old = Find(name, *guid);
  // A variable's attributes cannot change while it exists.
  if (old && attributes && attributes != old->attributes) return EFI_INVALID_PARAMETER;
  if (!attributes) size = 0;
  if (!size && !old) return EFI_NOT_FOUND;
  // The store makes room by dropping the old record once the new one is written.
  const size_t freed = old ? RecordSize(old->name, old->attributes, old->data.size()) : 0;
  if (capacity && StoredBytes() - freed + RecordSize(name, attributes, size) > *capacity) return EFI_OUT_OF_RESOURCES;
  writes.push_back(name);
  Set(name, *guid, {static_cast<const uint8_t*>(data), size}, attributes);
  return EFI_SUCCESS;
}

}  // namespace fake
