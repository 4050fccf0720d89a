#include <utility>

#include "app/advanced/form_navigation.h"
#include "app/advanced/form_pages.h"
#include "app/advanced/form_styles.h"
#include "app/advanced/page_records.h"
#include "app/advanced/question_rows.h"
#include "app/favorites/favorites.h"
#include "app/layout/layout_tree.h"
#include "engine/setup_ui.h"

void OnFavoritesTab(LayoutItem& tab) {
  const bool is_other_tab = gLastSelectedTab != &tab;
  uint32_t page_index = tab.data.parameter;
  const bool changed = std::exchange(gFavoritesChanged, false);
  if (changed) FreeLayoutTree(FindFormPageNodeByKey(page_key::kFavorites));
  if (changed || !FindPageRecordByIndex(page_index)) {
    page_index = tab.page_index;
    gFavoritesDepth = 0;
  }
  gFavoritesMode = true;
  gFavoritesDirection = NavigationDirection::Neither;
  OpenFormPage(page_index);
  if (is_other_tab && !gFocusingMenuTab && IsPageSlideEnabled()) SlideFormPages();
}

void BuildFavoritesFormRows(LayoutNode& form) {
  for (CONTROL_INFO* control : FindFavoriteControls()) {
    ApplyFormStyles(BuildQuestionRow(form, *control, page_key::kFavorites));
  }
}
