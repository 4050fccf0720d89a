// The deepest that the firmware's one stack has been since the board started. The free part of it is painted early,
// and later the lowest word that has lost the paint marks how deep any code went, notify functions and interrupts too.
#include <optional>
#include <utility>

#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/uefi/boot_flow.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/key_code_input.h"
#include "refboard/probes/probes.h"

namespace refboard {
namespace {

constexpr uint64_t kPaint = 0xC0DE5A17C0DE5A17;
// The lowest page may be a guard that faults.
constexpr uintptr_t kGuardPage = EFI_PAGE_SIZE;
// Left alone below the painter's own frame, for the frames of the calls that it makes.
constexpr uintptr_t kPainterMargin = 1024;
// A key read logs the figure only when it has grown by this much, so that a growing page does not flood the log.
constexpr size_t kWorthLogging = 256;

struct StackRange {
  uintptr_t bottom;
  uintptr_t top;
};
StackRange gStack;
size_t gLogged = 0;
decltype(KEYCODE_INPUT_PROTOCOL::ReadKey) gReadKey;

std::optional<StackRange> FindStack(uintptr_t inside) {
  const auto* hob = static_cast<const EFI_HOB_GENERIC_HEADER*>(FindConfigurationTable(kHobListGuid));
  while (hob && hob->HobType != EFI_HOB_TYPE_END_OF_HOB_LIST && hob->HobLength >= sizeof *hob) {
    const auto* allocation = reinterpret_cast<const EFI_HOB_MEMORY_ALLOCATION*>(hob);
    const bool is_stack = hob->HobType == EFI_HOB_TYPE_MEMORY_ALLOCATION && hob->HobLength >= sizeof *allocation &&
                          allocation->Name == kMemoryAllocationStackGuid;
    const uintptr_t bottom = is_stack ? allocation->MemoryBaseAddress : 0;
    const uintptr_t top = bottom + (is_stack ? allocation->MemoryLength : 0);
    if (is_stack && bottom + kGuardPage < inside && inside < top) return StackRange{bottom, top};
    hob = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(reinterpret_cast<const uint8_t*>(hob) + hob->HobLength);
  }
  return std::nullopt;
}

// Only volatile stores, so that the compiler neither calls memset nor keeps anything below its own frame.
void Paint(uintptr_t below) {
  for (auto* word = reinterpret_cast<volatile uint64_t*>(gStack.bottom + kGuardPage);
       reinterpret_cast<uintptr_t>(word) < below; ++word) {
    *word = kPaint;
  }
}

size_t DeepestBytes() {
  auto* word = reinterpret_cast<const volatile uint64_t*>(gStack.bottom + kGuardPage);
  while (reinterpret_cast<uintptr_t>(word) < gStack.top && *word == kPaint) ++word;
  return gStack.top - reinterpret_cast<uintptr_t>(word);
}

void Log(const char* when) {
  gLogged = DeepestBytes();
  DebugPrint("board: deepest stack %u of %u bytes %a\n", gLogged, gStack.top - gStack.bottom, when);
}

void LogAt(EFI_EVENT, void* when) { Log(static_cast<const char*>(when)); }

// Setup can go a long way, through a download and a flash update, without returning.
EFI_STATUS ReadKeyAndLog(KEYCODE_INPUT_PROTOCOL* input, KEYCODE_KEY_DATA* key) {
  if (DeepestBytes() >= gLogged + kWorthLogging) Log("at a key");
  return gReadKey(input, key);
}

void WatchKeyReads(EFI_EVENT, void*) {
  auto* input = LocateProtocol<KEYCODE_INPUT_PROTOCOL>();
  if (input && !gReadKey) gReadKey = std::exchange(input->ReadKey, ReadKeyAndLog);
}

}  // namespace

void TraceStackDepth() {
  volatile uint8_t here = 0;
  const uintptr_t painter = reinterpret_cast<uintptr_t>(&here);
  const auto stack = FindStack(painter);
  if (!stack) return DebugPrint("board: the stack is not in the hand-off list\n");
  gStack = *stack;
  Paint(painter - kPainterMargin);
  DebugPrint("board: stack painted below %u of %u bytes\n", gStack.top - painter, gStack.top - gStack.bottom);

  WatchProtocol(kEventSetupReturned, LogAt, const_cast<char*>("after setup"));
  EFI_EVENT ready_to_boot = nullptr;
  gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, LogAt, const_cast<char*>("before booting"),
                     &kReadyToBootEventGroup, &ready_to_boot);
  WatchProtocol(KEYCODE_INPUT_PROTOCOL::kGuid, WatchKeyReads);
}

}  // namespace refboard
