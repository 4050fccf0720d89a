// Whole reads and writes of UEFI variables.
#pragma once

#include <optional>

#include "platform/base/pool.h"

inline constexpr uint32_t kVariableBoot = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t kVariableRuntime = kVariableBoot | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr uint32_t kVariableStoredBoot = EFI_VARIABLE_NON_VOLATILE | kVariableBoot;
inline constexpr uint32_t kVariableStoredRuntime = EFI_VARIABLE_NON_VOLATILE | kVariableRuntime;

// False when the variable cannot be read.
Buffer GetVariableData(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes = nullptr);

// True when the store holds the variable, even one that cannot be read for want of memory.
bool VariableExists(const char16_t* name, const EFI_GUID& vendor);

// As one fixed-size read does: a longer variable gives nothing, and a shorter one is filled up with zeros.
template <typename T>
std::optional<T> GetVariableAs(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes = nullptr) {
  T value{};
  size_t size = sizeof(T);
  if (EFI_ERROR(gRT->GetVariable(name, &vendor, attributes, &size, &value))) return std::nullopt;
  return value;
}

inline EFI_STATUS SetVariableData(const char16_t* name, const EFI_GUID& vendor, uint32_t attributes, ByteSpan data) {
  return gRT->SetVariable(name, &vendor, attributes, data.size(), data.data());
}

inline EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& vendor) {
  return gRT->SetVariable(name, &vendor, 0, 0, nullptr);
}
