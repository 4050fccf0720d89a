// What limits a control's value: a text's length, a list of options or a numeric range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gui/controls/value_data.h"

enum class ConstraintKind : uint32_t {
  None = 0,
  FieldRange = 111,  // Asks the application for the range of a date, time or address field.
  TextLimits = 201,
  OptionList = 202,
  OptionEntry = 203,
  SignedRange8 = 204,
  SignedRange16 = 205,
  SignedRange32 = 206,
  SignedRange64 = 207,
  UnsignedRange8 = 208,
  UnsignedRange16 = 209,
  UnsignedRange32 = 210,
  UnsignedRange64 = 211,
  Progress = 212,  // Has no record.
};

struct TextLimits {
  uint16_t minimum_length = 0;
  uint16_t maximum_length = 0;
};

struct OptionEntry {
  std::u16string text = {};  // Empty for an option without text.
  ValueKind kind = ValueKind::Text;
};

struct OptionList {
  std::vector<OptionEntry> options = {};
  std::optional<std::u16string> title = {};  // A combo box shows it in place of the chosen option.
};

// The limits are read at the width of the control's value kind, and as signed numbers if that kind is signed.
struct NumericRange {
  uint64_t minimum = 0;
  uint64_t maximum = 0;
  uint64_t step = 0;
  DisplayMode mode = DisplayMode::Signed;
};

using Constraints = std::variant<std::monostate, TextLimits, OptionList, NumericRange>;
