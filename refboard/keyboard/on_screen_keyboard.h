// The board's on-screen keyboard: a full layout and a number pad, drawn with the firmware's own font.
#pragma once

namespace refboard {

void InstallOnScreenKeyboard();

}  // namespace refboard
