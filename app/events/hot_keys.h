// The function keys of setup.
#pragma once

#include "text/pages/setup_hot_keys.h"

// Runs every row that matches.
void DispatchSetupHotKey(const KEY_RECORD& key);
