// From an image to a flashed machine: the checks, the questions and the reset. The flash page must be the main page.
// None of these returns once an image has been written.
#pragma once

#include <string_view>

#include "platform/base/pool.h"

// `path` is on a drive of gDriveList.
void BiosFileCheck(std::u16string_view path);
void OfferDownloadedImage(ByteSpan image);
// Does nothing in any other boot mode than "flash update".
void FlashFromCapsuleOnUpdateBoot();
