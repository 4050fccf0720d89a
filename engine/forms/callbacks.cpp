#include "engine/forms/callbacks.h"

#include <algorithm>

#include "engine/forms/dynamic_pages.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/live_controls.h"
#include "engine/forms/question_value.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/config_routing.h"
#include "engine/hii/hii_strings.h"
#include "engine/security/passwords.h"
#include "engine/settings/save.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_ui.h"
#include "platform/base/guards.h"
#include "platform/base/strings.h"

namespace {

// Remembers its question, so that one left behind by an abandoned edit is never applied to another.
class Snapshot {
 public:
  void Keep(const CONTROL_INFO& control, SecretBuffer bytes) {
    variable_id_ = control.VariableId;
    offset_ = GetIfrVarOffset(control);
    bytes_ = std::move(bytes);
  }
  void Drop() { bytes_ = {}; }
  SecretBuffer Take(const CONTROL_INFO& control) {
    if (variable_id_ != control.VariableId || offset_ != GetIfrVarOffset(control)) Drop();
    return std::move(bytes_);
  }

 private:
  uint32_t variable_id_ = 0;
  uint16_t offset_ = 0;
  SecretBuffer bytes_;
};

Snapshot gValueSnapshot;
Snapshot gStringSnapshot;
std::vector<EFI_HII_HANDLE> gAskedToSubmit;

struct SpareString {
  EFI_HII_HANDLE handle;
  EFI_STRING_ID id;
};
std::vector<SpareString> gSpareStrings;

// A string of the driver's package list that carries a text to it. Ids cannot be given back, so they are used again.
class ScratchString {
 public:
  ScratchString(EFI_HII_HANDLE handle, std::u16string_view text) : handle_(handle), id_(TakeSpare(handle)) {
    id_ = id_ ? HiiSetStringAllLanguages(handle, id_, text) : HiiNewStringAllLanguages(handle, text);
  }
  ScratchString(const ScratchString&) = delete;
  ~ScratchString() {
    if (id_ == kInvalidStringId) return;
    ClearStringAllLanguages(handle_, id_);
    gSpareStrings.push_back({handle_, id_});
  }

  EFI_STRING_ID Id() const { return id_; }

 private:
  static EFI_STRING_ID TakeSpare(EFI_HII_HANDLE handle) {
    const auto spare = std::ranges::find(gSpareStrings, handle, &SpareString::handle);
    if (spare == gSpareStrings.end()) return kNewStringId;
    const EFI_STRING_ID id = spare->id;
    gSpareStrings.erase(spare);
    // A driver that replaced its strings has dropped the id, or has a use of its own for it.
    return HiiGetStringByLang(handle, id) == u"" ? id : kNewStringId;
  }

  EFI_HII_HANDLE handle_;
  EFI_STRING_ID id_;
};

struct WipedText {
  std::u16string text;
  ~WipedText() { WipeMemory(text.data(), text.size() * sizeof(char16_t)); }
};

SecretBuffer TextField(std::u16string_view text, size_t width) {
  SecretBuffer field = SecretBuffer::Allocate(width);
  std::copy_n(ElementBytes(text).begin(), std::min(field.size(), ElementBytes(text).size()), field.begin());
  return field;
}

std::optional<EFI_BROWSER_ACTION> ToBrowserAction(CALLBACK_ACTION action) {
  switch (action) {
    case CALLBACK_ACTION_CHANGING:
      return EFI_BROWSER_ACTION_CHANGING;
    case CALLBACK_ACTION_RETRIEVE:
    case CALLBACK_ACTION_FORM_OPEN:
    case CALLBACK_ACTION_FORM_CLOSE:
    case CALLBACK_ACTION_DEFAULT_STANDARD:
    case CALLBACK_ACTION_DEFAULT_MANUFACTURING:
      return action;
  }
  return std::nullopt;
}

uint8_t CallbackValueType(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
      return op.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE;
    case EFI_IFR_CHECKBOX_OP:
      return EFI_IFR_TYPE_BOOLEAN;
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP:
      return EFI_IFR_TYPE_STRING;
    case EFI_IFR_ACTION_OP:
      return EFI_IFR_TYPE_OTHER;
    case EFI_IFR_REF_OP:
      return EFI_IFR_TYPE_REF;
    case EFI_IFR_DATE_OP:
      return EFI_IFR_TYPE_DATE;
    case EFI_IFR_TIME_OP:
      return EFI_IFR_TYPE_TIME;
    case EFI_IFR_ORDERED_LIST_OP:
      return EFI_IFR_TYPE_BUFFER;
    default:
      return EFI_IFR_TYPE_UNDEFINED;
  }
}

