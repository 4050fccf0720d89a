// The current settings as a text file for people to read.
#pragma once

#include <string>

// A byte-order mark, the time, and a line for each setting. Empty when there is no setting to list.
std::u16string BuildSettingsText();
