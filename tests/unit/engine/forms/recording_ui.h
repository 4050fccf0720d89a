// What the engine asked of the graphical setup.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct RecordingUi {
  std::vector<uint32_t> stale;
  std::vector<uint32_t> built;
  std::vector<uint32_t> opened;
  int rebinds = 0;
  std::function<void()> on_enter;
  std::function<void(uint64_t)> on_request;
};
inline RecordingUi gUi;
