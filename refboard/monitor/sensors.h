// What the board's sensors measure. The readings drift with time; the option "sensors=0A00:900,0A04:0" pins monitor
// registers to values.
#pragma once

#include "platform/uefi/board_monitor.h"

namespace refboard {

// In the units of HW_MONITOR_PROTOCOL.
int32_t ReadSensor(MonitorRegister sensor);

// The duty, from 0 (stopped) to 255, at which a fan header is driven now. It may read the temperatures.
using FanDutySource = uint8_t (*)(MonitorRegister fan);
// Until this is called, all fans run at half duty.
void ConnectFanControl(FanDutySource source);

void InstallHardwareMonitor();

}  // namespace refboard
