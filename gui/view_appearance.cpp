// CView: the properties that change its look, and what each change has repainted.
#include "gui/compositor.h"
#include "gui/images/image_cache.h"

namespace {

// The bounding box of an area that turns with the view, with a pixel to spare for the soft edges.
Rect TurnWith(const CView& view, const Rect& area) {
  if (view.GetRotation() == 0 || area.IsEmpty()) return area;
  const PointF pivot{view.GetAbsoluteX() + view.GetPivotX(), view.GetAbsoluteY() + view.GetPivotY()};
  return Matrix::Rotation(static_cast<float>(view.GetRotation()), pivot).MapBounds(area).RoundedOut().Grown(1);
}

// `covered` is invalid already, in the coordinates that the children are drawn in.
void InvalidateOverhang(const CView& view, const Rect& covered) {
  // An unturned clipping view cuts its children to bounds that are invalid already. When it is
  // turned, the clip stays put while the children move under it, so they still have to be checked.
  if (view.IsClipping() && view.GetRotation() == 0) return;
  for (const CView* child = view.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (!child->IsVisible()) continue;
    const bool inside = child->GetRotation() == 0 && !child->HasOutset() && covered.Contains(child->GetBounds());
    if (!inside) CCompositor::Instance().InvalidateView(child);
    InvalidateOverhang(*child, inside ? covered : child->GetBounds());
  }
}

// Far cheaper than working out an area, and most changes are to views out of sight: closed lists, pages being built.
bool IsHidden(const CView* view) {
  while (view && view->IsVisible()) view = view->GetParent();
  // The loop stops at the first invisible view, so null means that every view up to the root is
  // visible.
  return view != nullptr;
}

}  // namespace

Rect CView::GetPaintedArea() const {
  if (destroyed_ || IsHidden(this)) return {};
  Rect area = TurnWith(*this, GetBounds().Grown(has_outset_ ? outset_ : 0));
  for (const CView* ancestor = parent_; ancestor && !area.IsEmpty(); ancestor = ancestor->parent_) {
    area = TurnWith(*ancestor, area);
    // CompositePass sets the clip before it rotates the canvas, so the clip doesn't turn with the
    // view. The area is therefore turned first and cut after.
    if (ancestor->clipping_) area = area.Intersection(ancestor->GetBounds());
  }
  return area;
}

void CView::Invalidate() {
  CCompositor::Instance().InvalidateView(this);
  // Starts at the parent: this view's alpha and rotation are applied when its own flattened copy
  // is drawn and are no part of that copy.
  if (parent_) parent_->InvalidateFlattenedUpwards();
}

// Children may lie outside their parent's bounds.
void CView::InvalidateTree() {
  Invalidate();
  // InvalidateOverhang checks the visibility of descendants only, so a hidden ancestor has to be
  // ruled out here.
  if (!IsHidden(this)) InvalidateOverhang(*this, GetBounds());
}

void CView::InvalidateFlattenedUpwards() {
  for (CView* view = this; view; view = view->parent_) view->InvalidateFlattened();
}

void CView::Redraw() { CCompositor::Instance().RequestLayout(this); }

void CView::MarkLayout() {
  NotifyListeners(kViewMarkedForLayout);
  dirty_ = true;
}

// The painted area can depend on the field, so it is invalidated under the old value and again
// under the new one. A view of 100 by 20 that turns by 90 degrees leaves a wide strip and enters a
// tall one.
template <typename T>
void CView::SetAndInvalidate(T& field, T value) {
  if (field == value) return;
  InvalidateTree();
  field = value;
  InvalidateTree();
}

void CView::SetAlpha(uint8_t alpha) { SetAndInvalidate(alpha_, alpha); }
void CView::SetRotation(int32_t degrees) { SetAndInvalidate(rotation_, degrees); }
void CView::SetPivotX(int32_t x) { SetAndInvalidate(pivot_x_, x); }
void CView::SetPivotY(int32_t y) { SetAndInvalidate(pivot_y_, y); }
void CView::SetHasOutset(bool on) { SetAndInvalidate(has_outset_, on); }
void CView::SetOutset(int32_t outset) { SetAndInvalidate(outset_, outset); }

uint8_t CView::GetEffectiveAlpha() const { return FadedAlpha(false); }

uint8_t CView::GetAlphaWithinFlattened() const { return FadedAlpha(true); }

// Multiplies the alphas up the tree, rounding down at each level: half alpha in a half-faded
// parent gives about a quarter. With `stop_at_flattened`, the nearest flattened ancestor's alpha
// is left out, because it is applied to the whole copy.
uint8_t CView::FadedAlpha(bool stop_at_flattened) const {
  uint32_t alpha = alpha_;
  for (const CView* ancestor = parent_; ancestor && !(stop_at_flattened && ancestor->flattened_);
       ancestor = ancestor->parent_) {
    alpha = alpha * ancestor->alpha_ / kOpaque;
  }
  return alpha;
}

void CView::SetFlattened(bool flattened) {
  // Cleared even if the value stays the same, so a flattened view is rebuilt at its next
  // composite.
  flattened_valid_ = false;
  SetAndInvalidate(flattened_, flattened);
}

void CView::SetClipping(bool clipping) {
  SetAndInvalidate(clipping_, clipping);
  Redraw();
}

void CView::SetBackgroundColour(Colour colour) {
  background_colour_ = colour;
  renders_content_ = true;
  Redraw();
}

void CView::SetSecondColour(Colour colour) {
  second_colour_ = colour;
  renders_content_ = true;
  Redraw();
}

void CView::SetDecoration(bool& field, bool on) {
  field = on;
  // RenderPass renders only views with this flag. Switching a decoration off leaves it set, so
  // that the surface can be rendered again without the decoration.
  if (on) renders_content_ = true;
  Redraw();
}

void CView::SetShadow(bool on) { SetDecoration(shadow_, on); }
void CView::SetBorder(bool on) { SetDecoration(border_, on); }
void CView::SetFill(bool on) { SetDecoration(fill_, on); }
void CView::SetDrawImage(bool draw) { SetDecoration(draw_image_, draw); }

void CView::SetContentScale(float scale) {
  content_scale_ = scale;
  Redraw();
}

void CView::SetColourMatrix(const ColourMatrix& matrix) { colour_matrix_ = std::make_unique<ColourMatrix>(matrix); }

int32_t CView::GetImageWidth() const { return image_ ? image_->Width() : 0; }
int32_t CView::GetImageHeight() const { return image_ ? image_->Height() : 0; }

// Null is allowed: the size getters then give 0 and RenderSurface draws no image. A bitmap shows
// only while `draw_image_` is set.
void CView::SetImage(const Bitmap* image) {
  image_ = image;
  Redraw();
}

void CView::SetImageFromPath(std::string_view path) { SetImage(CImageCache::Instance().GetByPath(path)); }

void CView::SetImageFromPackage(const EFI_GUID& package, uint16_t image_id) {
  SetImage(CImageCache::Instance().GetByHiiImageId(package, image_id));
}

// The pixels are stored with the view's current width and height, so the view must have its size
// before this call.
void CView::SetImageFromMemory(const void* pixels, size_t size, const EFI_GUID& key) {
  SetImage(CImageCache::Instance().StorePixels(pixels, size, width_, height_, key));
}
