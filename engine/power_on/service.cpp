#include "engine/power_on/service.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/boot/boot_options.h"
#include "engine/engine_state.h"
#include "engine/hii/hii_font.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/languages.h"
#include "engine/power_on/boot_logo_table.h"
#include "engine/power_on/logo.h"
#include "engine/power_on/post_and_boot.h"
#include "engine/power_on/progress_bar.h"
#include "engine/power_on/video.h"
#include "engine/startup.h"
#include "engine/text_ui.h"
#include "platform/base/protocol.h"

ENGINE_SERVICE_PROTOCOL gEngineService = {
    ProcessPostAndBoot, ShowPostMessage,   ShowPostMessageEx, ShowQuietBootText, ShowMessageBox,   SwitchToPostScreen,
    SetCursorPosition,  GetCursorPosition, InitProgressBox,   UpdateProgressBox, GetPostState,     ShowInfoBox,
    SetTextAttribute,   ShowPopupMenu,     ShowMessageBoxEx,  ShowProgressBoxEx, GetTextAttribute, ShowInputBox,
};

ENGINE_SERVICE_OVERRIDE_PROTOCOL* gOverrideProtocol = nullptr;

namespace {

constexpr size_t kTextLineHeight = 19;

// The override protocol keeps pointers to these.
std::vector<ENGINE_LANGUAGE> exported_languages;
uint64_t exported_language_count = 0;
uint8_t reserved_byte = 0;

void ExportLanguages() {
  exported_languages.clear();
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    exported_languages.push_back(
        {language.Code.c_str(), language.UnicodeCode.c_str(), language.Name.c_str(), language.NameStringId});
  }
  exported_language_count = exported_languages.size();
}

bool IsOverridden() { return !EFI_ERROR(ExchangeEngineData()); }

// A dialog needs a console, whoever draws it.
template <typename Function, typename... Arguments>
EFI_STATUS RunDialog(Function* ENGINE_SERVICE_OVERRIDE_PROTOCOL::*member, std::type_identity_t<Function>* in_text,
                     Arguments... arguments) {
  if (!gST->ConOut) return EFI_NOT_READY;
  return (IsOverridden() ? gOverrideProtocol->*member : in_text)(arguments...);
}

// The text screen's own save knows nothing of the small logo above the messages.
EFI_STATUS ShowTextMessageBoxOverPicture(const char16_t* title, const char16_t* message, uint8_t type,
                                         uint8_t* choice) {
  const BltImage screen = gPostState == POST_STATE_TEXT_POST ? ReadWholeScreen() : BltImage();
  const EFI_STATUS status = ShowTextMessageBox(title, message, type, choice);
  WriteWholeScreen(screen);
  return status;
}

EFI_STATUS WriteMessage(const char16_t* text, bool whole_line) {
  if (!gPostMessagesAllowed) return EFI_UNSUPPORTED;
  if (!gST->ConOut) return EFI_NOT_READY;
  return text ? WritePostMessage(text, whole_line) : EFI_INVALID_PARAMETER;
}

}  // namespace

EFI_STATUS ExchangeEngineData() {
  if (!gOverrideProtocol) gOverrideProtocol = LocateProtocol<ENGINE_SERVICE_OVERRIDE_PROTOCOL>();
  if (!gOverrideProtocol) return EFI_NOT_FOUND;

  ExportLanguages();
  const struct {
    EngineData kind;
    void* value;
    void* pointer;
  } items[] = {
      {EngineData::HiiHandle, gEngineHiiHandle, nullptr},
      {EngineData::Languages, exported_languages.data(), &exported_language_count},
      {EngineData::GraphicsOutput, gGraphicsOutput, nullptr},
      {EngineData::PostState, nullptr, &gPostState},
      {EngineData::QuietBoot, nullptr, &gQuietBoot},
      {EngineData::ReservedByte, nullptr, &reserved_byte},
      {EngineData::BootOrderMarker, nullptr, &gBootOrderMarker},
      {EngineData::DriverOrderMarker, nullptr, &gDriverOrderMarker},
      {EngineData::BootLogoTable, nullptr, &gBgrtTable},
      {EngineData::BootLogoTableKey, nullptr, &gBgrtTableKey},
  };
  EFI_STATUS status = EFI_SUCCESS;
  for (const auto& item : items) status = gOverrideProtocol->ExchangeData(item.kind, true, item.value, item.pointer);
  gOverrideProtocol->Initialize(gImageHandle, gST);
  return status;
}

EFI_STATUS ShowPostMessage(const char16_t* text) { return WriteMessage(text, true); }

EFI_STATUS ShowPostMessageEx(const char16_t* text, size_t mode) {
  if (gST->ConOut && mode != ENGINE_SERVICE_PROTOCOL::kCursorMode) return EFI_UNSUPPORTED;
  return WriteMessage(text, false);
}

