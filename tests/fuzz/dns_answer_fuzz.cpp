// A DNS server's answer to a query for "a.example".
#include "tests/firmware/firmware.h"
#include "tests/support/fake_network.h"
#include "update/net/dns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Frame query = HexBytes("1234 0100 0001 0000 0000 0000 01 'a' 07 'example' 00 0001 0001");
  fake::Firmware().status_codes.log.clear();
  CheckDnsResponse(query, {data, size});
  return 0;
}
