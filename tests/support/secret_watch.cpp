#include "tests/support/secret_watch.h"

#include <array>

#include "platform/base/strings.h"
#include "tests/firmware/firmware.h"

// The sanitizer's heap tells these two of every block.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));

namespace {

std::u16string_view gSecret;
// Blocks allocated during the watch. The hooks must not allocate, hence the fixed table.
struct Block {
  uintptr_t hidden_address;
  size_t size;
};
std::array<Block, 1 << 16> gBlocks;
size_t gBlockCount;
size_t gFreedInTheClear;

bool HoldsSecret(ByteSpan bytes) {
  for (const size_t stride : {1, 2}) {
    for (size_t start = 0; start + gSecret.size() * stride <= bytes.size(); ++start) {
      size_t matched = 0;
      while (matched < gSecret.size() && ToUpper(bytes[start + matched * stride]) == ToUpper(gSecret[matched]))
        ++matched;
      if (matched == gSecret.size()) return true;
    }
  }
  return false;
}

// Larger blocks are pictures and screens, which take too long to search on every free.
bool HoldsSecret(const Block& block) {
  constexpr size_t kLargest = 4096;
  return block.size <= kLargest && HoldsSecret({reinterpret_cast<const uint8_t*>(~block.hidden_address), block.size});
}

void OnAllocate(const volatile void* address, size_t size) {
  if (gSecret.empty()) return;
  gBlocks.at(gBlockCount++) = {fake::Hidden(const_cast<const void*>(address)), size};
}

void OnFree(const volatile void* address) {
  for (size_t i = gBlockCount; i-- > 0;) {
    if (gBlocks[i].hidden_address != fake::Hidden(const_cast<const void*>(address))) continue;
    gFreedInTheClear += HoldsSecret(gBlocks[i]);
    gBlocks[i] = gBlocks[--gBlockCount];
    return;
  }
}

}  // namespace

SecretWatch::SecretWatch(std::u16string_view secret) {
  [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
  gSecret = secret;
  gFreedInTheClear = 0;
}

SecretWatch::~SecretWatch() {
  gSecret = {};
  gBlockCount = 0;
}

// Variables and the log live on the heap too, but they may be older than the watch or too large for it.
std::string SecretWatch::Findings() const {
  const bool kept = std::any_of(gBlocks.begin(), gBlocks.begin() + gBlockCount,
                                [](const Block& block) { return HoldsSecret(block); });
  const auto& variables = fake::Firmware().variables.All();
  const bool stored =
      std::any_of(variables.begin(), variables.end(), [](const auto& variable) { return HoldsSecret(variable.data); });
  const bool logged = HoldsSecret(ElementBytes(fake::Firmware().status_codes.log));
  return std::string(gFreedInTheClear ? "freed " : "") + (kept ? "heap " : "") + (stored ? "variable " : "") +
         (logged ? "log " : "");
}
