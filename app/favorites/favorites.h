// The user's own list of settings: its editor, and its tab in the advanced mode.
#pragma once

#include "app/favorites/favorite_list.h"
#include "app/layout/layout_node.h"

inline NodePtr gFavoritesPage;

void BuildFavoritesPage();
void OnFavoritesHotKey();
void OnMyFavoriteButtonEvent(LayoutItem& item, ItemEvent event);

void OnFavoritesTab(LayoutItem& tab);
// Fills the form of the favourites tab with ordinary question rows.
void BuildFavoritesFormRows(LayoutNode& form);
