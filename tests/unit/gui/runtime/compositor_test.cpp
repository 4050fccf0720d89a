/*
 * Tests how the compositor gathers dirty rectangles, draws views from cached surfaces and copies
 * the result to the fake graphics output. Most tests change views and then read pixels back, while
 * a few look at the blits, caches or memory pages behind them. The last test makes random changes
 * and compares the screen after each pass with a full repaint, which catches areas that should
 * have been marked dirty.
 */
#include "gui/compositor.h"

#include <random>

#include "gui/screen.h"
#include "gui/surface.h"
#include "tests/unit/gui/runtime/recorder.h"

namespace {

class Compositor : public RuntimeTest {
 protected:
  // Draws what the base fixture set up, so that no dirty rectangle is left over when a test
  // starts.
  Compositor() { Settle(); }

  CCompositor& compositor_ = CCompositor::Instance();
};

TEST_F(Compositor, DirtyRectanglesNeverOverlapAndCollapseAfterForty) {
  // Ends at x 0, and the right edge is exclusive, so nothing of it is on the screen.
  compositor_.InvalidateRect({-50, 0, 0, 50});
  EXPECT_FALSE(loop_.IsPhaseRequested(Phase::Paint));

  // The last grows the second, which only then reaches the first.
  for (Rect rect : {Rect{30, 0, 40, 10}, {0, 0, 10, 30}, {5, 20, 35, 30}}) compositor_.InvalidateRect(rect);
  // The third joins the second to {0, 0, 35, 30}, which now overlaps the first and becomes {0, 0,
  // 40, 30}. The first one's slot stays in the list as an empty rectangle.
  EXPECT_THAT(std::vector(compositor_.GetDirtyRects().begin(), compositor_.GetDirtyRects().end()),
              testing::ElementsAre(Rect{}, Rect{0, 0, 40, 30}));

  // Squares of 5 on a pitch of 10 do not touch. With the two slots above, the empty one included,
  // they make 40.
  for (int i = 0; i < 38; ++i) compositor_.InvalidateRect(Rect::FromSize(i * 10, 100, 5, 5));
  EXPECT_EQ(compositor_.GetDirtyRects().size(), 40u);
  compositor_.InvalidateRect({0, 200, 5, 205});
  ASSERT_EQ(compositor_.GetDirtyRects().size(), 1u);
  EXPECT_EQ(compositor_.GetDirtyRects()[0], compositor_.GetScreenRect());
}

TEST_F(Compositor, AMoveCopiesOnlyWhatChangedAndPaintsNothingAgain) {
  struct Counter : CWidget {
    using CWidget::CWidget;
    void Paint(Canvas&) override { ++paints; }
    int paints = 0;
  };
  auto* counter = new Counter(Page());
  CView* view = counter->GetView();
  view->SetGeometry(10, 10, 20, 20);
  view->SetBackgroundColour(kOpaqueWhite);
  Settle();
  // Forgets the first drawing, so that only the move is recorded.
  machine_.graphics.blits.clear();
  view->SetLeft(15);
  Settle();
  // Old place 10 to 35 less 5 and new place 15 to 35 together span 10 to 35, hence one blit 25
  // wide. The single paint shows that the cached content was reused.
  EXPECT_THAT(machine_.graphics.blits, testing::ElementsAre(fake::Graphics::Rectangle{10, 10, 25, 20}));
  EXPECT_EQ(counter->paints, 1);

  // At -20 the right edge just touches the screen and the cache is kept. One pixel further it is
  // dropped, and has to be made again when the view returns.
  for (int32_t left : {-20, -21}) {
    view->SetLeft(left);
    Page()->RenderPass();
    EXPECT_EQ(view->GetCacheSurface() != nullptr, left == -20);
  }
  view->SetLeft(0);
  EXPECT_EQ(ColourAt({0, 10}), 0xFFFFFFu);
}

TEST_F(Compositor, EffectsReachTheScreen) {
  CView* parent = Box(Page(), {0, 0, 40, 40});
  CView* child = Box(parent, {0, 0, 40, 10}, kOpaqueWhite);
  parent->SetAlpha(128);
  child->SetAlpha(128);
  // 255 * 128 / 255 * 128 / 255 is about 64, or 0x40 in each channel. Flattening the parent must
  // not change that.
  EXPECT_EQ(ColourAt({5, 5}), 0x404040u);
  parent->SetFlattened(true);
  EXPECT_EQ(ColourAt({5, 5}), 0x404040u);

  CView* needle = Box(Page(), {100, 100, 140, 110}, 0xFFFF0000);
  // Four rows of five, for red, green, blue and alpha. Green takes the old red and alpha stays, so
  // the red needle turns green.
  needle->SetColourMatrix({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0});
  needle->SetUseColourMatrix(true);
  needle->SetPivotX(20);
  needle->SetPivotY(5);
  needle->SetRotation(90);
  // The pivot lies at 120, 105 on the screen. A quarter turn about it makes the 40 by 10 box 10
  // wide and 40 high, with one pixel added on each side.
  EXPECT_EQ(needle->GetPaintedArea(), (Rect{115, 85, 125, 125}.Grown(1)));
  EXPECT_EQ(ColourAt({120, 86}), 0x00FF00u);
  EXPECT_EQ(ColourAt({102, 105}), 0u);
}

TEST_F(Compositor, ContentCanBeScaledOrWrittenDirectlyAndKept) {
  struct Corner : CWidget {
    using CWidget::CWidget;
    void Paint(Canvas& canvas) override { canvas.DrawRect({0, 0, 5, 5}, {.colour = kOpaqueWhite}); }
  };
  CView* view = (new Corner(Page()))->GetView();
  view->SetGeometry(0, 0, 20, 20);
  view->SetKeepContent(true);
  // Row 15, column 15 of a surface 20 pixels wide.
  view->LockCacheSurface()[15 * 20 + 15] = 0xFF00FF00;
  // Painting is doubled, so the white square of 5 covers 10 pixels, up to 9, 9. The pixel written
  // directly is not moved by the scale.
  view->SetContentScale(2);
  EXPECT_EQ(ColourAt({9, 9}), 0xFFFFFFu);
  EXPECT_EQ(ColourAt({10, 10}), 0u);
  EXPECT_EQ(ColourAt({15, 15}), 0x00FF00u);

  // Without keeping, a redraw starts from an empty surface and the green pixel goes.
  view->SetKeepContent(false);
  view->Redraw();
  EXPECT_EQ(ColourAt({15, 15}), 0u);
}

TEST_F(Compositor, ABlurringViewBlursWhatIsBehindItUntilItGoes) {
  // Ten of the 21 taps fall on the box; each channel keeps its own share.
  Box(Page(), {0, 0, 100, 768}, 0xFF30C060);
  CView* dialog = Box(Page(), {500, 500, 510, 510}, 0xFF0000FF);
  dialog->SetBlursBackground(true);
  // The second pass must give the same colours: the blur starts from the sharp picture again, not
  // from its own result. The dialog itself stays sharp, and the blur reaches far beyond its
  // bounds.
  for (int pass = 0; pass < 2; ++pass, dialog->Invalidate()) {
    EXPECT_EQ(ColourAt({100, 50}), (0x30u * 10 / 21) << 16 | (0xC0u * 10 / 21) << 8 | (0x60u * 10 / 21));
    EXPECT_EQ(ColourAt({500, 500}), 0x0000FFu);
  }
  dialog->Destroy();
  EXPECT_EQ(ColourAt({100, 50}), 0u);
}

TEST_F(Compositor, SuspendedOutputAndShortMemoryLeaveTheScreenAlone) {
  compositor_.SetOutputSuspended(true);
  Box(Page(), {0, 0, 5, 5}, kOpaqueWhite);
  EXPECT_EQ(ColourAt({1, 1}), 0u);
  // Suspending stops only the copy to the screen; drawing into the back buffer goes on.
  EXPECT_EQ(compositor_.GetBackBuffer()->Row(1)[1], kOpaqueWhite);

  compositor_.SetOutputSuspended(false);
  machine_.memory.fail_if = [](size_t size) { return size > 1000; };
  // Needs 80 * 80 * 4 = 25600 bytes for its surface, which the limit refuses.
  Box(Page(), {10, 10, 90, 90}, kOpaqueWhite)->SetFlattened(true);
  // Right lies left of left here, so the size is negative.
  Box(Page(), {20, 20, 10, 10}, kOpaqueWhite);
  EXPECT_EQ(ColourAt({15, 15}), 0u);
}

TEST_F(Compositor, LargeSurfacesLiveInPagesThatAreReusedAndGivenBack) {
  // Spare memory from earlier tests would be reused and upset the page counts.
  CSurface::FreeSpareMemory();
  const size_t pages = machine_.memory.LivePages();
  auto surface = CSurface::Create(100, 100);
  ASSERT_TRUE(surface);
  // 100 * 100 * 4 = 40000 bytes take ten pages of 4096.
  EXPECT_EQ(machine_.memory.LivePages(), pages + 10);
  EXPECT_EQ(surface->GetBitmap().Row(99)[99], 0u);
  surface->GetBitmap().Row(99)[99] = kOpaqueWhite;
  const Pixel* pixels = surface->GetBitmap().Row(0);

  // Released before the next Create, since a plain assignment would make the new surface while the
  // old one still held its pages. The pages are then reused at the same address, but cleared.
  surface.reset();
  surface = CSurface::Create(100, 100);
  EXPECT_EQ(surface->GetBitmap().Row(0), pixels);
  EXPECT_EQ(surface->GetBitmap().Row(99)[99], 0u);
  EXPECT_EQ(machine_.memory.LivePages(), pages + 10);

  surface.reset();
  CSurface::FreeSpareMemory();
  EXPECT_EQ(machine_.memory.LivePages(), pages);
}

TEST_F(Compositor, ASavedScreenIsRestoredWithinAnotherMode) {
  Box(Page(), {600, 400, 700, 500}, 0xFF123456);
  Settle();
  CScreen::Instance().SaveScreen();
  // The second round restores from the same save, so restoring does not use it up.
  for (uint32_t mode : {1, 3}) {
    machine_.graphics.Protocol()->SetMode(machine_.graphics.Protocol(), mode);
    CScreen::Instance().RestoreScreen();
    EXPECT_EQ(machine_.graphics.Pixel(610, 410), 0x123456u);
  }
}

// Draws everything, with none of the compositor's short cuts.
void RepaintFully(Canvas& canvas, CView& view, const Rect& screen) {
  const Rect bounds = view.GetBounds();
  // Leaves out the children too, as a hidden or outlying view takes its whole subtree with it.
  if (!view.IsVisible() || !bounds.Intersects(screen)) return;
  // Puts clip and rotation back on return, so that they reach the children but not the siblings.
  const ScopedCanvasState state(canvas);
  // Set before the rotation, so that the view's own turn does not apply to its clip.
  if (view.IsClipping()) canvas.ClipRect(bounds.Intersection(screen));
  canvas.Rotate(view.GetRotation(), {bounds.left + view.GetPivotX(), bounds.top + view.GetPivotY()});
  Bitmap surface;
  // If the surface cannot be allocated, only this background is missing; the children are still
  // drawn.
  if (view.GetBackgroundColour() != 0 && surface.Allocate(bounds.Width(), bounds.Height())) {
    surface.Clear(Premultiply(view.GetBackgroundColour()));
    canvas.DrawBitmap(surface, bounds.left, bounds.top, {.alpha = view.GetEffectiveAlpha()});
  }
  // Later siblings are drawn over earlier ones.
  for (CView* child = view.GetFirstChild(); child; child = child->GetNextSibling())
    RepaintFully(canvas, *child, screen);
}

TEST_F(Compositor, AfterAnyChangesTheScreenEqualsAFullRepaint) {
  const Rect screen{0, 0, 96, 72};
  for (uint32_t seed = 0; seed < 6; ++seed) {
    // A flattened view rounds differently, so those runs are compared with the compositor's own full repaint.
    const bool flattening = seed % 2;
    // A fixed seed lets a failure be repeated from the seed and pass in its message.
    std::mt19937 random(seed);
    // Both ends are included: between(1, 3) is 1 plus a remainder of 0, 1 or 2.
    auto between = [&](int32_t low, int32_t high) { return low + static_cast<int32_t>(random() % (high - low + 1)); };
    auto colour = [&] { return static_cast<Colour>(random() | (random() % 2 ? kOpaqueBlack : 0)); };
    ASSERT_TRUE(CRootWidget::Instance().CreateViews(screen.right, screen.bottom));
    // The model paints background colours only, so a cursor picture could not match.
    compositor_.GetCursorView()->SetVisible(false);
    std::vector<WeakView> views;

    for (int pass = 0; pass < 300; ++pass) {
      for (int change = between(1, 3); change > 0; --change) {
        // Destroying a view takes its children along, which empties their weak pointers. Done
        // before each change, as an earlier one in the same pass may have destroyed views.
        std::erase_if(views, [](const WeakView& view) { return !view; });
        CView* view = views.empty() ? nullptr : views[random() % views.size()].get();
        // Below eight views the change is always a new view. The other cases can therefore use
        // view without a null check.
        switch (views.size() < 8 ? 0 : between(0, 13)) {
          case 0:
          case 1:
            views.push_back(Box(view && between(0, 1) ? view : CRootWidget::Instance().GetView(),
                                Rect::FromSize(between(-15, 50), between(-15, 40), between(0, 70), between(0, 60)),
                                between(0, 5) ? colour() : 0));
            break;
          case 2:
            view->SetLeft(between(-70, 110));
            break;
          case 3:
            view->SetTop(between(-30, 60));
            break;
          case 4:
            // Zero and negative widths are meant to occur.
            view->SetWidth(between(-5, 100));
            break;
          case 5:
            // 0 hides and both 1 and 2 show, so two times in three the view is visible.
            view->SetVisible(between(0, 2));
            break;
          case 6:
            view->BringToFront();
            break;
          case 7:
            view->SendToBack();
            break;
          case 8:
            view->SetAlpha(between(0, 1) ? 255 : random());
            break;
          case 9:
            view->SetBackgroundColour(colour());
            break;
          case 10:
            view->SetClipping(between(0, 1));
            break;
          case 11:
            view->Destroy();
            break;
          default:
            // Flattening and rotation never mix in one run. Two rotations in three go back to 0.
            flattening ? view->SetFlattened(between(0, 1)) : view->SetRotation(between(0, 2) ? 0 : between(1, 359));
        }
      }
      loop_.RunPass();

      Bitmap expected;
      ASSERT_TRUE(expected.Allocate(screen.right, screen.bottom));
      expected.Clear(kOpaqueBlack);
      Canvas canvas(expected);
      if (flattening) {
        // Without caches, and with the whole screen as the one dirty rectangle, nothing can be
        // left over from earlier passes.
        compositor_.GetTopView()->DropCacheSurfaces();
        compositor_.GetTopView()->RenderPass();
        compositor_.GetTopView()->CompositePass(canvas, {&screen, 1}, screen, {});
      } else {
        RepaintFully(canvas, *compositor_.GetTopView(), screen);
      }
      for (int32_t y = 0; y < screen.bottom; ++y) {
        for (int32_t x = 0; x < screen.right; ++x) {
          // The mask drops the alpha of the expected pixel, which the screen does not have.
          if (machine_.graphics.Pixel(x, y) == (expected.Row(y)[x] & 0xFFFFFF)) continue;
          FAIL() << "seed " << seed << ", pass " << pass << ", at " << x << ", " << y << std::hex << ": "
                 << machine_.graphics.Pixel(x, y) << " for " << expected.Row(y)[x];
        }
      }
      // The comparison has rendered the live views anew, so one more pass settles them before the
      // next changes.
      if (flattening) loop_.RunPass();
    }
  }
}

}  // namespace
