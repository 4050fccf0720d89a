// The service behind the tuning wizard: it raises the core ratio and the memory frequency as far as the use calls for
// and the cooler allows.
#pragma once

namespace refboard {

void InstallTuningService();

}  // namespace refboard
