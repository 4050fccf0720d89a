// What the two lists of draggable boot options, the easy mode's and the boot priority page's, have in common.
#pragma once

#include <cstdint>

#include "app/pictures.h"

enum class BootIconKind : uint8_t { Floppy = 1, Disk = 2, Optical = 3, Usb = 5 };

// Told by the first node of the option's device path.
BootIconKind BootOptionIconKind(uint16_t number);

// 48 x 48, with a grip and with room around the drawing.
PictureId BootIconPicture(BootIconKind kind);
