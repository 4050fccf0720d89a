// The members of ENGINE_SERVICE_PROTOCOL. Each checks that it can run, then hands over to the override protocol when
// another driver has installed one, and otherwise to the text interface.
#pragma once

#include "platform/uefi/engine_service.h"

// The table that the driver installs. The graphical setup puts its own dialogs into it while it runs, so code that
// may run inside setup calls through the table and not the functions below.
extern ENGINE_SERVICE_PROTOCOL gEngineService;

// Valid after a successful ExchangeEngineData.
extern ENGINE_SERVICE_OVERRIDE_PROTOCOL* gOverrideProtocol;

// Finds the override protocol and tells it the engine's state. An error means: use the engine's own dialogs.
EFI_STATUS ExchangeEngineData();

EFI_STATUS ShowPostMessage(const char16_t* text);
EFI_STATUS ShowPostMessageEx(const char16_t* text, size_t mode);
EFI_STATUS ShowQuietBootText(const char16_t* text, size_t x, size_t y, Placement placement,
                             EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
EFI_STATUS SwitchToPostScreen();
EFI_STATUS SetCursorPosition(size_t column, size_t row);
EFI_STATUS GetCursorPosition(size_t* column, size_t* row);
EFI_STATUS SetTextAttribute(uint8_t attribute);
EFI_STATUS GetTextAttribute(uint8_t* attribute);
GetPostStateFunction GetPostState;
ShowMessageBoxFunction ShowMessageBox;
InitProgressBoxFunction InitProgressBox;
UpdateProgressBoxFunction UpdateProgressBox;
ShowInfoBoxFunction ShowInfoBox;
ShowPopupMenuFunction ShowPopupMenu;
ShowMessageBoxExFunction ShowMessageBoxEx;
ShowProgressBoxExFunction ShowProgressBoxEx;
ShowInputBoxFunction ShowInputBox;
