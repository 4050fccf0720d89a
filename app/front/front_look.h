// The styles that the front page and the two boot pages share.
#pragma once

#include "app/theme.h"

namespace front_look {

inline constexpr EFI_GUID kWallpaperFile = Guid("3DD936F6-59F7-4698-8953-8657F9AC65BB");
constexpr PictureId kBackPicture = 8300;  // then hovered and focused
constexpr int32_t kEntryTextSize = 20;

constexpr auto Wallpaper() { return theme::FullScreen() + Set(Property::ImageFile, &kWallpaperFile); }
constexpr auto BackButton() { return At(40, 80) + PictureSize(48, 48) + theme::PictureButton(kBackPicture); }
constexpr auto Headline() { return Box(100, 80, 820, 48) + theme::Line(40); }

// One boot option in a list.
constexpr auto Entry() { return Size(530, 50) + theme::FramedButton() + theme::Line(kEntryTextSize); }

}  // namespace front_look
