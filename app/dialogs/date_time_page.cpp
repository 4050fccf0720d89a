#include "app/dialogs/date_time_page.h"

#include "app/binding/refresh.h"
#include "app/dialogs/dialog_look.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "gui/containers/page_container.h"
#include "platform/uefi/services.h"
#include "resources/strings.h"

namespace {

// The fields follow the clock until the user edits one.
bool gFollowsClock = false;

void ReadClock() {
  if (EFI_TIME now = {}; !EFI_ERROR(gRT->GetTime(&now, nullptr))) gEditedTime = now;
}

void OnDateTimeTick() {
  if (!gFollowsClock) return;
  ReadClock();
  RefreshAndShow(gDateTimePage);
}

// A value that was taken may have been clamped, and may change the number of days.
void OnDateTimeFieldEvent(LayoutItem&, ItemEvent event) {
  if (event == ITEM_EVENT_EDIT) gFollowsClock = false;
  if (event == ITEM_EVENT_ACTIVATE) RefreshAndShow(gDateTimePage);
}

void OnDateTimeSave() {
  gRT->SetTime(&gEditedTime);
  ReturnToMainPage();
}

// clang-format off
enum : StyleId {
  kFrame = 40987, kShade, kBand, kTitle, kHelp,
  kDateGroup, kYearLabel, kYear, kMonthLabel = 40996, kMonth, kFirstSlash, kDayLabel, kDay, kSecondSlash,
  kTimeGroup, kHourLabel, kHour, kSecondColon, kMinuteLabel, kMinute, kFirstColon, kSecondLabel, kSecond,
  kButtonBar, kSave, kCancel,
};
// clang-format on

constexpr LayoutTemplateEntry Field(StyleId style, ElementId group, LayoutItemKind kind) {
  return Widget(WidgetType::EditBox, style, group)
      .Kind(kind)
      .Value(ValueKind::I16, ConstraintKind::FieldRange)
      .Handler(OnDateTimeFieldEvent);
}

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::Dialog).Handler(OnDateTimeTick),
    Image(kShade, kFrame),
    Image(kBand, kFrame),
    Label(kTitle, kFrame, Str::DateTimeTitle),
    Label(kHelp, kFrame, Str::DateTimeHelp),

    Panel(kDateGroup, kFrame),
    Label(kMonthLabel, kDateGroup, Str::MonthField),
    Label(kDayLabel, kDateGroup, Str::DayField),
    Label(kYearLabel, kDateGroup, Str::YearField),
    Field(kMonth, kDateGroup, LayoutItemKind::Month),
    Label(kFirstSlash, kDateGroup, Str::DateFieldSeparator),
    Field(kDay, kDateGroup, LayoutItemKind::Day),
    Label(kSecondSlash, kDateGroup, Str::DateFieldSeparator),
    Field(kYear, kDateGroup, LayoutItemKind::Year),

    Panel(kTimeGroup, kFrame),
    Label(kHourLabel, kTimeGroup, Str::HourField),
    Label(kMinuteLabel, kTimeGroup, Str::MinuteField),
    Label(kSecondLabel, kTimeGroup, Str::SecondField),
    Field(kHour, kTimeGroup, LayoutItemKind::Hour),
    Label(kFirstColon, kTimeGroup, Str::TimeFieldSeparator),
    Field(kMinute, kTimeGroup, LayoutItemKind::Minute),
    Label(kSecondColon, kTimeGroup, Str::TimeFieldSeparator),
    Field(kSecond, kTimeGroup, LayoutItemKind::Second),

    Panel(kButtonBar, kFrame),
    Button(kSave, kButtonBar, Str::DateTimeSave, OnDateTimeSave),
    Button(kCancel, kButtonBar, Str::DateTimeCancel, ReturnToMainPage),
};

constexpr int32_t kFieldWidth = 70;
constexpr int32_t ColumnLeft(int32_t column) { return 370 + 92 * column; }

constexpr auto Group(StyleId id, int32_t y, NavigationMode mode) {
  return Style(id, Box(0, y, theme::kScreenWidth, 80), Set(Property::NavigationMode, mode));
}

// Save sends the field no Enter, so leaving it must commit what was typed.
constexpr auto Column(StyleId label, StyleId field, int32_t column) {
  return Style(label, Box(ColumnLeft(column), 17, 90, 18), theme::Line(10, theme::kSecondary),
               Set(Property::TextPadding, theme::kFrameInset)) +
         Style(field, Box(ColumnLeft(column), 34, kFieldWidth, 46), theme::Field(20), Set(Property::TextLeft, 12),
               Set(Property::AutoCommit, true));
}

constexpr auto Separator(StyleId id, int32_t column, int32_t y) {
  return Style(id, Box(ColumnLeft(column) + kFieldWidth, y, 22, 32), theme::Line(24, theme::kSecondary, Align::Centre));
}

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, theme::TallScreen(), Set(Property::TickPeriod, 10)),
    Style(kShade, theme::Backdrop()),
    Style(kBand, theme::DialogBand(351, 216)),
    Style(kTitle, At(254, 224), dialog_look::Heading(512)),
    Style(kHelp, At(254, 251), dialog_look::Body(512)),
    Group(kDateGroup, 306, NavigationMode::RowLeaveDown),
    Column(kMonthLabel, kMonth, 0), Column(kDayLabel, kDay, 1), Column(kYearLabel, kYear, 2),
    Separator(kFirstSlash, 0, 43), Separator(kSecondSlash, 1, 43),
    Group(kTimeGroup, 386, NavigationMode::RowLeaveUp),
    Column(kHourLabel, kHour, 0), Column(kMinuteLabel, kMinute, 1), Column(kSecondLabel, kSecond, 2),
    Separator(kFirstColon, 0, 40), Separator(kSecondColon, 1, 40),
    Group(kButtonBar, 512, NavigationMode::RowLeave),
    Style(kSave, theme::DialogButton(493, 10)),
    Style(kCancel, theme::DialogButton(633, 10)));
// clang-format on

}  // namespace

void OpenDateTimePage() {
  gFollowsClock = true;
  ReadClock();
  ShowLayoutPage(&RebuildLayoutTree(gDateTimePage, kTemplate, kStyles));
}
