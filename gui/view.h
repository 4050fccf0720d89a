// The node of the scene graph: tree links, geometry, drawing state and a cached surface.
//
// Lifetime. `new CView(parent)` belongs to the parent; a view without one lives until somebody calls Destroy. Handlers
// destroy their own pages all the time, so a view dies in two steps:
//  - Destroy (or the parent's RemoveChild) takes the subtree off the screen at once. It gets no more input, focus,
//    timers, messages or updates, and each widget hears OnViewDestroyed.
//  - Views and widgets are freed only between two passes of the main loop, when no handler is running.
// So whatever a handler could reach when it began stays safe to call until it returns, also across a modal loop. A
// pointer to a view that may die first, kept from one pass to the next, must be a WeakView.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "gui/layout.h"
#include "gui/update_queue.h"
#include "platform/kit/colour.h"
#include "platform/kit/geometry.h"
#include "platform/uefi/types.h"

class Bitmap;
class Canvas;
class CSurface;
class CView;
class CWidget;
enum KEY_ACTION : uint32_t;
enum ViewMessage : uint32_t;
enum class BlurStyle;

struct PointerEvent {
  int32_t x = 0;  // relative to the view that got the event first
  int32_t y = 0;
  CView* target = nullptr;  // the view under the pointer, if any
};

enum class Alignment : uint32_t { Start, Centre, End, None };

// What a view tells its listeners. A listener hears every event that shares a bit with its mask, so the last two also
// reach those who listen for a move or for layout.
enum ViewEvent : uint32_t {
  kViewLeftChanged = 0x1,
  kViewTopChanged = 0x2,
  kViewWidthChanged = 0x4,
  kViewHeightChanged = 0x8,
  kViewMarkedForLayout = 0x10,
  kViewBroughtToFront = 0x11,
  kViewRelaidOut = 0x12,
};

// A pointer to a view that reads as null once the view is destroyed.
class WeakView {
 public:
  constexpr WeakView() = default;
  WeakView(CView* view);

  CView* get() const;
  CView* operator->() const { return get(); }
  operator CView*() const { return get(); }

 private:
  Ref<RefCounted> view_;
};

class CView final : public RefCounted {
 public:
  explicit CView(CView* parent);

  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  // For the main loop and the end of setup: no handler may be running.
  static void FreeDestroyedViews();

