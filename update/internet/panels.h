// The panels of the update's dialogs, and their tiles: a first press selects a tile, a second one acts.
#pragma once

#include "app/dialogs/dialog_look.h"
#include "update/tool_page.h"

namespace panels {

constexpr int32_t kHeight = 340;
constexpr int32_t kMargin = 20;
constexpr int32_t kTextWidth = dialog_look::kColumnWidth - 2 * kMargin;
constexpr int32_t kTileTop = 140;
constexpr int32_t kTileHeight = 84;

// Arrows and Tab go round within it.
constexpr LayoutTemplateEntry PanelRow(StyleId style, ElementId parent) {
  return Widget(WidgetType::LinearPage, style, parent);
}

constexpr auto PanelBox() {
  return Box(dialog_look::kColumnLeft, dialog_look::kBandTop, dialog_look::kColumnWidth, kHeight);
}
constexpr auto Title(int32_t x = kMargin) {
  return At(x, 10) + theme::DialogText(kTextWidth + kMargin - x, theme::kLarge);
}
constexpr auto Prompt() { return At(kMargin, 44) + theme::Paragraph(kTextWidth, theme::kLarge, theme::kSecondary); }
constexpr auto Rule() { return theme::Hairline(kMargin, 96, kTextWidth); }
constexpr auto LeftButton() { return theme::DialogButton(240, 300); }
constexpr auto RightButton() { return theme::DialogButton(380, 300); }

// The picture is as large as the tile. The margin lifts it and the text off the lower edge.
constexpr auto Tile(int32_t x, int32_t width, PictureId picture) {
  return Box(x, kTileTop, width, kTileHeight) + theme::FramedButton() + Picture(picture) +
         Set(Property::TextSize, theme::kSmall) + AlignText(Align::Centre, Align::End) + Set(Property::MarginY, -8);
}
// Under the tile that is selected.
constexpr auto Mark(int32_t x, int32_t width) {
  return Box(x + theme::kFrameInset, kTileTop + kTileHeight + 3, width - 2 * theme::kFrameInset, 3) +
         Background(theme::kAccent);
}

// A row of tiles whose marks have consecutive style ids, as many as there are actions.
class TileRow {
 public:
  using Action = void (*)();

  TileRow(StyleId first_mark, std::span<const Action> actions) : first_mark_(first_mark), actions_(actions) {}

  void Clear(LayoutNode* page) { Select(page, std::nullopt); }
  // The tile's parameter is its place in the row.
  void Press(LayoutNode* page, LayoutItem& tile);
  // Does nothing while no tile is selected.
  void Act() const;

 private:
  void Select(LayoutNode* page, std::optional<uint32_t> tile);

  StyleId first_mark_;
  std::span<const Action> actions_;
  std::optional<uint32_t> selected_;
};

}  // namespace panels
