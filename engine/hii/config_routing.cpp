#include "engine/hii/config_routing.h"

#include <algorithm>

#include "engine/hii/callback_context.h"
#include "engine/hii/config_strings.h"
#include "engine/hii/hii_protocols.h"
#include "engine/setup_data.h"
#include "platform/base/device_paths.h"
#include "platform/base/protocol.h"

namespace {

// Network drivers of this family must not be sent their settings back.
bool IsNeverRouted(const VARIABLE_INFO& info) {
  return info.Guid == Guid("A31ABB16-C627-475B-988E-7EE0776740F3") && std::u16string_view(info.Name) == u"UndiNVData";
}

EFI_STATUS GetDriverHandle(EFI_HII_HANDLE handle, EFI_HANDLE& driver) {
  if (!handle) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = LocateHiiProtocols();
  return EFI_ERROR(status) ? status : gHiiDatabase->GetPackageListHandle(gHiiDatabase, handle, &driver);
}

uint32_t VariableIdOf(const VARIABLE_INFO& info) {
  const auto found = std::ranges::find_if(gVariables, [&](const auto& variable) { return variable.get() == &info; });
  return found == gVariables.end() ? 0 : found - gVariables.begin();
}

EFI_STATUS AskDriver(const VARIABLE_INFO& info, const std::u16string& request, PoolPtr<char16_t>& answer) {
  const ScopedDriverCall call(info.Handle, VariableIdOf(info));
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  EFI_STATUS status;
  if (EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr; !info.Has(kVariableNameValue)) {
    status = gHiiConfigRouting->ExtractConfig(gHiiConfigRouting, request.c_str(), &progress, &results);
  } else if (status = GetConfigAccess(info.Handle, access); !EFI_ERROR(status)) {
    status = access->ExtractConfig(access, request.c_str(), &progress, &results);
  }
  if (EFI_ERROR(status)) return status;
  answer.reset(results);
  return answer && CheckConfigResult(results, info.Has(kVariableNameValue)) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

void CopyInto(Buffer& value, size_t offset, ByteSpan bytes) {
  std::ranges::copy(bytes.first(std::min(bytes.size(), value.size() - offset)), value.begin() + offset);
}

EFI_STATUS DecodeNamedValue(std::u16string_view answer, std::u16string_view name, Buffer& value) {
  const auto header = ParseConfigHeader(answer);
  const auto digits = FindNamedValue(header ? header->rest : answer, name);
  if (!digits) return EFI_NOT_FOUND;
  if (value.size() <= sizeof(uint64_t)) {
    CopyInto(value, 0, HexToLittleEndian(*digits));
  } else {
    CopyInto(value, 0, ElementBytes(HexToUcs2Text(*digits)));
  }
  return EFI_SUCCESS;
}

// A driver may answer with more than was asked for, and in any number of pieces.
void DecodeBlock(std::u16string_view answer, size_t offset, Buffer& value) {
  for (const ConfigElement& element : ParseConfigElements(answer, offset + value.size())) {
    if (element.offset >= offset) {
      CopyInto(value, element.offset - offset, element.value);
    } else if (offset - element.offset < element.value.size()) {
      CopyInto(value, 0, ByteSpan(element.value).subspan(offset - element.offset));
    }
  }
}

}  // namespace

EFI_STATUS GetConfigAccess(EFI_HII_HANDLE handle, EFI_HII_CONFIG_ACCESS_PROTOCOL*& access) {
  EFI_HANDLE driver = nullptr;
  if (const EFI_STATUS status = GetDriverHandle(handle, driver); EFI_ERROR(status)) return status;
  access = HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver);
  return access ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

const EFI_DEVICE_PATH_PROTOCOL* GetHiiHandleDevicePath(EFI_HII_HANDLE handle) {
  EFI_HANDLE driver = nullptr;
  return EFI_ERROR(GetDriverHandle(handle, driver)) ? nullptr : HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(driver);
}

EFI_STATUS GetConfigHeader(const VARIABLE_INFO& info, std::u16string& header) {
  const EFI_DEVICE_PATH_PROTOCOL* path = GetHiiHandleDevicePath(info.Handle);
  if (!path) return EFI_UNSUPPORTED;
  header = BuildConfigHeader(info.Guid, info.Name, DevicePathBytes(path));
  return EFI_SUCCESS;
}

EFI_STATUS ExtractConfigByVarInfo(const VARIABLE_INFO& info, Buffer& value, size_t offset, size_t width) {
  std::u16string request;
  if (const EFI_STATUS status = GetConfigHeader(info, request); EFI_ERROR(status)) return status;
  if (info.Has(kVariableNameValue)) {
    request.append(u"&").append(info.Name);
  } else {
    AppendOffsetWidth(request, offset, width);
  }

  PoolPtr<char16_t> answer;
  if (const EFI_STATUS status = AskDriver(info, request, answer); EFI_ERROR(status)) return status;
  value = Buffer::Allocate(width);
  if (!value) return EFI_OUT_OF_RESOURCES;
  if (info.Has(kVariableNameValue)) return DecodeNamedValue(answer.get(), info.Name, value);
  DecodeBlock(answer.get(), offset, value);
  return EFI_SUCCESS;
}

EFI_STATUS RouteConfigByVarInfo(const VARIABLE_INFO& info, ByteSpan data) {
  if (IsNeverRouted(info)) return EFI_SUCCESS;
  std::u16string configuration;
  if (const EFI_STATUS status = GetConfigHeader(info, configuration); EFI_ERROR(status)) return status;
  if (info.Has(kVariableNameValue)) {
    configuration.append(u"&").append(info.Name).append(u"=").append(ValueToConfigText(data)).append(u"&");
  } else {
    AppendOffsetWidth(configuration, 0, data.size());
    configuration.append(u"&VALUE=").append(BytesToHex(data));
  }
  const ScopedDriverCall call(info.Handle, VariableIdOf(info));
  const char16_t* progress = nullptr;
  return gHiiConfigRouting->RouteConfig(gHiiConfigRouting, configuration.c_str(), &progress);
}

EFI_STATUS HiiSetBrowserData(ByteSpan data, const EFI_GUID& guid, const char16_t* name) {
  // BlockToConfig wants a header but does not read it; the browser neither gives nor takes one.
  constexpr std::u16string_view kDummyHeader = u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  if (!browser || !routing) return EFI_NOT_FOUND;

  Buffer current;
  const auto retrieve = [&](size_t* size, void* results) {
    return browser->BrowserCallback(browser, size, static_cast<char16_t*>(results), true, &guid, name);
  };
  // Room for a terminator, even after an odd number of bytes.
  EFI_STATUS status = ReadGrowing(current, 0, retrieve, 2 * sizeof(char16_t));
  if (EFI_ERROR(status) || !current) return status;

  const std::u16string request =
      std::u16string(kDummyHeader) + RemoveValueParts(reinterpret_cast<const char16_t*>(current.data()));
  PoolPtr<char16_t> configuration;
  const char16_t* progress = nullptr;
  status = routing->BlockToConfig(routing, request.c_str(), data.data(), data.size(), Out(configuration), &progress);
  if (EFI_ERROR(status)) return status;
  size_t size = current.size();
  return browser->BrowserCallback(browser, &size, configuration.get() + kDummyHeader.size(), false, &guid, name);
}
