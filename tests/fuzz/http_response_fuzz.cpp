// A web server's response. The first byte chooses the size of the segments in which the rest arrives.
#include <cstdlib>

#include "tests/firmware/firmware.h"
#include "tests/support/fake_network.h"
#include "update/net/http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fake::Machine& machine = fake::PowerOn();
  static FakeNetworkCard& card = *new FakeNetworkCard;
  // The first byte is read below, so an empty input has to stop here.
  if (size == 0) return 0;
  machine.status_codes.log.clear();
  // Adding one keeps the segment size between 1 and 256, never zero.
  card.web = {.responses = {{"/", std::string(data + 1, data + size)}},
              .segment_size = data[0] + 1u,
              .closes_after_response = true};

  const EFI_IPv4_ADDRESS address{};
  HTTPptr http{Tcp4pack(address, address), Tcp4pack(address, address), gImageHandle};
  // Connecting and sending the request must succeed for every input, so a failure here aborts.
  if (HTTPConnect(nullptr, card.handle, nullptr, &http) || HTTP_GET(http, "host", "/")) std::abort();
  Buffer body;
  const EFI_STATUS status = HTTP_RecieveFile(http, http.command, 1 << 20, body);
  // A body that is reported as complete must occur in the response as one unbroken run of bytes.
  // An empty body passes too.
  if (status == EFI_SUCCESS && card.web.responses["/"].find(AsText(body)) == std::string::npos) std::abort();
  return 0;
}
