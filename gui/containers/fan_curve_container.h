// One fan's curve on a graph. In the manual profile the user drags the inner points, which are the container's five
// child controls; every release reports ITEM_EVENT_ACTIVATE.
#pragma once

#include "gui/containers/curve_point_layout.h"
#include "gui/containers/panel_container.h"
#include "gui/controls/fan_curve_block.h"

class CFanCurveContainer final : public CPanelContainer {
 public:
  explicit CFanCurveContainer(CView* parent);

  // The editor's copy, with its curves in pixels. Its manual curve is what RestorePoints goes back to.
  const FanCurveBlock& GetBlock() const { return block_; }
  // Also takes over the drive mode and the fan-off flag. The points stay where they are.
  void SetBlock(const FanCurveBlock& block);
  uint32_t GetFanType() const { return block_.fan_type; }

  // SavePoints writes these two into the block.
  uint32_t GetDriveMode() const { return drive_mode_; }
  void SetDriveMode(uint32_t mode) { drive_mode_ = mode; }
  bool IsFanOff() const { return fan_off_; }
  void SetFanOff(bool off);

  // Set by every release, cleared when the manual curve is saved or restored.
  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  FanProfile GetMode() const { return mode_; }
  void SetMode(FanProfile mode);

  // From left to right.
  std::span<CView* const> GetPointViews() const;
  FanCurve GetPoints() const;
  void SetPoints(const FanCurve& curve);
  void SavePoints();
  // Only in the manual profile.
  void RestorePoints();

  void ApplyProperties(PropertyList properties) override;
  void Paint(Canvas& canvas) override;
  void OnPointerUp(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION) override { return false; }
  void OnMessage(ViewMessage message) override { GetView()->SendMessageUp(message); }

 private:
  FanCurve& SavedCurve() { return block_.curves[*FanCurveSlot(FanProfile::Manual)]; }
  void PaintCurve(Canvas& canvas, const FanCurve& curve, Colour colour) const;

  CCurvePointLayout* const layout_;
  Point origin_;
  FanCurveBlock block_ = {};
  FanProfile mode_ = FanProfile::Manual;
  uint32_t drive_mode_ = 0;
  bool fan_off_ = false;
  bool changed_ = false;
};
