// The identity of the board's processor and platform. QEMU's processor fits no socket that the driver knows.
#pragma once

namespace refboard {

// Family 17h, model 71h, or the CPUID signature that the option "cpu" gives in hexadecimal.
void InstallProcessorIdentity();

// Platform kind 1, or the register value that the option "platform" gives in hexadecimal.
void InstallRegisterAccess();

}  // namespace refboard
