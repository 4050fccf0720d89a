#include "platform/kit/stream.h"

#include <algorithm>

Buffer Stream::ReadAll() {
  Buffer bytes = Buffer::AllocateUninitialized(GetLength());
  return bytes && Rewind() && Read(bytes) ? std::move(bytes) : Buffer();
}

bool MemoryStream::Read(MutableByteSpan bytes) {
  const std::optional<ByteSpan> source = reader_.Bytes(bytes.size());
  if (source) std::copy(source->begin(), source->end(), bytes.begin());
  return source.has_value();
}
