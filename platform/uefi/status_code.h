// Progress codes, error codes and debug texts, on their way to whoever listens on the board.
#pragma once

#include "platform/uefi/types.h"

inline constexpr uint32_t EFI_PROGRESS_CODE = 1;
inline constexpr uint32_t EFI_ERROR_CODE = 2;
inline constexpr uint32_t EFI_DEBUG_CODE = 3;
inline constexpr uint32_t EFI_ERROR_MAJOR = 0x80000000;
inline constexpr uint32_t EFI_ERROR_UNRECOVERED = 0x90000000;

inline constexpr uint32_t EFI_SOFTWARE_DXE_BS_DRIVER = 0x03050000;
inline constexpr uint32_t EFI_SW_EC_OUT_OF_RESOURCES = 0x0005;
inline constexpr uint32_t EFI_SW_EC_ILLEGAL_SOFTWARE_STATE = 0x0007;

struct EFI_STATUS_CODE_DATA {
  uint16_t HeaderSize;
  uint16_t Size;
  EFI_GUID Type;
};
static_assert(sizeof(EFI_STATUS_CODE_DATA) == 20);

struct EFI_STATUS_CODE_STRING_DATA {
  static constexpr EFI_GUID kGuid = Guid("92D11080-496F-4D95-BE7E-037488382B0A");
  static constexpr uint32_t kAscii = 0;

  EFI_STATUS_CODE_DATA DataHeader;
  uint32_t StringType;
  const char* Ascii;
  uint64_t Unused;
};
static_assert(sizeof(EFI_STATUS_CODE_STRING_DATA) == 40);

struct EFI_STATUS_CODE_RUNTIME_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("D2B2B828-0826-48A7-B3DF-983C006024F0");

  EFI_STATUS(*ReportStatusCode)
  (uint32_t Type, uint32_t Value, uint32_t Instance, const EFI_GUID* CallerId, const EFI_STATUS_CODE_DATA* Data);
};
