#include "tests/firmware/config_routing.h"

#include <algorithm>

#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "tests/firmware/firmware.h"

namespace fake {
namespace {

using Routing = const EFI_HII_CONFIG_ROUTING_PROTOCOL*;

struct Element {
  std::u16string_view name;
  std::u16string_view value;
  std::u16string_view whole;
};

std::vector<Element> Split(std::u16string_view text) {
  std::vector<Element> elements;
  while (!text.empty()) {
    const auto whole = text.substr(0, text.find(u'&'));
    const auto name = whole.substr(0, whole.find(u'='));
    elements.push_back({name, whole.substr(std::min(name.size() + 1, whole.size())), whole});
    text.remove_prefix(std::min(whole.size() + 1, text.size()));
  }
  return elements;
}

bool HasHeader(const std::vector<Element>& elements) {
  return elements.size() >= 3 && elements[0].name == u"GUID" && elements[1].name == u"NAME" &&
         elements[2].name == u"PATH";
}

template <class Unit>
std::vector<Unit> FromHex(std::u16string_view digits) {
  std::vector<Unit> units;
  for (size_t i = 0; i < digits.size(); i += 2 * sizeof(Unit)) {
    units.push_back(ParseUnsigned(digits.substr(i, 2 * sizeof(Unit)), 16).value_or(0));
  }
  return units;
}

struct Range {
  size_t offset;
  size_t width;
};

std::optional<Range> ReadRange(const std::vector<Element>& elements, size_t at) {
  if (at + 1 >= elements.size() || elements[at].name != u"OFFSET" || elements[at + 1].name != u"WIDTH") return {};
  const auto offset = ParseUnsigned(elements[at].value, 16);
  const auto width = ParseUnsigned(elements[at + 1].value, 16);
  if (!offset || !width || *offset > UINT32_MAX || *width > UINT32_MAX) return {};
  return Range{*offset, *width};
}

// The driver or variable that a configuration header names.
struct Target {
  explicit Target(const std::vector<Element>& header) {
    const Bytes path = FromHex<uint8_t>(header[2].value);
    for (EFI_HANDLE handle : LocateHandles<EFI_HII_CONFIG_ACCESS_PROTOCOL>()) {
      const auto* own = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle);
      if (own && DevicePath(own).bytes() == path) driver = HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
    }
    const auto guid = ReadAt<EFI_GUID>(FromHex<uint8_t>(header[0].value), 0);
    const auto name = FromHex<char16_t>(header[1].value);
    if (guid) variable = Firmware().variables.Find({name.data(), name.size()}, *guid);
  }

  const EFI_HII_CONFIG_ACCESS_PROTOCOL* driver = nullptr;
  const Variable* variable = nullptr;
};

EFI_STATUS BlockToConfig(Routing, const char16_t* request, const uint8_t* block, size_t size, char16_t** config,
                         const char16_t** progress) {
  if (!progress || !config) return EFI_INVALID_PARAMETER;
  *progress = request;
  *config = nullptr;
  if (!request || !block) return EFI_INVALID_PARAMETER;
  const auto elements = Split(request);
  size_t at = HasHeader(elements) ? 3 : 0;
  std::u16string response(request, at ? elements[2].whole.end() : request);
  for (; at < elements.size(); at += 2) {
    *progress = elements[at].whole.data() - (at > 0);
    const auto range = ReadRange(elements, at);
    if (!range) return EFI_INVALID_PARAMETER;
    if (range->offset + range->width > size) return EFI_DEVICE_ERROR;
    response.append(*progress, elements[at + 1].whole.end()).append(u"&VALUE=");
    for (size_t i = range->width; i-- > 0;) response += Format(u"%02x", block[range->offset + i]);
  }
  *progress = std::u16string_view(request).end();
  *config = Firmware().memory.Copy(response);
  return *config ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS ConfigToBlock(Routing, const char16_t* response, uint8_t* block, size_t* size, const char16_t** progress) {
  if (!progress || !size) return EFI_INVALID_PARAMETER;
  *progress = response;
  if (!response) return EFI_INVALID_PARAMETER;
  const auto elements = Split(response);
  size_t needed = 0;
  // Alternative configurations follow under further headers.
  for (size_t at = HasHeader(elements) ? 3 : 0; at < elements.size() && elements[at].name != u"GUID"; at += 3) {
    *progress = elements[at].whole.data() - (at > 0);
    const auto range = ReadRange(elements, at);
    if (!range || at + 2 >= elements.size() || elements[at + 2].name != u"VALUE") return EFI_INVALID_PARAMETER;
    needed = std::max(needed, range->offset + range->width);
    if (!block || range->offset + range->width > *size) continue;
    Bytes value =
        FromHex<uint8_t>(std::u16string(elements[at + 2].value.size() % 2, u'0').append(elements[at + 2].value));
    std::reverse(value.begin(), value.end());
    value.resize(range->width);
    std::copy(value.begin(), value.end(), block + range->offset);
  }
  *progress = std::u16string_view(response).end();
  if (needed > *size) {
    *size = needed;
    return block ? EFI_BUFFER_TOO_SMALL : EFI_INVALID_PARAMETER;
  }
  // On success the size becomes the index of the last byte that was written.
  *size = needed - 1;
  return block ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS ExtractConfig(Routing self, const char16_t* request, const char16_t** progress, char16_t** results) {
  if (!request || !progress || !results) return EFI_INVALID_PARAMETER;
  Firmware().config_routing.extracted.push_back(request);
  *progress = request;
  const auto elements = Split(request);
  if (!HasHeader(elements)) return EFI_INVALID_PARAMETER;
  const Target target(elements);
  if (target.driver) return target.driver->ExtractConfig(target.driver, request, progress, results);
  if (!target.variable) return EFI_NOT_FOUND;
  const Bytes& data = target.variable->data;
  const std::u16string full = request + (elements.size() == 3 ? Format(u"&OFFSET=0000&WIDTH=%04x", data.size()) : u"");
  const EFI_STATUS status = BlockToConfig(self, full.c_str(), data.data(), data.size(), results, progress);
  *progress = EFI_ERROR(status) ? request : std::u16string_view(request).end();
  return status;
}

EFI_STATUS RouteConfig(Routing self, const char16_t* configuration, const char16_t** progress) {
  if (!configuration || !progress) return EFI_INVALID_PARAMETER;
  Firmware().config_routing.routed.push_back(configuration);
  *progress = configuration;
  const auto elements = Split(configuration);
  if (!HasHeader(elements)) return EFI_INVALID_PARAMETER;
  const Target target(elements);
  if (target.driver) return target.driver->RouteConfig(target.driver, configuration, progress);
  if (!target.variable) return EFI_NOT_FOUND;
  Variable changed = *target.variable;
  size_t size = changed.data.size();
  const EFI_STATUS status = ConfigToBlock(self, configuration, changed.data.data(), &size, progress);
  return EFI_ERROR(status) ? status
                           : SetVariableData(changed.name.c_str(), changed.guid, changed.attributes, changed.data);
}

}  // namespace

void ConfigRouting::Connect() {
  protocol_.ExtractConfig = ExtractConfig;
  protocol_.RouteConfig = RouteConfig;
  protocol_.BlockToConfig = BlockToConfig;
  protocol_.ConfigToBlock = ConfigToBlock;
  protocol_.ExportConfig = [](auto...) -> EFI_STATUS { Fault("the fake has no ExportConfig"); };
  protocol_.GetAltConfig = [](auto...) -> EFI_STATUS { Fault("the fake has no GetAltConfig"); };
  Firmware().protocols.Install(&protocol_);
}

}  // namespace fake
