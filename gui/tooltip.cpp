#include "gui/tooltip.h"

#include "gui/screen.h"

namespace {

constexpr int32_t kPadding = 3;
constexpr int32_t kFontSize = 12;
constexpr int32_t kInitialSize = 100;

}  // namespace

CTooltip::CTooltip(CView* parent) : CWidget(parent), label_(new CTextLabel(GetView())) {
  label_->SetFontSize(ScaleY(kFontSize));
  label_->GetView()->SetSecondColour(kOpaqueBlack);
  label_->GetView()->SetFitHeight(true);

  CView* view = GetView();
  view->SetFitHeight(true);
  view->SetGeometry(0, 0, kInitialSize, kInitialSize);
  view->SetBackgroundColour(kOpaqueWhite);
  view->SetVisible(false);
}

void CTooltip::SetText(std::u16string_view text) {
  label_->SetText(text);
  CView* label_view = label_->GetView();
  GetView()->SetWidth(label_view->GetWidth() + 2 * kPadding);
  GetView()->SetHeight(label_view->GetHeight() + 2 * kPadding);
  label_view->Redraw();
}

void CTooltip::OnXChanged() { label_->GetView()->SetLeft(kPadding); }

void CTooltip::OnYChanged() { label_->GetView()->SetTop(kPadding); }

void CTooltip::OnWidthChanged() { label_->GetView()->SetWidth(GetView()->GetWidth() - 2 * kPadding); }
