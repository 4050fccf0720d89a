// The modal list of choices that stands in for the engine's popup menu while the graphical setup runs.
#pragma once

#include <string>
#include <vector>

#include "app/layout/layout_node.h"
#include "platform/uefi/dialog_records.h"

// The element id of the dialog's list. Whatever item it is bound to, it shows GetPopupListOptions().
constexpr ElementId kPopupListElement = 21;

inline NodePtr gPopupListPage;

void BuildPopupListPage();
void BindPopupListToItem(LayoutNode* node, LayoutItem* item);
void GetPopupListOptions(std::vector<std::u16string>& options);

// EFI_SUCCESS with the chosen entry's position in `index`; EFI_ABORTED when nothing was chosen.
EFI_STATUS ShowPopupList(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID second_line, PopupMenuItem* entries,
                         uint16_t count, uint16_t* index);
