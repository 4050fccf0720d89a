#include "gui/controls/date_editor.h"
#include "gui/controls/time_editor.h"
#include "tests/unit/gui/containers/container_fixture.h"

namespace {

using enum Property;
using testing::ElementsAre;
using testing::IsEmpty;

class DateTimeEditor : public ContainerFixture {
 protected:
  template <typename Editor>
  Editor& Open(ValueKind kind, const EFI_TIME& time) {
    auto& editor = Add<Editor>(Page(), {{Left, 50},
                                        {Top, 50},
                                        {Width, 220},
                                        {FitHeight, true},
                                        {FieldWidth, 70},
                                        {FieldHeight, 30},
                                        {UpArrowImage, 1},
                                        {Focusable, true}});
    editor.SetValueKind(kind);
    editor.SetValueData(ValueData::FromTime(time));
    Focus(editor);
    Press(fake::kEnter);
    return editor;
  }
  CDateEditor& OpenDate(uint16_t year, uint8_t month, uint8_t day) {
    EFI_TIME time = {};
    time.Year = year;
    time.Month = month;
    time.Day = day;
    return Open<CDateEditor>(ValueKind::Date, time);
  }
  // Arrow keys by their first letters.
  void Arrows(std::string_view keys) {
    for (char key : keys)
      Press(key == 'u' ? fake::kUp : key == 'd' ? fake::kDown : key == 'l' ? fake::kLeft : fake::kRight);
  }
  static std::u16string Fields(const CDateTimeEditor& editor) {
    return editor.GetField(0).label->GetText() + editor.GetField(1).label->GetText() +
           editor.GetField(2).label->GetText();
  }
};

TEST_F(DateTimeEditor, DateFieldsWrapByTheGregorianCalendar) {
  const struct {
    uint16_t year;
    uint8_t month, day;
    const char* keys;
    std::u16string fields;
  } cases[] = {
      {2000, 2, 28, "u", u" 29  02 2000"},    {2000, 2, 29, "u", u" 01  02 2000"},
      {2100, 2, 1, "d", u" 28  02 2100"},     {2021, 4, 30, "u", u" 01  04 2021"},
      {2021, 1, 31, "ru", u" 31  02 2021"},   {2021, 1, 31, "rulu", u" 01  02 2021"},
      {2021, 1, 31, "ruld", u" 28  02 2021"}, {1990, 1, 5, "ldld", u" 05  12 2100"},
      {2500, 1, 5, "rruru", u" 06  01 1990"},
  };
  for (const auto& c : cases) {
    auto& editor = OpenDate(c.year, c.month, c.day);
    Arrows(c.keys);
    EXPECT_EQ(Fields(editor), c.fields) << c.year << c.keys;
    editor.GetView()->Destroy();
  }
}

TEST_F(DateTimeEditor, EnterWritesTheHiddenSecondsTooAndResumesTheRefreshTwice) {
  EFI_TIME time = {};
  time.Hour = 23;
  time.Second = 59;
  auto& editor = Open<CTimeEditor>(ValueKind::TimeWithoutSeconds, time);
  Arrows("urdru");
  Press(fake::kEnter);
  const auto reports = Take(ITEM_EVENT_ACTIVATE);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(std::vector(&reports[0].bytes[4], &reports[0].bytes[7]), ElementsAre(0, 59, 0));
  EXPECT_THAT(TakeNumbers(ITEM_EVENT_TICK), ElementsAre(kTickPause, kTickResume, kTickResume));
  EXPECT_EQ(editor.GetLabel().GetText(), u"23:00");
}

TEST_F(DateTimeEditor, ThePointerWorksEveryPartOfThePanel) {
  auto& editor = OpenDate(2024, 3, 7);
  Click(*editor.GetField(2).up);
  Click(*editor.GetField(1).down);
  Click(*editor.GetField(1).label);
  Press(fake::kUp);
  Click(editor.GetSetButton());
  EXPECT_FALSE(editor.IsOpen());
  const EFI_TIME written = editor.GetValueData().Time();
  EXPECT_EQ(std::tuple(written.Year, written.Month, written.Day), std::tuple(2025, 2, 8));
  EXPECT_EQ(Take(ITEM_EVENT_ACTIVATE).size(), 1u);

  Press(fake::kEnter);
  Click(editor.GetCancelButton());
  const auto cancelled = Take(ITEM_EVENT_ACTIVATE);
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_THAT(cancelled[0].bytes, IsEmpty());
}

TEST_F(DateTimeEditor, LeavingWithoutSettingRestoresTheLineAndTheFocusChain) {
  auto& editor = OpenDate(2024, 3, 7);
  auto& next = Add<CButton>(Page(), {{Left, 600}, {Width, 50}, {Height, 50}});
  const ValueData before = editor.GetValueData();
  Arrows("u");
  Press(fake::kEsc);
  EXPECT_EQ(editor.GetView()->GetHeight(), editor.GetLabel().GetView()->GetHeight());
  EXPECT_EQ(CEventLoop::Instance().QueryFocus(FocusQuery::Next), next.GetView());

  Press(fake::kEnter);
  EXPECT_EQ(Fields(editor), u" 07  03 2024");
  Arrows("u");
  ClickAt({900, 700});
  EXPECT_FALSE(editor.IsOpen());
  EXPECT_TRUE(editor.IsFocused());
  EXPECT_EQ(editor.GetValueData(), before);
  EXPECT_THAT(Take(ITEM_EVENT_ACTIVATE), IsEmpty());
}

TEST_F(DateTimeEditor, StaysClosedWithoutAValueAndSurvivesItsPageBeingDestroyed) {
  auto& editor = OpenDate(2024, 3, 7);
  Press(fake::kEsc);
  const ValueData value = editor.GetValueData();
  editor.SetValueData({});
  Press(fake::kEnter);
  EXPECT_FALSE(editor.IsOpen());

  editor.SetValueData(value);
  on_activate_ = [&] { Page().GetView()->Destroy(); };
  Press(fake::kEnter, 3);
  EXPECT_EQ(Take(ITEM_EVENT_ACTIVATE).size(), 1u);
}

}  // namespace
