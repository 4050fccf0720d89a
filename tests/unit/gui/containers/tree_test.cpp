/*
 * Works a tree of nested nodes in a short scrolling list through keys, clicks and pointer moves.
 * The fixture builds the nodes from a table of parents and focuses the first, so a test begins
 * with the branches closed and two rows showing. Rows are counted from the height of the list's
 * content, and the path of the focus is a string of node indices.
 */
#include "gui/containers/tree_node_container.h"
#include "gui/containers/vertical_list_container.h"
#include "gui/text_label.h"
#include "tests/unit/gui/containers/container_fixture.h"

namespace {

using enum Property;

// 0 holds 1 and 4; 1 holds 2 and 3; 5 holds 6 to 9. The list shows four rows.
class Tree : public ContainerFixture {
 protected:
  Tree() {
    // A parent must come before its children, because nodes_[parent] is read while the vector is
    // still growing.
    for (const int parent : {-1, 0, 1, 1, 0, -1, 5, 5, 5, 5}) {
      // The size is the index of the node about to be made, so 0, 1 and 5 become expandable.
      const bool branch = nodes_.size() <= 1 || nodes_.size() == 5;
      auto& node = Add<CTreeNodeContainer>(parent < 0 ? list_ : *nodes_[parent],
                                           {{Width, 400}, {FitHeight, true}, {Expandable, branch}, {Focusable, true}});
      node.SetValueKind(ValueKind::Text);
      node.SetValueData(ValueData::FromText(u"Node"));
      nodes_.push_back(&node);
    }
    Focus(*nodes_[0]);
  }
  int ShownRows() {
    Wait(10);
    return list_.GetContentView()->GetHeight() / CTreeNodeContainer::kHeaderHeight;
  }
  // The nodes that the key leads to, until it leads no further.
  std::string Walk(const KEY_RECORD& key) {
    std::string path;
    for (int before = -1; before != FocusedAmong(nodes_);) {
      before = FocusedAmong(nodes_);
      path += static_cast<char>('0' + before);
      const int32_t top = nodes_[before]->GetView()->GetAbsoluteY();
      // Rows are 92 / 4 = 23 high, so a row is wholly in view while its top is between 0 and 69.
      EXPECT_TRUE(top >= 0 && top <= 69) << path;
      Press(key);
    }
    return path;
  }

  CControl& list_ = Add<CVerticalListContainer>(Page(), {{Width, 400}, {Height, 92}});
  std::vector<CTreeNodeContainer*> nodes_;
};

TEST_F(Tree, KeysWalkAndPageTheVisibleRowsAcrossNestedNodes) {
  EXPECT_EQ(Walk(fake::kDown), "05");
  list_.GetView()->BroadcastMessage(NAV_MSG_EXPAND_ALL);
  EXPECT_EQ(ShownRows(), 10);
  Focus(*nodes_[0]);
  EXPECT_EQ(Walk(fake::kDown), "0123456789");
  EXPECT_EQ(Walk(kPageUp), "920");
  EXPECT_EQ(Walk(kPageDown), "079");
  EXPECT_EQ(Walk(fake::kUp), "9876543210");

  Press(fake::kDown);
  // Left closes node 1 and hides 2 and 3; with the disabled node 6 gone too, 10 - 2 - 1 = 7 rows
  // stay.
  Press(fake::kLeft);
  nodes_[6]->SetState(ControlState::Disabled);
  EXPECT_EQ(ShownRows(), 7);
  EXPECT_EQ(Walk(fake::kDown), "145789");
  list_.GetView()->BroadcastMessage(NAV_MSG_COLLAPSE_ALL);
  EXPECT_EQ(ShownRows(), 2);
  EXPECT_EQ(list_.GetContentView()->GetTop(), 0);
}

TEST_F(Tree, ClicksToggleAtTheLeftAndActivateAtTheRight) {
  ClickAt({20, 10});
  EXPECT_EQ(ShownRows(), 4);
  // y = 56 falls in the third row of 23, which is node 4, a leaf.
  ClickAt({30, 56});
  ClickAt({200, 56});
  EXPECT_EQ(ShownRows(), 4);
  EXPECT_TRUE(Take(ITEM_EVENT_ACTIVATE).empty());
  ClickAt({370, 56});
  Press(fake::kEnter);
  const auto reports = Take(ITEM_EVENT_ACTIVATE);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].item, nodes_[4]->GetItem());
  EXPECT_EQ(reports[0].number, 0u);
}

TEST_F(Tree, TheHeaderShowsItsExpanderAndUnderThePointerItsTrailingIcon) {
  nodes_[0]->ApplyProperties(
      Properties{{ExpandedIcon, 1}, {CollapsedIcon, 2}, {NodeTrailingIcon, 3}, {HoverNodeTrailingIcon, 4}});
  EXPECT_EQ(ColourAt({0, 11}), 2u);
  EXPECT_EQ(ColourAt({374, 11}), 0x555555u);
  Press(fake::kRight);
  // The trailing icon's own area begins at x = 366; one pixel before it only the header is
  // hovered.
  MoveTo({365, 11});
  EXPECT_EQ(ColourAt({0, 11}), 1u);
  EXPECT_EQ(ColourAt({374, 11}), 3u);
  MoveTo({366, 11});
  EXPECT_EQ(ColourAt({374, 11}), 4u);
}

TEST_F(Tree, TheTitleStaysOnTopWhenAChildAsksForTheOrderToBeRestored) {
  Press(fake::kRight);
  // Child order is now title, 4, 1, which the message has to undo.
  nodes_[1]->GetView()->BringToFront();
  nodes_[1]->GetView()->SendMessage(MSG_CONTENT_RESIZED);
  EXPECT_EQ(ChildrenOf(nodes_[0]->GetContentView()),
            (std::vector{nodes_[0]->GetLabel().GetView(), nodes_[1]->GetView(), nodes_[4]->GetView()}));
}

}  // namespace
