// The status-code listener. With KORU_TEST_LOG in the environment, the debug log is also printed.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/status_code.h"

namespace fake {

struct StatusCode {
  uint32_t type;
  uint32_t value;
  bool operator==(const StatusCode&) const = default;
};

class StatusCodes {
 public:
  void Connect();

  std::vector<StatusCode> reported;  // progress and error codes
  std::string log;

 private:
  EFI_STATUS_CODE_RUNTIME_PROTOCOL protocol_{};
};

}  // namespace fake
