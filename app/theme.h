// The look that all screens share: the palette, the text sizes and the style runs of the common elements.
#pragma once

#include "app/layout/style.h"
#include "app/pictures.h"

namespace theme {

constexpr uint32_t kScreen = 0xFF141517;
constexpr uint32_t kPanel = 0xFF1C1D20;  // also fields
constexpr uint32_t kBand = 0xFF2B2C2D;   // also dialogs and the focused row
constexpr uint32_t kHairline = 0xFF3A3C40;
constexpr uint32_t kText = 0xFFFFFFFF;
constexpr uint32_t kSecondary = 0xFFB4B7BB;
constexpr uint32_t kDisabled = 0xFF727271;
constexpr uint32_t kAccent = 0xFFF2B700;  // focus and selection, and little else
constexpr uint32_t kWarning = 0xFFFF0037;
constexpr uint32_t kWarningFill = 0x66A20000;
constexpr uint32_t kBlack = 0xFF000000;

constexpr int32_t kSmall = 12;
constexpr int32_t kMedium = 14;
constexpr int32_t kLarge = 16;
constexpr int32_t kTitle = 18;

constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr int32_t kCornerRadius = 4;
// A framed control draws its frame this far inside its box.
constexpr int32_t kFrameInset = 3;

inline constexpr EFI_GUID kDialogFont = Guid("10131007-9EDD-469F-A07A-6D875C1FF85F");

constexpr auto FullScreen() { return Box(0, 0, kScreenWidth, kScreenHeight); }
// The blank page and the dialogs with a list reach a little below the screen.
constexpr int32_t kTallPageHeight = 786;
constexpr auto TallScreen() { return Box(0, 0, kScreenWidth, kTallPageHeight); }
// For an Image row.
constexpr auto Hairline(int32_t x, int32_t y, int32_t width) { return Box(x, y, width, 1) + Background(kHairline); }
constexpr auto Icon(PictureId id, int32_t size = 16) { return PictureSize(size, size) + Picture(id); }

constexpr auto Text(int32_t size, uint32_t colour = kText) {
  return Set(Property::TextSize, size) + Set(Property::TextColour, colour) +
         Set(Property::DisabledTextColour, kDisabled);
}
// A label that wraps at `width` and is as high as it needs to be.
constexpr auto Paragraph(int32_t width, int32_t size, uint32_t colour = kText) {
  return Width(width) + FitHeight() + Text(size, colour);
}
// A label in a box of its own, centred from top to bottom.
constexpr auto Line(int32_t size, uint32_t colour = kText, Align align = Align::Start) {
  return Text(size, colour) + AlignText(align);
}

// The logo and the name at the top left of a full screen, and the label behind them.
constexpr auto Logo() { return At(21, 8) + Icon(picture::kLogo, 28); }
constexpr auto Wordmark() { return At(58, 11) + PictureSize(54, 20) + Picture(picture::kWordmark); }
constexpr auto ScreenTitle() { return Box(120, 10, 600, 26) + Line(kLarge, kSecondary); }

constexpr auto ActiveTextColours(uint32_t hovered = kText, uint32_t focused = kAccent) {
  return Set(Property::HoverTextColour, hovered) + Set(Property::FocusedTextColour, focused) +
         Set(Property::HoverFocusedTextColour, focused);
}

constexpr auto Frame(uint32_t border, uint32_t fill) {
  return Set(Property::Fill, true) + Set(Property::Border, true) + Set(Property::Shadow, false) +
         Set(Property::CornerRadius, kCornerRadius, Scale::Vertical) + Set(Property::BorderColour, border) +
         Set(Property::FillColour, fill) + Set(Property::DisabledFillColour, fill) +
         Set(Property::DisabledBorderColour, kBand);
}
constexpr auto HoverFrame(uint32_t border, uint32_t fill) {
  return Set(Property::HoverBorderColour, border) + Set(Property::HoverFillColour, fill);
}
constexpr auto FocusFrame(uint32_t border, uint32_t fill) {
  return Set(Property::FocusedBorderColour, border) + Set(Property::FocusedFillColour, fill) +
         Set(Property::HoverFocusedBorderColour, border) + Set(Property::HoverFocusedFillColour, fill);
}

// A button that is only a text, as wide as that text.
constexpr auto TextButton(int32_t size, uint32_t colour = kText) {
  return Text(size, colour) + ActiveTextColours(colour == kText ? kSecondary : kText) + Set(Property::FitLabel, true) +
         Set(Property::TextVerticalAlignment, Align::Centre);
}
// The same behind an icon. The picture after `icon` is the focused one.
constexpr auto IconButton(PictureId icon) {
  return TextButton(kMedium, kSecondary) + Set(Property::TextPadding, 3) +
         Set(Property::ButtonLayout, ButtonLayout::IconLeft) + Set(Property::IconSize, 16, Scale::Vertical) +
         Set(Property::Icon, icon) + Set(Property::HoverIcon, icon) + Set(Property::FocusedIcon, icon + 1) +
         Set(Property::HoverFocusedIcon, icon + 1);
}
// A button that is only a picture. The two pictures after it are the hovered and the focused one.
constexpr auto PictureButton(PictureId id) {
  return Picture(id) + Set(Property::HoverImage, id + 1) + Set(Property::FocusedImage, id + 2) +
         Set(Property::HoverFocusedImage, id + 2);
}
// A framed button of a full screen. Give it a box.
constexpr auto FramedButton() {
  return Line(kMedium, kText, Align::Centre) + ActiveTextColours(kText, kText) + Frame(kHairline, kPanel) +
         HoverFrame(kDisabled, kPanel) + FocusFrame(kAccent, kPanel);
}

// An edit box. Give it a box; 36 pixels high suits kLarge.
constexpr auto Field(int32_t size = kLarge) {
  return Text(size) + ActiveTextColours(kText, kText) + Frame(kHairline, kPanel) + HoverFrame(kDisabled, kPanel) +
         FocusFrame(kAccent, kPanel) + Set(Property::TextAlignment, Align::Centre) + Set(Property::TextLeft, 15);
}
// The rows of a popup list or of a combo box.
constexpr auto ListRows() {
  return Set(Property::RowTextColour, kText) + Set(Property::RowFocusedTextColour, kAccent) +
         Set(Property::RowFocusedBackground, kHairline) + Set(Property::RowHoverTextColour, kText) +
         Set(Property::RowHoverBackground, kBand) + Set(Property::RowHoverFocusedTextColour, kAccent) +
         Set(Property::RowHoverFocusedBackground, kHairline);
}
constexpr auto List(int32_t size = kMedium) { return Text(size) + ListRows() + Frame(kHairline, kPanel); }
// Made for a box that is 36 pixels high.
constexpr auto ComboBox(int32_t size = kLarge) {
  return Field(size) + ListRows() + Set(Property::MarginX, 7) + Set(Property::MarginY, (36 - size - 8) / 2) +
         Set(Property::TextLeft, 8) + Set(Property::ListBackground, kPanel) +
         Set(Property::DropButtonWidth, 16, Scale::Vertical) + Set(Property::DropButtonHeight, 16) +
         Picture(picture::kDropDown);
}
// Made for a box of 238 x 36.
constexpr auto Switch() {
  const auto pair = [](Property on, Property off, PictureId id) { return Set(on, id) + Set(off, id + 1); };
  return Text(kLarge) + ActiveTextColours(kText, kText) + Set(Property::InactiveTextColour, kDisabled) +
         pair(Property::OnImage, Property::OffImage, picture::kSwitch) +
         pair(Property::DisabledOnImage, Property::DisabledOffImage, picture::kSwitchDisabled) +
         pair(Property::HoverOnImage, Property::HoverOffImage, picture::kSwitchHovered) +
         pair(Property::FocusedOnImage, Property::FocusedOffImage, picture::kSwitchFocused) +
         pair(Property::HoverFocusedOnImage, Property::HoverFocusedOffImage, picture::kSwitchFocused);
}

// A dialog: a backdrop that dims the screen, a band across it, and buttons at the band's foot.
constexpr auto Backdrop() { return FullScreen() + Background(kBlack) + Set(Property::Alpha, 70); }
constexpr auto DialogBand(int32_t height, int32_t y = 229) {
  return Box(0, y, kScreenWidth, height) + Background(kBand);
}
constexpr auto DialogText(int32_t width, int32_t size) {
  return Paragraph(width, size) + Set(Property::FontKey, &kDialogFont);
}
constexpr auto DialogButton(int32_t x, int32_t y, int32_t width = 130, int32_t height = 35) {
  return Box(x, y, width, height) + Line(kMedium, kText, Align::Centre) + ActiveTextColours(kText, kText) +
         Set(Property::FontKey, &kDialogFont) + Frame(kText, kBand) + HoverFrame(kWarning, kBand) +
         FocusFrame(kWarning, kWarningFill) + Set(Property::DisabledBorderColour, kDisabled);
}

}  // namespace theme
