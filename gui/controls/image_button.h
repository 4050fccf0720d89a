// A button made only of pictures, all from the normal picture's package. It has two sets:
//   not toggled: Image, and FocusedImage when focused or hovered;
//   toggled:     HoverImage, with FocusedImage over it when focused, and HoverFocusedImage when hovered.
#pragma once

#include "gui/controls/image.h"

class CImageButton : public CImage {
 public:
  using CImage::CImage;

  // Shows at the next UpdateStateColors.
  void SetToggled(bool toggled) { toggled_ = toggled; }
  bool IsToggled() const { return toggled_; }

  void Activate() override;
  void UpdateStateColors() override;

  void OnClick(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override { return ActivateOnEnter(action); }

 private:
  void Show(CView& view, Look picture) const;

  bool toggled_ = false;
};
