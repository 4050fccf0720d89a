#include "update/internet/panels.h"

#include "app/layout/pages.h"

namespace panels {

void TileRow::Press(LayoutNode* page, LayoutItem& tile) {
  if (selected_ == tile.data.parameter) return Act();
  Select(page, tile.data.parameter);
  ShowLayoutPage(page, &tile);
}

void TileRow::Act() const {
  if (selected_) actions_[*selected_]();
}

void TileRow::Select(LayoutNode* page, std::optional<uint32_t> tile) {
  selected_ = tile;
  for (uint32_t each = 0; each < actions_.size(); ++each) {
    tool_page::SetElementPresent(page, first_mark_ + each, tile == each);
  }
}

}  // namespace panels