// One question's exchange with its driver. It works on a copy of the control, since an action request can run an
// event loop in which the form set is replaced.
class QuestionCall {
 public:
  QuestionCall(const CONTROL_INFO& control, EFI_QUESTION_ID question_id)
      : control_(control),
        op_(control.IfrOp),
        question_id_(question_id),
        type_(CallbackValueType(op_)),
        offset_(GetIfrVarOffset(control)),
        width_(GetIfrValueWidth(op_)),
        encoded_(op_.Code() == EFI_IFR_PASSWORD_OP && IsEncodedPasswordControl(control)) {}

  EFI_STATUS Run(EFI_BROWSER_ACTION action, const SecretBuffer& old_value, SecretBuffer typed_password) {
    const ScopedValue changing(gBytesBeingChanged, action == EFI_BROWSER_ACTION_CHANGING
                                                       ? QuestionBytes{control_.VariableId, offset_, width_}
                                                       : gBytesBeingChanged);
    if (!ReadValue(std::move(typed_password))) return EFI_OUT_OF_RESOURCES;
    if (old_value) Write(old_value);
    if (!FillArgument()) return EFI_OUT_OF_RESOURCES;

    // The calls that a discard request leads to, as for the form that opens after it, have flags of their own.
    const ScopedValue discard(gDiscardCallbackValue, false);
    EFI_STATUS status = Invoke(action);
    // Drivers that act only on CHANGED answer CHANGING with EFI_UNSUPPORTED; that is not a refusal.
    if (action == EFI_BROWSER_ACTION_CHANGING && status == EFI_UNSUPPORTED) {
      status = FillArgument() ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
    }
    if ((!EFI_ERROR(status) || status == EFI_NOT_FOUND) && width_ != 0 && !gDiscardCallbackValue) StoreAnswer();
    if (action == EFI_BROWSER_ACTION_CHANGING && !EFI_ERROR(status) && op_.IsQuestion() && type_ != EFI_IFR_TYPE_REF) {
      Invoke(EFI_BROWSER_ACTION_CHANGED);
    }
    return status;
  }

 private:
  bool ReadValue(SecretBuffer typed_password) {
    typed_ = typed_password && op_.Code() == EFI_IFR_PASSWORD_OP;
    value_ = typed_ ? std::move(typed_password) : SecretBuffer::Allocate(width_);
    has_value_ = typed_ || !EFI_ERROR(CacheReadValue(control_.VariableId, offset_, value_.size(), value_.data()));
    return static_cast<bool>(value_);
  }

  bool FillArgument() {
    argument_ = SecretBuffer::Allocate(std::max(sizeof(EFI_IFR_TYPE_VALUE), width_));
    if (!argument_) return false;
    if (type_ == EFI_IFR_TYPE_STRING) {
      text_.emplace(control_.Handle, WipedText{Ucs2FieldText(value_)}.text);
      Argument().string = text_->Id();
      return text_->Id() != kInvalidStringId;
    }
    if (op_.Code() == EFI_IFR_ACTION_OP) Argument().string = op_.As<EFI_IFR_ACTION>().QuestionConfig;
    std::ranges::copy(value_, argument_.begin());
    return true;
  }

