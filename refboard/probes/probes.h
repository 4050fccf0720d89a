// Variants that show in the debug log what cannot be seen from outside the machine.
#pragma once

#include <cstdint>

namespace refboard {

// Logs "variable Name: 01 02" or "variable Name: none" whenever one of the variables named by the option changes.
void WatchVariables();

// Writes filler variables until the store has no more room left than "fill-store=N" bytes, as the firmware counts it,
// then logs "board: the variable store has N bytes left". A store that is already that full gets nothing.
void FillVariableStore();

// Logs which of the things that the setup driver installs are there.
void ReportDriver();

// Logs "board: key taken" when a reader of the key codes or of the console has taken a key and then found no more. It
// never says which key.
void TraceKeys();

// The conventional memory in the firmware's memory map, in KiB.
uint64_t FreeKibibytes();

// Logs "board: free N after setup" with FreeKibibytes() each time setup returns.
void TraceFreeMemory();

// Logs "board: free N" at once, and "board: least free N" at a key read whenever the least free memory seen after any
// allocation has fallen. It looks at the memory map after every allocation, so it is no part of the benchmarks that
// count instructions.
void TraceLeastMemory();

// Logs for each frame its size, the time stamp ticks that it took and that passed since the last key, and the free
// memory in KiB.
void TraceFrames();

// Logs "board: deepest stack N of M bytes after setup" each time setup returns, "... before booting" at each attempt
// and "... at a key" when a key read finds it grown. N counts from the top of the firmware's stack of M bytes.
void TraceStackDepth();

// Holds the power-on screen back until a key is waiting for it, so that no hot key can come too late.
void WaitForFirstKey();

}  // namespace refboard
