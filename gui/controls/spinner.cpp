#include "gui/controls/spinner.h"

#include "gui/images/image_cache.h"
#include "platform/kit/canvas.h"

namespace {

constexpr uint32_t kInitialPeriod = 50;
// Milliseconds for a frame, indexed by SpinnerSpeed.
constexpr uint32_t kPeriods[] = {33, 33, 33, 33, 500, 62};
constexpr int32_t kDegreesPerFrame = 24;

}  // namespace

CSpinner::CSpinner(CView* parent) : CControl(parent), animation_(this, kInitialPeriod) { animation_.SetPingPong(true); }

void CSpinner::SetRotatingImage(uint16_t id) {
  rotating_image_ = id;
  GetView()->Redraw();
}

void CSpinner::SetStaticImage(uint16_t id) {
  static_image_ = id;
  GetView()->Redraw();
}

void CSpinner::SetSpeed(SpinnerSpeed speed) {
  const auto index = static_cast<size_t>(speed);
  if (index < std::size(kPeriods)) animation_.SetDuration(kPeriods[index]);
  if (speed == SpinnerSpeed::Fast) series_ = kFastFrames;
  if (speed == SpinnerSpeed::Slow) series_ = kSlowFrames;
  frame_index_ %= series_.count;
}

void CSpinner::SetRunning(bool running) {
  running_ = running;
  frame_count_ = 0;
  if (running) {
    animation_.Start();
  } else {
    animation_.Stop();
    angle_ = 0;
  }
  GetView()->Redraw();
}

uint16_t CSpinner::GetCurrentImage() const {
  if (rotating_image_ != 0) return rotating_image_;
  return static_image_ != 0 ? static_image_ : series_.first - frame_index_;
}

void CSpinner::OnFrame() {
  angle_ = (angle_ + kDegreesPerFrame) % 360;
  frame_index_ = (frame_index_ + 1) % series_.count;
  GetView()->Redraw();
  ++frame_count_;
  // Last, so that a callback that stops the spinner leaves it upright.
  if (frame_callback_) frame_callback_(frame_count_);
}

void CSpinner::OnViewDestroyed() {
  CControl::OnViewDestroyed();
  animation_.Stop();
}

void CSpinner::Paint(Canvas& canvas) {
  CControl::Paint(canvas);
  const int32_t width = GetView()->GetWidth();
  const int32_t height = GetView()->GetHeight();
  const Bitmap& picture = *CImageCache::Instance().GetByHiiImageId(style_.images.normal.package, GetCurrentImage());
  ScopedCanvasState saved(canvas);
  if (rotating_image_ != 0 && rotation_enabled_) canvas.Rotate(static_cast<float>(angle_), {width / 2, height / 2});
  canvas.DrawBitmapRect(picture, picture.Bounds(), {0, 0, width, height});
}
