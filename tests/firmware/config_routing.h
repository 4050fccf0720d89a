// HII configuration routing. A request goes to the configuration-access protocol on the handle whose device path is
// its PATH; where that handle has none, the variable that GUID and NAME name is the storage.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/hii.h"

namespace fake {

class ConfigRouting {
 public:
  void Connect();

  // What ExtractConfig and RouteConfig were given.
  std::vector<std::u16string> extracted;
  std::vector<std::u16string> routed;

 private:
  EFI_HII_CONFIG_ROUTING_PROTOCOL protocol_{};
};

}  // namespace fake
