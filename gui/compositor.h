// Stands between the view tree and the screen: collects the areas that changed, composites just those into the back
// buffer and copies them out.
#pragma once

#include <vector>

#include "gui/event_loop.h"
#include "gui/view.h"

class CCompositor final : public CPhaseCallback {
 public:
  static constexpr size_t kMaxDirtyRects = 40;

  static CCompositor& Instance();

  // Makes a back buffer of the view's size and registers for the layout and paint phases. False without memory.
  [[nodiscard]] bool SetTopView(CView* view);
  // Frees the back buffer.
  void ClearTopView();
  CView* GetTopView() const { return top_view_; }
  const Rect& GetScreenRect() const { return screen_rect_; }
  // Null without a top view.
  Bitmap* GetBackBuffer() const;

  CView* GetCursorView() const { return cursor_view_; }
  void SetCursorView(CView* view) { cursor_view_ = view; }
  CView* GetTooltipView() const { return tooltip_view_; }
  void SetTooltipView(CView* view) { tooltip_view_ = view; }
  // Gets the keys while no view has the focus.
  CView* GetCurrentPageView() const { return current_page_view_; }
  void SetCurrentPageView(CView* view) { current_page_view_ = view; }

  // While suspended, the back buffer is kept up to date but the screen is not.
  void SetOutputSuspended(bool suspended) { output_suspended_ = suspended; }

  void RequestLayout(CView* view);
  void InvalidateView(const CView* view);
  void InvalidateRect(const Rect& rect);
  // The next paint copies the whole back buffer to the screen, over whatever else was drawn there meanwhile. Nothing
  // is composited again for it: the back buffer always holds the whole frame.
  void RepaintScreen();
  // Entries never overlap; one that was merged into another stays behind, empty.
  std::span<const Rect> GetDirtyRects() const { return dirty_; }

  // For a view that blurs its background; does nothing unless the canvas is the back buffer's.
  void BlurBackBuffer(const Canvas& canvas);

  void OnPhase(Phase phase, uint32_t parameter) override;

 private:
  CCompositor();
  ~CCompositor();

  void MergeInto(Rect& entry, const Rect& rect);
  void PaintDirtyRects();

  WeakView top_view_;
  WeakView cursor_view_;
  WeakView tooltip_view_;
  WeakView current_page_view_;
  std::unique_ptr<CSurface> back_buffer_;
  Rect screen_rect_;
  std::vector<Rect> dirty_;
  bool output_suspended_ = false;
  bool blurred_ = false;
  bool repaint_screen_ = false;
};

// Blurs the bitmap in place with a box of radius 10 and makes it opaque.
void BoxBlurScreen(Bitmap& bitmap);
