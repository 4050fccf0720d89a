// Turns outlines into masks, with FreeType's rasteriser and stroker.
#pragma once

#include "platform/kit/mask.h"
#include "platform/kit/path.h"

struct FT_LibraryRec_;
struct FT_Outline_;

// The one instance of the library; null when it could not be started.
FT_LibraryRec_* FreeTypeLibrary();

// No mask reaches beyond `clip`. Strokes have flat ends and mitred corners.
Mask RasteriseFill(const Path& path, const Matrix& matrix, const Rect& clip);
Mask RasteriseStroke(const Path& path, float width, const Matrix& matrix, const Rect& clip);
// For an outline in FreeType's coordinates, where y grows upwards. The outline is moved.
Mask RasteriseOutline(FT_Outline_& outline, const Rect& clip);
