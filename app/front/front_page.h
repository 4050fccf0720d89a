// The start screen with its tiles, the boot priority page and the boot menus.
#pragma once

#include <span>
#include <vector>

#include "app/layout/layout_node.h"
#include "engine/settings/save.h"

inline NodePtr gBootPriorityPage;
inline NodePtr gBootMenuPage;

// The whole BootOrder as the user has dragged it, until it is committed or written. Empty when nothing was dragged.
inline std::vector<uint16_t> gPendingBootOrder;

void BuildFrontPage();
void BuildBootPriorityPage();
void BuildBootMenuPage();
void OnBootPriorityTile();
void OnBootMenuTile();
void ConfirmBootOrderSave();
void ConfirmLeaveBootMenu();
// Shows the main page if the boot returns.
void BootEntryFromSetup(uint16_t entry);
void OnBootMenuHotKey();
void ShowBootMenuPopup();
// Stores the order of the tiles. Names its variable when a change to it could not be written.
UnsavedVariables SaveFrontPageLayout();

// The user dragged the children of a TileOrder or BootOrder list into this order. Options without an icon are missing.
void SetTileOrder(std::span<const uint16_t> tiles);
void SetPendingBootOrder(std::span<const uint16_t> shown_options);
