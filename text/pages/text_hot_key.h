// A key that acts on whatever page is shown.
#pragma once

#include "text/objects/text_object.h"
#include "text/pages/setup_hot_keys.h"

struct TextHotKey;
extern TextObjectTable<TextHotKey> TextHotKeyMethods;

struct TextHotKey : TextObjectClass<TextHotKey, TextObject, TextHotKeyMethods> {
  explicit TextHotKey(const SetupHotKey& table_row) : row(table_row) {}

  SetupHotKey row;
};