  // The tree. The last child is the front-most.
  CView* GetParent() const { return parent_; }
  CView* GetFirstChild() const { return first_child_; }
  CView* GetLastChild() const { return last_child_; }
  CView* GetNextSibling() const { return next_sibling_; }
  CView* GetPrevSibling() const { return prev_sibling_; }
  // Appends the child, taking it from the parent that it had.
  CView* AddChild(CView* child);
  // Tells the layout.
  void OnChildAdded(CView* child);
  // Destroys the child.
  void RemoveChild(CView* child);
  void MoveChildToEnd(CView* child);
  void MoveChildToStart(CView* child);
  // Restacks the children in the given order, behind those not named. Views that are not children are passed over.
  void ReorderChildren(std::span<CView* const> order);
  void BringToFront();
  void SendToBack();
  bool IsDescendantOf(const CView* ancestor) const;
  CView* FindById(uint32_t id);
  uint32_t GetId() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }

  CWidget* GetWidget() const { return widget_.get(); }
  // Takes over the reference that the widget was born with.
  void SetWidget(CWidget* widget);

  // Geometry. Left and top count from the anchor, which is normally the parent.
  int32_t GetLeft() const { return left_; }
  int32_t GetTop() const { return top_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  void SetLeft(int32_t left);
  void SetTop(int32_t top);
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  // The four setters, in that order.
  void SetGeometry(int32_t left, int32_t top, int32_t width, int32_t height);
  int32_t GetAbsoluteX() const { return absolute_x_; }
  int32_t GetAbsoluteY() const { return absolute_y_; }
  int32_t GetRelativeX(const CView* other) const { return other->absolute_x_ - absolute_x_; }
  int32_t GetRelativeY(const CView* other) const { return other->absolute_y_ - absolute_y_; }
  // In screen coordinates.
  Rect GetBounds() const { return Rect::FromSize(absolute_x_, absolute_y_, width_, height_); }
  bool ContainsPoint(int32_t x, int32_t y) const { return GetBounds().Contains(x, y); }
  bool IsOnScreen() const;
  CView* HitTest(int32_t x, int32_t y, bool only_accepting);
  CView* GetClipAncestor() const;
  void KeepInsideClipAncestor();
  bool GetKeepInside() const { return keep_inside_; }
  void SetKeepInside(bool keep) { keep_inside_ = keep; }

  CView* GetAnchor() const { return anchor_; }
  void SetAnchor(CView* anchor);
  // The anchor that children take when they are added, unless they keep theirs.
  CView* GetChildAnchor() const { return child_anchor_; }
  void SetChildAnchor(CView* anchor) { child_anchor_ = anchor; }
  bool GetKeepsAnchor() const { return keeps_anchor_; }
  void SetKeepsAnchor(bool keeps) { keeps_anchor_ = keeps; }

  Alignment GetHorizontalAlignment() const { return horizontal_alignment_; }
  Alignment GetVerticalAlignment() const { return vertical_alignment_; }
  void SetHorizontalAlignment(Alignment alignment);
  void SetVerticalAlignment(Alignment alignment);
  int32_t GetMarginX() const { return margin_x_; }
  int32_t GetMarginY() const { return margin_y_; }
  void SetMarginX(int32_t margin) { margin_x_ = margin; }
  void SetMarginY(int32_t margin) { margin_y_ = margin; }

  // Layout and fitting to the children.
  CLayout* GetLayout() const { return layout_.get(); }
  // Null keeps the old layout.
  void SetLayout(Ref<CLayout> layout);
  void Relayout();
  void AutoSize();
  void OnChildGeometryChanged(bool relayout);
  bool IsExcludedFromLayout() const { return excluded_from_layout_; }
  void SetExcludedFromLayout(bool excluded) { excluded_from_layout_ = excluded; }
  bool GetFitSize() const { return fit_size_; }
  bool GetFitWidth() const { return fit_width_; }
  bool GetFitHeight() const { return fit_height_; }
  void SetFitSize(bool fit) { fit_size_ = fit; }
  void SetFitWidth(bool fit) { fit_width_ = fit; }
  void SetFitHeight(bool fit) { fit_height_ = fit; }
  int32_t GetInsetLeft() const { return inset_left_; }
  int32_t GetInsetRight() const { return inset_right_; }
  void SetInsetLeft(int32_t inset) { inset_left_ = inset; }
  void SetInsetRight(int32_t inset) { inset_right_ = inset; }

  // Listeners, e.g. AddListener(MakeUpdatable([this] { ... }), kViewRelaidOut). A destroyed view drops its listeners
  // with their pending updates.
  void AddListener(Ref<CUpdatable> listener, uint32_t mask);
  void RemoveListener(CUpdatable* listener);
  void NotifyListeners(uint32_t mask);

  // Appearance.
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  static constexpr uint8_t kOpaque = 255;
  uint8_t GetAlpha() const { return alpha_; }
  void SetAlpha(uint8_t alpha);
  // Own alpha, faded by every ancestor's.
  uint8_t GetEffectiveAlpha() const;
  // The same up to the nearest flattened ancestor, whose bitmap is faded as a whole.
  uint8_t GetAlphaWithinFlattened() const;
  int32_t GetRotation() const { return rotation_; }
  int32_t GetPivotX() const { return pivot_x_; }
  int32_t GetPivotY() const { return pivot_y_; }
  void SetRotation(int32_t degrees);
  void SetPivotX(int32_t x);
  void SetPivotY(int32_t y);
  Colour GetBackgroundColour() const { return background_colour_; }
  void SetBackgroundColour(Colour colour);
  // The colour of text and lines; a new view starts with its parent's.
  Colour GetSecondColour() const { return second_colour_; }
  void SetSecondColour(Colour colour);
  bool IsClipping() const { return clipping_; }
  void SetClipping(bool clipping);
  bool HasShadow() const { return shadow_; }
  bool HasBorder() const { return border_; }
  bool HasFill() const { return fill_; }
  void SetShadow(bool on);
  void SetBorder(bool on);
  void SetFill(bool on);
  // By how much drawing may exceed the bounds on every side.
  bool HasOutset() const { return has_outset_; }
  int32_t GetOutset() const { return outset_; }
  void SetHasOutset(bool on);
  void SetOutset(int32_t outset);
  BlurStyle GetTextBlurStyle() const { return text_blur_style_; }
  void SetTextBlurStyle(BlurStyle style) { text_blur_style_ = style; }
  bool BlursBackground() const { return blurs_background_; }
  void SetBlursBackground(bool blurs) { blurs_background_ = blurs; }
  float GetContentScale() const { return content_scale_; }
  void SetContentScale(float scale);
  bool GetUseColourMatrix() const { return use_colour_matrix_; }
  void SetUseColourMatrix(bool use) { use_colour_matrix_ = use; }
  void SetColourMatrix(const ColourMatrix& matrix);
  bool GetRendersContent() const { return renders_content_; }
  void SetRendersContent(bool renders) { renders_content_ = renders; }
  bool IsOpaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }
  // The surface is not cleared before it is rendered again.
  bool GetKeepContent() const { return keep_content_; }
  void SetKeepContent(bool keep) { keep_content_ = keep; }
  // The subtree is composited once, into a bitmap that serves until something in it changes.
  bool IsFlattened() const { return flattened_; }
  void SetFlattened(bool flattened);

  // The picture, stretched over the view. It belongs to the image cache and is null until one is set.
  const Bitmap* GetImage() const { return image_; }
  int32_t GetImageWidth() const;
  int32_t GetImageHeight() const;
  void SetImageFromPath(std::string_view path);
  // Image id 0 stands for the firmware file that `package` names.
  void SetImageFromPackage(const EFI_GUID& package, uint16_t image_id);
  // Raw pixels of the view's current size, taken as opaque.
  void SetImageFromMemory(const void* pixels, size_t size, const EFI_GUID& key);
  bool GetDrawImage() const { return draw_image_; }
  void SetDrawImage(bool draw);

  // Invalidate has the view's area composited again; Redraw has its surface rendered again first.
  void Invalidate();
  void Redraw();
  void MarkLayout();
  bool IsDirty() const { return dirty_; }
  void InvalidateFlattened() { flattened_valid_ = false; }
  // The screen area that the view's own surface can touch, with outset, rotations and clips; empty when hidden.
  Rect GetPaintedArea() const;
  void RenderPass();
  // `origin` is the screen position of the bitmap that the canvas draws into; the rectangles must not overlap.
  void CompositePass(Canvas& canvas, std::span<const Rect> rects, const Rect& clip, Point origin);
  // Whether the view, or one view below it, is opaque all over the area.
  bool HidesWhatIsBehind(const Rect& area) const;
  bool CullIfOffScreen();
  void DropCacheSurfaces();
  CSurface* GetCacheSurface() const { return surface_.get(); }
  // The surface's pixels, for a widget that writes them itself; null without memory.
  Pixel* LockCacheSurface();

  // Focus.
  bool IsFocusable() const { return focusable_; }
  void SetFocusable(bool focusable) { focusable_ = focusable; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // While this view has the focus, keys go to the next view of the focus chain.
  bool GetKeyForwarding() const { return key_forwarding_; }
  void SetKeyForwarding(bool forwarding) { key_forwarding_ = forwarding; }
  CView* GetFocusedChild() const { return focused_child_; }
  void SetFocusedChild(CView* view) { focused_child_ = view; }
  // Search `from`, its siblings on that side and everything below them; `from` may be null.
  CView* FindNextFocusable(CView* from) const;
  CView* FindPrevFocusable(CView* from) const;
  void UpdateFocusMark();
  CView* GetMarkedView() const { return marked_view_; }
  void SetMarkedView(CView* view) { marked_view_ = view; }
  bool GetTracksFocusMark() const { return tracks_focus_mark_; }
  void SetTracksFocusMark(bool tracks) { tracks_focus_mark_ = tracks; }
  bool IsFocusMarked() const { return focus_marked_; }
  void SetFocusMarked(bool marked) { focus_marked_ = marked; }
  void NotifyPress();
  void NotifyRelease();

  // Events for the widget.
  bool AcceptsPointer() const { return accepts_pointer_; }
  void SetAcceptsPointer(bool accepts) { accepts_pointer_ = accepts; }
  bool SendKeyAction(KEY_ACTION action);
  void SendMessage(ViewMessage message);
  // To the nearest ancestor that has a widget.
  void SendMessageUp(ViewMessage message);
  void BroadcastMessage(ViewMessage message);
  void Timer(uint32_t argument);
  // A view without a widget passes these on to its parent.
  void PointerDown(const PointerEvent& event);
  void PointerUp(const PointerEvent& event);
  void PointerUpElsewhere(const PointerEvent& event);
  void PointerEnter(const PointerEvent& event);
  void PointerLeave(const PointerEvent& event);
  // These stop at a view without a widget.
  void Click(const PointerEvent& event);
  void MiddleButton(const PointerEvent& event);
  void PointerMove(const PointerEvent& event);
  void PointerDrag(const PointerEvent& event);

 private:
  struct Axis;
  struct Listener {
    Ref<CUpdatable> updatable;
    uint32_t mask;
  };
  using PointerHandler = void (CWidget::*)(const PointerEvent&);

  static const Axis kHorizontal;
  static const Axis kVertical;

  ~CView() override;

  void SetParent(CView* parent);
  void Link(CView* child, CView* before);
  void Unlink(CView* child);
  void Restack(CView* child, CView* before);
  void Retire();
  void Dismantle();

  void SetPosition(const Axis& axis, int32_t position);
  void SetSize(const Axis& axis, int32_t size);
  int32_t AbsolutePosition(const Axis& axis) const;
  void UpdateDescendantPositions(const Axis& axis);
  void ApplyAlignment();
  void Align(const Axis& axis);
  void LayOutChildren();
  template <typename T>
  void SetAndInvalidate(T& field, T value);
  void SetDecoration(bool& field, bool on);

  uint8_t FadedAlpha(bool stop_at_flattened) const;
  void SetImage(const Bitmap* image);
  void InvalidateTree();
  void InvalidateFlattenedUpwards();
  bool IsCulled() const;
  bool EnsureSurface();
  void RenderSurface();
  CView* FindCoveringChild(const Rect& area) const;
  void CompositeContent(Canvas& canvas, std::span<const Rect> rects, const Rect& clip, Point origin, uint8_t alpha);
  void RebuildFlattened();

  CView* FindFocusable(CView* from, CView* CView::*sibling, CView* CView::*first) const;
  CWidget* LiveWidget() const { return destroyed_ ? nullptr : widget_.get(); }
  void Deliver(PointerHandler handler, const PointerEvent& event);
  void DeliverOrBubble(PointerHandler handler, const PointerEvent& event);

  CView* parent_ = nullptr;
  CView* first_child_ = nullptr;
  CView* last_child_ = nullptr;
  CView* next_sibling_ = nullptr;
  CView* prev_sibling_ = nullptr;
  Ref<CWidget> widget_;
  Ref<CLayout> layout_;
  WeakView anchor_;
  WeakView child_anchor_;
  WeakView focused_child_;
  WeakView marked_view_;
  std::vector<Listener> listeners_;
  std::unique_ptr<CSurface> surface_;
  std::unique_ptr<CSurface> flattened_surface_;
  std::unique_ptr<ColourMatrix> colour_matrix_;
  const Bitmap* image_ = nullptr;

  uint32_t id_ = 0;
  int32_t left_ = 0;
  int32_t top_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t absolute_x_ = 0;
  int32_t absolute_y_ = 0;
  int32_t rotation_ = 0;
  int32_t pivot_x_ = 0;
  int32_t pivot_y_ = 0;
  int32_t margin_x_ = 0;
  int32_t margin_y_ = 0;
  int32_t inset_left_ = 0;
  int32_t inset_right_ = 0;
  int32_t outset_ = 0;
  Alignment horizontal_alignment_ = Alignment::None;
  Alignment vertical_alignment_ = Alignment::None;
  Colour background_colour_ = 0;
  Colour second_colour_ = 0;
  BlurStyle text_blur_style_{};
  float content_scale_ = 1;
  uint8_t alpha_ = kOpaque;

  bool destroyed_ = false;
  bool dirty_ = false;
  bool visible_ = true;
  bool enabled_ = false;
  bool focusable_ = false;
  bool key_forwarding_ = false;
  bool tracks_focus_mark_ = false;
  bool focus_marked_ = false;
  bool accepts_pointer_ = false;
  bool clipping_ = false;
  bool keeps_anchor_ = false;
  bool keep_inside_ = false;
  bool excluded_from_layout_ = false;
  bool fit_size_ = false;
  bool fit_width_ = false;
  bool fit_height_ = false;
  bool shadow_ = false;
  bool border_ = true;
  bool fill_ = true;
  bool has_outset_ = false;
  bool blurs_background_ = false;
  bool use_colour_matrix_ = false;
  bool draw_image_ = false;
  bool renders_content_ = false;
  bool opaque_ = false;
  bool keep_content_ = false;
  bool flattened_ = false;
  bool flattened_valid_ = false;
};

inline WeakView::WeakView(CView* view) : view_(view) {}

inline CView* WeakView::get() const {
  auto* view = static_cast<CView*>(view_.get());
  return view && !view->IsDestroyed() ? view : nullptr;
}

// The view of the control that gained the focus last. Containers put their own view here as the news travels up.
extern WeakView gFocusedControlView;
