/*
 * Turns each simulated register access into a question to the attached devices, asked in turn
 * until one answers. Reads, writes and CPUID queries share one list, which is walked afresh at
 * every access, so a device may also be attached after the protocol is installed. A false return
 * tells the caller that no device took the access.
 */
#include "refboard/registers.h"

#include <algorithm>
#include <vector>

#include "platform/base/protocol.h"

namespace refboard {
namespace {

// Not owned: a device must outlive its place in this list.
std::vector<RegisterDevice*> gDevices;

template <typename Result, typename Question>
bool AskDevices(Result* result, Question ask) {
  for (RegisterDevice* device : gDevices) {
    // An empty answer means the device declined. If all decline, the result is left untouched.
    if (const std::optional<Result> answer = ask(*device)) {
      *result = *answer;
      return true;
    }
  }
  return false;
}

bool Read(RegisterSpace space, uint64_t address, size_t width, uint64_t* value) {
  return AskDevices(value, [&](RegisterDevice& device) { return device.Read(space, address, width); });
}

bool Write(RegisterSpace space, uint64_t address, size_t width, uint64_t value) {
  // Stops at the first device that takes the write, so no second one sees it.
  return std::any_of(gDevices.begin(), gDevices.end(),
                     [&](RegisterDevice* device) { return device->Write(space, address, width, value); });
}

bool Identify(uint32_t leaf, CPUID_RESULT* result) {
  return AskDevices(result, [&](RegisterDevice& device) { return device.Cpuid(leaf); });
}

constexpr REGISTER_SIMULATION_PROTOCOL kSimulation{Read, Write, Identify};

}  // namespace

void AttachRegisterDevice(RegisterDevice& device) { gDevices.push_back(&device); }

void InstallRegisterSimulation() { InstallOnNewHandle(&kSimulation); }

}  // namespace refboard
