// The fan-control chip, the lines that select each header's drive mode, and the calibration behind "Optimize All".
#pragma once

namespace refboard {

// The fans follow the chip's curves. Each change is logged as "fan chip: channel N duty D".
void InstallFanChip();

}  // namespace refboard
