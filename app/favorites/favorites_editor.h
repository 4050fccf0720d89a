// What the parts of the favourites editor share: the page, the tree map at its left and the list at its right.
#pragma once

#include "app/layout/layout_node.h"

namespace favorites_style {

enum : StyleId {
  kPage = 38912,
  kBackground = 38913,
  kPanels = 38914,
  kBars = 38915,
  kTreeHeading = 38916,
  kListHeading = 38917,
  kTabColumn = 38918,
  kTabList = 38919,
  kTab = 38920,
  kTreeHolder = 38921,
  kTreePage = 38922,
  kListFrame = 38923,
  kList = 38924,
  kRow = 38925,
  kTreeBar = 38926,
  kListFoot = 38927,
  kPageUp = 38928,
  kPageDown = 38929,
  kExpandAll = 38930,
  kExpandAllLabel = 38931,
  kButtonBar = 38937,
  kHelp = 38938,
  kRecover = 38939,
  kDeleteAll = 38940,
  kExit = 38941,
  kTreeBranch = 38942,
  kTreeLeaf = 38943,
  kHelpIcon = 38944,
  kLogo = 38945,
  kWordmark = 38946,
};

}  // namespace favorites_style

LayoutNode* FindEditorPart(StyleId style);
// Styles nodes that were appended to the editor, and shows them if their parent is shown.
void ShowNewEditorNodes(LayoutNode& node);

void BuildTreeMapTabs();
// Drops the trees, which are built again when their tabs are chosen.
void ResetTreeMap();
void ShowTreeMapPage(uint16_t page_key);
void OnExpandAllButton();
void OnTreeMapPageUp();
void OnTreeMapPageDown();

void RebuildFavoriteRows();
void AddFavorite(LayoutItem& tree_item);
void DeleteAllFavorites();
void OnRecoverDefaultFavorites();
