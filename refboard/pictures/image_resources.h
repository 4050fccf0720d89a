// The pictures of the graphical setup, served through the image resource protocol.
#pragma once

#include "platform/base/pool.h"

namespace refboard {

// As tools/pack-pictures made it.
ByteSpan PicturePackage();

void InstallImageResources();

}  // namespace refboard
