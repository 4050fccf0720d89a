// The bytes of a picture or a font, wherever they are kept.
#pragma once

#include "platform/base/byte_reader.h"

class Stream {
 public:
  virtual ~Stream() = default;

  virtual size_t GetLength() const = 0;
  // All of the bytes, or false.
  virtual bool Read(MutableByteSpan bytes) = 0;
  virtual bool Skip(size_t count) = 0;
  virtual bool Rewind() = 0;

  // From the start; false when that fails or memory is short.
  Buffer ReadAll();
};

// Over bytes that stay the caller's.
class MemoryStream final : public Stream {
 public:
  explicit MemoryStream(ByteSpan bytes) : reader_(bytes) {}

  size_t GetLength() const override { return reader_.Position() + reader_.Remaining(); }
  bool Read(MutableByteSpan bytes) override;
  bool Skip(size_t count) override { return reader_.Skip(count); }
  bool Rewind() override { return reader_.Seek(0); }

 private:
  ByteReader reader_;
};
