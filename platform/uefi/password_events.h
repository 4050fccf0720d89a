// What the password prompts announce to other drivers: events, signalled by installing and removing a protocol, and
// status codes.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID kPasswordPromptStartEvent = Guid("073E7E01-2611-4E85-B896-A3B6767CBA00");
inline constexpr EFI_GUID kUserLoginEvent = Guid("AB1404CA-4801-4208-98BF-30D521DAD4D3");
inline constexpr EFI_GUID kAdministratorLoginEvent = Guid("541D5A75-95EE-43C7-9E5D-2394DC486249");
inline constexpr EFI_GUID kLoginFailedEvent = Guid("D69240C0-DD40-4F2D-9863-4848DA6E615F");
inline constexpr EFI_GUID kPasswordPromptEndEvent = Guid("B9B038B0-E2B6-4AAB-9435-4165ECFED032");

inline constexpr EFI_GUID kDrivePromptStartEvent = Guid("8E8D584A-6E32-44BF-B96E-1D2707C4EB5C");
inline constexpr EFI_GUID kDrivePromptEndEvent = Guid("E22AF903-FD6F-4D22-94CE-F849C614C345");

inline constexpr uint32_t kPasswordPromptCode = 0x03051006;
inline constexpr uint32_t kInvalidPasswordCode = 0x03051001;
inline constexpr uint32_t kInvalidDrivePasswordCode = 0x03051004;
