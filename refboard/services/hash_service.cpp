#include <algorithm>
#include <vector>

#include "platform/base/protocol.h"
#include "platform/uefi/board_services.h"
#include "refboard/flash/sha256.h"
#include "refboard/services/services.h"

namespace refboard {
namespace {

EFI_STATUS Hash(BOARD_HASH_PROTOCOL*, const EFI_GUID* algorithm, size_t count, const uint8_t* const* regions,
                const size_t* lengths, uint8_t* digest) {
  if (*algorithm != BOARD_HASH_PROTOCOL::kSha256) return EFI_UNSUPPORTED;
  std::vector<uint8_t> message;
  for (size_t i = 0; i < count; ++i) message.insert(message.end(), regions[i], regions[i] + lengths[i]);
  std::ranges::copy(Sha256(message), digest);
  return EFI_SUCCESS;
}

}  // namespace

void InstallHashService() {
  static constexpr BOARD_HASH_PROTOCOL kService = {{}, Hash};
  InstallOnNewHandle(&kService);
}

}  // namespace refboard
