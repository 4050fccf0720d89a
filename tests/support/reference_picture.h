// Compares drawings with the small pictures in tests/support/pictures, which somebody has looked at.
#pragma once

#include <gtest/gtest.h>

#include "platform/kit/bitmap.h"

// A mismatch leaves <name>.actual.png in the build folder. If that is right, it becomes the new <name>.png.
testing::AssertionResult MatchesReference(const Bitmap& bitmap, const Rect& area, const std::string& name);

std::vector<uint8_t> ReadHostFile(const std::string& path);
