// The console's mode and cursor. Everything here tolerates a machine without a console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

struct ConsoleSize {
  size_t columns;
  size_t rows;
};

// Of the current mode; none without a console, or when it cannot say.
std::optional<ConsoleSize> GetConsoleSize();
void UseFallbackScreenSize();

// The cursor takes the colour of the attribute. Any flush that sends something hides it again.
void ShowCursorAt(size_t column, size_t row, uint8_t attribute);
void SetCursorVisible(bool visible);

// Gives the cursor back the visibility that it had.
class ScopedCursor {
 public:
  ScopedCursor();
  ScopedCursor(const ScopedCursor&) = delete;
  ~ScopedCursor() { SetCursorVisible(was_visible_); }

 private:
  bool was_visible_;
};
