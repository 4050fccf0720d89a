#include "tests/support/board_test.h"

#include "refboard/options.h"
#include "refboard/parts.h"

void BoardTest::FitHardware(std::string_view options) {
  refboard::SetOptions(options);
  for (const char* part : {"registers", "processor", "register-access", "memory-controller", "pci", "chipset-link",
                           "monitor", "clock-info", "voltages", "cpu-name", "dimm-info", "sample-drives"}) {
    refboard::FitPart(part);
  }
}
