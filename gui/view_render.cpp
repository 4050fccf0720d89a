// CView: rendering into its surface, and compositing the surfaces of a tree.
#include "gui/compositor.h"
#include "gui/surface.h"
#include "gui/widget.h"

namespace {

Rect BoundingBox(std::span<const Rect> rects) {
  Rect box;
  for (const Rect& rect : rects) box = box.Union(rect);
  return box;
}

// `bounds` and `rects` are in screen coordinates.
void CompositeSurface(Canvas& canvas, CSurface& surface, const Rect& bounds, std::span<const Rect> rects, Point origin,
                      const BitmapEffect& effect) {
  const Bitmap& bitmap = surface.GetBitmap();
  // A colour matrix can make clear pixels visible, so the drawn area is enough only without one.
  const bool whole = bitmap.IsOpaque() || effect.colour_matrix;
  const Rect content = (whole ? bitmap.Bounds() : surface.GetCanvas().GetDrawnArea()).Moved(bounds.left, bounds.top);
  for (const Rect& rect : rects) {
    if (!canvas.GetMatrix().IsTranslation()) {
      // Turned, any part of the surface may land in the rectangle.
      const ScopedCanvasState state(canvas);
      // `origin` is the screen position of the canvas's top left corner, so subtracting it turns
      // screen coordinates into canvas ones.
      canvas.ClipDeviceRect(rect.Moved(-origin.x, -origin.y));
      canvas.DrawBitmap(bitmap, bounds.left - origin.x, bounds.top - origin.y, effect);
    } else if (const Point shift{RoundToInt(canvas.GetMatrix().dx), RoundToInt(canvas.GetMatrix().dy)};
               rect.Moved(-shift.x, -shift.y).Intersects(content)) {
      // The same part is given twice, relative to the surface and to the canvas. For a view at 100
      // and an unshifted rectangle from 120 to 150, the source runs from 20 to 50.
      const Rect part = rect.Moved(-shift.x, -shift.y).Intersection(content);
      canvas.DrawBitmapRect(bitmap, part.Moved(-bounds.left, -bounds.top), part.Moved(-origin.x, -origin.y), effect);
    }
  }
}

}  // namespace

bool CView::IsCulled() const {
  if (!visible_) return true;
  const CView* top = CCompositor::Instance().GetTopView();
  if (!top) return false;
  auto within = [](int32_t start, int32_t size, int32_t limit) {
    // Touching an edge counts as within: a view at -50 with size 50 is kept, one at -51 is culled.
    return (start >= 0 || start + size >= 0) && start <= limit;
  };
  return !within(absolute_x_, width_, top->width_) || !within(absolute_y_, height_, top->height_);
}

bool CView::CullIfOffScreen() {
  if (!IsCulled()) return false;
  DropCacheSurfaces();
  return true;
}

void CView::DropCacheSurfaces() {
  // A view that loses its surface has to be rendered again once it is back on screen.
  if (surface_) dirty_ = true;
  surface_.reset();
  flattened_surface_.reset();
  flattened_valid_ = false;
  for (CView* child = first_child_; child; child = child->next_sibling_) child->DropCacheSurfaces();
}

bool CView::EnsureSurface() {
  if (!surface_) surface_ = CSurface::Create(width_, height_);
  return surface_ != nullptr;
}

// For callers that write pixels directly. The whole surface is recorded as drawn, since the canvas
// can't see those writes and CompositeSurface would leave them out. Null if no surface could be
// created.
Pixel* CView::LockCacheSurface() {
  renders_content_ = true;
  if (!EnsureSurface()) return nullptr;
  Bitmap& bitmap = surface_->GetBitmap();
  bitmap.SetOpaque(opaque_);
  surface_->GetCanvas().AddDrawnArea(bitmap.Bounds());
  return bitmap.Row(0);
}

void CView::RenderPass() {
  if (CullIfOffScreen()) return;
  // If the surface can't be created, `dirty_` stays set and the next pass tries again.
  if (dirty_ && renders_content_ && EnsureSurface()) {
    RenderSurface();
    dirty_ = false;
    // The view's own flattened copy has to be dropped here, as Invalidate only starts at the
    // parent.
    InvalidateFlattened();
    Invalidate();
  }
  for (CView* child = first_child_; child; child = child->next_sibling_) child->RenderPass();
}

