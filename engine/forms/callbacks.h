// Calls to the driver that owns a question.
//
// To change an interactive question: SaveControlValueSnapshot, CacheWriteValue, then CallFormCallback with
// CALLBACK_ACTION_CHANGING. The driver is told the new value while the cache holds the old one, which stays when the
// driver refuses.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/control_info.h"
#include "platform/uefi/hii.h"

// The engine's own numbering: CHANGING reaches the driver as CHANGING and then CHANGED.
enum CALLBACK_ACTION : uint32_t {
  CALLBACK_ACTION_CHANGING = 1,
  CALLBACK_ACTION_RETRIEVE = 2,
  CALLBACK_ACTION_FORM_OPEN = 3,
  CALLBACK_ACTION_FORM_CLOSE = 4,
  CALLBACK_ACTION_DEFAULT_STANDARD = 0x1000,
  CALLBACK_ACTION_DEFAULT_MANUFACTURING = 0x1001,
};

// Set by whoever discards the form's values on a driver's request, so that the callback's value is not stored after.
inline bool gDiscardCallbackValue = false;

// The bytes of the question whose change its driver is being told of, while it is: what the driver writes there is
// still the user's change.
struct QuestionBytes {
  uint32_t variable_id = UINT32_MAX;
  size_t offset = 0;
  size_t width = 0;
  bool Holds(uint32_t id, size_t index) const { return id == variable_id && index >= offset && index - offset < width; }
};
inline QuestionBytes gBytesBeingChanged;

// Both keep something only for an interactive control, until the next CallFormCallback. Null drops the snapshot.
void SaveControlValueSnapshot(const CONTROL_INFO* control);
// The password as it was typed.
void SaveStringValueSnapshot(const CONTROL_INFO& control, std::u16string_view text);

EFI_STATUS CallFormCallback(const CONTROL_INFO& control, EFI_QUESTION_ID question_id, CALLBACK_ACTION action);
void CallAllInteractiveCallbacks(CALLBACK_ACTION action);

// The periodic call of an action button that has a refresh period.
EFI_STATUS CallActionRefreshCallback(const CONTROL_INFO& control, EFI_QUESTION_ID question_id);
// Sends CHANGED with a 64-bit value. The driver's own status is not returned.
EFI_STATUS CallQuestionCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id, uint64_t value);

// One call, and the action request that it returns.
EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id, uint8_t type,
                                      EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION action);

// Whether a callback of the driver asked for its values to be submitted or applied since setup opened or since a save
// routed its stores.
bool DidDriverAskToSubmit(EFI_HII_HANDLE handle);
// At the opening of setup, after a discard, when the user declines the save that a request asked for, and after a save
// for every driver but those whose stores refused it.
void ForgetSubmitRequests(std::span<const EFI_HII_HANDLE> still_asking = {});
// When the driver's form was discarded.
void ForgetSubmitRequestOf(EFI_HII_HANDLE handle);

// The string ids kept for passing texts to a package list's driver are void once the list is gone.
void ForgetScratchStrings(EFI_HII_HANDLE handle);
