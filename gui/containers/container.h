// What the containers share: remembering where the focus is, and moving it among the children.
#pragma once

#include <optional>

#include "gui/containers/layout_axis.h"
#include "gui/controls/control.h"

enum class Direction : uint8_t { Back, Forward };

// Left and Up go back, Right and Down forward.
std::optional<Direction> DirectionOfArrow(KEY_ACTION action);

// The values of Property::Orientation. Nothing while a style has not chosen.
std::optional<LayoutAxis> AxisOfOrientation(int32_t orientation);

// The view's widget if it carries T's class tag, else null.
template <typename T>
T* WidgetAs(const CView* view) {
  CWidget* widget = view ? view->GetWidget() : nullptr;
  return widget && widget->IsKindOf(&T::kClassTag) ? static_cast<T*>(widget) : nullptr;
}

class CContainer : public CControl {
 protected:
  using CControl::CControl;

  // For CTRL_MSG_FOCUS_GAINED: remembers the child that the news came from and passes it on as its own.
  void RecordFocusedChild();
  void RecordAndMarkFocusedChild();

  // The nearest focusable view beside the focused child, and the same from the far end of the children. Null when
  // no child has had the focus.
  CView* FindNeighbour(Direction direction) const;
  CView* FindFromFarEnd(Direction direction);
  void MoveFocusWithWrap(Direction direction);

  // False for null.
  static bool Focus(CView* view);
  // Home and End in a container that follows the focus chain.
  static CView* FindChainEnd(Direction direction);

  // Has the parent's layout restore its order and place its children. False when it has none.
  bool RelayoutParent();
};
