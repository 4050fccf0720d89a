#include "app/dialogs/password_change.h"

#include <algorithm>

#include "app/events/item_events.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/question_value.h"
#include "engine/security/drive_security.h"
#include "engine/security/passwords.h"
#include "engine/settings/save.h"
#include "engine/settings/variable_cache.h"
#include "engine/text_strings.h"
#include "text/dialogs/secret_text.h"

namespace {

bool IsDrivePassword(const CONTROL_INFO& question) { return question.VariableId == VARIABLE_ID_HDD_SECURITY; }

// The text as the question takes it. The passwords that are asked for at power-on do not tell the cases apart.
SecretText Normalize(const CONTROL_INFO& question, std::u16string_view typed) {
  SecretText text(GetQuestionStorageWidth(question) / sizeof(char16_t), typed);
  if (IsDrivePassword(question) || question.VariableId == VARIABLE_ID_ZEPLVX_SETUP) StrToUpper(text.Padded());
  return text;
}

SecretBuffer StoredForm(const CONTROL_INFO& question, SecretText& text) {
  if (IsEncodedPasswordControl(question)) return CopyAndEncodePassword(text.View(), text.Padded().size_bytes());
  return SecretBuffer::CopyOf(ElementBytes(text.Padded()));
}

bool IsCurrentPassword(const CONTROL_INFO& question, std::u16string_view typed) {
  SecretText text = Normalize(question, typed);
  if (!text) return false;
  if (IsDrivePassword(question)) return !EFI_ERROR(RequestHddPasswordChange(question, text.View(), true));
  const SecretBuffer expected = StoredForm(question, text);
  SecretBuffer stored = SecretBuffer::Allocate(expected.size());
  return expected && stored &&
         !EFI_ERROR(CacheReadValue(question.VariableId, GetIfrVarOffset(question), stored.size(), stored.data())) &&
         std::equal(stored.begin(), stored.end(), expected.begin());
}

bool IsValidReplacement(const CONTROL_INFO& question, const TypedPasswords& typed) {
  const size_t length = typed.replacement.size();
  if (length < GetIfrMinimum(question.IfrOp) || length > GetIfrMaximum(question.IfrOp)) return false;
  const SecretText replacement = Normalize(question, typed.replacement);
  const SecretText confirmation = Normalize(question, typed.confirmation);
  return replacement && confirmation && replacement.View() == confirmation.View();
}

bool WritePassword(const CONTROL_INFO& question, SecretText& text) {
  const EFI_STATUS status = SetHddPasswordFromControl(question, text.View());
  if (status != EFI_UNSUPPORTED) return !EFI_ERROR(status);
  const SecretBuffer stored = StoredForm(question, text);
  if (!stored) return false;
  if (!EFI_ERROR(CacheWriteValue(question.VariableId, GetIfrVarOffset(question), stored.size(), stored.data()))) {
    NoteUserChange(question);
    return true;
  }
  // A question without storage leaves the password to its owner.
  return question.Has(kControlInteractive);
}

}  // namespace

bool IsPasswordSet(const CONTROL_INFO& question) {
  if (IsDrivePassword(question)) return !EFI_ERROR(RequestHddPasswordChange(question, {}, false));
  return IsPasswordControlSet(question);
}

PasswordCheck CheckPasswordChange(const CONTROL_INFO& question, const TypedPasswords& typed) {
  if (typed.current.empty()) {
    if (IsPasswordSet(question)) return PasswordCheck::Invalid;
  } else {
    if (!IsCurrentPassword(question, typed.current)) return PasswordCheck::WrongCurrentPassword;
    const bool clears = typed.replacement.empty() && typed.confirmation.empty();
    if (clears && !IsDrivePassword(question)) return PasswordCheck::AskToClear;
  }
  return IsValidReplacement(question, typed) ? PasswordCheck::Accepted : PasswordCheck::Invalid;
}

bool StorePassword(const CONTROL_INFO& question, std::u16string_view typed) {
  SecretText text = Normalize(question, typed);
  if (!text) return false;
  SaveStringValueSnapshot(question, text.View());
  SaveControlValueSnapshot(&question);
  const bool written = WritePassword(question, text);
  UpdateHddSecurityVar();
  if (!written) SaveControlValueSnapshot(nullptr);
  return written && AskQuestionOwner(question);
}
