// The notation for a screen's styles. Lengths are given for 1024 x 768 and scaled when a style is applied.
//
//   constexpr auto kStyles = StyleTable(
//       Style(kTitle, Box(225, 239, 600, 30), theme::Text(18)),
//       Style(kOk, theme::DialogButton(520, 534), Set(Property::ReportPointer, true)));
//
// Runs also join with +. A later value of a property replaces an earlier one.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "app/layout/layout_node.h"
#include "gui/controls/property.h"

enum class Scale : uint8_t { ByProperty, None, Horizontal, Vertical };

struct StyleEntry {
  StyleId style = 0;
  Scale scale = Scale::ByProperty;
  PropertyRecord record = {Property{}, 0};  // property 0 ends a style
};

template <size_t Count>
struct StyleRun {
  std::array<StyleEntry, Count> entries = {};

  constexpr operator std::span<const StyleEntry>() const { return entries; }
};

template <size_t... Counts>
constexpr auto StyleTable(const StyleRun<Counts>&... runs) {
  StyleRun<(Counts + ... + 0)> joined;
  StyleEntry* out = joined.entries.data();
  [[maybe_unused]] const auto append = [&out](std::span<const StyleEntry> run) {
    for (const StyleEntry& entry : run) *out++ = entry;
  };
  (append(runs), ...);
  return joined;
}

template <size_t First, size_t Second>
constexpr auto operator+(const StyleRun<First>& first, const StyleRun<Second>& second) {
  return StyleTable(first, second);
}

template <size_t... Counts>
constexpr auto Style(StyleId id, const StyleRun<Counts>&... runs) {
  auto style = StyleTable(runs..., StyleRun<1>{});
  for (StyleEntry& entry : style.entries) entry.style = id;
  return style;
}

template <typename Value>
constexpr StyleRun<1> Set(Property property, Value value, Scale scale = Scale::ByProperty) {
  return {{StyleEntry{.scale = scale, .record = {property, value}}}};
}

enum class Align : uint8_t { Start = 0, Centre = 1, End = 2 };

constexpr auto At(int32_t x, int32_t y) { return Set(Property::Left, x) + Set(Property::Top, y); }
constexpr auto Width(int32_t width) { return Set(Property::Width, width); }
constexpr auto Height(int32_t height) { return Set(Property::Height, height); }
constexpr auto Size(int32_t width, int32_t height) { return Width(width) + Height(height); }
constexpr auto Box(int32_t x, int32_t y, int32_t width, int32_t height) { return At(x, y) + Size(width, height); }
// Keeps its proportions on a wide screen.
constexpr auto PictureSize(int32_t width, int32_t height) {
  return Set(Property::Width, width, Scale::Vertical) + Height(height);
}
constexpr auto Background(uint32_t colour) { return Set(Property::Background, colour); }
constexpr auto Picture(uint16_t id) { return Set(Property::Image, id); }
constexpr auto AlignText(Align horizontal, Align vertical = Align::Centre) {
  return Set(Property::TextAlignment, horizontal) + Set(Property::TextVerticalAlignment, vertical);
}
// The height follows the text or the children.
constexpr auto FitHeight() { return Set(Property::FitHeight, true); }
// Where a grid or flow container starts to place its children, and what it leaves between them.
constexpr auto GridLayout(int32_t start_x, int32_t start_y, int32_t gap_x = 0, int32_t gap_y = 0) {
  return Set(Property::LayoutStartX, start_x) + Set(Property::LayoutStartY, start_y) +
         Set(Property::LayoutGapX, gap_x) + Set(Property::LayoutGapY, gap_y);
}
constexpr auto ListLayout(int32_t start, int32_t spacing) {
  return Set(Property::LayoutStartOffset, start) + Set(Property::LayoutSpacing, spacing);
}

// Gives the root and each descendant the style with its id, and marks them for reloading. A node whose style the table
// lacks keeps its properties. Controls that exist already take the new ones at UpdateLayoutWidgets(Bind).
void ApplyStyleTable(LayoutNode* root, std::span<const StyleEntry> table);
// Replaces the list with the scaled properties of the style that `rows` starts with.
void LoadStyleProperties(std::vector<PropertyRecord>& list, std::span<const StyleEntry> rows);
// Adds to a node's style what is only known at run time. Call it after ApplyStyleTable.
void AddNodeProperties(LayoutNode& node, std::span<const StyleEntry> run);
// Unscaled. It replaces an earlier record of the same property.
void AppendPropertyRecord(std::vector<PropertyRecord>& list, const PropertyRecord& record);
