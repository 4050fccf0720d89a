// A page to build trees of controls on, each bound as the application binds it, with a record of what they report.
#pragma once

#include <functional>
#include <map>

#include "gui/containers/child_views.h"
#include "gui/containers/page_container.h"
#include "gui/controls/button.h"
#include "tests/support/gui_test.h"

inline constexpr KEY_RECORD kPageUp = fake::ScanKey(SCAN_PAGE_UP);
inline constexpr KEY_RECORD kPageDown = fake::ScanKey(SCAN_PAGE_DOWN);
inline constexpr KEY_RECORD kHome = fake::ScanKey(SCAN_HOME);
inline constexpr KEY_RECORD kEnd = fake::ScanKey(SCAN_END);

inline void PrintTo(const Point& point, std::ostream* out) { *out << '(' << point.x << ", " << point.y << ')'; }

class ContainerFixture : public GuiTest {
 protected:
  using Properties = std::vector<PropertyRecord>;

  struct Report {
    LayoutItem* item;
    std::optional<uint64_t> number;
    std::u16string text;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> order;
    LayoutItem* argument_item;
  };

  explicit ContainerFixture(Pictures pictures = Pictures::Numbered) : GuiTest(pictures) {
    current_ = this;
    page_ = &Bind(*new CPageContainer(GuiTest::Page()), {{Property::Width, 1024}, {Property::Height, 768}});
  }

  CControl& Page() const { return *page_; }

  template <typename T>
  T& Add(CControl& parent, const Properties& properties) {
    return Bind(*new T(parent.GetContentView()), properties);
  }
  CButton& AddButton(CControl& parent) {
    return Add<CButton>(parent, {{Property::Width, 100}, {Property::Height, 40}});
  }
  std::vector<CButton*> AddButtons(CControl& parent, size_t count) {
    std::vector<CButton*> buttons;
    while (buttons.size() < count) buttons.push_back(&AddButton(parent));
    return buttons;
  }

  static void Press(const KEY_RECORD& key, size_t times = 1) {
    while (times--) GuiTest::Press(key);
  }
  void BeginDrag(Point at) {
    MoveTo(at);
    DragTo(at);
  }
  void DragTo(Point at) { Hold(held_at_ = at); }
  void EndDrag() { MoveTo(held_at_); }

  // -1 when none of them has the focus.
  template <typename T>
  static int FocusedAmong(const std::vector<T*>& controls) {
    const CView* focused = CEventLoop::Instance().QueryFocus(FocusQuery::Focused);
    const auto found = std::find_if(controls.begin(), controls.end(), [&](T* c) { return c->GetView() == focused; });
    return found == controls.end() ? -1 : static_cast<int>(found - controls.begin());
  }

  // What was reported with that event since the last call. Keys that a page offers count as events too.
  std::vector<Report> Take(ItemEvent event) { return std::exchange(reports_[event], {}); }
  std::vector<uint64_t> TakeNumbers(ItemEvent event = ITEM_EVENT_ACTIVATE) {
    std::vector<uint64_t> numbers;
    for (const Report& report : Take(event)) {
      if (report.number) numbers.push_back(*report.number);
    }
    return numbers;
  }

  std::function<void(ItemEvent, const ItemArgument&)> on_event_;
  std::function<void()> on_activate_;

 private:
  template <typename T>
  T& Bind(T& control, const Properties& properties) {
    control.SetItem(reinterpret_cast<LayoutItem*>(&control));
    control.ApplyProperties(properties);
    control.SetItemCallback([](LayoutItem* item, ItemEvent event, const ItemArgument& argument) {
      current_->Record(item, event, argument);
    });
    control.SetState(ControlState::Normal);
    control.RegisterFocusable();
    return control;
  }

  void Record(LayoutItem* item, ItemEvent event, const ItemArgument& argument) {
    const bool offered_key = argument.handled != nullptr;
    if (offered_key && event == ITEM_EVENT_ACTIVATE) return;
    reports_[event].push_back({item,
                               argument.number,
                               std::u16string(argument.text.value_or(u"")),
                               {argument.bytes.begin(), argument.bytes.end()},
                               {argument.order.begin(), argument.order.end()},
                               argument.item});
    if (on_event_) on_event_(event, argument);
    if (on_activate_ && event == ITEM_EVENT_ACTIVATE) on_activate_();
  }

  static inline ContainerFixture* current_ = nullptr;
  CControl* page_ = nullptr;
  Point held_at_;
  std::map<ItemEvent, std::vector<Report>> reports_;
};
