// The function keys of setup.
#pragma once

#include <span>

#include "platform/uefi/key_code_input.h"

struct SetupHotKey {
  uint16_t scan_code;
  void (*handler)();
  bool stays_in_setup = false;  // for the text setup's hot-key objects
  uint32_t shift_state = 0;
};

extern const std::span<const SetupHotKey> SetupHotKeyTable;

// Runs every row that matches.
void DispatchSetupHotKey(const KEY_RECORD& key);
