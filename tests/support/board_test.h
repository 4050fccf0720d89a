// The graphical setup on a board that has its sensors, its chipset and its drives.
#pragma once

#include "tests/support/setup_test.h"

class BoardTest : public SetupTest {
 protected:
  // Takes launch options, such as "cards=2 sensors=0A00:900 no-dimm-info". refboard::SetOptions changes pinned sensors
  // later on.
  void FitHardware(std::string_view options = "");
};
