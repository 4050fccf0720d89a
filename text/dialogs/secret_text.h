// A typed text that may be a password. It never moves in memory, is zero-filled to its capacity, and wipes itself.
#pragma once

#include <algorithm>
#include <string_view>

#include "platform/base/pool.h"

class SecretText {
 public:
  SecretText() = default;
  // A longer text is cut. It is false when memory is short.
  explicit SecretText(size_t capacity, std::u16string_view text = {})
      : block_(SecretBuffer::Allocate((capacity + 1) * sizeof(char16_t))) {
    Assign(text);
  }

  explicit operator bool() const { return static_cast<bool>(block_); }
  // All characters, zero fill included; a terminator lies behind them.
  std::span<char16_t> Padded() { return {reinterpret_cast<char16_t*>(block_.data()), Capacity()}; }
  std::u16string_view View() const { return block_ ? reinterpret_cast<const char16_t*>(block_.data()) : u""; }
  size_t Capacity() const { return block_ ? block_.size() / sizeof(char16_t) - 1 : 0; }

  void Assign(std::u16string_view text) {
    block_.Wipe();
    std::copy_n(text.begin(), std::min(text.size(), Capacity()), Padded().begin());
  }

 private:
  SecretBuffer block_;
};
