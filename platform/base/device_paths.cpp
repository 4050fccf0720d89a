#include "platform/base/device_paths.h"

#include <algorithm>
#include <initializer_list>

#include "platform/base/device_path_nodes.h"
#include "platform/base/protocol.h"

namespace {

// Everything before the end node.
ByteSpan PathNodes(const EFI_DEVICE_PATH_PROTOCOL* path) {
  size_t size = 0;
  for (const auto* node : DevicePathNodes(path)) size += node->Length;
  return {reinterpret_cast<const uint8_t*>(path), size};
}

DevicePathPtr MakePath(std::initializer_list<ByteSpan> pieces) {
  size_t size = sizeof(kEndDevicePathNode);
  for (ByteSpan piece : pieces) size += piece.size();
  Buffer path = Buffer::AllocateUninitialized(size);
  if (!path) return nullptr;
  uint8_t* next = path.data();
  for (ByteSpan piece : pieces) next = std::copy(piece.begin(), piece.end(), next);
  std::ranges::copy(BytesOf(kEndDevicePathNode), next);
  return DevicePathPtr(reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.Release()));
}

}  // namespace

size_t EfiDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return path ? PathNodes(path).size() + sizeof(kEndDevicePathNode) : 0;
}

DevicePathPtr EfiDuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path) { return MakePath({PathNodes(path)}); }

DevicePathPtr AppendDevicePath(const EFI_DEVICE_PATH_PROTOCOL* first, const EFI_DEVICE_PATH_PROTOCOL* second) {
  return MakePath({PathNodes(first), PathNodes(second)});
}

DevicePathPtr EfiAppendDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path, const EFI_DEVICE_PATH_PROTOCOL* node) {
  const bool whole_node = node && node->Length >= sizeof(*node);
  return MakePath({PathNodes(path), whole_node ? NodeBytes(node) : ByteSpan()});
}

DevicePathPtr FileDevicePath(EFI_HANDLE device, std::u16string_view file_name) {
  constexpr char16_t kTerminator = 0;
  const size_t length = sizeof(EFI_DEVICE_PATH_PROTOCOL) + ElementBytes(file_name).size() + sizeof(kTerminator);
  if (length > UINT16_MAX) return nullptr;
  const EFI_DEVICE_PATH_PROTOCOL header{MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, static_cast<uint16_t>(length)};
  const auto* device_path = device ? HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(device) : nullptr;
  return MakePath({PathNodes(device_path), BytesOf(header), ElementBytes(file_name), BytesOf(kTerminator)});
}
