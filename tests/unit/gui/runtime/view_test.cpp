#include "tests/unit/gui/runtime/recorder.h"

namespace {

using View = RuntimeTest;

struct Column : CLayout {
  void Layout(CView* view) override {
    int32_t top = 0;
    for (CView* child = view->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (child->IsVisible()) child->SetTop(std::exchange(top, top + child->GetHeight()));
    }
  }
  void OnChildRemoved(CView* view, CView*) override { Layout(view); }
};

TEST_F(View, PositionsFollowTheAnchor) {
  CView* parent = Box(Page(), {100, 100, 200, 200});
  CView* anchor = Box(parent, {10, 20, 30, 40});
  parent->SetChildAnchor(anchor);
  CView* child = Box(parent, {1, 2, 5, 5});
  parent->SetLeft(300);
  EXPECT_EQ(child->GetBounds(), (Rect{311, 122, 315, 125}));
}

TEST_F(View, AlignmentFollowsTheParentsSize) {
  CView* parent = Box(Page(), {0, 0, 100, 100});
  CView* child = Box(parent, {0, 0, 23, 10});
  child->SetMarginY(4);
  child->SetHorizontalAlignment(Alignment::Centre);
  child->SetVerticalAlignment(Alignment::End);
  parent->SetWidth(20);
  EXPECT_EQ(child->GetBounds(), Rect::FromSize(-1, 86, 23, 10));

  CView* orphan = Box(nullptr, {7, 7, 9, 9});
  orphan->SetHorizontalAlignment(Alignment::Centre);
  orphan->SetVisible(false);
  EXPECT_EQ(orphan->GetLeft(), 7);
  orphan->Destroy();
}

TEST_F(View, AChildsSizeRipplesThroughLayoutAndFitting) {
  CView* list = Box(Page(), {});
  list->SetFitSize(true);
  list->SetInsetRight(3);
  list->SetLayout(MakeRef<Column>());
  list->SetLayout(nullptr);
  CView* first = Box(list, {0, 0, 50, 10});
  CView* second = Box(list, {0, 0, 70, 10});
  first->SetHeight(25);
  EXPECT_EQ(second->GetTop(), 25);
  EXPECT_EQ(list->GetBounds(), (Rect{0, 0, 73, 35}));
  first->Destroy();
  EXPECT_EQ(list->GetHeight(), 10);
  second->SetVisible(false);
  list->AutoSize();
  EXPECT_EQ(list->GetBounds(), (Rect{0, 0, 3, 0}));
}

TEST_F(View, GrowingKeepsAViewInsideItsClipAncestor) {
  CView* frame = Box(Page(), {100, 100, 200, 200});
  frame->SetClipping(true);
  CView* popup = Box(Box(frame, {50, 0, 60, 10}), {30, -5, 40, 5});
  popup->SetKeepInside(true);
  popup->SetWidth(40);
  EXPECT_EQ(popup->GetBounds(), (Rect{160, 100, 200, 110}));
}

TEST_F(View, ListenersHearSharedBitsOncePerPassAndDieWithTheView) {
  CView* view = Box(Page(), {});
  int tops = 0, widths = 0;
  view->AddListener(MakeUpdatable([&] { ++tops; }), kViewTopChanged);
  view->AddListener(MakeUpdatable([&] { ++widths, view->Relayout(); }), kViewWidthChanged);
  view->SetWidth(0);
  view->SetWidth(0);
  EXPECT_EQ(widths, 0);
  CUpdateQueue::Instance().Flush();
  EXPECT_EQ(std::pair(tops, widths), std::pair(1, 1));

  view->AddListener(MakeUpdatable([&] { view->Destroy(); }), kViewTopChanged);
  view->SetTop(0);
  Settle();
  EXPECT_EQ(tops, 1);
}

TEST_F(View, HitTestsFindTheFrontMostViewThatTakesThePointer) {
  CView* parent = Box(Page(), {0, 0, 100, 100});
  CView* back = Box(parent, {0, 0, 150, 50});
  CView* front = Box(parent, {0, 0, 150, 50});
  back->SetAcceptsPointer(true);
  EXPECT_EQ(parent->HitTest(120, 10, false), front);
  EXPECT_EQ(parent->HitTest(120, 10, true), back);
  EXPECT_EQ(parent->HitTest(10, 70, true), parent);
  parent->SetClipping(true);
  EXPECT_EQ(parent->HitTest(120, 10, false), nullptr);
}

TEST_F(View, FocusSearchesAndTheMarkFollowTheFocusedChild) {
  CView* group = Box(Page(), {});
  std::vector<CView*> rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back(Add("row", {}, group).GetView());
    rows[i]->SetFocusable(true);
    rows[i]->SetEnabled(i != 0);
  }
  EXPECT_EQ(Page()->FindNextFocusable(group), rows[1]);
  EXPECT_EQ(Page()->FindPrevFocusable(group), rows[2]);
  group->SetFocusedChild(rows[2]);
  EXPECT_EQ(Page()->FindNextFocusable(group), rows[2]);

  Page()->SetTracksFocusMark(true);
  Page()->SetFocusedChild(group);
  Page()->UpdateFocusMark();
  group->SetFocusedChild(rows[1]);
  Page()->UpdateFocusMark();
  EXPECT_TRUE(rows[1]->IsFocusMarked() && !rows[2]->IsFocusMarked());

  group->ReorderChildren(std::array{rows[2], Page(), rows[0]});
  EXPECT_EQ(group->GetFirstChild(), rows[2]);
  EXPECT_EQ(group->GetLastChild(), rows[1]);
}

}  // namespace