EFI_STATUS ShowQuietBootText(const char16_t* text, size_t x, size_t y, Placement placement,
                             EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
  if (!gST->ConOut) return EFI_NOT_READY;
  RefreshGraphicsOutput();
  if (EFI_ERROR(LocateHiiProtocols()) || !gGraphicsOutput || !gQuietBoot) return EFI_UNSUPPORTED;
  if (!text || !*text) return EFI_SUCCESS;

  TextBitmap line;
  const EFI_STATUS status =
      RenderStringToBitmap(text, std::bit_cast<uint32_t>(foreground), std::bit_cast<uint32_t>(background), line);
  if (EFI_ERROR(status)) return status;
  DrawBltImage(line.Pixels.AsArray<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>().data(), placement, line.Width,
               std::min(line.Height, kTextLineHeight), x, y, line.Width);
  return status;
}

EFI_STATUS SwitchToPostScreen() {
  if (!gPostMessagesAllowed || !gQuietBoot) return EFI_UNSUPPORTED;
  RefreshGraphicsOutput();
  if (!gGraphicsOutput) return EFI_UNSUPPORTED;

  gQuietBoot = 0;
  TakeLogoOffScreen();
  MarkScreenDirty();
  FlushScreenLines();
  InitTextPostScreen();
  return EFI_SUCCESS;
}

EFI_STATUS SetCursorPosition(size_t column, size_t row) {
  if (column >= gScreenColumns || row >= gScreenRows) return EFI_UNSUPPORTED;
  gPostMessageArea.column = column;
  gPostMessageArea.row = row;
  return EFI_SUCCESS;
}

EFI_STATUS GetCursorPosition(size_t* column, size_t* row) {
  if (!column || !row) return EFI_INVALID_PARAMETER;
  *column = std::min(gPostMessageArea.column, gScreenColumns - 1);
  *row = std::min(gPostMessageArea.row, gScreenRows - 1);
  return EFI_SUCCESS;
}

EFI_STATUS SetTextAttribute(uint8_t attribute) {
  gPostTextAttribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS GetTextAttribute(uint8_t* attribute) {
  if (!attribute) return EFI_INVALID_PARAMETER;
  *attribute = gPostTextAttribute;
  return EFI_SUCCESS;
}

uint32_t GetPostState() { return static_cast<uint32_t>(gPostState); }

EFI_STATUS InitProgressBox(size_t left, size_t top, size_t width, size_t height, size_t steps) {
  if (IsOverridden()) return gOverrideProtocol->InitProgressBox(left, top, width, height, steps);
  return OpenProgressBar({left, top, width, height}, steps);
}

EFI_STATUS UpdateProgressBox() {
  if (IsOverridden()) return gOverrideProtocol->UpdateProgressBox();
  if (!gProgressBar.open) return EFI_UNSUPPORTED;
  DrawProgressStep();
  return EFI_SUCCESS;
}

EFI_STATUS ShowMessageBox(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* choice) {
  return RunDialog(&ENGINE_SERVICE_OVERRIDE_PROTOCOL::ShowMessageBox, ShowTextMessageBoxOverPicture, title, message,
                   type, choice);
}

EFI_STATUS ShowInfoBox(const char16_t* title, const char16_t* message, size_t timeout_seconds, EFI_EVENT* close_event) {
  return RunDialog(&ENGINE_SERVICE_OVERRIDE_PROTOCOL::ShowInfoBox, ShowTextInfoBox, title, message, timeout_seconds,
                   close_event);
}

EFI_STATUS ShowPopupMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help, PopupMenuItem* items,
                         uint16_t count, uint16_t* selection) {
  if (gPostState < POST_STATE_POST) return EFI_NOT_READY;
  return RunDialog(&ENGINE_SERVICE_OVERRIDE_PROTOCOL::ShowPopupMenu, ShowTextPopupMenu, strings, title, help, items,
                   count, selection);
}

EFI_STATUS ShowMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* footer, uint32_t kind,
                            uint8_t type, const EFI_STRING_ID* choices, uint16_t choice_count, const DialogKey* keys,
                            uint16_t key_count, uint8_t* choice, DialogKey* key) {
  return RunDialog(&ENGINE_SERVICE_OVERRIDE_PROTOCOL::ShowMessageBoxEx, ShowTextMessageBoxEx, title, message, footer,
                   kind, type, choices, choice_count, keys, key_count, choice, key);
}

EFI_STATUS ShowProgressBoxEx(uint8_t operation, const char16_t* title, const char16_t* message, const char16_t* footer,
                             size_t percent, void** box, DialogKey* key) {
  return RunDialog(&ENGINE_SERVICE_OVERRIDE_PROTOCOL::ShowProgressBoxEx, ShowTextProgressBoxEx, operation, title,
                   message, footer, percent, box, key);
}

EFI_STATUS ShowInputBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, InputBoxField* fields, uint16_t count,
                        InputBoxValidator validate) {
  return RunDialog(&ENGINE_SERVICE_OVERRIDE_PROTOCOL::ShowInputBox, ShowTextInputBox, strings, title, fields, count,
                   validate);
}
