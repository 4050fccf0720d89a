#include "engine/hii/config_strings.h"

#include <algorithm>
#include <cstring>

#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace {

constexpr std::u16string_view kUpperDigits = u"0123456789ABCDEF";
constexpr std::u16string_view kLowerDigits = u"0123456789abcdef";
constexpr size_t kDigitsPerCharacter = 4;

std::u16string_view LeadingDigits(std::u16string_view text) {
  return {text.begin(), std::ranges::find_if(text, [](char16_t c) { return !HexDigitValue(c); })};
}

void AppendByte(std::u16string& text, uint8_t byte, std::u16string_view digits) {
  text += digits[byte >> 4];
  text += digits[byte & 0xF];
}

std::u16string CharactersToHex(std::u16string_view characters, std::u16string_view digits) {
  std::u16string text;
  for (char16_t c : characters) {
    AppendByte(text, c >> 8, digits);
    AppendByte(text, c & 0xFF, digits);
  }
  return text;
}

// Takes the text up to the next '&' off the front, and that '&' with it.
std::u16string_view TakeField(std::u16string_view& text) {
  const std::u16string_view field = text.substr(0, text.find(u'&'));
  text.remove_prefix(std::min(text.size(), field.size() + 1));
  return field;
}

bool RemovePrefix(std::u16string_view& text, std::u16string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Takes "<key><digits>" off the front.
std::optional<std::u16string_view> TakeDigits(std::u16string_view& text, std::u16string_view key) {
  if (!RemovePrefix(text, key)) return std::nullopt;
  const std::u16string_view digits = LeadingDigits(text);
  text.remove_prefix(digits.size());
  return digits;
}

// The defaults that a driver appends to its answer each start with a header of their own.
std::u16string_view WithoutAlternatives(std::u16string_view text) { return text.substr(0, text.find(u"&GUID=")); }

}  // namespace

std::vector<uint8_t> HexToLittleEndian(std::u16string_view text) {
  const std::u16string_view digits = LeadingDigits(text);
  std::vector<uint8_t> bytes((digits.size() + 1) / 2);
  for (size_t i = 0; i < digits.size(); ++i) bytes[i / 2] |= *HexDigitValue(digits[digits.size() - 1 - i]) << i % 2 * 4;
  return bytes;
}

std::u16string HexToUcs2Text(std::u16string_view text) {
  std::u16string result;
  for (auto digits = LeadingDigits(text); digits.size() >= kDigitsPerCharacter;
       digits.remove_prefix(kDigitsPerCharacter)) {
    result += static_cast<char16_t>(*ParseUnsigned(digits.substr(0, kDigitsPerCharacter), 16));
  }
  return result;
}

std::vector<uint8_t> ConfigHexToBytes(std::u16string_view text) {
  const std::u16string_view digits = LeadingDigits(text);
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < digits.size(); i += 2) bytes.push_back(*ParseUnsigned(digits.substr(i, 2), 16));
  return bytes;
}

std::u16string BytesToHex(ByteSpan little_endian) {
  std::u16string text;
  text.reserve(2 * little_endian.size());
  for (size_t i = little_endian.size(); i-- > 0;) AppendByte(text, little_endian[i], kUpperDigits);
  return text;
}

std::u16string ValueToConfigText(ByteSpan value) {
  return value.size() <= sizeof(uint64_t) ? BytesToHex(value) : CharactersToHex(Ucs2FieldText(value), kUpperDigits);
}

std::u16string NameToConfigText(std::u16string_view name) { return CharactersToHex(name, kLowerDigits); }

std::u16string BytesToConfigHex(ByteSpan bytes) {
  std::u16string text;
  for (uint8_t byte : bytes) AppendByte(text, byte, kLowerDigits);
  return text;
}

std::u16string BuildConfigHeader(const EFI_GUID& guid, std::u16string_view name, ByteSpan device_path) {
  return u"GUID=" + BytesToConfigHex(BytesOf(guid)) + u"&NAME=" + NameToConfigText(name) + u"&PATH=" +
         BytesToConfigHex(device_path);
}

void AppendOffsetWidth(std::u16string& request, size_t offset, size_t width) {
  request += Format(u"&OFFSET=%x&WIDTH=%x", offset, width);
}

bool CheckConfigResult(std::u16string_view result, bool name_value) {
  const auto skip_past = [&result](std::u16string_view key) {
    const size_t position = result.find(key);
    if (position != result.npos) result.remove_prefix(position + key.size());
    return position != result.npos;
  };
  if (!result.starts_with(u"GUID=") || !skip_past(u"&NAME=") || !skip_past(u"&PATH=")) return false;
  result = WithoutAlternatives(result);
  return name_value || (skip_past(u"&OFFSET=") && skip_past(u"&WIDTH=") && skip_past(u"&VALUE="));
}

std::u16string RemoveValueParts(std::u16string_view configuration) {
  std::u16string request(TakeField(configuration));
  while (!configuration.empty()) {
    const std::u16string_view field = TakeField(configuration);
    if (!field.starts_with(u"VALUE=")) request.append(u"&").append(field);
  }
  return request;
}

std::optional<ConfigHeader> ParseConfigHeader(std::u16string_view configuration) {
  const auto guid = TakeDigits(configuration, u"GUID=");
  const auto name = TakeDigits(configuration, u"&NAME=");
  const auto path = TakeDigits(configuration, u"&PATH=");
  if (!guid || guid->size() != 2 * sizeof(EFI_GUID) || !name) return std::nullopt;
  if (!configuration.empty() && configuration.front() != u'&') return std::nullopt;

  ConfigHeader header{*ReadAt<EFI_GUID>(ConfigHexToBytes(*guid), 0), HexToUcs2Text(*name), {}, configuration};
  if (path) header.device_path = ConfigHexToBytes(*path);
  return header;
}

std::optional<std::u16string_view> FindNamedValue(std::u16string_view elements, std::u16string_view name) {
  for (elements = WithoutAlternatives(elements); !elements.empty();) {
    std::u16string_view field = TakeField(elements);
    if (RemovePrefix(field, name) && RemovePrefix(field, u"=")) return field;
  }
  return std::nullopt;
}

std::vector<ConfigElement> ParseConfigElements(std::u16string_view elements, size_t store_size) {
  std::vector<ConfigElement> result;
  constexpr uint64_t kNone = UINT64_MAX;
  uint64_t offset = 0;
  uint64_t width = kNone;
  for (elements = WithoutAlternatives(elements); !elements.empty();) {
    std::u16string_view field = TakeField(elements);
    if (RemovePrefix(field, u"OFFSET=")) {
      offset = ParseUnsigned(field, 16).value_or(kNone);
      width = kNone;
    } else if (RemovePrefix(field, u"WIDTH=")) {
      width = std::min(ParseUnsigned(field, 16).value_or(0), store_size);
    } else if (RemovePrefix(field, u"VALUE=") && offset < store_size) {
      std::vector<uint8_t> value = HexToLittleEndian(field);
      if (!value.empty()) value.resize(std::min(width == kNone ? value.size() : width, store_size - offset));
      if (!value.empty()) result.push_back({offset, std::move(value)});
      offset = kNone;
    }
  }
  return result;
}
