// The fonts of the graphical setup: those that the board brings as firmware files, and the built-in one.
#pragma once

#include <optional>

#include "platform/base/pool.h"
#include "platform/kit/typeface.h"
#include "platform/uefi/types.h"

// Appends to the FontFileTable. False when the data is no TrueType font.
bool AddFontFile(const EFI_GUID& key, Buffer data);
// Empties the FontFileTable and the glyph caches.
void ReleaseFonts();

// The font file with that key, else the first one, else the built-in font. Do not keep the result across passes.
Font FindFont(int32_t size, const std::optional<EFI_GUID>& key = std::nullopt);
