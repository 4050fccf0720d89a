/*
 * Brings fatal faults to one end: StopMachine writes the reason to the debug output, reports an
 * error code and halts. The C and C++ runtime hooks pass through it, so none of them returns to
 * its caller.
 */
#include "platform/runtime/fatal.h"

#include "platform/base/debug.h"
#include "platform/base/status_code.h"
#include "platform/hardware/hardware.h"

void StopMachine(uint32_t error_code, const char* reason) {
  DebugWrite("fatal: ");
  DebugWrite(reason);
  DebugWrite("\n");
  // Callers pass only the error itself; severity and software class are added here, before the
  // halt ends everything.
  ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_UNRECOVERED, EFI_SOFTWARE_DXE_BS_DRIVER | error_code);
  HaltForever();
}

namespace {

[[noreturn]] void StopForBug(const char* reason) { StopMachine(EFI_SW_EC_ILLEGAL_SOFTWARE_STATE, reason); }

}  // namespace

extern "C" void abort() { StopForBug("abort"); }
extern "C" void __cxa_pure_virtual() { StopForBug("pure virtual call"); }

// What the standard library's headers call in place of throwing.
namespace std {

void __throw_bad_alloc() { StopMachine(EFI_SW_EC_OUT_OF_RESOURCES, "out of memory"); }
void __throw_bad_array_new_length() { StopForBug("array length"); }
void __throw_bad_function_call() { StopForBug("empty function"); }
void __throw_length_error(const char* where) { StopForBug(where); }
void __throw_logic_error(const char* where) { StopForBug(where); }
void __throw_out_of_range(const char* where) { StopForBug(where); }
// Writes the format string as it stands; the arguments are not read.
void __throw_out_of_range_fmt(const char* where, ...) { StopForBug(where); }

}  // namespace std
