#include "text/pages/frame_scroll_bar.h"

#include "platform/uefi/console.h"
#include "text/screen/drawing.h"
#include "text/screen/screen_buffer.h"

namespace {

constexpr uint8_t kBarAttribute = EFI_BACKGROUND_LIGHTGRAY | EFI_BLUE;

// The thumb lies between two screen rows, which are not part of it.
struct Thumb {
  size_t above;
  size_t below;
  size_t cells;  // at most
};

bool ShowsLastControl(const TextFrame& frame) {
  return frame.RowsBefore(frame.last_visible + 1) == frame.RowsBefore(frame.controls.size());
}

Thumb PlaceThumb(const TextFrame& frame, size_t content) {
  const size_t top = frame.layout.top;
  const size_t rows = frame.layout.height - 1;
  const size_t track = rows - 1;
  // With one row too many the thumb would fill the whole track, and could not be seen to move.
  const bool barely_too_long = content == frame.layout.height;
  content += barely_too_long;

  const size_t skipped = frame.RowsBefore(frame.first_visible);
  size_t above = top + rows * skipped / content;
  size_t below = top + rows * frame.RowsBefore(frame.last_visible) / content;
  size_t length = rows * track / content;
  const bool rounds_up = rows * track % content != 0;

  const bool at_an_end = (frame.last_visible + 1 < frame.controls.size() && above > track) || ShowsLastControl(frame) ||
                         (frame.first_visible > 0 && above == top);
  if (barely_too_long && at_an_end && top + skipped < track) {
    above = top + skipped;
    below = above + length + 1;
  }
  if (below - above < 2 || length == 0) length = 1;
  if (below - above - 1 != length) {
    if (above + length + 1 > top + track) above = Minus(top + track, length + 1);
    below = above + length + 1;
  }
  return {above, below, length + rounds_up};
}

}  // namespace

void UpdateScrollBar(TextFrame& frame) {
  const FrameLayout& layout = frame.layout;
  const size_t content = frame.RowsBefore(frame.controls.size());
  const bool had_bar = frame.has_scroll_bar;
  frame.has_scroll_bar = content >= layout.height && frame.controls.size() > 1;
  if (frame.page_index == 0 || !(had_bar || frame.has_scroll_bar)) return;

  Thumb thumb = frame.has_scroll_bar ? PlaceThumb(frame, content) : Thumb();
  const size_t bottom = layout.top + layout.height - 2;
  const auto glyph_at = [&](size_t row) {
    if (!frame.has_scroll_bar) return u' ';
    if (row == layout.top) return kUpTriangle;
    if (row == bottom) return kDownTriangle;
    if (row <= thumb.above || row >= thumb.below || thumb.cells == 0) return kLightShade;
    --thumb.cells;
    return kFullBlock;
  };
  for (size_t row = layout.top; row <= bottom; ++row)
    DrawGlyph(layout.left + layout.width, row, glyph_at(row), kBarAttribute);
}