  EFI_IFR_TYPE_VALUE& Argument() { return *argument_.As<EFI_IFR_TYPE_VALUE>(); }

  EFI_STATUS Invoke(EFI_BROWSER_ACTION action) {
    return InvokeConfigAccessCallback(control_.Handle, question_id_, type_, &Argument(), action);
  }

  void StoreAnswer() {
    if (type_ == EFI_IFR_TYPE_STRING) return StoreText();
    const ByteSpan answer(argument_.data(), width_);
    // Zeros that only stood in for an unreadable variable must not become its value.
    if (has_value_ || !std::ranges::equal(answer, value_)) Write(answer);
  }

  // Stored text that comes back as it went is kept as it is: a password would otherwise be encoded twice.
  void StoreText() {
    const WipedText sent{Ucs2FieldText(value_)};
    const WipedText answer{HiiGetStringByLang(control_.Handle, Argument().string).value_or(sent.text)};
    if (!typed_ && answer.text == sent.text) {
      if (has_value_) Write(value_);
    } else {
      Write(encoded_ ? CopyAndEncodePassword(answer.text, width_) : TextField(answer.text, width_));
    }
  }

  void Write(ByteSpan bytes) { CacheWriteValue(control_.VariableId, offset_, bytes.size(), bytes.data()); }

  const CONTROL_INFO control_;
  const IfrOp op_;
  const EFI_QUESTION_ID question_id_;
  const uint8_t type_;
  const uint16_t offset_;
  const size_t width_;
  const bool encoded_;

  SecretBuffer value_;  // in the form that the cache holds, unless it was just typed
  bool typed_ = false;
  bool has_value_ = false;
  SecretBuffer argument_;
  std::optional<ScratchString> text_;
};

// A driver's answer to a change or to a request for its defaults is the user's; to the others, its own value.
bool AnswersWithOwnValue(CALLBACK_ACTION action) {
  return action == CALLBACK_ACTION_RETRIEVE || action == CALLBACK_ACTION_FORM_OPEN ||
         action == CALLBACK_ACTION_FORM_CLOSE;
}

// The requests to apply or submit one form save its page at once, and leave nothing for the next save.
bool AsksToSubmit(EFI_BROWSER_ACTION_REQUEST request) { return request == EFI_BROWSER_ACTION_REQUEST_SUBMIT; }

EFI_STATUS CallDriver(EFI_HII_CONFIG_ACCESS_PROTOCOL& access, EFI_HII_HANDLE handle, EFI_BROWSER_ACTION action,
                      EFI_QUESTION_ID question_id, uint8_t type, EFI_IFR_TYPE_VALUE* value,
                      EFI_BROWSER_ACTION_REQUEST& request) {
  const ScopedDriverCall call(handle, gCallbackContext.handle == handle ? gCallbackContext.variable_id : 0);
  const ScopedValue in_callback(gInFormCallback, true);
  return access.Callback(&access, action, question_id, type, value, &request);
}

}  // namespace

void SaveControlValueSnapshot(const CONTROL_INFO* control) {
  gValueSnapshot.Drop();
  if (!control || !control->Has(kControlInteractive)) return;
  SecretBuffer value = SecretBuffer::Allocate(GetIfrValueWidth(control->IfrOp));
  CacheReadValue(control->VariableId, GetIfrVarOffset(*control), value.size(), value.data());
  gValueSnapshot.Keep(*control, std::move(value));
}

void SaveStringValueSnapshot(const CONTROL_INFO& control, std::u16string_view text) {
  gStringSnapshot.Drop();
  if (!control.Has(kControlInteractive)) return;
  gStringSnapshot.Keep(control, TextField(text, GetIfrQuestionWidth(control.IfrOp)));
}

