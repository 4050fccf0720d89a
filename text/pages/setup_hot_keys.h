// The function keys of setup. The graphical setup defines the table; the text pages bind the same rows.
#pragma once

#include <span>

#include "platform/uefi/key_code_input.h"

struct SetupHotKey {
  uint16_t scan_code;
  void (*handler)();
  bool stays_in_setup = false;
  uint32_t shift_state = 0;
};

extern const std::span<const SetupHotKey> SetupHotKeyTable;

bool IsSetupHotKey(const KEY_RECORD& key);
