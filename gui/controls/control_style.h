// What a control remembers of its properties: the colours and pictures of each state, its font, and the figures that
// containers hand to their layouts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gui/controls/property.h"
#include "platform/uefi/image_resource.h"

class CView;

enum class Look : uint8_t { Normal, Focused, Disabled, Hovered, HoveredFocused };

template <typename T>
struct PerLook {
  T normal = {};
  T focused = {};
  T disabled = {};
  T hovered = {};
  T hovered_focused = {};

  constexpr T& operator[](Look look) { return this->*Member(look); }
  constexpr const T& operator[](Look look) const { return this->*Member(look); }

 private:
  static constexpr T PerLook::*Member(Look look) {
    constexpr T PerLook::*kMembers[] = {&PerLook::normal, &PerLook::focused, &PerLook::disabled, &PerLook::hovered,
                                        &PerLook::hovered_focused};
    return kMembers[static_cast<size_t>(look)];
  }
};

// A picture: a firmware file if one is named, else an id in an image package.
struct ControlImage {
  uint16_t id = 0;
  EFI_GUID package = GuiImagePackage;
  std::optional<EFI_GUID> file = {};

  // The three properties through which a style names one picture.
  struct Properties {
    std::optional<Property> file;
    Property package;
    Property id;

    constexpr bool Include(Property other) const { return other == file || other == package || other == id; }
  };

  bool IsSet() const { return file || id != 0; }

  // Whether the record was one of the three.
  bool Read(const PropertyRecord& record, const Properties& properties);

  // Both do nothing unless the picture is set. DrawOn also switches the view's image drawing on.
  void LoadInto(CView& view) const;
  void DrawOn(CView& view) const;
};

struct ControlStyle {
  PerLook<uint32_t> text = {.normal = 0xFF404040};
  PerLook<uint32_t> background;
  PerLook<uint32_t> border = {.normal = 0xFFFFFFFF, .focused = 0xFFF2B700, .hovered = 0xFFF2B700};
  PerLook<uint32_t> fill = {.normal = 0x33FFFFFF, .focused = 0x33FFFFFF, .disabled = 0x0CFFFFFF, .hovered = 0x33FFFFFF};
  uint32_t focus_marked_text = 0;

  PerLook<ControlImage> images;
  PerLook<ControlImage> icons;

  std::u16string caption;
  std::optional<EFI_GUID> font_key;
  int32_t text_size = 0;  // 0 keeps the class's own size.
  int32_t text_alignment = 0;

  int32_t orientation = -1;
  int32_t cross_axis_extra = 0;
  int32_t start_x = 0;
  int32_t start_y = 0;
  int32_t gap_x = 0;
  int32_t gap_y = 0;
  int32_t start_offset = 0;
  int32_t spacing = 0;

  // Stores the record's value if it is one of the above.
  void Read(const PropertyRecord& record);

  // The picture of `images` that the record describes, if any.
  const ControlImage* ImageNamedBy(Property id) const;

  // A new property list replaces these even when it does not name them.
  void ForgetTextsAndFiles();
};
