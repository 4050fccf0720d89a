// Ports, memory-mapped registers and processor registers: the only way to the hardware. Each access goes to the
// board's register simulation first, when it has one.
#pragma once

#include "platform/uefi/register_simulation.h"

uint64_t ReadHardware(RegisterSpace space, uint64_t address, size_t width);
void WriteHardware(RegisterSpace space, uint64_t address, size_t width, uint64_t value);

inline uint8_t IoRead8(uint16_t port) { return ReadHardware(RegisterSpace::Port, port, 1); }
inline uint16_t IoRead16(uint16_t port) { return ReadHardware(RegisterSpace::Port, port, 2); }
inline uint32_t IoRead32(uint16_t port) { return ReadHardware(RegisterSpace::Port, port, 4); }
inline void IoWrite8(uint16_t port, uint8_t value) { WriteHardware(RegisterSpace::Port, port, 1, value); }
inline void IoWrite16(uint16_t port, uint16_t value) { WriteHardware(RegisterSpace::Port, port, 2, value); }
inline void IoWrite32(uint16_t port, uint32_t value) { WriteHardware(RegisterSpace::Port, port, 4, value); }

inline uint8_t MmioRead8(uint64_t address) { return ReadHardware(RegisterSpace::Memory, address, 1); }
inline uint16_t MmioRead16(uint64_t address) { return ReadHardware(RegisterSpace::Memory, address, 2); }
inline uint32_t MmioRead32(uint64_t address) { return ReadHardware(RegisterSpace::Memory, address, 4); }
inline void MmioWrite8(uint64_t address, uint8_t value) { WriteHardware(RegisterSpace::Memory, address, 1, value); }
inline void MmioWrite16(uint64_t address, uint16_t value) { WriteHardware(RegisterSpace::Memory, address, 2, value); }
inline void MmioWrite32(uint64_t address, uint32_t value) { WriteHardware(RegisterSpace::Memory, address, 4, value); }

inline uint64_t ReadMsr(uint32_t index) { return ReadHardware(RegisterSpace::Msr, index, 8); }
inline void WriteMsr(uint32_t index, uint64_t value) { WriteHardware(RegisterSpace::Msr, index, 8, value); }

CPUID_RESULT Cpuid(uint32_t leaf);
uint64_t ReadTsc();

// Waits for a reset that has been asked for, or stops a machine that cannot go on.
[[noreturn]] void HaltForever();
