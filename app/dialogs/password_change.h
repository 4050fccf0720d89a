// The rules for changing the password of a form's question, whether it lies in a variable or on a drive.
#pragma once

#include <string_view>

struct CONTROL_INFO;

struct TypedPasswords {
  std::u16string_view current;
  std::u16string_view replacement;
  std::u16string_view confirmation;
};

enum class PasswordCheck {
  Accepted,
  AskToClear,  // the current password is right and no new one was given
  Invalid,     // the current password is missing, or the new one has a wrong length or was not confirmed
  WrongCurrentPassword,
};

bool IsPasswordSet(const CONTROL_INFO& question);
PasswordCheck CheckPasswordChange(const CONTROL_INFO& question, const TypedPasswords& typed);

// An empty text removes the password. False when the drive, the cache or the question's owner did not take it.
bool StorePassword(const CONTROL_INFO& question, std::u16string_view text);
