// A picture with a small white caption on it. The value is the caption.
#pragma once

#include "gui/controls/image.h"

class CLabeledImage : public CImage {
 public:
  explicit CLabeledImage(CView* parent);

  CTextLabel& GetLabel() const { return *label_; }

  void ApplyProperties(PropertyList properties) override;
  void SetValueData(ValueData value) override;
  void SetState(ControlState state) override;

 private:
  static constexpr int32_t kCentred = -1;  // Only if both coordinates say so.

  void PlaceLabel();

  CTextLabel* label_;
  int32_t label_x_ = kCentred;
  int32_t label_y_ = kCentred;
};
