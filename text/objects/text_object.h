// The root of the text interface's objects.
//
// A class's behaviour lies in a table of plain functions, because the input box and the graphical setup replace single
// slots at run time: `TextDateMethods.Draw = TextMethodUnsupported`. The virtual functions only lead to those tables.
// An empty slot stands for the base class's, and a method reaches its base's behaviour with a qualified call such as
// `box.TextPopup::Draw()`; both go through the base's table, so a slot replaced there is honoured.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

class TextActionReader;
struct TextObject;

// What an object tells its owner. A dialog that was cancelled reports null.
struct TextReport {
  enum class Kind { Choice, Value, Password, PageJump, PageChoice };

  Kind kind;
  uint16_t index = 0;  // of the button, the list entry or the page
  // For a value or a password: where it belongs, and `width` bytes of it.
  uint32_t variable_id = 0;
  uint32_t offset = 0;
  uint32_t width = 0;
  const void* value = nullptr;
};

using TextCallback = void (*)(void* context, TextObject& sender, const TextReport* report);

// These two fit any slot.
template <class... Arguments>
EFI_STATUS TextMethodUnsupported(Arguments...) {
  return EFI_UNSUPPORTED;
}
template <class... Arguments>
EFI_STATUS TextMethodSuccess(Arguments...) {
  return EFI_SUCCESS;
}

template <class T>
struct TextObjectTable {
  EFI_STATUS (*Draw)(T&) = nullptr;
  // EFI_SUCCESS when the reader's action was consumed, EFI_UNSUPPORTED when not.
  EFI_STATUS (*HandleAction)(T&, TextActionReader&) = nullptr;
  EFI_STATUS (*SetCallback)(T&, void* context, TextCallback) = nullptr;
};

extern TextObjectTable<TextObject> TextObjectMethods;

struct TextObject {
  TextObject() = default;
  TextObject(const TextObject&) = delete;
  virtual ~TextObject() = default;

  virtual EFI_STATUS Draw() { return TextObjectMethods.Draw(*this); }
  virtual EFI_STATUS HandleAction(TextActionReader& reader) { return TextObjectMethods.HandleAction(*this, reader); }
  virtual EFI_STATUS SetCallback(void* context, TextCallback function) {
    return TextObjectMethods.SetCallback(*this, context, function);
  }

  void Report(const TextReport& report) {
    if (callback) callback(callback_context, *this, &report);
  }
  void ReportCancel() {
    if (callback) callback(callback_context, *this, nullptr);
  }

  TextCallback callback = nullptr;
  void* callback_context = nullptr;
};

// Derives `Self` from `Base` and ties it to its table.
template <class Self, class Base, auto& Table>
struct TextObjectClass : Base {
  EFI_STATUS Draw() override { return Table.Draw ? Table.Draw(self()) : Base::Draw(); }
  EFI_STATUS HandleAction(TextActionReader& reader) override {
    return Table.HandleAction ? Table.HandleAction(self(), reader) : Base::HandleAction(reader);
  }
  EFI_STATUS SetCallback(void* context, TextCallback function) override {
    return Table.SetCallback ? Table.SetCallback(self(), context, function) : Base::SetCallback(context, function);
  }

 protected:
  Self& self() { return static_cast<Self&>(*this); }
};
