/*
 * Reports a broken platform rule on stderr and aborts, and turns UTF-16 text into UTF-8.
 */
#include "tests/firmware/fault.h"

#include <cstdio>
#include <cstdlib>

#include "tests/firmware/firmware.h"

// Weak, so its address is null when no sanitizer runtime is linked in.
extern "C" [[gnu::weak]] void __sanitizer_print_stack_trace();

namespace fake {

void Fault(const std::string& reason) {
  // abort need not flush streams, so buffered test output could be lost.
  std::fflush(stdout);
  std::fprintf(stderr, "fake firmware: %s\n", reason.c_str());
  if (__sanitizer_print_stack_trace) __sanitizer_print_stack_trace();
  std::abort();
}

void RequireTpl(EFI_TPL highest, const char* service) {
  const EFI_TPL tpl = Firmware().events.Tpl();
  if (tpl > highest) Fault(std::string(service) + " is forbidden at task priority " + std::to_string(tpl));
}

std::string Utf8(std::u16string_view text) {
  std::string result;
  for (char16_t c : text) {
    if (c >= 0x800) {
      result += {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
    } else if (c >= 0x80) {
      // U+00E9 becomes C3 A9.
      result += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
    } else {
      result += char(c);
    }
  }
  return result;
}

}  // namespace fake
