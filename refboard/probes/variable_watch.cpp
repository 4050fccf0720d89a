/*
 * Polls the variables named in an option and logs those whose contents differ from the last look.
 * WatchVariables builds the list once and starts a timer, whose handler compares fresh text with
 * the text kept for each name.
 */
#include <vector>

#include "platform/base/debug.h"
#include "platform/base/guards.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"
#include "refboard/options.h"
#include "refboard/probes/probes.h"

namespace refboard {
namespace {

struct WatchedVariable {
  std::u16string name;
  std::string shown;
};

std::vector<WatchedVariable> gWatched;

// Goes by the name alone, so the first variable of that name counts, whoever its vendor is.
std::string Describe(const std::u16string& wanted) {
  char16_t name[256] = u"";
  EFI_GUID vendor{};
  // The call overwrites the size, so it is set anew for each step.
  for (size_t size = sizeof(name); !EFI_ERROR(gRT->GetNextVariableName(&size, name, &vendor)); size = sizeof(name)) {
    if (wanted != name) continue;
    std::string text;
    for (const uint8_t byte : GetVariableData(name, vendor)) text += Format(" %02X", byte);
    return text;
  }
  return " none";
}

void LogChanges(EFI_EVENT, void*) {
  for (WatchedVariable& variable : gWatched) {
    const std::string now = Describe(variable.name);
    // The kept text starts out empty, so the first look logs an absent variable as "none".
    if (std::exchange(variable.shown, now) != now) DebugPrint("variable %s:%s\n", variable.name, now);
  }
}

}  // namespace

void WatchVariables() {
  const std::string option = Option("watch").value_or("");
  for (std::string_view names = option; !names.empty();) {
    const std::string_view name = names.substr(0, names.find(','));
    // Drops the name and its comma; the last name has no comma, hence the minimum.
    names.remove_prefix(std::min(name.size() + 1, names.size()));
    gWatched.push_back({Widen(name)});
  }
  // A change that is undone within the half second between two looks goes unnoticed.
  ScopedEvent::Timer(TimerPeriodic, kTimerSecond / 2, LogChanges).Release();
}

}  // namespace refboard
