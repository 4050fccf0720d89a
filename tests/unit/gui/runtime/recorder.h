// A widget that writes down what it is told.
#pragma once

#include <functional>
#include <map>

#include "gui/event_loop.h"
#include "tests/support/gui_test.h"

// Joins the event loop with one log shared by all recorders, so the order of events across
// different widgets can be read from a single string.
class RuntimeTest : public GuiTest {
 protected:
  class Recorder : public CWidget {
   public:
    Recorder(RuntimeTest& test, std::string name, CView* parent) : CWidget(parent), test_(test), name_(name) {}

    void OnPointerDown(const PointerEvent& event) override { Note("down", event); }
    void OnPointerUp(const PointerEvent& event) override { Note("up", event); }
    void OnPointerUpElsewhere(const PointerEvent& event) override { Note("elsewhere", event); }
    void OnPointerDrag(const PointerEvent& event) override { Note("drag", event); }
    void OnClick(const PointerEvent& event) override { Note("click", event); }
    void OnMiddleButton(const PointerEvent& event) override { Note("middle", event); }
    // Hover changes set a flag and stay out of the log, so merely crossing a widget does not
    // disturb the expected text.
    void OnHighlightOn(const PointerEvent&) override { hovered = true; }
    void OnHighlightOff(const PointerEvent&) override { hovered = false; }
    void OnPress() override { Note("focus"); }
    void OnRelease() override { Note("blur"); }
    void OnTimer(uint32_t) override { Note("timer"); }
    bool OnKeyAction(KEY_ACTION action) override {
      // Stored before the note, so an action that runs from it already sees the new key.
      last_action = action;
      Note("key");
      return takes_keys;
    }

    // Each runs once, at the next such event.
    std::map<std::string, std::function<void()>> on;
    PointerEvent last_event;
    KEY_ACTION last_action = KEY_ACTION_NONE;
    // When false, the key is reported as not handled and can go on to a parent.
    bool takes_keys = true;
    bool hovered = false;

   private:
    // Events without a pointer pass a default event, so a focus, key or timer note also wipes
    // last_event.
    void Note(const std::string& what, const PointerEvent& event = {}) {
      last_event = event;
      test_.log_ += (test_.log_.empty() ? "" : " ") + name_ + "." + what;
      // The entry is taken out of the map before it runs. The action can therefore cause the same
      // event again without calling itself, or store a successor under the same name.
      if (auto action = on.extract(what)) action.mapped()();
    }

    RuntimeTest& test_;
    std::string name_;
  };

  // It takes the pointer and is in the focus chain.
  Recorder& Add(std::string name, const Rect& place, CView* parent = nullptr) {
    auto* recorder = new Recorder(*this, name, parent ? parent : Page());
    recorder->GetView()->SetGeometry(place.left, place.top, place.Width(), place.Height());
    recorder->GetView()->SetAcceptsPointer(true);
    loop_.AddFocusable(recorder->GetView(), true);
    return *recorder;
  }

  // A colour of 0 leaves the view's background unset.
  static CView* Box(CView* parent, const Rect& place, Colour colour = 0) {
    auto* view = new CView(parent);
    view->SetGeometry(place.left, place.top, place.Width(), place.Height());
    if (colour) view->SetBackgroundColour(colour);
    return view;
  }

  // Taking the log also empties it, so each check sees only what happened since the last one.
  std::string TakeLog() { return std::exchange(log_, ""); }

  CEventLoop& loop_ = CEventLoop::Instance();

 private:
  std::string log_;
};
