#include "app/advanced/form_styles.h"

#include "app/theme.h"
#include "gui/screen.h"
#include "gui/view.h"

namespace {

using namespace form_style;
using namespace theme;

constexpr PictureId kFocusedRowPicture = 8017;
constexpr PictureId kReadingPicture = 8018;
constexpr PictureId kHoveredRowPicture = 8019;

constexpr int32_t kPageWidth = 837;
constexpr int32_t kPageHeight = 466;
constexpr int32_t kRowLeft = 44;
constexpr int32_t kRowWidth = 780;
constexpr int32_t kIndent = 16;
constexpr int32_t kGap = 2;
constexpr int32_t kLineHeight = 36;
constexpr int32_t kValueWidth = 238;
constexpr int32_t kValueIndent = 15;
constexpr int32_t kReadingWidth = 72;
constexpr int32_t kContentWidth = kRowWidth - kIndent - 6;
constexpr int32_t kPromptWidth = kContentWidth - kGap - kValueWidth;

constexpr auto Row(int32_t indent = kIndent) {
  return At(kRowLeft, 0) + Width(kRowWidth) + FitHeight() + GridLayout(indent, 2, kGap) +
         Set(Property::FocusedImage, kFocusedRowPicture) + Set(Property::HoverImage, kHoveredRowPicture);
}

constexpr auto Words(int32_t width, int32_t size = kLarge, uint32_t colour = kText) {
  return Paragraph(width, size, colour) + Set(Property::MinimumHeight, kLineHeight, Scale::Vertical) +
         Set(Property::TextVerticalAlignment, Align::Centre);
}

constexpr auto PromptBeforeReadings(StyleId first) {
  const auto style = [first](int32_t level, int32_t readings) {
    return Style(first + level, Words(kPromptWidth - readings * (kReadingWidth + kGap)));
  };
  return StyleTable(style(0, 1), style(1, 2), style(2, 3), style(3, 4), style(4, 1));
}

constexpr auto PromptButton(int32_t width) {
  return Size(width, kLineHeight) + Text(kLarge) + ActiveTextColours() + Set(Property::WrapText, true) +
         Set(Property::TextVerticalAlignment, Align::Centre);
}

constexpr auto Reading(StyleId id) {
  return Style(id, Size(kReadingWidth, kLineHeight), Picture(kReadingPicture),
               Set(Property::TextSize, kSmall, Scale::None));
}

constexpr auto ValueText(int32_t width) {
  return Words(width, kLarge, kSecondary) + Set(Property::TextPadding, kValueIndent);
}
constexpr auto ValueBox() { return Size(kValueWidth, kLineHeight); }
constexpr auto ClockValue() {
  return ValueBox() + Text(kLarge, kSecondary) + Set(Property::TextAlignment, Align::Centre) +
         Set(Property::TextLeft, kValueIndent) + Set(Property::MarginY, 6) + Set(Property::Fill, false) +
         Set(Property::Border, false) + Set(Property::Shadow, false);
}

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kPage, Box(0, 0, kPageWidth, kPageHeight)),
    Style(kPageBackground, Size(0, 0)),
    Style(kForm, Box(0, 6, kPageWidth, kPageHeight - 6)),

    Style(kHeader, At(kRowLeft, 0), Size(kRowWidth, 54), GridLayout(0, 2, 0, 3)),
    Style(kPathButton, Size(kRowWidth, kLineHeight), Text(kLarge, kSecondary), ActiveTextColours(),
          Set(Property::TextPadding, 5), Set(Property::MarginX, 2),
          Set(Property::ButtonLayout, ButtonLayout::IconLeft), Set(Property::IconSize, 18, Scale::Vertical),
          Set(Property::Icon, picture::kBack), Set(Property::HoverIcon, picture::kBack),
          Set(Property::FocusedIcon, picture::kBack + 1), Set(Property::HoverFocusedIcon, picture::kBack + 1)),
    Style(kHeaderRule, Size(kRowWidth, 1), Background(kHairline)),

    Style(kRow, Row()),
    Style(kTextRow, Row()),
    Style(kDateTimeRow, Row()),
    Style(kSeparatorRow, At(kRowLeft, 0), Size(kRowWidth, 13), GridLayout(0, 6)),
    Style(kSubmenuRow, Row(kIndent - 4)),

    Style(kSubtitle, Words(kContentWidth, kMedium, kSecondary)),
    Style(kHeading, Words(kContentWidth, kMedium, kSecondary)),
    Style(kWideSubtitle, Words(kContentWidth, kLarge, kSecondary)),
    Style(kSeparator, Size(kRowWidth, 1), Set(Property::TextColour, kHairline)),
    Style(kParagraph, Words(kContentWidth - 2 * kGap)),

    Style(kPrompt, Words(kPromptWidth)),
    Style(kTextPrompt, Words(kPromptWidth)),
    Style(kSwitchPrompt, Words(kPromptWidth)),
    Style(kComboBoxPrompt, Words(kPromptWidth)),
    Style(kWideTextPrompt, Words(kValueWidth)),
    PromptBeforeReadings(kPromptBeforeReadings),
    PromptBeforeReadings(kComboBoxPromptBeforeReadings),
    Style(kPromptButton, PromptButton(kContentWidth - 2 * kGap)),
    Style(kSubmenuArrow, PictureSize(20, kLineHeight), Picture(picture::kSubmenu)),
    Style(kSubmenuButton, PromptButton(kContentWidth - 20)),

    Reading(kFirstReading), Reading(kFirstReading + 1), Reading(kFirstReading + 2), Reading(kFirstReading + 3),
    Reading(kOnlyReading), Reading(kVoltageReading),

    Style(kTextValue, ValueText(kValueWidth)),
    Style(kWideText, ValueText(kPromptWidth)),
    Style(kNoValue, Size(0, 0)),
    Style(kSwitch, ValueBox(), Switch()),
    Style(kComboBox, ValueBox(), ComboBox()),
    Style(kEditBox, ValueBox(), Field()),
    Style(kSteppingEditBox, ValueBox(), Field(), Set(Property::AutoCommit, true)),
    Style(kPasswordBox, ValueBox(), Field()),
    Style(kDate, ClockValue()),
    Style(kTime, ClockValue()));
// clang-format on

}  // namespace

void ApplyFormStyles(LayoutNode* node) { ApplyStyleTable(node, kStyles); }

bool WidenValueBox(LayoutNode& prompt, LayoutNode& value, int32_t text_width) {
  // A few fixed widths keep the boxes of a page in line.
  constexpr int32_t kWidths[] = {kValueWidth, 358, 478};
  constexpr int32_t kTrim = 58;  // margins and the drop-down button
  int32_t width = 0;
  for (const int32_t candidate : kWidths) {
    width = candidate;
    if (ScaleX(width - kTrim) >= text_width) break;
  }
  if (ScaleX(width) <= value.view->GetWidth()) return false;
  AddNodeProperties(value, Width(width));
  AddNodeProperties(prompt, Width(kContentWidth - kGap - width));
  return true;
}
