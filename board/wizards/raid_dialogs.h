// The RAID wizard's modal pages. They leave it to the caller to show another page afterwards.
#pragma once

#include "app/layout/layout_node.h"
#include "board/wizards/raid_request.h"

// Fills a grid that is as wide as the wizard's column with a picture and a text for each disk.
void AddRaidDiskLines(LayoutNode& grid, const RaidDisks& disks);

// True for Yes.
bool RunRaidConfirm(EFI_STRING_ID warning, const RaidDisks& disks);
void RunRaidResultPage(const RaidVolume& volume);
// Lists the existing volumes and describes the chosen one.
void ShowRaidDiskPage();
