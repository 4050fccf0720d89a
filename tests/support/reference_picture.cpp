/*
 * Cuts a rectangle out of a bitmap, decodes the stored PNG of the given name and compares the two
 * pixel by pixel, writing the cut-out as a PNG when they differ.
 */
#include "tests/support/reference_picture.h"

#include <fstream>

#include "gui/images/decoders.h"
#include "tests/firmware/graphics.h"

namespace {

// Leaves room for another release of FreeType to round differently.
constexpr int kTolerance = 6;

// Shifts 0, 8 and 16 pick the three colour bytes and leave out the top one. 0x10 against 0x16
// differs by 6 and passes; 0x17 does not.
bool LookAlike(Pixel first, Pixel second) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>(first >> shift & 0xFF) - static_cast<int>(second >> shift & 0xFF)) > kTolerance)
      return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> ReadHostFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

testing::AssertionResult MatchesReference(const Bitmap& bitmap, const Rect& area, const std::string& name) {
  std::vector<Pixel> actual;
  for (int32_t y = area.top; y < area.bottom; ++y)
    actual.insert(actual.end(), bitmap.Row(y) + area.left, bitmap.Row(y) + area.right);

  const std::vector<uint8_t> file = ReadHostFile(KORU_SOURCE_DIR "/tests/support/pictures/" + name + ".png");
  MemoryStream stream(file);
  Bitmap reference;
  CreateImageDecoder(stream)->Decode(stream, reference);
  // Giving both ends makes a different number of pixels a mismatch too.
  if (std::equal(actual.begin(), actual.end(), reference.Pixels().begin(), reference.Pixels().end(), LookAlike)) {
    return testing::AssertionSuccess();
  }
  fake::SavePng(KORU_BUILD_DIR "/" + name + ".actual.png", actual, area.Width());
  return testing::AssertionFailure() << "see " << name << ".actual.png in the build folder";
}
