// The text form in which settings travel between the browser and the drivers that own them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/pool.h"

// A number, most significant digit first, up to the first character that is no digit.
std::vector<uint8_t> HexToLittleEndian(std::u16string_view text);
// Four digits for each character; a partial group at the end is dropped.
std::u16string HexToUcs2Text(std::u16string_view text);
// Two digits for each byte in memory order; a lone last digit is a byte of its own.
std::vector<uint8_t> ConfigHexToBytes(std::u16string_view text);

// Values are written in upper case, the parts of a header in lower case.
std::u16string BytesToHex(ByteSpan little_endian);
// The value of a name/value store: a number up to eight bytes, a text beyond.
std::u16string ValueToConfigText(ByteSpan value);
std::u16string NameToConfigText(std::u16string_view name);
std::u16string BytesToConfigHex(ByteSpan bytes);

std::u16string BuildConfigHeader(const EFI_GUID& guid, std::u16string_view name, ByteSpan device_path);
void AppendOffsetWidth(std::u16string& request, size_t offset, size_t width);
// Whether the result has the fields of an answer, in their order.
bool CheckConfigResult(std::u16string_view result, bool name_value);
std::u16string RemoveValueParts(std::u16string_view configuration);

struct ConfigHeader {
  EFI_GUID guid;
  std::u16string name;
  std::optional<std::vector<uint8_t>> device_path;
  std::u16string_view rest;  // empty, or from the '&' on
};
std::optional<ConfigHeader> ParseConfigHeader(std::u16string_view configuration);

// The digits behind "&name=", before any alternative configuration.
std::optional<std::u16string_view> FindNamedValue(std::u16string_view elements, std::u16string_view name);

struct ConfigElement {
  size_t offset;
  std::vector<uint8_t> value;
};
// The OFFSET, WIDTH and VALUE elements before any alternative configuration, cut to a store of `store_size` bytes.
std::vector<ConfigElement> ParseConfigElements(std::u16string_view elements, size_t store_size);
