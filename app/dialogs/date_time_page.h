// The page on which the real-time clock is set.
#pragma once

#include "app/layout/layout_node.h"

inline NodePtr gDateTimePage;
inline EFI_TIME gEditedTime = {};  // what the items of kinds Year to Second show and change

void OpenDateTimePage();