void CView::RenderSurface() {
  Canvas& canvas = surface_->GetCanvas();
  const bool solid = AlphaOf(background_colour_) == kOpaque;
  // A solid background covers the old content anyway, so erasing would be wasted work.
  if (!keep_content_ && !solid) canvas.Erase();
  {
    const ScopedCanvasState state(canvas);
    canvas.Scale(content_scale_, content_scale_);
    canvas.Fill({.colour = background_colour_});
    if (draw_image_ && image_) canvas.DrawBitmapRect(*image_, image_->Bounds(), {0, 0, width_, height_});
    if (widget_) widget_->Paint(canvas);
  }
  Bitmap& bitmap = surface_->GetBitmap();
  // `opaque_` or a solid background settles the matter without examining the pixels.
  opaque_ || solid ? bitmap.SetOpaque(true) : bitmap.DetectOpacity();
}

// True only if the view surely covers all of `area`; a fade, a turn or a colour matrix on its
// surface rules that out. A view with no opaque surface can still qualify through a single child.
bool CView::HidesWhatIsBehind(const Rect& area) const {
  if (!visible_ || alpha_ != kOpaque || rotation_ != 0 || !GetBounds().Contains(area)) return false;
  if (surface_ && surface_->GetBitmap().IsOpaque() && !use_colour_matrix_) return true;
  return FindCoveringChild(area) != nullptr;
}

CView* CView::FindCoveringChild(const Rect& area) const {
  CView* child = last_child_;
  while (child && !child->HidesWhatIsBehind(area)) child = child->prev_sibling_;
  return child;
}

void CView::CompositePass(Canvas& canvas, std::span<const Rect> rects, const Rect& clip, Point origin) {
  if (!visible_) return;
  // Has to come before this view draws anything, so that only what lies behind it is blurred.
  if (blurs_background_) CCompositor::Instance().BlurBackBuffer(canvas);
  const Rect visible = GetBounds().Intersection(clip);
  if (visible.IsEmpty()) return;
  // Only for clipping views, as the children of others may reach into the rectangles from outside.
  // The rectangles are in screen coordinates, so the test needs an untransformed canvas.
  if (clipping_ && canvas.GetMatrix().IsIdentity() && !visible.Intersects(BoundingBox(rects))) return;

  std::optional<ScopedCanvasState> state;
  if (clipping_ || rotation_ != 0) state.emplace(canvas);
  // Set before the rotation, so the clip stays upright; GetPaintedArea relies on the same order.
  if (clipping_) canvas.ClipRect(visible.Moved(-origin.x, -origin.y));
  if (rotation_ != 0) {
    canvas.Rotate(static_cast<float>(rotation_),
                  {absolute_x_ + pivot_x_ - origin.x, absolute_y_ + pivot_y_ - origin.y});
  }
  if (!flattened_) return CompositeContent(canvas, rects, clip, origin, GetAlphaWithinFlattened());

  if (!flattened_valid_) RebuildFlattened();
  if (flattened_surface_) {
    // The fade is applied once to the finished copy, so overlapping children don't show through
    // each other.
    CompositeSurface(canvas, *flattened_surface_, GetBounds(), rects, origin, {.alpha = GetAlphaWithinFlattened()});
  }
}

// The view's own surface and its children, from the last one that hides all before it: pages stay visible under the
// page that is shown.
void CView::CompositeContent(Canvas& canvas, std::span<const Rect> rects, const Rect& clip, Point origin,
                             uint8_t alpha) {
  const bool may_skip = alpha == kOpaque && first_child_ && canvas.GetMatrix().IsIdentity();
  // If the fourth of five children covers the rectangles, the view's own surface and the first
  // three are skipped, and the fourth and fifth are drawn.
  CView* covering = may_skip ? FindCoveringChild(BoundingBox(rects)) : nullptr;
  if (surface_ && !covering) {
    const ColourMatrix* matrix = use_colour_matrix_ && !flattened_ ? colour_matrix_.get() : nullptr;
    CompositeSurface(canvas, *surface_, GetBounds(), rects, origin, {alpha, matrix});
  }
  for (CView* child = covering ? covering : first_child_; child; child = child->next_sibling_) {
    child->CompositePass(canvas, rects, clip, origin);
  }
}

void CView::RebuildFlattened() {
  flattened_surface_.reset();
  flattened_surface_ = CSurface::Create(width_, height_);
  if (!flattened_surface_) return;
  const Rect bounds = GetBounds();
  // With the view's position as origin, its top left corner lands at 0, 0 of the copy. Alpha is
  // left at kOpaque because CompositePass applies it when it draws the copy.
  CompositeContent(flattened_surface_->GetCanvas(), {&bounds, 1}, bounds, {absolute_x_, absolute_y_}, kOpaque);
  flattened_valid_ = true;
}
