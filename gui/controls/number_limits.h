// A numeric range as an edit box applies it: to numbers of 64 bits, before they are narrowed to the value's width.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/controls/constraints.h"

class NumberLimits {
 public:
  NumberLimits(const NumericRange& range, ValueKind kind);

  DisplayMode Mode() const { return mode_; }

  // How many characters a number in the range can have.
  size_t MinimumLength() const;
  size_t MaximumLength() const;

  bool CheckValueRange(uint64_t value) const;
  // One step up or down; the value itself when that would pass the limit.
  uint64_t StepValue(uint64_t value, bool up) const;
  // Down to a whole number of steps above the minimum. The value must be in the range.
  uint64_t SnapToStep(uint64_t value) const;

 private:
  // Maps numbers of either signedness to unsigned ones in the same order.
  uint64_t Rank(uint64_t value) const;
  size_t CountDigits(uint64_t value) const;

  ValueKind kind_;
  DisplayMode mode_;
  uint64_t minimum_;
  uint64_t maximum_;
  uint64_t step_;
};
