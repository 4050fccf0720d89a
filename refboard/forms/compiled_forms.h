// What tools/compile-forms makes of a form description.
#pragma once

#include <span>

#include "platform/base/pool.h"

namespace refboard {

struct CompiledStore {
  const char16_t* Name;
  EFI_GUID Guid;
  uint32_t Attributes;
  size_t Size;
  bool Routed;            // setup reaches it through the configuration-access protocol
  ByteSpan FactoryValue;  // empty when it has none
};

struct CompiledForms {
  std::span<const ByteSpan> PackageLists;  // one for each form set
  std::span<const CompiledStore> Stores;
  ByteSpan SetupData;
  ByteSpan StdDefaults;
  ByteSpan MfgDefaults;
};

}  // namespace refboard
