// Case-blind comparison and pattern matching.
#pragma once

#include "platform/uefi/types.h"

struct EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("A4C751FC-23AE-4C3E-92E9-4964CF63F349");
  using This = EFI_UNICODE_COLLATION_PROTOCOL*;

  int64_t (*StriColl)(This, const char16_t* First, const char16_t* Second);
  bool (*MetaiMatch)(This, const char16_t* String, const char16_t* Pattern);
  void (*StrLwr)(This, char16_t* String);
  void (*StrUpr)(This, char16_t* String);
  void* FatToStr;
  void* StrToFat;
  const char* SupportedLanguages;
};
