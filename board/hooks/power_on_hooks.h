// The board's hook handlers for the power-on screen. Each does nothing without the service that it calls.
#pragma once

// Cover the "press DEL" prompt when the system integrator wants none: the text, and from 4K on the picture.
void BlankPostPromptHook();
void BlankPostPromptPictureHook();

void ResetOnRequestHook();
// At once, or as soon as there is a keyboard.
void SignalConInReadyGroup();
void PostHotKeyBoardHook();
