#include "gui/controls/number_limits.h"

#include <algorithm>

#include "gui/controls/value_text.h"

namespace {

constexpr uint64_t kSignBit = uint64_t{1} << 63;

uint64_t AtWidthOf(ValueKind kind, uint64_t value) {
  return ReadTypedValue(ValueData::FromNumber(value), kind).value_or(0);
}

}  // namespace

NumberLimits::NumberLimits(const NumericRange& range, ValueKind kind)
    : kind_(kind),
      mode_(range.mode),
      minimum_(AtWidthOf(kind, range.minimum)),
      maximum_(AtWidthOf(kind, range.maximum)),
      step_(range.step) {}

size_t NumberLimits::MinimumLength() const { return Rank(minimum_) > Rank(0) ? CountDigits(minimum_) : 0; }

size_t NumberLimits::MaximumLength() const {
  return std::max({CountDigits(minimum_), CountDigits(maximum_), size_t{1}});
}

bool NumberLimits::CheckValueRange(uint64_t value) const {
  return IsIntegerKind(kind_) && Rank(value) >= Rank(minimum_) && Rank(value) <= Rank(maximum_);
}

uint64_t NumberLimits::StepValue(uint64_t value, bool up) const {
  const uint64_t low = Rank(up ? value : minimum_);
  const uint64_t high = Rank(up ? maximum_ : value);
  if (high < low || high - low < step_) return value;
  return up ? value + step_ : value - step_;
}

uint64_t NumberLimits::SnapToStep(uint64_t value) const { return step_ ? value - (value - minimum_) % step_ : value; }

uint64_t NumberLimits::Rank(uint64_t value) const { return IsSignedKind(kind_) ? value ^ kSignBit : value; }

size_t NumberLimits::CountDigits(uint64_t value) const {
  return CountValueDigits(ValueData::FromNumber(value), mode_, kind_);
}
