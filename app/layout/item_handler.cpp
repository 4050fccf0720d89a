#include "app/layout/item_handler.h"

void ItemHandler::Run(LayoutItem& item, ItemEvent event, const ItemArgument& argument) const {
  if (form_ == Form::Plain) return plain_();
  if (form_ == Form::Item) return item_(item);
  Notify(item, event, argument);
}

void ItemHandler::Notify(LayoutItem& item, ItemEvent event, const ItemArgument& argument) const {
  if (form_ == Form::Event) return event_(item, event);
  if (form_ == Form::Argument) return argument_(item, event, argument);
}

void ItemHandler::RunForRow(LayoutItem& item, int32_t row) const {
  if (form_ == Form::List) return list_(item, row);
  if (row >= 0) Run(item, ITEM_EVENT_ACTIVATE, {.number = row});
}
