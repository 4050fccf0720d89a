// The setup engine's service table: the boot manager calls its first member to run the power-on flow, other drivers
// use the rest for power-on messages and dialogs. A driver that draws the dialogs itself installs the override.
#pragma once

#include "platform/uefi/dialog_records.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/services.h"
#include "platform/uefi/types.h"

// Where a picture goes on the screen. X and Y are margins from the named edges; values past Exact act like it.
enum class Placement : uint32_t {
  TopLeft = 0,
  Top = 1,
  TopRight = 2,
  Right = 3,
  BottomRight = 4,
  Bottom = 5,
  BottomLeft = 6,
  Left = 7,
  Centre = 8,  // a small picture sits on the golden section, a little above the middle
  Exact = 9,
};

// The members that the override protocol can take over.
using ShowMessageBoxFunction = EFI_STATUS(const char16_t* title, const char16_t* message, uint8_t type,
                                          uint8_t* choice);
using InitProgressBoxFunction = EFI_STATUS(size_t left, size_t top, size_t width, size_t height, size_t steps);
using UpdateProgressBoxFunction = EFI_STATUS();
using GetPostStateFunction = uint32_t();
using ShowInfoBoxFunction = EFI_STATUS(const char16_t* title, const char16_t* message, size_t timeout_seconds,
                                       EFI_EVENT* close_event);
using ShowPopupMenuFunction = EFI_STATUS(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help,
                                         PopupMenuItem* items, uint16_t count, uint16_t* selection);
using ShowMessageBoxExFunction = EFI_STATUS(const char16_t* title, const char16_t* message, const char16_t* footer,
                                            uint32_t kind, uint8_t type, const EFI_STRING_ID* choices,
                                            uint16_t choice_count, const DialogKey* keys, uint16_t key_count,
                                            uint8_t* choice, DialogKey* key);
using ShowProgressBoxExFunction = EFI_STATUS(uint8_t operation, const char16_t* title, const char16_t* message,
                                             const char16_t* footer, size_t percent, void** box, DialogKey* key);
using ShowInputBoxFunction = EFI_STATUS(EFI_HII_HANDLE strings, EFI_STRING_ID title, InputBoxField* fields,
                                        uint16_t count, InputBoxValidator validate);

struct ENGINE_SERVICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF");
  // The only mode of ShowPostMessageEx: the text continues at the cursor.
  static constexpr size_t kCursorMode = 1;

  EFI_STATUS (*ProcessPostAndBoot)();
  EFI_STATUS (*ShowPostMessage)(const char16_t* text);
  EFI_STATUS (*ShowPostMessageEx)(const char16_t* text, size_t mode);
  EFI_STATUS(*ShowQuietBootText)
  (const char16_t* text, size_t x, size_t y, Placement placement, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
   EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
  ShowMessageBoxFunction* ShowMessageBox;
  EFI_STATUS (*SwitchToPostScreen)();
  EFI_STATUS (*SetCursorPosition)(size_t column, size_t row);
  EFI_STATUS (*GetCursorPosition)(size_t* column, size_t* row);
  InitProgressBoxFunction* InitProgressBox;
  UpdateProgressBoxFunction* UpdateProgressBox;
  GetPostStateFunction* GetPostState;
  ShowInfoBoxFunction* ShowInfoBox;
  EFI_STATUS (*SetTextAttribute)(uint8_t attribute);
  ShowPopupMenuFunction* ShowPopupMenu;
  ShowMessageBoxExFunction* ShowMessageBoxEx;
  ShowProgressBoxExFunction* ShowProgressBoxEx;
  EFI_STATUS (*GetTextAttribute)(uint8_t* attribute);
  ShowInputBoxFunction* ShowInputBox;
};
static_assert(sizeof(ENGINE_SERVICE_PROTOCOL) == 18 * 8);

struct ENGINE_LANGUAGE {
  const char* Code;
  const char16_t* UnicodeCode;
  const char16_t* Name;
  EFI_STRING_ID NameStringId;
};
static_assert(sizeof(ENGINE_LANGUAGE) == 32);

// What the engine hands to the override protocol before each call, as `value` unless noted.
enum class EngineData : uint32_t {
  HiiHandle = 0,
  Languages = 3,  // an ENGINE_LANGUAGE array; `pointer` leads to the 64-bit count
  GraphicsOutput = 4,
  PostState = 5,  // for this one and all that follow, `pointer` leads to the engine's variable
  QuietBoot = 6,
  ReservedByte = 7,
  BootOrderMarker = 8,
  DriverOrderMarker = 9,
  BootLogoTable = 12,
  BootLogoTableKey = 13,
};

struct ENGINE_SERVICE_OVERRIDE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("113FD31A-BE8B-418B-B034-7EAFE5C60C99");

  ShowMessageBoxFunction* ShowMessageBox;
  InitProgressBoxFunction* InitProgressBox;
  UpdateProgressBoxFunction* UpdateProgressBox;
  GetPostStateFunction* GetPostState;
  ShowInfoBoxFunction* ShowInfoBox;
  ShowPopupMenuFunction* ShowPopupMenu;
  ShowMessageBoxExFunction* ShowMessageBoxEx;
  ShowProgressBoxExFunction* ShowProgressBoxEx;
  ShowInputBoxFunction* ShowInputBox;
  EFI_STATUS (*ReadPasswordText)(char16_t* buffer, size_t max_characters, size_t x, size_t y, void* reserved);
  void (*DrawPasswordBox)(EFI_STRING_ID title, size_t width, size_t* x, size_t* y);
  void (*ShowPasswordMessage)(size_t width, EFI_STRING_ID message, size_t x, size_t y, bool wait_for_enter);
  EFI_STATUS (*Initialize)(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);
  void* Reserved;
  EFI_STATUS (*ExchangeData)(EngineData kind, bool set, void* value, void* pointer);
  // Mode 0 is the prompt at power-on, 1 the one before setup. Returns the access level.
  uint32_t (*PromptPassword)(uint32_t mode, size_t* tries, size_t reserved);
};
static_assert(sizeof(ENGINE_SERVICE_OVERRIDE_PROTOCOL) == 16 * 8);
