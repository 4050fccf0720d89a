// The dialog that stands in for the engine's progress box while the graphical setup runs.
#pragma once

#include "app/layout/layout_node.h"
#include "platform/uefi/dialog_records.h"

inline NodePtr gProgressDialogPage;

void BuildProgressDialogPage();
EFI_STATUS ShowProgressDialog(uint8_t operation, const char16_t* title, const char16_t* message, const char16_t* legend,
                              size_t percentage, void** handle, DialogKey* key);
