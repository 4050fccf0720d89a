// Video modes and whole-screen copies on gGraphicsOutput.
#pragma once

#include "platform/pictures/blt_image.h"
#include "platform/uefi/graphics_output.h"

struct ScreenSize {
  size_t width = 0;
  size_t height = 0;

  bool operator==(const ScreenSize&) const = default;
};

struct ScreenRect {
  size_t x = 0;
  size_t y = 0;
  size_t width = 0;
  size_t height = 0;
};

// 0 x 0 without Graphics Output.
ScreenSize GetScreenResolution();
EFI_STATUS SetGopModeNearest(ScreenSize wanted);
// The quiet-boot setting that shows the logo scaled, in the panel's own video mode.
bool IsAutoLogoSelected();
// The panel's own mode if the settings ask for it, or 1024 x 768 for a panel that does not say.
void SetNativeVideoMode();

// Does nothing without the console control protocol.
void SwitchConsoleToText();
void SwitchConsoleToGraphics();

// Empty when the area cannot be read.
BltImage ReadScreenArea(const ScreenRect& area);
BltImage ReadWholeScreen();
void WriteWholeScreen(const BltImage& picture);

// Blanks the screen and tells the operating system that the logo is gone.
void TakeLogoOffScreen();
// The same, and opens the text power-on screen.
void ReplaceLogoWithTextScreen();

// A copy of the quiet-boot screen; empty on the text screen, which RestoreScreen then draws afresh.
BltImage SaveScreen();
void RestoreScreen(const BltImage& saved);
