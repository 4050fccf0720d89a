// One run of the graphical setup, from taking the screen to giving it back. EnterSetupGui and the engine's other ways
// in are declared in engine/setup_ui.h.
#pragma once

#include "platform/uefi/graphics_output.h"

// Null before the first run.
inline EFI_GRAPHICS_OUTPUT_PROTOCOL* gGuiGraphicsOutput = nullptr;

// 1024 x 768, else the first mode of that width, else the mode stays.
void SelectGuiGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& output);

// EFI_NOT_FOUND without Graphics Output or the mouse protocol, EFI_OUT_OF_RESOURCES when memory is or runs short; the
// console then says why, until a key. Resets the platform when settings need that.
EFI_STATUS RunSetupGui();
