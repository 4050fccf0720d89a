#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/engine_service.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/key_code_input.h"
#include "refboard/dialogs/dialogs.h"
#include "refboard/options.h"

namespace refboard {
namespace {

constexpr uint32_t kAdministrator = 2;

EFI_HII_HANDLE gEnginePackage;
const uint64_t* gEnginePostState;

void Say(std::u16string_view kind, std::u16string_view text) {
  const std::u16string line = Format(u"override: %s: %s", kind, text);
  DebugPrint("%s\n", line);
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, (line + u"\r\n").c_str());
}

std::u16string TextOf(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  char16_t text[128] = {};
  size_t size = sizeof(text);
  strings->GetString(strings, "en-US", package ? package : gEnginePackage, id, text, &size, nullptr);
  return text;
}

// Polls, because the prompt at power-on runs at callback priority.
KEY_RECORD NextKey() {
  auto* keyboard = HandleProtocol<KEYCODE_INPUT_PROTOCOL>(gST->ConsoleInHandle);
  KEY_RECORD key{}, extra{};
  while (EFI_ERROR(keyboard->ReadKey(keyboard, &key)) || key.IsStateOnly()) continue;
  while (!EFI_ERROR(keyboard->ReadKey(keyboard, &extra))) continue;
  return key;
}

// Esc answers with the second button, any other key with the first.
EFI_STATUS Ask(std::u16string_view kind, const char16_t* message, uint8_t* choice) {
  Say(kind, message ? message : u"");
  const bool refused = NextKey().ScanCode == SCAN_ESC;
  if (choice) *choice = refused;
  return EFI_SUCCESS;
}

EFI_STATUS ReadLine(char16_t* text, size_t max_length) {
  WipeMemory(text, (max_length + 1) * sizeof(char16_t));
  for (size_t length = 0;;) {
    const KEY_RECORD key = NextKey();
    if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) return EFI_SUCCESS;
    if (key.ScanCode == SCAN_ESC) return EFI_ABORTED;
    if (key.UnicodeChar >= u' ' && length < max_length) text[length++] = key.UnicodeChar;
  }
}

uint32_t PromptPassword(uint32_t, size_t* tries, size_t) {
  const std::u16string password = Widen(Option("dialog-override").value_or(""));
  for (; *tries > 0; --*tries) {
    char16_t typed[21];
    Say(u"password", u"type it and press Enter");
    const bool right = !EFI_ERROR(ReadLine(typed, std::size(typed) - 1)) && !password.empty() && password == typed;
    WipeMemory(typed, sizeof(typed));
    if (right) return kAdministrator;
  }
  return 0;
}

EFI_STATUS ExchangeData(EngineData kind, bool, void* value, void* pointer) {
  if (kind == EngineData::HiiHandle) gEnginePackage = value;
  if (kind == EngineData::PostState) gEnginePostState = static_cast<const uint64_t*>(pointer);
  return EFI_SUCCESS;
}

EFI_STATUS Note(std::u16string_view kind, const char16_t* text, EFI_STATUS status = EFI_SUCCESS) {
  Say(kind, text ? text : u"");
  return status;
}

EFI_STATUS ShowProgress(uint8_t operation, const char16_t*, const char16_t* message, const char16_t*, size_t, void**,
                        DialogKey* key) {
  if (operation == kProgressOpen) Note(u"progress", message);
  if (operation == kProgressUpdate && key) key->UnicodeChar = NextKey().UnicodeChar;
  return EFI_SUCCESS;
}

// Menus and input boxes are only named, and count as cancelled.
ENGINE_SERVICE_OVERRIDE_PROTOCOL gOverride = {
    .ShowMessageBox = [](auto*, auto* message, uint8_t, uint8_t* choice) { return Ask(u"message", message, choice); },
    .InitProgressBox = [](auto...) { return Note(u"progress bar", u"opened"); },
    .UpdateProgressBox = [] { return Note(u"progress bar", u"one step"); },
    .GetPostState = [] { return static_cast<uint32_t>(*gEnginePostState); },
    .ShowInfoBox = [](auto*, auto* message, auto...) { return Note(u"information", message); },
    .ShowPopupMenu = [](auto package, auto title,
                        auto...) { return Note(u"menu", TextOf(package, title).c_str(), EFI_ABORTED); },
    .ShowMessageBoxEx = [](auto*, auto* message, auto*, auto, auto, auto*, auto, auto*, auto, uint8_t* choice,
                           auto*) { return Ask(u"extended message", message, choice); },
    .ShowProgressBoxEx = ShowProgress,
    .ShowInputBox = [](auto package, auto title,
                       auto...) { return Note(u"input", TextOf(package, title).c_str(), EFI_ABORTED); },
    .ReadPasswordText = [](char16_t* text, size_t max_length, auto...) { return ReadLine(text, max_length); },
    .DrawPasswordBox = [](EFI_STRING_ID title, auto...) { Say(u"password", TextOf(nullptr, title)); },
    .ShowPasswordMessage = [](size_t, EFI_STRING_ID message, auto...) { Say(u"password", TextOf(nullptr, message)); },
    .Initialize = [](auto...) { return EFI_SUCCESS; },
    .ExchangeData = ExchangeData,
    .PromptPassword = PromptPassword,
};

}  // namespace

void InstallDialogOverride() { InstallOnNewHandle(&gOverride); }

}  // namespace refboard
