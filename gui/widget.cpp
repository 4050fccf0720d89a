#include "gui/widget.h"

CWidget::CWidget(CView* parent) {
  (new CView(parent))->SetWidget(this);
  if (parent) parent->OnChildAdded(view_);
}

void CWidget::Bubble(void (CView::*deliver)(const PointerEvent&), const PointerEvent& event) {
  if (view_ && view_->GetParent()) (view_->GetParent()->*deliver)(event);
}

void CWidget::OnPointerDown(const PointerEvent& event) { Bubble(&CView::PointerDown, event); }
void CWidget::OnPointerUp(const PointerEvent& event) { Bubble(&CView::PointerUp, event); }
void CWidget::OnPointerUpElsewhere(const PointerEvent& event) { Bubble(&CView::PointerUpElsewhere, event); }
void CWidget::OnClick(const PointerEvent& event) { Bubble(&CView::Click, event); }
void CWidget::OnMiddleButton(const PointerEvent& event) { Bubble(&CView::MiddleButton, event); }
void CWidget::OnHighlightOn(const PointerEvent& event) { Bubble(&CView::PointerEnter, event); }
void CWidget::OnHighlightOff(const PointerEvent& event) { Bubble(&CView::PointerLeave, event); }
