// The scalar types, status codes and GUIDs that every UEFI interface is built from.
//
// No declaration names a calling convention: the firmware build's native one is UEFI's, and on Linux both sides of
// every call are ours.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(size_t) == 8 && sizeof(bool) == 1, "size_t stands for UINTN and bool for BOOLEAN");

using EFI_STATUS = uint64_t;
using EFI_HANDLE = void*;
using EFI_EVENT = void*;
using EFI_TPL = size_t;
using EFI_LBA = uint64_t;
using EFI_PHYSICAL_ADDRESS = uint64_t;

using EFI_HII_HANDLE = void*;
using EFI_STRING_ID = uint16_t;
using EFI_IMAGE_ID = uint16_t;
using EFI_FORM_ID = uint16_t;
using EFI_QUESTION_ID = uint16_t;
using EFI_VARSTORE_ID = uint16_t;

inline constexpr EFI_STATUS kEfiErrorBit = uint64_t{1} << 63;

constexpr bool EFI_ERROR(EFI_STATUS status) { return (status & kEfiErrorBit) != 0; }

inline constexpr EFI_STATUS EFI_SUCCESS = 0;
inline constexpr EFI_STATUS EFI_LOAD_ERROR = kEfiErrorBit | 1;
inline constexpr EFI_STATUS EFI_INVALID_PARAMETER = kEfiErrorBit | 2;
inline constexpr EFI_STATUS EFI_UNSUPPORTED = kEfiErrorBit | 3;
inline constexpr EFI_STATUS EFI_BAD_BUFFER_SIZE = kEfiErrorBit | 4;
inline constexpr EFI_STATUS EFI_BUFFER_TOO_SMALL = kEfiErrorBit | 5;
inline constexpr EFI_STATUS EFI_NOT_READY = kEfiErrorBit | 6;
inline constexpr EFI_STATUS EFI_DEVICE_ERROR = kEfiErrorBit | 7;
inline constexpr EFI_STATUS EFI_WRITE_PROTECTED = kEfiErrorBit | 8;
inline constexpr EFI_STATUS EFI_OUT_OF_RESOURCES = kEfiErrorBit | 9;
inline constexpr EFI_STATUS EFI_VOLUME_CORRUPTED = kEfiErrorBit | 10;
inline constexpr EFI_STATUS EFI_VOLUME_FULL = kEfiErrorBit | 11;
inline constexpr EFI_STATUS EFI_NO_MEDIA = kEfiErrorBit | 12;
inline constexpr EFI_STATUS EFI_MEDIA_CHANGED = kEfiErrorBit | 13;
inline constexpr EFI_STATUS EFI_NOT_FOUND = kEfiErrorBit | 14;
inline constexpr EFI_STATUS EFI_ACCESS_DENIED = kEfiErrorBit | 15;
inline constexpr EFI_STATUS EFI_NO_RESPONSE = kEfiErrorBit | 16;
inline constexpr EFI_STATUS EFI_NO_MAPPING = kEfiErrorBit | 17;
inline constexpr EFI_STATUS EFI_TIMEOUT = kEfiErrorBit | 18;
inline constexpr EFI_STATUS EFI_NOT_STARTED = kEfiErrorBit | 19;
inline constexpr EFI_STATUS EFI_ALREADY_STARTED = kEfiErrorBit | 20;
inline constexpr EFI_STATUS EFI_ABORTED = kEfiErrorBit | 21;
inline constexpr EFI_STATUS EFI_ICMP_ERROR = kEfiErrorBit | 22;
inline constexpr EFI_STATUS EFI_TFTP_ERROR = kEfiErrorBit | 23;
inline constexpr EFI_STATUS EFI_PROTOCOL_ERROR = kEfiErrorBit | 24;
inline constexpr EFI_STATUS EFI_INCOMPATIBLE_VERSION = kEfiErrorBit | 25;
inline constexpr EFI_STATUS EFI_SECURITY_VIOLATION = kEfiErrorBit | 26;
inline constexpr EFI_STATUS EFI_CRC_ERROR = kEfiErrorBit | 27;
inline constexpr EFI_STATUS EFI_END_OF_MEDIA = kEfiErrorBit | 28;
inline constexpr EFI_STATUS EFI_END_OF_FILE = kEfiErrorBit | 31;
inline constexpr EFI_STATUS EFI_INVALID_LANGUAGE = kEfiErrorBit | 32;
inline constexpr EFI_STATUS EFI_COMPROMISED_DATA = kEfiErrorBit | 33;

inline constexpr EFI_STATUS EFI_WARN_UNKNOWN_GLYPH = 1;
inline constexpr EFI_STATUS EFI_WARN_DELETE_FAILURE = 2;
inline constexpr EFI_STATUS EFI_WARN_WRITE_FAILURE = 3;
inline constexpr EFI_STATUS EFI_WARN_BUFFER_TOO_SMALL = 4;

inline constexpr EFI_TPL TPL_APPLICATION = 4;
inline constexpr EFI_TPL TPL_CALLBACK = 8;
inline constexpr EFI_TPL TPL_NOTIFY = 16;
inline constexpr EFI_TPL TPL_HIGH_LEVEL = 31;

struct EFI_GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  constexpr bool operator==(const EFI_GUID&) const = default;
};
static_assert(sizeof(EFI_GUID) == 16);

// Never defined: reaching it while a Guid() is evaluated stops the compiler.
void GuidTextIsMalformed();

// A GUID from its registry form, such as "8BE4DF61-93CA-11D2-AA0D-00E098032B8C".
consteval EFI_GUID Guid(const char (&text)[37]) {
  auto hex = [&text](int start, int digits) {
    uint32_t value = 0;
    for (int i = start; i < start + digits; ++i) {
      const char c = text[i] >= 'a' ? text[i] - 'a' + 'A' : text[i];
      if ((c < '0' || c > '9') && (c < 'A' || c > 'F')) GuidTextIsMalformed();
      value = value * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return value;
  };
  EFI_GUID guid{hex(0, 8), static_cast<uint16_t>(hex(9, 4)), static_cast<uint16_t>(hex(14, 4)), {}};
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<uint8_t>(hex(i < 2 ? 19 + 2 * i : 20 + 2 * i, 2));
  return guid;
}

struct EFI_TIME {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
  uint8_t Pad1;
  uint32_t Nanosecond;
  int16_t TimeZone;
  uint8_t Daylight;
  uint8_t Pad2;
};
static_assert(sizeof(EFI_TIME) == 16);

// Timers count in units of 100 ns.
inline constexpr uint64_t kTimerMillisecond = 10'000;
inline constexpr uint64_t kTimerSecond = 1000 * kTimerMillisecond;
