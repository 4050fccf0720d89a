// A picture that is replaced with a short transition. The caller puts the old picture on the back view, sets the new
// one with SetImage and calls StartTransition.
#pragma once

#include "gui/controls/responsive_control.h"

enum class ImageTransition : uint8_t { SlideIn, Grow };

class CAnimatedImage : public CResponsiveControl, private CAnimationTarget {
 public:
  explicit CAnimatedImage(CView* parent);

  void SetTransition(ImageTransition transition) { transition_ = transition; }
  CView* GetFrontView() const { return front_view_; }
  CView* GetBackView() const { return back_view_; }
  void SetImage(uint16_t id);
  // A transition that is still running jumps to its end first.
  void StartTransition();

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return GetView(); }
  void UpdateStateColors() override;

  void OnViewDestroyed() override;
  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void OnAnimationStep(uint32_t /*tag*/, double progress) override { OnTransitionStep(progress); }
  void OnAnimationFinished(uint32_t /*tag*/) override { OnTransitionEnd(); }
  void OnTransitionStep(double progress);
  void OnTransitionEnd();
  ControlImage Picture() const { return {style_.images.normal.id, style_.images.normal.package}; }

  CView* front_view_;
  CView* back_view_;
  CAnimation animation_;
  ImageTransition transition_ = ImageTransition::SlideIn;
  std::optional<ImageTransition> running_;
  int32_t final_left_ = 0;
  int32_t final_width_ = 0;
};
