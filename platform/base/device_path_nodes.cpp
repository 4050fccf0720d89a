#include "platform/base/device_path_nodes.h"

const EFI_DEVICE_PATH_PROTOCOL* LastNode(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const EFI_DEVICE_PATH_PROTOCOL* last = nullptr;
  for (const auto* node : DevicePathNodes(path)) last = node;
  return last;
}

std::optional<ByteSpan> ReadDevicePath(ByteReader& reader) {
  ByteReader nodes(reader.Rest());
  while (const auto node = nodes.Peek<EFI_DEVICE_PATH_PROTOCOL>()) {
    if (node->Length < sizeof(*node) || !nodes.Skip(node->Length)) break;
    if (IsPathEnd(&*node)) return reader.Bytes(nodes.Position());
  }
  return std::nullopt;
}

EFI_HANDLE LocateOnPath(const EFI_GUID& protocol, const EFI_DEVICE_PATH_PROTOCOL* path,
                        const EFI_DEVICE_PATH_PROTOCOL** rest) {
  EFI_HANDLE handle = nullptr;
  if (!path || EFI_ERROR(gBS->LocateDevicePath(&protocol, &path, &handle))) return nullptr;
  if (rest) *rest = path;
  return handle;
}
