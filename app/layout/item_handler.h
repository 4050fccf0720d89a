// The function that a static item runs. It may take as much as it cares to know.
#pragma once

#include <cstdint>

#include "gui/controls/item_event.h"

// What a list handler is given in place of a chosen row.
constexpr int32_t kListFill = -1;  // put the rows into the item
constexpr int32_t kListLeft = -2;  // Esc was pressed

class ItemHandler {
 public:
  constexpr ItemHandler() = default;
  constexpr ItemHandler(void (*function)()) : form_(Form::Plain), plain_(function) {}
  constexpr ItemHandler(void (*function)(LayoutItem&)) : form_(Form::Item), item_(function) {}
  constexpr ItemHandler(void (*function)(LayoutItem&, ItemEvent)) : form_(Form::Event), event_(function) {}
  constexpr ItemHandler(void (*function)(LayoutItem&, ItemEvent, const ItemArgument&))
      : form_(Form::Argument), argument_(function) {}
  constexpr ItemHandler(void (*function)(LayoutItem&, int32_t row)) : form_(Form::List), list_(function) {}

  constexpr explicit operator bool() const { return form_ != Form::None; }

  // For what the item is there for: a button's activation, a page's tick or Esc.
  void Run(LayoutItem& item, ItemEvent event, const ItemArgument& argument = {}) const;
  // For hover, focus and editing. Only a handler that takes the event hears of these.
  void Notify(LayoutItem& item, ItemEvent event, const ItemArgument& argument = {}) const;
  // Only a handler that takes a row hears of kListFill and kListLeft.
  void RunForRow(LayoutItem& item, int32_t row) const;

 private:
  enum class Form : uint8_t { None, Plain, Item, Event, Argument, List };

  Form form_ = Form::None;
  union {
    void (*plain_)() = nullptr;
    void (*item_)(LayoutItem&);
    void (*event_)(LayoutItem&, ItemEvent);
    void (*argument_)(LayoutItem&, ItemEvent, const ItemArgument&);
    void (*list_)(LayoutItem&, int32_t);
  };
};
