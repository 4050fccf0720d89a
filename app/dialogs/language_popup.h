// The list of the platform's languages that drops from a language button.
#pragma once

#include "app/layout/layout_node.h"

inline NodePtr gLanguagePopupPage;

void ShowLanguagePopup(const LayoutNode& button);
