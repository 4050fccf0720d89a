// Formatting in the manner of printf, with arguments that know their type: a directive can never read the wrong
// thing, so a format may come from a translation.
//
//   %d %i signed, %u unsigned, %x %X hexadecimal, %c a character, %% a percent sign
//   %s %a %S a text of either width, %g a GUID, %r the name of a status, %p an address
//
// The flags '-' and '0', a width, and a precision for texts work as in C. 'l' and 'h' are accepted and mean nothing.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/uefi/types.h"

struct FormatArgument {
  enum class Kind : uint8_t { Signed, Unsigned, NarrowText, WideText, Guid };

  template <typename T>
  requires std::is_integral_v<T> FormatArgument(T value)
      : kind(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned), number(value), size(sizeof(T)) {}
  template <typename T>
  requires std::is_enum_v<T> FormatArgument(T value) : FormatArgument(static_cast<std::underlying_type_t<T>>(value)) {}
  FormatArgument(const void* address) : FormatArgument(reinterpret_cast<uintptr_t>(address)) {}

  FormatArgument(std::string_view text) : kind(Kind::NarrowText), data(text.data()), size(text.size()) {}
  FormatArgument(std::u16string_view text) : kind(Kind::WideText), data(text.data()), size(text.size()) {}
  FormatArgument(const char* text) : FormatArgument(std::string_view(text ? text : "")) {}
  FormatArgument(const char16_t* text) : FormatArgument(std::u16string_view(text ? text : u"")) {}
  FormatArgument(const EFI_GUID& guid) : kind(Kind::Guid), data(&guid) {}
  FormatArgument(const EFI_GUID* guid) : kind(Kind::Guid), data(guid) {}

  Kind kind;
  uint64_t number = 0;
  const void* data = nullptr;
  size_t size = 0;
};

std::u16string FormatList(std::u16string_view format, std::span<const FormatArgument> arguments);
std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments);

template <typename... Arguments>
std::u16string Format(std::u16string_view format, const Arguments&... arguments) {
  return FormatList(format, std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

template <typename... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments) {
  return FormatList(format, std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

// Such as "EFI_NOT_FOUND"; empty for a code that has no name.
std::string_view StatusName(EFI_STATUS status);
