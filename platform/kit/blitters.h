// The inner loops of all drawing, each over one run of pixels. They use SSE2, which every x86-64 processor has.
#pragma once

#include <cstddef>

#include "platform/kit/colour.h"

void FillPixels(Pixel* destination, size_t count, Pixel pixel);
bool AreOpaque(const Pixel* pixels, size_t count);
void ScalePixels(Pixel* pixels, size_t count, uint8_t factor);
void ScalePixels(Pixel* pixels, size_t count, const uint8_t* factors);
void ApplyColourMatrix(Pixel* pixels, size_t count, const ColourMatrix& matrix);

// Source-over.
void BlendPixels(Pixel* destination, size_t count, const Pixel* source);
void BlendColour(Pixel* destination, size_t count, Pixel colour);
void BlendColourThroughMask(Pixel* destination, size_t count, Pixel colour, const uint8_t* coverage);

// Rows of the same width, `stride` pixels apart.
struct PixelRows {
  Pixel* first;
  size_t width;
  size_t height;
  size_t stride;
};
void BlendColourThroughMask(const PixelRows& rows, Pixel colour, const uint8_t* coverage, size_t coverage_stride);
