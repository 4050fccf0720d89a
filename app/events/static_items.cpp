#include <algorithm>

#include "app/binding/refresh.h"
#include "app/binding/static_fields.h"
#include "app/events/item_events.h"
#include "app/front/front_page.h"
#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "engine/boot/boot_menu.h"

namespace {

// The list numbers its children by their order whenever it is reloaded, so the nodes follow the dragged views.
void SortChildren(LayoutNode& list, std::span<const uint16_t> order) {
  for (const uint16_t id : order) {
    for (LayoutNode& child : list.Children()) {
      if (child.item.data.parameter != id) continue;
      AppendLayoutChild(list, child);
      break;
    }
  }
}

void BootMenuEntryNow(uint32_t entry) {
  gBootNowChoice = static_cast<uint16_t>(entry);
  BootEntryFromSetup(*gBootNowChoice);
}

void StoreEnteredValue(LayoutItem& item, const ItemArgument& argument) {
  using enum LayoutItemKind;
  const uint64_t number = argument.number.value_or(0);
  if (IsDateTimeField(item.kind)) WriteEditedTimeField(item.kind, number);
  if (IsAddressOctet(item.kind)) item.data.value = std::min(number, GetFieldRange(item.kind).maximum);
  switch (item.kind) {
    case TextInput:
    case AccountField:
    case AccountPasswordField:
      if (argument.text) item.data.entry = ValueData::FromText(*argument.text);
      break;
    case TileOrder:
    case BootOrder:
      SortChildren(*item.node, argument.order);
      (item.kind == TileOrder ? SetTileOrder : SetPendingBootOrder)(argument.order);
      break;
    case Options:
    case Switch:
    case TooltipSwitch:
      item.data.value = number;
      RefreshAndShow(gShownPage);
      break;
    default:
      break;
  }
}

}  // namespace

void ActivateStaticItem(LayoutItem& item, const ItemArgument& argument) {
  using enum LayoutItemKind;
  if (item.kind == List || item.kind == FileList || item.kind == ChoiceList) {
    return item.data.handler.RunForRow(item, static_cast<int32_t>(argument.number.value_or(0)));
  }
  if (item.kind == BootMenuEntry) BootMenuEntryNow(item.data.parameter);
  StoreEnteredValue(item, argument);
  item.data.handler.Run(item, ITEM_EVENT_ACTIVATE, argument);
}
