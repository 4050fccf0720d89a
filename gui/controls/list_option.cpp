#include "gui/controls/list_option.h"

#include "gui/text_label.h"

namespace {

constexpr int32_t kRightMargin = 10;

}  // namespace

CListOption::CListOption(CView* parent, int32_t width) : CTextItem(parent) {
  CView& view = *GetView();
  view.SetLeft(0);
  view.SetTop(0);
  view.SetWidth(width);
  view.SetHeight(0);
  GetLabel().SetWordWrap(false);
  GetLabel().SetRightReduction(kRightMargin);
  GetLabel().GetView()->SetSecondColour(kOpaqueWhite);
  view.SetRendersContent(false);
  view.SetFocusable(true);
}

void CListOption::SetCommand(CControlCommand* command, uint32_t tag) {
  command_ = command;
  tag_ = tag;
}

void CListOption::Activate() {
  if (command_) command_->Run(tag_);
}

void CListOption::ApplyProperties(PropertyList properties) {
  CTextItem::ApplyProperties(properties);
  CView& label_view = *GetLabel().GetView();
  label_view.SetFitHeight(true);
  if (const CView* parent = GetView()->GetParent()) label_view.SetWidth(parent->GetWidth());
}

void CListOption::OnClick(const PointerEvent&) {
  if (IsEnabled()) Activate();
}

void CListOption::OnPress() {
  focused_ = true;
  UpdateStateColors();
}
