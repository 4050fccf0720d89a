// One fan's curves. The fan tuning code publishes these blocks to other drivers; the line chart and the fan curve
// editor are given a copy whose curves have been converted to pixels.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

enum class FanProfile : uint32_t { Standard = 0, Silent = 1, Turbo = 2, Manual = 3, FullSpeed = 4 };

inline constexpr size_t kFanCurvePoints = 5;
inline constexpr size_t kFanProfiles = 5;

struct FanCurve {
  std::array<int32_t, kFanCurvePoints> temperature;  // Degrees Celsius, or x.
  std::array<int32_t, kFanCurvePoints> duty;         // 0 to 255, or y.

  bool operator==(const FanCurve&) const = default;
};

struct FanCurveBlock {
  uint32_t fan_type;
  FanProfile selected_profile;
  uint32_t drive_mode;
  uint8_t fan_off_allowed;
  uint8_t fan_off;
  uint8_t reserved[2];
  std::array<FanCurve, kFanProfiles> curves;  // Indexed by FanCurveSlot.
  uint32_t minimum_temperature;
  uint32_t minimum_duty;
};
static_assert(sizeof(FanCurveBlock) == 224);

// The curves are not stored in the order of the profiles' codes. Nothing for an unknown profile.
constexpr std::optional<size_t> FanCurveSlot(FanProfile profile) {
  constexpr std::array<size_t, kFanProfiles> kSlots = {0, 2, 1, 4, 3};
  const auto index = static_cast<size_t>(profile);
  return index < kSlots.size() ? std::optional(kSlots[index]) : std::nullopt;
}

// For a graph with 0 to 100 degrees from left to right, and full duty at the top.
inline void FanCurveToPixels(FanCurve& curve, int32_t width, int32_t height) {
  const auto round = [](float value) { return static_cast<int32_t>(std::lround(value)); };
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  for (int32_t& x : curve.temperature) x = round(w * static_cast<float>(x) / 100);
  for (int32_t& y : curve.duty) {
    const auto percent = static_cast<float>(round(static_cast<float>(y) * 100 / 255));
    y = round(h - percent * h / 100);
  }
}
