// The update server's index. No usable record may be newer than the one that is offered.
#include <cstdlib>

#include "tests/firmware/firmware.h"
#include "update/index_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fake::Firmware().status_codes.log.clear();
  const UpdateIndex index = AnalyzeIdx({reinterpret_cast<const char*>(data), size});
  for (const IdexDataptr& record : index.records) {
    if (!record.rom_name.empty() && record.version > index.Newest().version) std::abort();
  }
  return 0;
}
