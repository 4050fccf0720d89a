// A property with its value. Records are small and constexpr, so that a style is a plain table:
//
//   constexpr PropertyRecord kOkButton[] = {
//       {Property::Width, 120}, {Property::TextColour, 0xFFFFFFFF}, {Property::ButtonLayout, ButtonLayout::IconLeft}};
//
// In a constexpr table a value of the wrong type does not compile. Whatever a record points to must live until the
// record has been applied; the control keeps a copy.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "gui/controls/property_id.h"
#include "platform/uefi/types.h"

struct ChartRecord;
struct FanCurveBlock;

enum class PropertyType : uint8_t {
  Number,  // Also flags, colours, picture ids and enumerators.
  Angle,
  Guid,
  Text,
  FanCurve,
  Chart,
};

constexpr PropertyType TypeOfProperty(Property id) {
  const auto within = [id](Property first, Property last) { return id >= first && id <= last; };
  if (id == Property::Text) return PropertyType::Text;
  if (id == Property::FanCurve) return PropertyType::FanCurve;
  if (id == Property::Chart) return PropertyType::Chart;
  if (id == Property::StartAngle || id == Property::EndAngle) return PropertyType::Angle;
  const bool file = id == Property::ImageFile || within(Property::FocusedImageFile, Property::HoverFocusedImageFile) ||
                    within(Property::OnFile, Property::HoverFocusedOffFile) ||
                    within(Property::GaugeFile, Property::NeedleFile) ||
                    within(Property::UpArrowFile, Property::FocusedDownArrowFile) ||
                    within(Property::SetButtonFile, Property::FocusedCancelButtonFile);
  const bool package = within(Property::ImagePackage, Property::HoverFocusedImagePackage) ||
                       within(Property::IconPackage, Property::DisabledIconPackage) ||
                       within(Property::OnPackage, Property::FocusedOffPackage) ||
                       within(Property::GaugePackage, Property::NeedlePackage) ||
                       within(Property::UpArrowPackage, Property::FocusedCancelButtonPackage);
  return file || package || id == Property::FontKey ? PropertyType::Guid : PropertyType::Number;
}

class PropertyRecord {
 public:
  template <typename T>
  requires std::is_enum_v<T> ||
      (std::convertible_to<T, uint32_t> && !std::floating_point<T>)constexpr PropertyRecord(Property id, T number)
      : PropertyRecord(id, PropertyType::Number, {.number = static_cast<uint32_t>(number)}) {}
  constexpr PropertyRecord(Property id, float degrees) : PropertyRecord(id, PropertyType::Angle, {.angle = degrees}) {}
  constexpr PropertyRecord(Property id, const EFI_GUID* guid)
      : PropertyRecord(id, PropertyType::Guid, {.guid = guid}) {}
  constexpr PropertyRecord(Property id, const char16_t* text)
      : PropertyRecord(id, PropertyType::Text, {.text = text}) {}
  constexpr PropertyRecord(Property id, const FanCurveBlock* block)
      : PropertyRecord(id, PropertyType::FanCurve, {.fan_curve = block}) {}
  constexpr PropertyRecord(Property id, const ChartRecord* chart)
      : PropertyRecord(id, PropertyType::Chart, {.chart = chart}) {}

  constexpr Property Id() const { return id_; }

  // Asked for another type than the record has, these give zero or null.
  constexpr uint32_t Number() const { return type_ == PropertyType::Number ? value_.number : 0; }
  constexpr int32_t Int() const { return static_cast<int32_t>(Number()); }
  constexpr bool Flag() const { return Number() != 0; }
  constexpr uint32_t Colour() const { return Number(); }
  constexpr uint16_t ImageId() const { return static_cast<uint16_t>(Number()); }
  template <typename Enum>
  constexpr Enum As() const {
    return static_cast<Enum>(Number());
  }
  constexpr float Angle() const { return type_ == PropertyType::Angle ? value_.angle : 0; }
  constexpr EFI_GUID Guid() const { return type_ == PropertyType::Guid && value_.guid ? *value_.guid : EFI_GUID{}; }
  constexpr std::u16string_view Text() const { return type_ == PropertyType::Text && value_.text ? value_.text : u""; }
  constexpr const FanCurveBlock* FanCurve() const {
    return type_ == PropertyType::FanCurve ? value_.fan_curve : nullptr;
  }
  constexpr const ChartRecord* Chart() const { return type_ == PropertyType::Chart ? value_.chart : nullptr; }

 private:
  union Value {
    uint32_t number;
    float angle;
    const EFI_GUID* guid;
    const char16_t* text;
    const FanCurveBlock* fan_curve;
    const ChartRecord* chart;
  };

  constexpr PropertyRecord(Property id, PropertyType type, Value value) : id_(id), type_(type), value_(value) {
    if (std::is_constant_evaluated() && type != TypeOfProperty(id)) ValueHasTheWrongTypeForThisProperty();
  }

  // Not constexpr, so that reaching it stops the compiler.
  static void ValueHasTheWrongTypeForThisProperty() {}

  Property id_;
  PropertyType type_;
  Value value_;
};

// Applied in order: a later record of the same property wins.
using PropertyList = std::span<const PropertyRecord>;
