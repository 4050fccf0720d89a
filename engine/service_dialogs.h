// The engine's own messages. They go through its installed service table, so that they appear in whichever interface
// is on the screen.
#pragma once

#include <string>

// A box with an Ok button. False when the service is not installed.
bool ShowServiceMessage(const std::u16string& title, const std::u16string& message);

// Tells that a limit of the engine was passed; the caller goes on.
void ShowUnrecoverableError(const char16_t* message);
