// The variable store.
#pragma once

#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/base/variable.h"
#include "tests/firmware/fault.h"

namespace fake {

struct Variable {
  std::u16string name;
  EFI_GUID guid;
  uint32_t attributes;
  Bytes data;
};

class Variables {
 public:
  void Publish(EFI_RUNTIME_SERVICES& services);

  // These go past `write_status` and `writes`. Empty data deletes.
  void Set(std::u16string_view name, const EFI_GUID& guid, ByteSpan data, uint32_t attributes = kVariableStoredRuntime);
  template <class T>
  void SetValue(std::u16string_view name, const EFI_GUID& guid, const T& value,
                uint32_t attributes = kVariableStoredRuntime) {
    Set(name, guid, {reinterpret_cast<const uint8_t*>(&value), sizeof(T)}, attributes);
  }
  // An ASCII text with its terminator, under the global GUID: SetText(u"PlatformLang", "fr-FR").
  void SetText(std::u16string_view name, const std::string& text);

  const Variable* Find(std::u16string_view name, const EFI_GUID& guid = kGlobalVariableGuid) const;
  // Empty for a missing variable.
  Bytes Data(std::u16string_view name, const EFI_GUID& guid = kGlobalVariableGuid) const;
  template <class T>
  std::vector<T> Array(std::u16string_view name, const EFI_GUID& guid = kGlobalVariableGuid) const {
    const Bytes data = Data(name, guid);
    std::vector<T> items(data.size() / sizeof(T));
    std::copy_n(data.begin(), items.size() * sizeof(T), reinterpret_cast<uint8_t*>(items.data()));
    return items;
  }
  // None unless the variable has exactly this size.
  template <class T>
  std::optional<T> Value(std::u16string_view name, const EFI_GUID& guid = kGlobalVariableGuid) const {
    return Data(name, guid).size() == sizeof(T) ? std::optional(Array<T>(name, guid).front()) : std::nullopt;
  }
  const std::vector<Variable>& All() const { return variables_; }
  // What a reset does to the store.
  void DropVolatile();

  // The name of every variable that SetVariable wrote or deleted, in order.
  std::vector<std::u16string> writes;
  // Asked before every write or read; an error is what the service returns.
  std::function<EFI_STATUS(std::u16string_view name)> write_status;
  std::function<EFI_STATUS(std::u16string_view name)> read_status;
  void FailWrites(std::u16string name, EFI_STATUS status = EFI_WRITE_PROTECTED);

  // What the stored variables take, each as a record with a header, its name and its data; volatile ones take nothing.
  size_t StoredBytes() const;
  // A store of this size refuses a write that would not fit with EFI_OUT_OF_RESOURCES, as a full flash store does.
  std::optional<size_t> capacity;
  // Caps the store at what it holds now and `bytes` more.
  void LeaveRoom(size_t bytes) { capacity = StoredBytes() + bytes; }

 private:
  EFI_STATUS Get(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size, void* data);
  EFI_STATUS GetNextName(size_t* size, char16_t* name, EFI_GUID* guid);
  EFI_STATUS Write(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size, const void* data);

  std::vector<Variable> variables_;
};

}  // namespace fake
