// A container whose children lie on a plain view that fills its frame.
#pragma once

#include "gui/containers/container.h"
#include "gui/containers/placing_layout.h"

class CPanelContainer : public CContainer {
 public:
  CView* GetContentView() override { return content_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  explicit CPanelContainer(CView* parent) : CContainer(parent), content_(new CView(GetInnerView())) {}

  // For ApplyProperties: a panel that fits its height takes that of the layout's extent, now and from now on.
  void FitHeightTo(const CPlacingLayout* layout);

  CView* const content_;

 private:
  const CPlacingLayout* followed_layout_ = nullptr;
};
