#include "gui/compositor.h"

#include <utility>

#include "gui/screen.h"
#include "gui/surface.h"

namespace {

constexpr int32_t kBlurRadius = 10;

bool ShowsBlurredBackground(const CView& view) {
  if (!view.IsVisible()) return false;
  if (view.BlursBackground()) return true;
  for (const CView* child = view.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (ShowsBlurredBackground(*child)) return true;
  }
  return false;
}

// A pixel's red, green and blue, each in a field of its own that is wide enough for the sum of every tap.
constexpr int kRedField = 32;
constexpr int kGreenField = 16;
constexpr int kBlueField = 0;
constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 0;
constexpr uint32_t kChannel = 0xFF;

uint64_t Spread(Pixel pixel) {
  const auto channel = [pixel](int shift) { return uint64_t{pixel >> shift & kChannel}; };
  return channel(kRedShift) << kRedField | channel(kGreenShift) << kGreenField | channel(kBlueShift) << kBlueField;
}

void BoxBlurLine(Pixel* line, int32_t length, size_t stride, std::span<uint64_t> copy) {
  constexpr uint32_t kTaps = 2 * kBlurRadius + 1;
  for (int32_t i = 0; i < length; ++i) copy[i] = Spread(line[i * stride]);
  auto at = [&](int32_t i) { return copy[std::clamp(i, 0, length - 1)]; };
  uint64_t sum = 0;
  for (int32_t i = -kBlurRadius; i <= kBlurRadius; ++i) sum += at(i);
  for (int32_t i = 0; i < length; ++i) {
    auto mean = [sum](int field) { return static_cast<uint16_t>(sum >> field) / kTaps; };
    line[i * stride] =
        kOpaqueBlack | mean(kRedField) << kRedShift | mean(kGreenField) << kGreenShift | mean(kBlueField) << kBlueShift;
    sum += at(i + kBlurRadius + 1) - at(i - kBlurRadius);
  }
}

}  // namespace

void BoxBlurScreen(Bitmap& bitmap) {
  Buffer copy = Buffer::Allocate(std::max(bitmap.Width(), bitmap.Height()) * sizeof(uint64_t));
  if (!copy) return;
  for (int32_t y = 0; y < bitmap.Height(); ++y) BoxBlurLine(bitmap.Row(y), bitmap.Width(), 1, copy.AsArray<uint64_t>());
  for (int32_t x = 0; x < bitmap.Width(); ++x) {
    BoxBlurLine(bitmap.Row(0) + x, bitmap.Height(), bitmap.Width(), copy.AsArray<uint64_t>());
  }
}

CCompositor::CCompositor() = default;
CCompositor::~CCompositor() = default;

CCompositor& CCompositor::Instance() {
  static auto* compositor = new CCompositor;
  return *compositor;
}

bool CCompositor::SetTopView(CView* view) {
  ClearTopView();
  back_buffer_ = CSurface::Create(view->GetWidth(), view->GetHeight());
  if (!back_buffer_) return false;
  top_view_ = view;
  screen_rect_ = view->GetBounds();
  CEventLoop::Instance().AddPhaseCallback(this, Phase::Layout, 0);
  CEventLoop::Instance().AddPhaseCallback(this, Phase::Paint, 1);
  RequestLayout(view);
  InvalidateRect(screen_rect_);
  return true;
}

void CCompositor::ClearTopView() {
  top_view_ = nullptr;
  back_buffer_.reset();
  screen_rect_ = {};
  dirty_.clear();
  repaint_screen_ = false;
}

Bitmap* CCompositor::GetBackBuffer() const { return back_buffer_ ? &back_buffer_->GetBitmap() : nullptr; }

void CCompositor::RequestLayout(CView* view) {
  view->MarkLayout();
  CEventLoop::Instance().RequestPhase(Phase::Layout);
}

void CCompositor::InvalidateView(const CView* view) { InvalidateRect(view->GetPaintedArea()); }

void CCompositor::InvalidateRect(const Rect& rect) {
  const Rect area = rect.Intersection(screen_rect_);
  if (area.IsEmpty()) return;
  const auto hit =
      std::find_if(dirty_.begin(), dirty_.end(), [&](const Rect& entry) { return entry.Intersects(area); });
  if (hit != dirty_.end()) {
    MergeInto(*hit, area);
  } else if (dirty_.size() < kMaxDirtyRects) {
    dirty_.push_back(area);
  } else {
    dirty_.assign(1, screen_rect_);
  }
  CEventLoop::Instance().RequestPhase(Phase::Paint);
}

void CCompositor::RepaintScreen() {
  if (!top_view_) return;
  repaint_screen_ = true;
  CEventLoop::Instance().RequestPhase(Phase::Paint);
}

// Where entries overlapped, translucent views would be blended twice.
void CCompositor::MergeInto(Rect& entry, const Rect& rect) {
  bool grew = !entry.Contains(rect);
  entry = entry.Union(rect);
  while (std::exchange(grew, false)) {
    for (Rect& other : dirty_) {
      if (&other == &entry || !other.Intersects(entry)) continue;
      entry = entry.Union(std::exchange(other, {}));
      grew = true;
    }
  }
}

void CCompositor::BlurBackBuffer(const Canvas& canvas) {
  if (back_buffer_ && &canvas == &back_buffer_->GetCanvas()) BoxBlurScreen(back_buffer_->GetBitmap());
}

void CCompositor::OnPhase(Phase phase, uint32_t) {
  if (!top_view_) return;
  if (phase == Phase::Layout) top_view_->RenderPass();
  if (phase == Phase::Paint) PaintDirtyRects();
}

void CCompositor::PaintDirtyRects() {
  // A blur takes in the whole back buffer, and all of it has to be put right when the blur goes.
  const bool was_blurred = std::exchange(blurred_, ShowsBlurredBackground(*top_view_));
  if (was_blurred || blurred_) dirty_.assign(1, screen_rect_);
  std::erase_if(dirty_, [](const Rect& rect) { return rect.IsEmpty(); });

  Canvas& canvas = back_buffer_->GetCanvas();
  for (const Rect& rect : dirty_) {
    if (!top_view_->HidesWhatIsBehind(rect)) canvas.ReplaceDeviceRect(rect, kOpaqueBlack);
  }
  top_view_->CompositePass(canvas, dirty_, screen_rect_, {});
  if (!output_suspended_) {
    const bool whole = std::exchange(repaint_screen_, false);
    CScreen::Instance().BlitRects(whole ? std::span(&screen_rect_, 1) : std::span<const Rect>(dirty_),
                                  back_buffer_->GetBitmap());
  }
  dirty_.clear();
  CSurface::TrimSpareMemory();
}
