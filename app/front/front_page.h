// The start screen with its tiles, the boot priority page and the boot menus.
#pragma once

#include <span>

#include "app/layout/layout_node.h"

inline NodePtr gBootPriorityPage;
inline NodePtr gBootMenuPage;

void BuildFrontPage();
void BuildBootPriorityPage();
void BuildBootMenuPage();
void OnBootMenuHotKey();

// The user dragged the children of a TileOrder or BootOrder list into this order. Options without an icon are missing.
void SetTileOrder(std::span<const uint16_t> tiles);
void SetPendingBootOrder(std::span<const uint16_t> shown_options);
