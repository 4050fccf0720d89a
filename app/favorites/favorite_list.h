// The list of favourites and the variable MyFav that keeps it. The list lives for the whole boot.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/settings/save.h"

struct CONTROL_INFO;

// Cleared by the favourites tab when it has caught up with the list.
inline bool gFavoritesChanged = true;

// Reads MyFav, unless there is a list already.
void LoadFavorites();
// Stores the list, when there is one. Names MyFav when a change to it could not be written.
UnsavedVariables SaveFavorites();

// Gives a machine without MyFav the built-in list, once per boot.
void InstallDefaultFavorites();
// Adds the built-in list whether or not MyFav exists.
void ForceDefaultFavorites();

// In list order. An entry whose control this firmware lacks is left out here, but stays in the list.
std::vector<CONTROL_INFO*> FindFavoriteControls();

bool IsFavorite(const CONTROL_INFO& control);
// False when the list is full.
bool AppendFavorite(const CONTROL_INFO& control);
bool RemoveFavorite(const CONTROL_INFO& control);
