// The behaviour behind a view: painting, input, timers and messages.
//
// A widget belongs to its view, and the view to the tree: `new CButton(parent)` is all it takes, and nobody releases
// or deletes the result. See view.h for how both die.
#pragma once

#include "engine/key_actions.h"
#include "gui/message.h"
#include "gui/view.h"

// Identifies a class by the tag's address.
struct ClassTag {
  const char16_t* name;
};

class CControl;

class CWidget : public RefCounted {
 public:
  // Makes the widget's view under `parent` (which may be null) and tells the parent's layout. That layout runs while
  // only the CWidget part exists: it must not cast the widget to a derived class.
  explicit CWidget(CView* parent);

  CView* GetView() const { return view_; }

  // The view was destroyed: let go of everything that the tree does not own. The destructor follows later.
  virtual void OnViewDestroyed() {}

  virtual void Paint(Canvas&) {}

  // These go to the parent view unless overridden, with the coordinates unchanged.
  virtual void OnPointerDown(const PointerEvent& event);
  virtual void OnPointerUp(const PointerEvent& event);
  virtual void OnPointerUpElsewhere(const PointerEvent& event);
  virtual void OnClick(const PointerEvent& event);
  virtual void OnMiddleButton(const PointerEvent& event);
  virtual void OnHighlightOn(const PointerEvent& event);
  virtual void OnHighlightOff(const PointerEvent& event);

  virtual void OnPointerMove(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}

  // Returns whether the action was handled.
  virtual bool OnKeyAction(KEY_ACTION) { return false; }
  // The view gained and lost the focus.
  virtual void OnPress() {}
  virtual void OnRelease() {}

  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}

  virtual void OnTimer(uint32_t /*argument*/) {}
  virtual void OnMessage(ViewMessage) {}
  virtual void UpdateHover() {}

  virtual CControl* AsControl() { return nullptr; }
  bool IsKindOf(const ClassTag* tag) const { return class_tag_ && class_tag_ == tag; }
  const ClassTag* GetClassTag() const { return class_tag_; }
  void SetClassTag(const ClassTag* tag) { class_tag_ = tag; }

 protected:
  // Without a view; CView::SetWidget gives it one.
  CWidget() = default;

 private:
  friend class CView;

  void Bubble(void (CView::*deliver)(const PointerEvent&), const PointerEvent& event);

  const ClassTag* class_tag_ = nullptr;
  CView* view_ = nullptr;
};
