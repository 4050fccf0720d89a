/*
 * Passes the inner view's size on to the content, and takes the height from the followed layout's
 * extent where the view fits its height.
 */
#include "gui/containers/panel_container.h"

void CPanelContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  kAxisX.Resize(content_, GetInnerView()->GetWidth());
}

void CPanelContainer::OnHeightChanged() {
  if (followed_layout_ && GetView()->GetFitHeight()) {
    kAxisY.Resize(GetInnerView(), followed_layout_->GetExtent());
  } else {
    kAxisY.Resize(GetInnerView(), GetView()->GetHeight() - 2 * inset_y_);
  }
  kAxisY.Resize(content_, GetInnerView()->GetHeight());
}

void CPanelContainer::FitHeightTo(const CPlacingLayout* layout) {
  // The exchange yields the old pointer, so only the first layout adds the listener; later calls
  // just replace the pointer.
  if (GetView()->GetFitHeight() && !std::exchange(followed_layout_, layout)) {
    content_->AddListener(MakeUpdatable([this] { OnHeightChanged(); }), kViewRelaidOut);
  }
  OnHeightChanged();
}
