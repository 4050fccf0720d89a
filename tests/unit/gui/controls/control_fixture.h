// Controls bound as the application binds them, with a record of what they report.
#pragma once

#include <functional>

#include "gui/controls/responsive_control.h"
#include "tests/support/gui_test.h"

// A report reduced to what a test compares; an empty number means that the event carried none.
struct Reported {
  ItemEvent event;
  std::optional<uint64_t> number = {};

  bool operator==(const Reported&) const = default;
  friend void PrintTo(const Reported& report, std::ostream* out) {
    *out << "event " << report.event << " with " << testing::PrintToString(report.number);
  }
};

class ControlFixture : public GuiTest {
 protected:
  using GuiTest::GuiTest;

  // Focusable, and 200 x 40 at (100, 100) unless the properties say otherwise.
  template <typename T>
  T& Add(std::vector<PropertyRecord> properties, std::u16string_view text = {}, CView* parent = nullptr) {
    using enum Property;
    // The defaults go in front, because a later entry for the same property wins.
    properties.insert(properties.begin(), {{Left, 100}, {Top, 100}, {Width, 200}, {Height, 40}});
    T& control = *new T(parent ? parent : Page());
    // The item only has to be non-null, as Record ignores it; the fixture's address serves and
    // must not be read as a LayoutItem.
    control.SetItem(reinterpret_cast<LayoutItem*>(this));
    control.ApplyProperties(properties);
    control.SetItemCallback(Record);
    if (!text.empty()) {
      control.SetValueKind(ValueKind::Text);
      control.SetValueData(ValueData::FromText(text));
    }
    control.SetFocusable(true);
    control.SetState(ControlState::Normal);
    control.RegisterFocusable();
    return control;
  }

  // Hands over the reports and leaves the list empty for the next check.
  static std::vector<Reported> TakeReports() { return std::exchange(reports_, {}); }

  // What `observe` sees when the control is normal, focused, hovered as well, only hovered, and disabled in turn.
  template <typename Observe>
  auto InEveryLook(CControl& control, Observe observe) {
    control.SetState(ControlState::Normal);
    std::vector<decltype(observe())> seen = {observe()};
    Focus(control);
    seen.push_back(observe());
    Hover(control);
    seen.push_back(observe());
    // The focus goes to a new control at y = 700, well away from the pointer.
    Focus(Add<CControl>({{Property::Top, 700}}));
    // Losing the focus can end the hover, so the pointer moves by a pixel to bring it back.
    MoveTo({CentreOf(control).x + 1, CentreOf(control).y});
    seen.push_back(observe());
    // Disabled while still hovered, so the last look may keep traits of the hovered one.
    control.SetState(ControlState::Disabled);
    MoveAway();
    seen.push_back(observe());
    return seen;
  }

  // Static, like the list of reports, because Record is a plain function without a fixture to
  // refer to.
  static inline std::function<void(Reported)> on_report_;

 private:
  static void Record(LayoutItem*, ItemEvent event, const ItemArgument& argument) {
    reports_.push_back({event, argument.number});
    // Runs after the report is stored, so a callback that destroys the page does not lose it.
    if (on_report_) on_report_(reports_.back());
  }

  static inline std::vector<Reported> reports_;
};
