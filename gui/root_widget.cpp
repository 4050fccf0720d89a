#include "gui/root_widget.h"

#include "gui/compositor.h"
#include "gui/input_dispatcher.h"
#include "gui/surface.h"
#include "gui/tooltip.h"
#include "platform/uefi/image_resource.h"

CWidget* InitCursorWidget(CView* parent) {
  constexpr int32_t kCursorSize = 32;
  auto* cursor = new CWidget(parent);
  CView* view = cursor->GetView();
  view->SetGeometry(0, 0, kCursorSize, kCursorSize);
  view->SetImageFromPackage(GuiImagePackage, kCursorImage);
  view->SetDrawImage(true);
  return cursor;
}

CRootWidget& CRootWidget::Instance() {
  static auto* root = new CRootWidget;
  return *root;
}

bool CRootWidget::CreateViews(uint32_t screen_width, uint32_t screen_height) {
  DestroyViews();
  CEventLoop::Instance().Reset();
  screen_width_ = screen_width;
  screen_height_ = screen_height;

  top_view_ = new CView(nullptr);
  top_view_->SetGeometry(0, 0, screen_width, screen_height);
  auto* page_layer = new CView(top_view_);
  page_layer->SetGeometry(0, 0, screen_width, screen_height);
  AddRef();  // The singleton outlives its view.
  page_layer->SetWidget(this);
  tooltip_ = new CTooltip(top_view_);
  cursor_ = InitCursorWidget(top_view_);
  cursor_->GetView()->SetLeft(screen_width / 2);
  cursor_->GetView()->SetTop(screen_height / 2);

  CCompositor& compositor = CCompositor::Instance();
  compositor.SetTooltipView(tooltip_->GetView());
  compositor.SetCursorView(cursor_->GetView());
  CInputDispatcher::Instance().PushDispatchRoot(page_layer);
  return compositor.SetTopView(top_view_);
}

void CRootWidget::DestroyViews() {
  if (top_view_) std::exchange(top_view_, nullptr)->Destroy();
  cursor_ = tooltip_ = nullptr;
  CCompositor::Instance().ClearTopView();
  CView::FreeDestroyedViews();
  CSurface::FreeSpareMemory();
}
