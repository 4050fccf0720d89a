#include "gui/controls/control_style.h"

#include "gui/view.h"

namespace {

struct ColourProperty {
  Property id;
  PerLook<uint32_t> ControlStyle::*colours;
  Look look;
};

constexpr ColourProperty kColours[] = {
    {Property::TextColour, &ControlStyle::text, Look::Normal},
    {Property::FocusedTextColour, &ControlStyle::text, Look::Focused},
    {Property::DisabledTextColour, &ControlStyle::text, Look::Disabled},
    {Property::HoverTextColour, &ControlStyle::text, Look::Hovered},
    {Property::HoverFocusedTextColour, &ControlStyle::text, Look::HoveredFocused},
    {Property::Background, &ControlStyle::background, Look::Normal},
    {Property::FocusedBackground, &ControlStyle::background, Look::Focused},
    {Property::DisabledBackground, &ControlStyle::background, Look::Disabled},
    {Property::HoverBackground, &ControlStyle::background, Look::Hovered},
    {Property::HoverFocusedBackground, &ControlStyle::background, Look::HoveredFocused},
    {Property::BorderColour, &ControlStyle::border, Look::Normal},
    {Property::FocusedBorderColour, &ControlStyle::border, Look::Focused},
    {Property::DisabledBorderColour, &ControlStyle::border, Look::Disabled},
    {Property::HoverBorderColour, &ControlStyle::border, Look::Hovered},
    {Property::HoverFocusedBorderColour, &ControlStyle::border, Look::HoveredFocused},
    {Property::FillColour, &ControlStyle::fill, Look::Normal},
    {Property::FocusedFillColour, &ControlStyle::fill, Look::Focused},
    {Property::DisabledFillColour, &ControlStyle::fill, Look::Disabled},
    {Property::HoverFillColour, &ControlStyle::fill, Look::Hovered},
    {Property::HoverFocusedFillColour, &ControlStyle::fill, Look::HoveredFocused},
};

struct NumberProperty {
  Property id;
  int32_t ControlStyle::*number;
};

constexpr NumberProperty kNumbers[] = {
    {Property::TextSize, &ControlStyle::text_size},
    {Property::TextAlignment, &ControlStyle::text_alignment},
    {Property::Orientation, &ControlStyle::orientation},
    {Property::CrossAxisExtra, &ControlStyle::cross_axis_extra},
    {Property::LayoutStartX, &ControlStyle::start_x},
    {Property::LayoutStartY, &ControlStyle::start_y},
    {Property::LayoutGapX, &ControlStyle::gap_x},
    {Property::LayoutGapY, &ControlStyle::gap_y},
    {Property::LayoutStartOffset, &ControlStyle::start_offset},
    {Property::LayoutSpacing, &ControlStyle::spacing},
};

struct ImageProperties {
  Look look;
  ControlImage::Properties ids;
};

// No property names a disabled picture.
constexpr ImageProperties kImages[] = {
    {Look::Normal, {Property::ImageFile, Property::ImagePackage, Property::Image}},
    {Look::Focused, {Property::FocusedImageFile, Property::FocusedImagePackage, Property::FocusedImage}},
    {Look::Hovered, {Property::HoverImageFile, Property::HoverImagePackage, Property::HoverImage}},
    {Look::HoveredFocused,
     {Property::HoverFocusedImageFile, Property::HoverFocusedImagePackage, Property::HoverFocusedImage}},
};

constexpr ImageProperties kIcons[] = {
    {Look::Normal, {{}, Property::IconPackage, Property::Icon}},
    {Look::Focused, {{}, Property::FocusedIconPackage, Property::FocusedIcon}},
    {Look::Disabled, {{}, Property::DisabledIconPackage, Property::DisabledIcon}},
    {Look::Hovered, {{}, Property::HoverIconPackage, Property::HoverIcon}},
    {Look::HoveredFocused, {{}, Property::HoverFocusedIconPackage, Property::HoverFocusedIcon}},
};

}  // namespace

bool ControlImage::Read(const PropertyRecord& record, const Properties& properties) {
  if (record.Id() == properties.file) file = record.Guid();
  if (record.Id() == properties.package) package = record.Guid();
  if (record.Id() == properties.id) id = record.ImageId();
  return properties.Include(record.Id());
}

void ControlImage::LoadInto(CView& view) const {
  if (!IsSet()) return;
  // To the image cache, id 0 means that the GUID names a firmware file.
  view.SetImageFromPackage(file.value_or(package), file ? 0 : id);
}

void ControlImage::DrawOn(CView& view) const {
  if (!IsSet()) return;
  view.SetDrawImage(true);
  LoadInto(view);
}

void ControlStyle::Read(const PropertyRecord& record) {
  const Property id = record.Id();
  if (id == Property::Text) caption = record.Text();
  if (id == Property::FontKey) font_key = record.Guid();
  if (id == Property::FocusMarkedTextColour) focus_marked_text = record.Colour();
  for (const ColourProperty& colour : kColours) {
    if (colour.id == id) (this->*colour.colours)[colour.look] = record.Colour();
  }
  for (const NumberProperty& number : kNumbers) {
    if (number.id == id) this->*number.number = record.Int();
  }
  for (const ImageProperties& image : kImages) images[image.look].Read(record, image.ids);
  for (const ImageProperties& icon : kIcons) icons[icon.look].Read(record, icon.ids);
}

const ControlImage* ControlStyle::ImageNamedBy(Property id) const {
  for (const ImageProperties& image : kImages) {
    if (image.ids.Include(id)) return &images[image.look];
  }
  return nullptr;
}

void ControlStyle::ForgetTextsAndFiles() {
  caption.clear();
  font_key.reset();
  for (const ImageProperties& image : kImages) images[image.look].file.reset();
}
