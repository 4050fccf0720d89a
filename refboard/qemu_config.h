// QEMU's firmware configuration device, through which tools/vm passes files to the board.
#pragma once

#include <string_view>

#include "platform/base/pool.h"

namespace refboard {

// False when there is no such file.
Buffer ReadQemuFile(std::string_view name);

}  // namespace refboard
