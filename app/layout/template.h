// The notation for a fixed screen's tree: a table with one row for each element, parents first.
//
//   constexpr LayoutTemplateEntry kTemplate[] = {
//       Root(WidgetType::LinearPage, kFrame, LayoutItemKind::Dialog),
//       Image(kBand, kFrame),
//       Label(kTitle, kFrame, Str::BootMenu),
//       Button(kOk, kFrame, Str::Ok, OnOk).Parameter(3),
//   };
//   gPage = &BuildLayoutTree(kTemplate, kStyles);
//
// A row's element id is its style id unless Element() says otherwise; a parent is the first row with that element id.
#pragma once

#include <span>
#include <vector>

#include "app/layout/layout_node.h"
#include "app/layout/style.h"

struct LayoutTemplateEntry {
  WidgetType widget_type = WidgetType::None;
  StyleId style = 0;
  ElementId parent = 0;
  ElementId element = style;
  LayoutItemKind kind = LayoutItemKind::None;
  ValueKind value_kind = ValueKind::None;
  ConstraintKind constraint_kind = ConstraintKind::None;
  EFI_STRING_ID text = 0;
  bool reports = false;  // a row with a handler always does
  uint32_t parameter = 0;
  ItemHandler handler = {};

  // Comes before its users, or clang cannot evaluate them.
  template <typename Member>
  constexpr LayoutTemplateEntry With(Member LayoutTemplateEntry::*member, Member value) const {
    LayoutTemplateEntry changed = *this;
    changed.*member = value;
    return changed;
  }

  constexpr auto Element(ElementId id) const { return With(&LayoutTemplateEntry::element, id); }
  constexpr auto Kind(LayoutItemKind value) const { return With(&LayoutTemplateEntry::kind, value); }
  constexpr auto Handler(ItemHandler value) const { return With(&LayoutTemplateEntry::handler, value); }
  constexpr auto Parameter(uint32_t value) const { return With(&LayoutTemplateEntry::parameter, value); }
  constexpr auto Reports(bool value = true) const { return With(&LayoutTemplateEntry::reports, value); }
  constexpr auto Value(ValueKind value, ConstraintKind limits = ConstraintKind::None) const {
    return With(&LayoutTemplateEntry::value_kind, value).With(&LayoutTemplateEntry::constraint_kind, limits);
  }
  constexpr auto Text(EFI_STRING_ID id) const { return With(&LayoutTemplateEntry::text, id).Value(ValueKind::Text); }
};

constexpr LayoutTemplateEntry Widget(WidgetType type, StyleId style, ElementId parent) {
  return {.widget_type = type, .style = style, .parent = parent};
}
// It reports, so that Esc and the hot keys work.
constexpr LayoutTemplateEntry Root(WidgetType type, StyleId style, LayoutItemKind kind) {
  return Widget(type, style, 0).Kind(kind).Reports();
}
constexpr LayoutTemplateEntry Panel(StyleId style, ElementId parent) { return Widget(WidgetType::Page, style, parent); }
constexpr LayoutTemplateEntry Grid(StyleId style, ElementId parent) { return Widget(WidgetType::Grid, style, parent); }
// A picture, or with only a background a plain surface or line.
constexpr LayoutTemplateEntry Image(StyleId style, ElementId parent) {
  return Widget(WidgetType::Image, style, parent);
}
constexpr LayoutTemplateEntry Label(StyleId style, ElementId parent, EFI_STRING_ID text = 0) {
  return Widget(WidgetType::TextItem, style, parent).Kind(LayoutItemKind::Label).Text(text);
}
constexpr LayoutTemplateEntry Button(StyleId style, ElementId parent, EFI_STRING_ID text, ItemHandler handler) {
  return Widget(WidgetType::Button, style, parent).Kind(LayoutItemKind::Button).Text(text).Handler(handler);
}
// `handler` takes a row: kListFill, or the one that was chosen.
constexpr LayoutTemplateEntry List(StyleId style, ElementId parent, ItemHandler handler) {
  return Widget(WidgetType::PopupList, style, parent)
      .Kind(LayoutItemKind::List)
      .Value(ValueKind::Option, ConstraintKind::OptionList)
      .Handler(handler);
}

// Returns the first row's node, styled. A row whose parent is missing is left out.
LayoutNode& BuildLayoutTree(std::span<const LayoutTemplateEntry> rows, std::span<const StyleEntry> styles);
// The same in place of the tree that `page` points to, which is freed.
LayoutNode& RebuildLayoutTree(NodePtr& page, std::span<const LayoutTemplateEntry> rows,
                              std::span<const StyleEntry> styles);
// One more node, unstyled, for lists that are filled at run time. The row's parent is not looked at.
LayoutNode& AppendTemplateNode(LayoutNode& parent, const LayoutTemplateEntry& row);

// Removes the first row of each id. EFI_UNSUPPORTED for an empty template.
EFI_STATUS RemoveElementsById(std::vector<LayoutTemplateEntry>& rows, std::span<const ElementId> ids);
