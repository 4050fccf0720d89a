// A panel that slides in when the pointer enters its top right corner, and out when the pointer leaves to the left.
// Once it has closed, its view is hidden until the application shows it again.
#pragma once

#include "gui/animation.h"
#include "gui/containers/linear_layout.h"
#include "gui/containers/panel_container.h"

class CSlidePanelContainer final : public CPanelContainer, private CAnimationTarget {
 public:
  explicit CSlidePanelContainer(CView* parent);

  bool IsOpen() const { return open_; }

  void ApplyProperties(PropertyList properties) override;
  void OnHighlightOn(const PointerEvent& event) override;
  void OnHighlightOff(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnMessage(ViewMessage message) override;

 private:
  void Slide(bool open);
  void OnAnimationStep(uint32_t tag, double progress) override;
  void OnAnimationFinished(uint32_t tag) override;
  void SetShown(bool shown);

  CLinearLayout* const layout_;
  CAnimation animation_;
  std::optional<Point> home_;
  bool open_ = false;
};
