// Walks device paths and reads their nodes without trusting a node to be as long as its type implies.
#pragma once

#include <optional>

#include "platform/base/byte_reader.h"
#include "platform/uefi/device_path.h"

// The type's top bit is ignored.
inline bool IsNode(const EFI_DEVICE_PATH_PROTOCOL* node, uint8_t type, uint8_t subtype) {
  constexpr uint8_t kTypeBits = 0x7F;
  return node && (node->Type & kTypeBits) == type && node->SubType == subtype;
}

// Here the top bit counts: the firmware walks on past such a node, so it must not pass for the end of a checked path.
inline bool IsPathEnd(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return node && node->Type == END_DEVICE_PATH_TYPE && node->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE;
}

inline ByteSpan NodeBytes(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return {reinterpret_cast<const uint8_t*>(node), node->Length};
}

inline const EFI_DEVICE_PATH_PROTOCOL* NextNode(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(NodeBytes(node).data() + node->Length);
}

// The node as its record; nothing when it is of another kind or too short.
template <typename Record>
std::optional<Record> NodeAs(const EFI_DEVICE_PATH_PROTOCOL* node, uint8_t type, uint8_t subtype) {
  return IsNode(node, type, subtype) ? ReadAt<Record>(NodeBytes(node), 0) : std::nullopt;
}

// A field at a byte offset from the node's start; zero when the node is too short.
template <typename T>
T NodeField(const EFI_DEVICE_PATH_PROTOCOL* node, size_t offset) {
  return ReadAt<T>(NodeBytes(node), offset).value_or(T{});
}

// The nodes before the end node; range and iterator in one. A node shorter than its header ends the walk too.
class DevicePathNodes {
 public:
  explicit DevicePathNodes(const EFI_DEVICE_PATH_PROTOCOL* path) : node_(path) {}

  DevicePathNodes begin() const { return *this; }
  std::nullptr_t end() const { return nullptr; }
  bool operator==(std::nullptr_t) const { return !node_ || IsPathEnd(node_) || node_->Length < sizeof(*node_); }
  const EFI_DEVICE_PATH_PROTOCOL* operator*() const { return node_; }
  void operator++() { node_ = NextNode(node_); }

 private:
  const EFI_DEVICE_PATH_PROTOCOL* node_;
};

// Null for a path without nodes.
const EFI_DEVICE_PATH_PROTOCOL* LastNode(const EFI_DEVICE_PATH_PROTOCOL* path);

// Takes one path, with its end node, from bytes that come from outside.
std::optional<ByteSpan> ReadDevicePath(ByteReader& reader);

// The handle with this protocol that is furthest along the path, or null. `rest` gets the nodes beyond it.
EFI_HANDLE LocateOnPath(const EFI_GUID& protocol, const EFI_DEVICE_PATH_PROTOCOL* path,
                        const EFI_DEVICE_PATH_PROTOCOL** rest = nullptr);
