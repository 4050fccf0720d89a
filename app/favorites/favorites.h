// The user's own list of settings: its editor, and its tab in the advanced mode.
#pragma once

#include "app/layout/layout_node.h"

inline NodePtr gFavoritesPage;

void InstallDefaultFavorites();
// Stores the list, when there is one.
void SaveFavorites();
void BuildFavoritesPage();
void OnFavoritesHotKey();
void OnMyFavoriteButtonEvent(LayoutItem& item, ItemEvent event);
void OnFavoritesTab(LayoutItem& tab);
