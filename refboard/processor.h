// The identity of the board's processor and platform. QEMU's processor fits no socket that the driver knows.
#pragma once

#include <cstdint>

namespace refboard {

// Family 17h, model 71h, or the CPUID signature that the option "cpu" gives in hexadecimal.
uint32_t ProcessorSignature();
void InstallProcessorIdentity();

// Platform kind 2, or the register value that the option "platform" gives in hexadecimal.
uint8_t PlatformRegister();
void InstallRegisterAccess();

}  // namespace refboard
