#include "text/pages/text_hot_key.h"

#include <algorithm>

#include "text/objects/action_reader.h"

namespace {

bool Matches(const SetupHotKey& row, const KEY_RECORD& key) {
  return KeyMatches(key, row.scan_code, 0, row.shift_state);
}

EFI_STATUS TextHotKeyHandleAction(TextHotKey& hot_key, TextActionReader& reader) {
  if (!reader.IsKey() || !Matches(hot_key.row, reader.action.key)) return EFI_UNSUPPORTED;
  hot_key.row.handler();
  reader.ClearAction();
  return EFI_SUCCESS;
}

}  // namespace

TextObjectTable<TextHotKey> TextHotKeyMethods = {.HandleAction = TextHotKeyHandleAction};

bool IsSetupHotKey(const KEY_RECORD& key) {
  return std::any_of(SetupHotKeyTable.begin(), SetupHotKeyTable.end(),
                     [&](const SetupHotKey& row) { return Matches(row, key); });
}
