// The input is tried as an archive and as bare DEFLATE data, on which our decoder and zlib must agree.
#include <zlib.h>

#include <cstdlib>

#include "tests/firmware/firmware.h"
#include "update/puff.h"
#include "update/zip_archive.h"

namespace {

constexpr size_t kRoom = 1 << 18;

void Require(bool condition) {
  if (!condition) std::abort();
}

void CompareWithZlib(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> ours(kRoom), theirs(kRoom);
  size_t produced = kRoom, consumed = size;
  const PuffStatus status = puff(ours.data(), produced, data, consumed);

  z_stream stream{.next_in = data, .avail_in = static_cast<uInt>(size), .next_out = theirs.data(), .avail_out = kRoom};
  inflateInit2(&stream, -MAX_WBITS);
  const bool ended = inflate(&stream, Z_FINISH) == Z_STREAM_END;
  // zlib wants the one code of an incomplete set to be a single bit long.
  const bool stricter = stream.msg && std::string_view(stream.msg).ends_with(" set");
  inflateEnd(&stream);

  Require(ended == (status == kPuffDone) || (!ended && stricter));
  if (!ended) return;
  Require(produced == stream.total_out && consumed == stream.total_in);
  Require(std::memcmp(ours.data(), theirs.data(), produced) == 0);
  size_t counted = 0;
  Require(puff(nullptr, counted, data, size) == kPuffDone && counted == produced);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fake::Machine& machine = fake::Firmware();
  machine.status_codes.log.clear();
  machine.memory.fail_if = [](size_t wanted) { return wanted > 4 << 20; };

  ZipEntry entry;
  if (UnpackFirstZipEntry({data, size}, entry) == EFI_SUCCESS) {
    Require(!entry.contents.empty() && !entry.name.empty() && entry.name.find_first_of(u"/\\") == entry.name.npos);
  }
  CompareWithZlib(data, size);
  return 0;
}
