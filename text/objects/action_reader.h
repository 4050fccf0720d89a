// The source of the keys, timer ticks and clicks that text objects handle. An action stays until it is cleared, so
// that it can be offered to one object after another.
#pragma once

#include <optional>

#include "engine/key_actions.h"

struct TextAction {
  enum class Kind { None, Key, Tick, Click };

  Kind kind = Kind::None;
  KEY_RECORD key{};
  uint32_t ticks = 0;  // tenths of a second since the last tick action
  POINTER_EVENT pointer{};
};

class TextActionReader {
 public:
  TextActionReader();
  TextActionReader(const TextActionReader&) = delete;
  ~TextActionReader();

  // Waits briefly for a key; EFI_UNSUPPORTED when nothing happened.
  EFI_STATUS GetAction();
  void ClearAction() { action = {}; }
  // Drops the last action and reports whether another came.
  bool NextAction();

  bool IsKey() const { return action.kind == TextAction::Kind::Key; }
  bool IsTick() const { return action.kind == TextAction::Kind::Tick; }
  bool IsClick() const { return action.kind == TextAction::Kind::Click; }
  // What the key or the click means.
  KEY_ACTION MappedAction() const;

  TextAction action;

 private:
  static void TextActionReaderTick(EFI_EVENT event, void* reader);

  volatile uint32_t ticks_ = 0;
  EFI_EVENT timer_ = nullptr;
};

// The reader of a modal dialog: the text application's while that runs, else one of its own.
class DialogReader {
 public:
  DialogReader();
  TextActionReader& operator*();
  TextActionReader* operator->() { return &**this; }

 private:
  std::optional<TextActionReader> own_;
};
