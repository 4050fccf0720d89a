// The mouse protocol, fed by QEMU's USB tablet. Without a tablet the pointer rests in the middle of the screen.
#pragma once

namespace refboard {

void InstallMouse();

}  // namespace refboard
