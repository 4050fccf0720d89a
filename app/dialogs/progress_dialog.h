// The dialog that stands in for the engine's progress box while the graphical setup runs.
#pragma once

#include <string_view>

#include "app/layout/layout_node.h"
#include "platform/uefi/dialog_records.h"

inline NodePtr gProgressDialogPage;

void BuildProgressDialogPage();

// Each call draws and returns. Above the application's priority it only paints, so a timer may call it while the main
// line stays out of the interface. Closing shows the main page. An update needs a `handle`, which is never looked into.
EFI_STATUS ShowProgressDialog(uint8_t operation, const char16_t* title, const char16_t* message, const char16_t* legend,
                              size_t percentage, void** handle, DialogKey* key);

// The same for the driver's own code.
void OpenProgressDialog(std::u16string_view title, std::u16string_view message, size_t percentage = 0);
void UpdateProgressDialog(std::u16string_view title, std::u16string_view message, size_t percentage);
void CloseProgressDialog();
