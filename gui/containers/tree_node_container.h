// One node of an expandable tree inside a vertical list: a header row with an expander, a title and a trailing icon,
// and below it the child nodes. A click on the trailing icon, or Enter, reports ITEM_EVENT_ACTIVATE.
#pragma once

#include "gui/containers/panel_container.h"
#include "gui/containers/tree_node_layout.h"

class CTextLabel;
class CVerticalListContainer;

class CTreeNodeContainer final : public CPanelContainer {
 public:
  static constexpr ClassTag kClassTag = {u"CTreeNodeContainer"};
  static constexpr int32_t kHeaderHeight = 23;

  explicit CTreeNodeContainer(CView* parent);

  CTextLabel& GetLabel() const { return *label_; }
  bool IsExpanded() const { return expanded_; }
  void SetExpanded(bool expanded);

  void ApplyProperties(PropertyList properties) override;
  void SetValueData(ValueData value) override;
  // Also collapses the node. Only a root node in the normal state is shown; the others wait for their parent.
  void SetState(ControlState state) override;

  void Paint(Canvas& canvas) override;
  void OnClick(const PointerEvent& event) override;
  void OnMiddleButton(const PointerEvent&) override {}
  void OnHighlightOn(const PointerEvent& event) override;
  void OnHighlightOff(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnPress() override;
  void OnRelease() override;
  void OnWidthChanged() override;
  void OnMessage(ViewMessage message) override;

 private:
  struct Icons {
    uint16_t expanded = 0;
    uint16_t collapsed = 0;
    uint16_t trailing = 0;
    uint16_t trailing_hovered = 0;
  };

  void ReadProperty(const PropertyRecord& record);
  void ShowRow(bool shown);
  void PaintIcon(Canvas& canvas, uint16_t id, Alignment side) const;
  void ReportActivation();

  CVerticalListContainer* FindList() const;
  CTreeNodeContainer* GetParentNode() const;
  // The first node, from `view` on in that direction, that takes part in the navigation.
  static CTreeNodeContainer* FindRow(CView* view, Direction direction);
  CTreeNodeContainer* FindChildRow(Direction direction) const;
  CTreeNodeContainer* GetPreviousRow() const;
  CTreeNodeContainer* GetNextRow() const;
  CTreeNodeContainer* FocusRow(Direction direction) const;
  void Page(Direction direction);
  void ScrollIntoSight();

  CTextLabel* const label_;
  CTreeNodeLayout* const layout_;
  Icons icons_;
  bool expandable_ = false;
  bool expanded_ = false;
  bool over_icon_ = false;
};
