// What the board is made of, and when each part comes to life.
#pragma once

#include <string_view>

namespace refboard {

enum class Stage {
  BeforeDriver,  // Nothing of ours has started, and the volume can still be altered.
  Devices,       // The driver is running and all devices are connected.
  PowerOn,       // The power-on screen is up; the boot flow comes next.
};

// Fits that stage's parts, as the launch options choose them.
void FitParts(Stage stage);
// One of them, for a machine that is put together by hand.
void FitPart(std::string_view name);

}  // namespace refboard
