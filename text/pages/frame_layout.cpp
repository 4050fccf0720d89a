#include "text/pages/frame_layout.h"

#include "platform/uefi/console.h"
#include "text/screen/screen_layout.h"

namespace {

using enum TextFrameKind;

constexpr FrameLayout kWideFrames[] = {
    {Title, 100, 1, 0, 0, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {PageMenu, 100, 1, 1, 0, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {Controls, 64, 26, 3, 1, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {Help, 32, 11, 3, 67, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {KeyLegend, 32, 13, 16, 67, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {BottomLine, 100, 1, 30, 0, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
};

constexpr FrameLayout kNarrowFrames[] = {
    {Title, 80, 1, 0, 0, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {PageMenu, 80, 1, 1, 0, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {Controls, 51, 20, 3, 1, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {Help, 25, 9, 3, 54, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {KeyLegend, 25, 9, 13, 54, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {BottomLine, 80, 1, 23, 0, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
};

}  // namespace

std::span<const FrameLayout> CurrentFrameLayouts() { return gScreenLayout.wide ? kWideFrames : kNarrowFrames; }
