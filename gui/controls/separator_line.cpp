#include "gui/controls/separator_line.h"

#include "gui/line_widget.h"

namespace {

constexpr int32_t kThickness = 2;

}  // namespace

CSeparatorLine::CSeparatorLine(CView* parent)
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the view owns its widget
    : CControl(parent), line_((new CLineWidget(GetInnerView(), LineStyle::Solid))->GetView()) {}

void CSeparatorLine::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  line_->SetSecondColour(style_.text.normal != 0 ? style_.text.normal : kOpaqueWhite);
}

void CSeparatorLine::OnWidthChanged() {
  CControl::OnWidthChanged();
  line_->SetWidth(GetInnerView()->GetWidth());
}

void CSeparatorLine::OnHeightChanged() {
  CControl::OnHeightChanged();
  line_->SetHeight(kThickness);
  line_->SetTop(GetInnerView()->GetHeight() / 2);
}
