// Hosts the board's on-screen keyboard inside the view tree. The keyboard never touches the screen: it is given a
// Graphics Output that draws into a CKeyboardCanvas, and a pointer that it sees only while that lies over it.
//
// The keyboard may draw from a timer's notify function, so its pictures are collected and reach the view tree in the
// event loop.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/uefi/on_screen_keyboard.h"

class CKeyboardCanvas;

// Why the keyboard is up: an edit box asked for it, or the user did.
inline bool gOskShownForEdit = false;
inline bool gOskToggledOn = false;

// Does nothing when already started. Fails when the board has no such keyboard.
EFI_STATUS StartOnScreenKeyboard();
// Undoes the start; for the end of a setup run.
void StopOnScreenKeyboard();

void ShowOnScreenKeyboard();
EFI_STATUS ToggleOnScreenKeyboard();
// What a click on an edit box does: starts the keyboard, sets its mode if one is given, and shows it in front.
void ShowOnScreenKeyboardForEdit(std::optional<OskMode> mode);
// Hides only a keyboard that an edit box asked for.
void HideOnScreenKeyboard();

bool IsOnScreenKeyboardShown();
void BringOnScreenKeyboardToFront();
// Whether a press on the keyboard's frame is in progress.
bool IsOnScreenKeyboardPressed();

// Whether the keyboard takes the pointer at this screen position. To be asked at every pointer read, because it also
// attaches the pointer to the keyboard or detaches it, and shows what the keyboard has drawn meanwhile.
bool OnScreenKeyboardHitTest(int32_t x, int32_t y);

// Null unless started.
CKeyboardCanvas* GetKeyboardCanvas();
