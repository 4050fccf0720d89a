// A configuration string as a driver hands it to the browser, and as it answers a request.
#include <cstdlib>

#include "engine/hii/callback_context.h"
#include "engine/hii/config_routing.h"
#include "engine/hii/config_strings.h"
#include "engine/hii/form_browser.h"
#include "platform/base/protocol.h"
#include "tests/support/forms_rig.h"

namespace {

std::u16string gText;

EFI_STATUS AnswerWithText(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t*, const char16_t**,
                          char16_t** results) {
  *results = fake::Firmware().memory.Copy(gText);
  return EFI_SUCCESS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input byte becomes one UTF-16 unit, so the text holds only units from 0 to 0xFF and an
  // odd input size needs no special case.
  gText.assign(data, data + size);
  ParseConfigHeader(gText);
  RemoveValueParts(gText);

  FormsRig rig;
  // From here on the driver answers every request with the fuzzed text, whatever was asked for.
  HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(rig.driver.device)->ExtractConfig = AnswerWithText;
  rig.Load({ifr::NameValueStore(2), ifr::Numeric({1, 1, 0, 2}), ifr::String({2, 2, 0, 2}, 8), ifr::Numeric({3})});
  const uint32_t id = rig.Control(3).VariableId;
  Buffer part;
  ExtractConfigByVarInfo(*gVariables[id], part, 5, 3);

  const ScopedDriverCall call(rig.driver.handle, id);
  // The size is in bytes and counts no terminator: 10 units make 20.
  size_t text_size = gText.size() * sizeof(char16_t);
  gFormBrowser.BrowserCallback(&gFormBrowser, &text_size, gText.data(), false, nullptr, nullptr);
  // Whatever offsets and widths the text names, applying it must not grow or shrink the cached
  // store.
  if (gCurrentCache[id].size() != ScriptedFormDriver::kStoreSize) std::abort();
  return 0;
}
