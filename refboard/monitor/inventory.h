// The services that describe the processor, the memory and the supplies.
#pragma once

namespace refboard {

void InstallClockInfo();
void InstallVoltageSources();
void InstallCpuName();
void InstallDimmInfo();

}  // namespace refboard
