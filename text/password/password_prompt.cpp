// Asks for the user or the administrator password, and tells the rest of the firmware how that went.
#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/hii/string_columns.h"
#include "engine/hook_invokers.h"
#include "engine/security/passwords.h"
#include "engine/text_ui.h"
#include "platform/base/guards.h"
#include "platform/base/protocol_event.h"
#include "platform/base/status_code.h"
#include "platform/uefi/password_events.h"
#include "resources/strings.h"
#include "text/objects/key_input.h"

namespace {

AccessLevel AskUntilRight(uint64_t& tries, size_t column, size_t row) {
  char16_t typed[kPasswordLength + 1];
  const ScopeExit wipe([&] { WipeMemory(typed, sizeof(typed)); });
  while (tries > 0) {
    // Esc only empties the field.
    if (EFI_ERROR(ReadPasswordText(typed, kPasswordLength, column, row))) continue;
    const AccessLevel level = AccessLevelOfPassword({typed, std::find(typed, typed + kPasswordLength, 0)});
    WipeMemory(typed, sizeof(typed));
    if (level != AccessLevel::None) return level;
    ShowPasswordMessage(kPasswordLength, Str::InvalidPassword, column, row, --tries > 0);
  }
  return AccessLevel::None;
}

void Admit(AccessLevel level) {
  ClearTextScreen();
  FlushScreenLines();
  SetSystemAccess(level);
  SignalProtocolEvent(level == AccessLevel::User ? kUserLoginEvent : kAdministratorLoginEvent);
}

void Refuse(size_t column, size_t row) {
  SignalProtocolEvent(kLoginFailedEvent);
  ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kInvalidPasswordCode);
  ShowPasswordMessage(kPasswordLength, Str::InvalidPassword, column, row, false);
}

}  // namespace

AccessLevel PromptSetupPassword(PasswordPromptMode, uint64_t* tries) {
  SignalProtocolEvent(kPasswordPromptStartEvent);
  ReportStatusCode(EFI_PROGRESS_CODE, kPasswordPromptCode);
  // A hot key that was pressed before the prompt still counts.
  HookCheckPostKeys();
  ResetConsoleInput();

  TextScreenBuffer* messages = SaveTextScreen();
  ClearScreenBuffer();
  size_t column = 0, row = 0;
  const size_t width = std::max(kPasswordLength, GetStringColumns(kOwnHiiHandle, Str::InvalidPassword));
  DrawPasswordBox(Str::EnterPassword, width, &column, &row);
  const AccessLevel level = AskUntilRight(*tries, column, row);
  level == AccessLevel::None ? Refuse(column, row) : Admit(level);
  SignalProtocolEvent(kPasswordPromptEndEvent);
  RestoreScreenBuffer(messages);
  return level;
}
