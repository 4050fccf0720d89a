#include "app/layout/style.h"

#include <algorithm>

#include "app/layout/layout_tree.h"
#include "gui/screen.h"

namespace {

constexpr Scale ScaleOfProperty(Property id) {
  using enum Property;
  for (const Property horizontal :
       {Left, MarginX, TextLeft, TextRightReduction, TextPadding, Width, IconSize, TextWidth, GraphInsetX, GraphInsetY,
        GraphOriginX, GraphOriginY, MinimumHeight, LabelX, LabelY, DropButtonWidth, FieldWidth}) {
    if (id == horizontal) return Scale::Horizontal;
  }
  for (const Property vertical : {Top, MarginY, Height, TextSize, DropButtonHeight, FieldHeight}) {
    if (id == vertical) return Scale::Vertical;
  }
  return Scale::None;
}

PropertyRecord ScaledRecord(const StyleEntry& entry) {
  const Scale scale = entry.scale == Scale::ByProperty ? ScaleOfProperty(entry.record.Id()) : entry.scale;
  if (scale == Scale::None) return entry.record;
  const float factor = scale == Scale::Horizontal ? gScreenFactorX : gScreenFactorY;
  return {entry.record.Id(), static_cast<int32_t>(static_cast<float>(entry.record.Int()) * factor)};
}

void AppendRun(std::vector<PropertyRecord>& list, std::span<const StyleEntry> run) {
  for (const StyleEntry& entry : run) {
    if (entry.record.Id() == Property{}) return;
    AppendPropertyRecord(list, ScaledRecord(entry));
  }
}

}  // namespace

void AppendPropertyRecord(std::vector<PropertyRecord>& list, const PropertyRecord& record) {
  const auto earlier = std::ranges::find(list, record.Id(), &PropertyRecord::Id);
  if (earlier == list.end()) {
    list.push_back(record);
  } else {
    *earlier = record;
  }
}

void LoadStyleProperties(std::vector<PropertyRecord>& list, std::span<const StyleEntry> rows) {
  list.clear();
  AppendRun(list, rows);
}

void AddNodeProperties(LayoutNode& node, std::span<const StyleEntry> run) { AppendRun(node.properties, run); }

void ApplyStyleTable(LayoutNode* root, std::span<const StyleEntry> table) {
  if (!root) return;
  ForEachLayoutNode(*root, [table](LayoutNode& node) {
    node.Raise(PendingUpdate::Reload);
    const auto first = std::ranges::find(table, node.style, &StyleEntry::style);
    if (first != table.end()) LoadStyleProperties(node.properties, {first, table.end()});
  });
}
