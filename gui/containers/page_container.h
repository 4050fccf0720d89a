// A page, or one panel of a page: it holds its children where their styles put them, moves the focus among them, ticks
// for its owner, and can slide in or fade out. Keys that nothing else takes reach its item callback.
#pragma once

#include "gui/animation.h"
#include "gui/containers/container.h"
#include "gui/timer_manager.h"

// False while a page slides or a combo box is open; the application's periodic refresh waits for it.
inline bool gPageAnimationIdle = true;

// The values of Property::NavigationMode. Any other acts as RowWithTab. "Leaves" hands the key to the enclosing
// container, as every mode without Tab in its name does with Tab. A page directly under the root always wraps.
enum class NavigationMode : int32_t {
  Wrap = 0,          // All four arrows move, and wrap.
  Leave = 1,         // All four arrows move, and leave at the ends.
  RowWithTab = 2,    // Left and Right move, and leave at the ends; Tab moves and wraps.
  RowLeaveDown = 3,  // Left and Right move and wrap; Down leaves.
  RowLeaveUp = 4,    // Left and Right move and wrap; Up leaves.
  RowLeave = 5,      // Left and Right move and wrap; Up and Down leave.
  RowStop = 6,       // Left and Right move, and stop at the ends.
  Transparent = 7,   // Every message goes to the enclosing container.
  LeaveWithTab = 8,  // All four arrows and Tab move, and leave at the ends.
};

class CPageContainer : public CContainer, public CAnimationTarget, private CTickClient {
 public:
  static constexpr ClassTag kClassTag = {u"CPageContainer"};

  explicit CPageContainer(CView* parent);
  ~CPageContainer() override;

  // Slides the page in from the right, to where it was at its first slide. After SetFadeOut(true) it fades out and
  // hides instead, once.
  void SlideIn();
  void SetFadeOut(bool fade_out) { fade_out_ = fade_out; }
  // Jumps to the end of the slide or fade.
  void FinishSlide();

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return GetView(); }

  bool OnKeyAction(KEY_ACTION action) override;
  void OnMessage(ViewMessage message) override;
  void OnTimer(uint32_t /*argument*/) override { Tick(); }
  void OnViewDestroyed() override;

  void OnAnimationStep(uint32_t tag, double progress) override;
  void OnAnimationFinished(uint32_t /*tag*/) override { FinishSlide(); }

 protected:
  // Replaces the timer, if any, by one that sends ITEM_EVENT_TICK with the period in the record.
  void RestartTimer(TimerId& timer, const PropertyRecord& period);
  static void StopTimer(TimerId& timer);

 private:
  void Tick() override { Send(ITEM_EVENT_TICK); }

  bool FollowFocusChain(KEY_ACTION action);
  bool FocusLast();
  void Navigate(ViewMessage message);

  CAnimation animation_;
  std::optional<Point> home_;
  bool fade_out_ = false;
  NavigationMode mode_ = NavigationMode::Leave;
  TimerId timer_ = kNoTimer;
};
