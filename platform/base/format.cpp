#include "platform/base/format.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace {

using Kind = FormatArgument::Kind;

constexpr size_t kWidestField = 1024;

constexpr const char* kErrorNames[] = {"EFI_LOAD_ERROR",           "EFI_INVALID_PARAMETER",  "EFI_UNSUPPORTED",
                                       "EFI_BAD_BUFFER_SIZE",      "EFI_BUFFER_TOO_SMALL",   "EFI_NOT_READY",
                                       "EFI_DEVICE_ERROR",         "EFI_WRITE_PROTECTED",    "EFI_OUT_OF_RESOURCES",
                                       "EFI_VOLUME_CORRUPTED",     "EFI_VOLUME_FULL",        "EFI_NO_MEDIA",
                                       "EFI_MEDIA_CHANGED",        "EFI_NOT_FOUND",          "EFI_ACCESS_DENIED",
                                       "EFI_NO_RESPONSE",          "EFI_NO_MAPPING",         "EFI_TIMEOUT",
                                       "EFI_NOT_STARTED",          "EFI_ALREADY_STARTED",    "EFI_ABORTED",
                                       "EFI_ICMP_ERROR",           "EFI_TFTP_ERROR",         "EFI_PROTOCOL_ERROR",
                                       "EFI_INCOMPATIBLE_VERSION", "EFI_SECURITY_VIOLATION", "EFI_CRC_ERROR",
                                       "EFI_END_OF_MEDIA",         "EFI_UNDEFINED_29",       "EFI_UNDEFINED_30"};
constexpr const char* kWarningNames[] = {"EFI_SUCCESS", "EFI_WARN_UNKNOWN_GLYPH", "EFI_WARN_DELETE_FAILURE",
                                         "EFI_WARN_WRITE_FAILURE", "EFI_WARN_BUFFER_TOO_SMALL"};
constexpr const char* kPlatformErrorNames[] = {"EFI_INTERRUPT_PENDING", "EFI_REQUEST_UNLOAD_IMAGE",
                                               "EFI_NOT_AVAILABLE_YET"};
constexpr const char* kPlatformWarningNames[] = {"EFI_WARN_INTERRUPT_SOURCE_PENDING",
                                                 "EFI_WARN_INTERRUPT_SOURCE_QUIESCED"};
constexpr const char* kOemErrorNames[] = {"EFI_DBE_EOF", "EFI_DBE_BOF"};

constexpr EFI_STATUS kOemBit = kEfiErrorBit >> 1;
constexpr EFI_STATUS kPlatformBit = kEfiErrorBit >> 2;

constexpr struct {
  EFI_STATUS first;
  std::span<const char* const> names;
} kStatusRanges[] = {
    {EFI_SUCCESS, kWarningNames},
    {EFI_LOAD_ERROR, kErrorNames},
    {kPlatformBit, kPlatformWarningNames},
    {kEfiErrorBit | kPlatformBit, kPlatformErrorNames},
    {kEfiErrorBit | kOemBit | 1, kOemErrorNames},
};

struct Directive {
  bool left_aligned = false;
  bool zero_padded = false;
  size_t width = 0;
  size_t precision = std::u16string::npos;
  char16_t conversion = 0;
};

bool Take(std::u16string_view& format, char16_t wanted) {
  if (!format.starts_with(wanted)) return false;
  format.remove_prefix(1);
  return true;
}

size_t TakeNumber(std::u16string_view& format) {
  size_t number = 0;
  for (; !format.empty() && IsDigit(format[0]); format.remove_prefix(1)) {
    number = std::min(number * 10 + (format[0] - '0'), kWidestField);
  }
  return number;
}

Directive TakeDirective(std::u16string_view& format) {
  Directive directive;
  directive.left_aligned = Take(format, '-');
  directive.zero_padded = Take(format, '0');
  directive.width = TakeNumber(format);
  if (Take(format, '.')) directive.precision = TakeNumber(format);
  while (Take(format, 'l') || Take(format, 'L') || Take(format, 'h')) continue;
  if (!format.empty()) directive.conversion = format[0];
  Take(format, directive.conversion);
  return directive;
}

std::u16string Digits(uint64_t number, unsigned base, const char* symbols = "0123456789ABCDEF") {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), symbols[number % base]);
    number /= base;
  } while (number != 0);
  return digits;
}

std::u16string NumberText(char16_t conversion, const FormatArgument& argument) {
  const uint64_t number = argument.number;
  // A negative number shows as many bits as its type has.
  const uint64_t bits = argument.size < sizeof(number) ? number & ((uint64_t{1} << 8 * argument.size) - 1) : number;
  switch (conversion) {
    case 'c':
      return {static_cast<char16_t>(bits)};
    case 'u':
      return Digits(bits, 10);
    case 'x':
      return Digits(bits, 16, "0123456789abcdef");
    case 'X':
    case 'p':
      return Digits(bits, 16);
    case 'r':
      return StatusName(number).empty() ? Format(u"Status Code(%X)", static_cast<uint32_t>(number))
                                        : Widen(StatusName(number));
    default:
      const bool negative = argument.kind == Kind::Signed && static_cast<int64_t>(number) < 0;
      return negative ? Digits(0 - number, 10).insert(0, 1, '-') : Digits(number, 10);
  }
}

std::u16string GuidText(const EFI_GUID& guid) {
  const uint8_t* tail = guid.Data4;
  return Format(u"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2, guid.Data3, tail[0],
                tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
}

std::u16string ArgumentText(const Directive& directive, const FormatArgument& argument) {
  const size_t length = std::min(argument.size, directive.precision);
  switch (argument.kind) {
    case Kind::NarrowText:
      return Widen({static_cast<const char*>(argument.data), length});
    case Kind::WideText:
      return std::u16string(std::u16string_view(static_cast<const char16_t*>(argument.data), length));
    case Kind::Guid:
      return argument.data ? GuidText(*static_cast<const EFI_GUID*>(argument.data)) : u"";
    default:
      return NumberText(directive.conversion, argument);
  }
}

std::u16string Padded(std::u16string text, const Directive& directive) {
  const size_t missing = directive.width - std::min(directive.width, text.size());
  if (directive.left_aligned) return text.append(missing, ' ');
  if (directive.zero_padded) return text.insert(text.starts_with('-') ? 1 : 0, missing, '0');
  return text.insert(0, missing, ' ');
}

}  // namespace

std::string_view StatusName(EFI_STATUS status) {
  for (const auto& [first, names] : kStatusRanges) {
    if (status - first < names.size()) return names[status - first];
  }
  return {};
}

std::u16string FormatList(std::u16string_view format, std::span<const FormatArgument> arguments) {
  std::u16string text;
  while (!format.empty()) {
    if (!Take(format, '%')) {
      text += format[0];
      format.remove_prefix(1);
    } else if (const Directive directive = TakeDirective(format); directive.conversion == '%') {
      text += '%';
    } else if (directive.conversion != 0 && !arguments.empty()) {
      text += Padded(ArgumentText(directive, arguments[0]), directive);
      arguments = arguments.subspan(1);
    }
  }
  return text;
}

std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments) {
  return Narrow(FormatList(Widen(format), arguments));
}