EFI_STATUS CallFormCallback(const CONTROL_INFO& control, EFI_QUESTION_ID question_id, CALLBACK_ACTION action) {
  const SecretBuffer old_value = gValueSnapshot.Take(control);
  SecretBuffer typed_password = gStringSnapshot.Take(control);
  const auto browser_action = ToBrowserAction(action);
  if (!browser_action) return EFI_UNSUPPORTED;
  if (control.Handle == kOwnHiiHandle) return EFI_SUCCESS;

  const ScopedValue context(gCallbackContext, {control.Handle, control.VariableId});
  std::optional<DriverAnswer> own_answer;
  if (AnswersWithOwnValue(action)) own_answer.emplace(control.VariableId);
  if (action == CALLBACK_ACTION_FORM_OPEN) {
    EFI_IFR_TYPE_VALUE none{.ref = {}};
    return InvokeConfigAccessCallback(control.Handle, question_id, EFI_IFR_TYPE_UNDEFINED, &none, *browser_action);
  }
  return QuestionCall(control, question_id).Run(*browser_action, old_value, std::move(typed_password));
}

void CallAllInteractiveCallbacks(CALLBACK_ACTION action) {
  const ScopedValue in_callback(gInFormCallback, true);
  ForEachLiveControl([action](const CONTROL_INFO& control) {
    if (!control.Has(kControlInteractive)) return;
    gValueSnapshot.Drop();
    gStringSnapshot.Drop();
    CallFormCallback(control, control.QuestionId, action);
  });
}

EFI_STATUS CallActionRefreshCallback(const CONTROL_INFO& control, EFI_QUESTION_ID question_id) {
  const ScopedValue context(gCallbackContext, {control.Handle, control.VariableId});
  EFI_IFR_TYPE_VALUE value{.ref = {}};
  value.string = GetIfrPromptToken(control.IfrOp);
  return InvokeConfigAccessCallback(control.Handle, question_id, EFI_IFR_TYPE_OTHER, &value,
                                    EFI_BROWSER_ACTION_CHANGING);
}

EFI_STATUS CallQuestionCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id, uint64_t value) {
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  if (const EFI_STATUS status = GetConfigAccess(handle, access); EFI_ERROR(status)) return status;
  EFI_IFR_TYPE_VALUE argument{.ref = {}};
  argument.u64 = value;
  EFI_BROWSER_ACTION_REQUEST ignored = EFI_BROWSER_ACTION_REQUEST_NONE;
  CallDriver(*access, handle, EFI_BROWSER_ACTION_CHANGED, question_id, EFI_IFR_TYPE_NUM_SIZE_64, &argument, ignored);
  return FinishDynamicUpdate();
}

EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id, uint8_t type,
                                      EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION action) {
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  EFI_STATUS status = GetConfigAccess(handle, access);
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  if (!EFI_ERROR(status)) status = CallDriver(*access, handle, action, question_id, type, value, request);
  if (EFI_ERROR(status)) return status;
  if (AsksToSubmit(request) && !DidDriverAskToSubmit(handle)) gAskedToSubmit.push_back(handle);
  status = FinishDynamicUpdate();
  return request == EFI_BROWSER_ACTION_REQUEST_NONE ? status : HandleBrowserActionRequest(request);
}

bool DidDriverAskToSubmit(EFI_HII_HANDLE handle) {
  return std::ranges::find(gAskedToSubmit, handle) != gAskedToSubmit.end();
}

void ForgetSubmitRequests(std::span<const EFI_HII_HANDLE> still_asking) {
  std::erase_if(gAskedToSubmit, [still_asking](EFI_HII_HANDLE handle) {
    return std::ranges::find(still_asking, handle) == still_asking.end();
  });
}

void ForgetSubmitRequestOf(EFI_HII_HANDLE handle) { std::erase(gAskedToSubmit, handle); }

void ForgetScratchStrings(EFI_HII_HANDLE handle) {
  std::erase_if(gSpareStrings, [handle](const SpareString& spare) { return spare.handle == handle; });
}
