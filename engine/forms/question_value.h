// The value of one question: where it lies, and how it gets from its storage into the cache.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/control_info.h"

// In bytes, with all containers of an ordered list.
uint16_t GetQuestionStorageWidth(const CONTROL_INFO& control);

// Makes the cache hold the stored value. When it already does, an interactive question is asked to RETRIEVE.
EFI_STATUS RefreshQuestionValue(const CONTROL_INFO& control);

// In the cache, the clock or the wake-up timer, as the question says; the clock for a control without an opcode.
EFI_STATUS GetDateTimeValue(const CONTROL_INFO& control, EFI_TIME& time);
EFI_STATUS SetDateTimeValue(const CONTROL_INFO& control, const EFI_TIME& time);

// Lets a board decide for one password question, whatever its variable, whether the text is stored encoded.
struct PasswordEncodingOverride {
  EFI_GUID form_set{};
  uint32_t question_id = 0;
  bool encoded = false;
};
inline PasswordEncodingOverride gPasswordEncodingOverrides[1];

bool IsEncodedPasswordControl(const CONTROL_INFO& control);

// The question's position on the page.
std::optional<uint32_t> FindControlByQuestionId(uint32_t page_index, EFI_QUESTION_ID question_id);
