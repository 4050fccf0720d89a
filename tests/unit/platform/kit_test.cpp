#include <gmock/gmock.h>

#include <random>

#include "platform/kit/blitters.h"
#include "platform/kit/canvas.h"
#include "resources/built_in_font.h"
#include "tests/firmware/firmware.h"
#include "tests/support/reference_picture.h"

namespace {

constexpr Colour kGround = 0xFF141517;
constexpr Colour kAmber = 0xFFF2B700;
constexpr Colour kRed = 0xFFFF0037;

class Kit : public testing::Test {
 protected:
  Kit() {
    EXPECT_TRUE(bitmap_.Allocate(240, 120));
    bitmap_.Clear(kGround);
    canvas_.emplace(bitmap_);
  }

  fake::Machine& machine_ = fake::PowerOn();
  Bitmap bitmap_;
  std::optional<Canvas> canvas_;
  std::unique_ptr<Typeface> typeface_ = Typeface::FromMemory(BuiltInFont());
};

TEST_F(Kit, Shapes) {
  Canvas& canvas = *canvas_;
  canvas.DrawRect({5, 5, 35, 35}, {.colour = kAmber});
  canvas.DrawRect({20.5, 20.5, 50.5, 50.5}, {.colour = 0x80FF0037});
  canvas.DrawRoundRect({60, 5, 110, 50}, 12, {.colour = 0xFF2B2C2D});
  canvas.DrawRoundRect({60.5, 5.5, 109.5, 49.5}, 12, {.colour = kOpaqueWhite, .stroke = true});
  canvas.DrawPolyline(std::vector<PointF>{{120, 50}, {135, 10}, {135, 10}, {160, 40}, {175, 8}},
                      {.colour = kAmber, .stroke_width = 2});
  canvas.DrawRect({185, 5, 235, 50}, {.gradient = RadialGradient{{210, 27}, 25, kRed, 0}});
  int32_t left = 10;
  for (BlurStyle style : {BlurStyle::Normal, BlurStyle::Solid, BlurStyle::Outer, BlurStyle::Inner}) {
    canvas.DrawRoundRect({left, 72, left + 26, 105}, 4,
                         {.colour = kOpaqueWhite, .blur_radius = 6, .blur_style = style});
    left += 42;
  }
  canvas.Rotate(30, {207, 88});
  canvas.ClipRect({190, 70, 225, 105});
  canvas.Fill({.colour = kAmber});
  canvas.DrawLine({170, 88}, {240, 88}, {.colour = kRed, .stroke_width = 6});
  EXPECT_TRUE(MatchesReference(bitmap_, bitmap_.Bounds(), "shapes"));
}

TEST_F(Kit, BitmapsAndText) {
  Pixel quarters[] = {kRed, kAmber, 0xFF178918, 0};
  const Bitmap tiny(quarters, 2, 2);
  Bitmap tile;
  ASSERT_TRUE(tile.Allocate(32, 32));
  Canvas(tile).DrawBitmapRect(tiny, tiny.Bounds(), tile.Bounds());
  const ColourMatrix grey{.3, .6, .1, 0, 0, .3, .6, .1, 0, 0, .3, .6, .1, 0, 0, 0, 0, 0, 1, 0};

  Canvas& canvas = *canvas_;
  canvas.DrawBitmap(tile, 5, 8);
  canvas.DrawBitmap(tile, 45, 8, {.alpha = 100});
  canvas.DrawBitmap(tile, 85, 8, {.colour_matrix = &grey});
  {
    const ScopedCanvasState state(canvas);
    canvas.Rotate(45, {146, 24});
    canvas.DrawBitmap(tile, 130, 8);
  }
  {
    const ScopedCanvasState state(canvas);
    Path triangle;
    for (PointF corner : {PointF{180, 42}, {205, 4}, {235, 42}}) triangle.LineTo(corner);
    canvas.ClipPath(triangle);
    canvas.DrawBitmapRect(tile, {0, 0, 32, 16}, {180, 4, 235, 42});
  }
  canvas.DrawText(u"Größe 45°C ↑↓ Язык", {5, 70}, {typeface_.get(), 16}, {.colour = kOpaqueWhite});
  canvas.DrawText(u"Illinois 1.250 V", {5, 90}, {typeface_.get(), 12}, {.colour = 0xFFB4B7BB});
  canvas.DrawText(u"Glow", {5, 112}, {typeface_.get(), 18},
                  {.colour = kAmber, .blur_radius = 3, .blur_style = BlurStyle::Solid});
  canvas.Rotate(-20, {150, 112});
  canvas.DrawText(u"Turned", {150, 112}, {typeface_.get(), 20}, {.colour = kAmber});
  EXPECT_TRUE(MatchesReference(bitmap_, bitmap_.Bounds(), "bitmaps_and_text"));
}

TEST_F(Kit, BlittersAgreeWithThePixelArithmeticAtEveryLength) {
  std::mt19937 random(1);
  for (size_t count = 0; count < 70; ++count) {
    std::vector<Pixel> source(count), below(count);
    std::vector<uint8_t> coverage(count);
    for (size_t i = 0; i < count; ++i) {
      source[i] = i / 20 == 1 ? 0 : Premultiply(random());
      below[i] = i / 8 == 7 ? 0 : Premultiply(random());
      coverage[i] = i / 16 == 1 ? 255 : i / 16 == 2 ? 0 : random();
    }
    const Pixel colour = Premultiply(random());
    std::vector<Pixel> blended = below, tinted = below, masked = below, scaled = below;
    BlendPixels(blended.data(), count, source.data());
    BlendColour(tinted.data(), count, colour);
    BlendColourThroughMask(masked.data(), count, colour, coverage.data());
    ScalePixels(scaled.data(), count, uint8_t{77});
    for (size_t i = 0; i < count; ++i) {
      ASSERT_EQ(blended[i], SourceOver(source[i], below[i]));
      ASSERT_EQ(tinted[i], SourceOver(colour, below[i]));
      ASSERT_EQ(masked[i], SourceOver(ScalePixel(colour, coverage[i]), below[i]));
      ASSERT_EQ(scaled[i], ScalePixel(below[i], 77));
    }
  }
}

TEST_F(Kit, WildGeometryAndShortMemoryStayWithinTheClip) {
  Bitmap tile;
  ASSERT_TRUE(tile.Allocate(4, 4));
  tile.Clear(kRed);
  const Rect clip{100, 50, 120, 70};
  canvas_->ClipRect(clip);
  for (bool short_of_memory : {false, true}) {
    machine_.memory.fail_if = [=](size_t) { return short_of_memory; };
    for (float far : {0.0f, -1e9f, 1e9f, 3e38f, NAN}) {
      const ScopedCanvasState state(*canvas_);
      canvas_->DrawRoundRect({-far, -far, far, far}, far, {.colour = kRed, .blur_radius = far});
      canvas_->DrawLine({far, 0}, {110, 60}, {.colour = kRed, .stroke_width = far});
      canvas_->DrawBitmapRect(tile, {-5, -5, 50, 50}, {-far, -far, far, far});
      canvas_->DrawText(u"\xD800x", {far, far}, {typeface_.get(), 100000}, {});
      canvas_->Scale(far, 1);
      canvas_->DrawBitmap(tile, 0, 60);
    }
  }
  EXPECT_TRUE(clip.Contains(canvas_->GetDrawnArea()));
  EXPECT_EQ(bitmap_.Row(49)[110], kGround);
  EXPECT_FALSE(tile.Allocate(4, 4));
}

}  // namespace
