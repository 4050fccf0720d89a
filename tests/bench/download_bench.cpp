// Receives a file at two sizes, from a server in memory so that the firmware's stack does not flatter the ratio. Then
// unpacks the DEFLATE stream that QEMU hands it, with our decoder and with zlib.
#include <zlib.h>

#include "platform/hardware/hardware.h"
#include "refboard/console/console.h"
#include "refboard/qemu_config.h"
#include "tests/support/fake_tcp.h"
#include "update/net/http.h"
#include "update/puff.h"

namespace {

constexpr size_t kMebibyte = 1 << 20;
constexpr size_t kImageSize = 16 * kMebibyte;

// `work` says whether it came out right.
template <typename Work>
void Measure(std::string_view name, Work work) {
  const uint64_t start = ReadTsc();
  const bool right = work();
  DebugPrint(right ? "bench: %a %u\n" : "fatal: %a failed\n", name, ReadTsc() - start);
}

void MeasureDownloads() {
  FakeWebServer server;
  EFI_HANDLE card = nullptr;
  const FakeService<FakeTcp, FakeWebServer> service(card, server);
  const std::unique_ptr<HTTPptr> http(new HTTPptr{Tcp4pack({}, {}), Tcp4pack({}, {}), gImageHandle});
  HTTPConnect(nullptr, card, nullptr, http.get());

  for (const size_t mebibytes : {2, 16}) {
    server.Serve("/file", std::string(mebibytes * kMebibyte, 'x'));
    Buffer body;
    Measure(Format("download_%u", mebibytes), [&] {
      return !HTTP_GET(*http, "host", "/file") && !HTTP_RecieveFile(*http, http->command, kImageSize, body);
    });
  }
}

void MeasureInflation() {
  const Buffer packed = refboard::ReadQemuFile("opt/koru/deflated");
  Buffer theirs = Buffer::Allocate(kImageSize), ours = Buffer::Allocate(kImageSize);
  Measure("inflate_zlib", [&] {
    z_stream stream{.next_in = packed.data(),
                    .avail_in = static_cast<uInt>(packed.size()),
                    .next_out = theirs.data(),
                    .avail_out = kImageSize};
    return inflateInit2(&stream, -MAX_WBITS) == Z_OK && inflate(&stream, Z_FINISH) == Z_STREAM_END;
  });
  Measure("inflate_ours", [&] {
    size_t produced = ours.size(), consumed = packed.size();
    return puff(ours.data(), produced, packed.data(), consumed) == kPuffDone;
  });
  Measure("comparison", [&] { return std::ranges::equal(ours, theirs); });
}

}  // namespace

EFI_STATUS BenchMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  refboard::InstallDebugLog();
  MeasureDownloads();
  MeasureInflation();
  HaltForever();
}
