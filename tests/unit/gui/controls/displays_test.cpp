/*
 * Checks the controls that show something: texts, pictures, spinners, a progress bar, a chart, a
 * dial and a clock. A test sets properties and a value, lets simulated time pass where the control
 * animates or ticks, and then reads labels, view geometry or single pixels. Pictures and colours
 * are given as small numbers, so a pixel tells which one was drawn. Screen scale and display
 * language are global, and the tests that change them set them back.
 */
#include "engine/engine_state.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/languages.h"
#include "gui/controls/animated_image.h"
#include "gui/controls/clock.h"
#include "gui/controls/dial_gauge.h"
#include "gui/controls/labeled_image.h"
#include "gui/controls/line_chart.h"
#include "gui/controls/progress_bar.h"
#include "gui/controls/spinner.h"
#include "gui/controls/text_item.h"
#include "gui/screen.h"
#include "gui/text_label.h"
#include "tests/unit/gui/controls/control_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum Property;

using TextItem = ControlFixture;

TEST_F(TextItem, SizesItselfToItsText) {
  // At text size 16 a line takes 20 and the label adds 4, so one line needs 24 and the minimum of
  // 35 applies, while three lines need 64.
  auto& item = Add<CTextItem>({{FitHeight, true}, {MinimumHeight, 35}, {TextSize, 16}}, u"Short");
  const CView& view = *item.GetView();
  EXPECT_EQ(view.GetHeight(), 35);
  item.SetValueData(ValueData::FromText(u"one\ntwo\nthree"));
  EXPECT_EQ(view.GetHeight(), 3 * 20 + 4);
  // A missing value changes neither text nor height, whereas an empty text is a value and folds
  // the item to nothing, below its minimum.
  item.SetValueData({});
  EXPECT_EQ(view.GetHeight(), 3 * 20 + 4);
  item.SetValueData(ValueData::FromText(u""));
  EXPECT_EQ(view.GetHeight(), 0);
  EXPECT_EQ(item.GetLabel().GetText(), u"");

  auto& narrow = Add<CTextItem>({{FitWidth, true}}, u"i");
  EXPECT_LT(narrow.GetView()->GetWidth(), 10);
  // Only the width is fitted, so the height stays at the fixture's 40.
  EXPECT_EQ(narrow.GetView()->GetHeight(), 40);
}

TEST_F(TextItem, CentresItsTextWithinItsMinimumHeight) {
  auto& item = Add<CTextItem>(
      {{FitHeight, true}, {MinimumHeight, 36}, {TextSize, 16}, {TextVerticalAlignment, Alignment::Centre}}, u"Short");
  const CView& label = *item.GetContentView();
  // The label is one line, 20 + 4 = 24 high, which leaves 6 above it in 36.
  EXPECT_EQ(label.GetTop(), (36 - 24) / 2);
  EXPECT_EQ(item.GetView()->GetHeight(), 36);
  item.SetValueData(ValueData::FromText(u"one\ntwo\nthree"));
  // Three lines are 64 high and leave no room to share out, so the top must go back to 0 and not
  // keep the earlier 6.
  EXPECT_EQ(label.GetTop(), 0);
  item.SetValueData(ValueData::FromText(u"back"));
  EXPECT_EQ(label.GetTop(), (36 - 24) / 2);
}

TEST_F(TextItem, ColoursItselfByStateAndReportsClicksEvenWithoutAnItem) {
  auto& item = Add<CTextItem>({{TextColour, 1}, {FocusedTextColour, 2}, {HoverTextColour, 4}, {FocusedBackground, 9}});
  const auto look = [&] {
    // The tens are the text colour and the units the background, so 29 is text 2 on background 9.
    return item.GetContentView()->GetSecondColour() * 10 + item.GetView()->GetBackgroundColour();
  };
  // Hover has a text colour but no background of its own, so the hovered look keeps the focused 9,
  // and the disabled look, which has neither, keeps both.
  EXPECT_THAT(InEveryLook(item, look), ElementsAre(10, 29, 29, 49, 49));
  // The item is still disabled from the last look, so this click must not be reported.
  Click(item);
  EXPECT_THAT(TakeReports(), IsEmpty());

  item.SetState(ControlState::Normal);
  item.SetItem(nullptr);
  Click(item);
  MoveAway();
  EXPECT_THAT(TakeReports(), ElementsAre(Reported{ITEM_EVENT_LABEL_CLICK}));
  Focus(Add<CControl>({}));
  // Losing the focus clears the background, which had stayed at 9 through the looks above.
  EXPECT_EQ(look(), 10u);
}

using Picture = ControlFixture;

TEST_F(Picture, TheHoverPictureGoesWithThePointer) {
  auto& image = Add<CImage>({{Image, 1}, {HoverImage, 4}});
  Hover(image);
  EXPECT_EQ(ColourAt(image, 5, 5), 4u);
  MoveAway();
  EXPECT_EQ(ColourAt(image, 5, 5), 1u);
}

TEST_F(Picture, ACaptionIsCentredOnlyWithoutAPosition) {
  const Rect centred = Add<CLabeledImage>({}, u"16").GetLabel().GetView()->GetBounds();
  // The caption's centre is at x = 198, two pixels left of the picture's own centre at 200.
  EXPECT_NEAR(centred.left + centred.right, 2 * 198, 1);
  EXPECT_NEAR(centred.top + centred.bottom, 2 * 120, 1);

  // A position of -1 is taken as given, not as a sign for centring.
  auto& placed = Add<CLabeledImage>({{LabelX, -1}, {LabelY, 10}, {TextColour, 5}}, u"16");
  placed.SetValueData({});
  const CView& label = *placed.GetLabel().GetView();
  EXPECT_EQ((Point{label.GetLeft(), label.GetTop()}), (Point{-1, 10}));
  // The caption does not use the item's text colour 5 but stays white.
  EXPECT_EQ(label.GetSecondColour(), kOpaqueWhite);
  EXPECT_EQ(placed.GetLabel().GetText(), u"16");
}

TEST_F(Picture, ANewPictureSlidesInOrGrows) {
  auto& image = Add<CAnimatedImage>({{Image, 1}});
  const CView& front = *image.GetFrontView();
  image.SetImage(2);
  image.StartTransition();
  Wait(200);
  // About halfway: the front has 100 of its 200 pixels still to slide, and the old picture behind
  // it has faded to about half of 255. The tolerances allow for the timing of frames.
  EXPECT_NEAR(front.GetLeft(), 100, 12);
  EXPECT_NEAR(image.GetBackView()->GetAlpha(), 128, 15);
  EXPECT_EQ(PictureOn(image.GetBackView()), 1u);

  // The same change played another way: the front stays at the left edge and grows to its full
  // width, and the old picture is hidden from the start.
  image.SetTransition(ImageTransition::Grow);
  image.StartTransition();
  Wait(200);
  EXPECT_EQ(front.GetLeft(), 0);
  EXPECT_NEAR(front.GetWidth(), 100, 12);
  EXPECT_EQ(image.GetBackView()->GetAlpha(), 0);

  // 200 + 250 = 450 ms in all, enough for the transition to end and the front to cover the whole
  // control.
  Wait(250);
  EXPECT_EQ(front.GetBounds(), image.GetView()->GetBounds());
  EXPECT_EQ(ColourAt(image, 195, 5), 2u);
}

using Spinner = ControlFixture;

TEST_F(Spinner, CyclesThroughItsFramesAndResumesWhereItStopped) {
  auto& spinner = Add<CSpinner>({});
  // Collects pictures as they change, dropping repeats. The limit on passes ends the loop for a
  // spinner that stands still, which then gives a single picture however many were asked for.
  const auto frames = [&](size_t count) {
    std::vector<uint32_t> seen = {ColourAt(spinner, 5, 5)};
    for (int pass = 0; pass < 1000 && seen.size() < count; ++pass) {
      if (const uint32_t frame = ColourAt(spinner, 5, 5); frame != seen.back()) seen.push_back(frame);
    }
    return seen;
  };
  spinner.SetRunning(true);
  // Six pictures, counted down from 1844 to 1839, and then from the top again.
  EXPECT_THAT(frames(8), ElementsAre(1844, 1843, 1842, 1841, 1840, 1839, 1844, 1843));
  spinner.SetRunning(false);
  spinner.SetSpeed(SpinnerSpeed::Slow);
  // The spinner stopped at the second picture of the fast series, 1843, and the slow series takes
  // over at the same place, with 1853.
  EXPECT_THAT(frames(2), ElementsAre(1853));
  spinner.SetRunning(true);
  EXPECT_THAT(frames(8), ElementsAre(1853, 1852, 1851, 1850, 1849, 1848, 1847, 1846));
  // The shorter series has no ninth frame.
  spinner.SetSpeed(SpinnerSpeed::Fast);
  // Eight pictures on, the place is past the end of the six-picture series and has to be brought
  // back into its range.
  EXPECT_GE(spinner.GetCurrentImage(), 1839);
  spinner.SetStaticImage(77);
  EXPECT_THAT(frames(2), ElementsAre(77));
}

TEST_F(Spinner, TurnsUntilItsFrameCallbackStopsOrDestroysIt) {
  // Static, because the callback is a lambda without captures and can reach only what has static
  // storage.
  static CSpinner* spinner = &Add<CSpinner>({{Width, 40}});
  static std::vector<int32_t> angles;
  spinner->SetRotatingImage(9);
  spinner->SetSpeed(SpinnerSpeed::Crawl);
  spinner->SetFrameCallback([](uint64_t frames) {
    angles.push_back(spinner->GetAngle());
    // The count of frames starts again with each run, so this stops the first run at its third
    // frame. The second run ends at its first, the fourth angle in all, where the spinner is
    // destroyed inside its own callback.
    if (frames == 3) spinner->SetRunning(false);
    if (angles.size() == 4) spinner->GetView()->Destroy();
  });
  spinner->SetRunning(true);
  Wait(1100);
  EXPECT_THAT(angles, ElementsAre(24, 48));
  // Turned by 48 degrees, the picture no longer covers the corner; once stopped it stands upright
  // and covers it again.
  EXPECT_NE(ColourAt(*spinner, 1, 1), 9u);
  Wait(2000);
  EXPECT_EQ(ColourAt(*spinner, 1, 1), 9u);
  spinner->SetRunning(true);
  Wait(2000);
  // The second run starts at 24, not at 96, and nothing follows the destruction although the wait
  // is long enough for more frames.
  EXPECT_THAT(angles, ElementsAre(24, 48, 72, 24));
}

using ProgressBar = ControlFixture;

TEST_F(ProgressBar, FillsItsShareOfTheFrame) {
  auto& bar = Add<CProgressBar>({{Width, 202}});
  // The frame takes one pixel on each side, so 200 are left to fill. A full scale of 0 means
  // percent: 50 fills 100. The large values check that the product does not wrap at 32 bits, and
  // that going past the full scale stops at 200.
  const uint32_t cases[][3] = {{50, 0, 100}, {50, 200, 50}, {0x80000000, 0xFFFFFFFF, 100}, {0xFFFFFFFF, 1, 200}};
  for (const auto [done, full_scale, width] : cases) {
    bar.SetProgress(done, full_scale);
    EXPECT_EQ(bar.GetBarView()->GetWidth(), static_cast<int32_t>(width));
  }
  bar.SetValueData(ValueData::FromNumber(25, 4));
  // 25 percent of 200 is 50 pixels, from x = 1 to x = 50, so 51 already shows the empty part.
  EXPECT_EQ(ColourAt(bar, 50, 5), 0xF08040u);
  EXPECT_EQ(ColourAt(bar, 51, 5), 0xFFFFFFu);
  // A frame narrower than its two borders leaves less than nothing to fill, and the bar must stop
  // at 0.
  bar.GetView()->SetWidth(1);
  bar.SetProgress(50, 0);
  EXPECT_EQ(bar.GetBarView()->GetWidth(), 0);
}

using LineChart = ControlFixture;

TEST_F(LineChart, FillsTheAreaUnderItsSamplesAndAsksForMore) {
  const ChartRecord record = {.sample_maximum = 100};
  auto& chart = Add<CLineChart>({{Height, 100}, {Chart, &record}, {TickPeriod, 5}});
  // 60 of 100 fills the lower 60 rows, so the edge lies near y = 40, between the two rows checked.
  // Samples build up from the right, and fifty do not yet reach x = 140.
  for (int i = 0; i < 50; ++i) chart.AppendSample(60);
  EXPECT_EQ(ColourAt(chart, 180, 45), 1838u);
  EXPECT_EQ(ColourAt(chart, 180, 35), 0u);
  EXPECT_EQ(ColourAt(chart, 140, 90), 0u);

  const ChartRecord without_maximum;
  const PropertyRecord again[] = {{Chart, &without_maximum}, {TickPeriod, 5}};
  // Applying the properties again clears the old samples. The same period of 5 gives two ticks
  // within 1050 ms, each asking for a sample that nobody supplies.
  chart.ApplyProperties(again);
  Wait(1050);
  EXPECT_EQ(ColourAt(chart, 180, 45), 0u);
  EXPECT_THAT(TakeReports(), ElementsAre(Reported{ITEM_EVENT_TICK}, Reported{ITEM_EVENT_TICK}));
}

TEST_F(LineChart, DrawsTheCurveOfTheSelectedProfile) {
  const ChartRecord record = {.shows_fan_curve = true};
  FanCurveBlock fan = {};
  // The curves share their first value, 70, and differ in the rest: 10 for slot 0 up to 50 for
  // slot 4. The value at the right end thus tells which slot was drawn.
  for (int32_t slot = 0, y = 10; slot < 5; ++slot, y += 10)
    fan.curves[slot] = {{40, 60, 80, 100, 120}, {70, y, y, y, y}};
  auto& chart = Add<CLineChart>({{Height, 100},
                                 {Chart, &record},
                                 {Property::FanCurve, static_cast<FanCurveBlock*>(nullptr)},
                                 {GraphOriginX, 5},
                                 {GraphOriginY, 5}});
  // Finds the topmost painted pixel in a column, rounds it to a step of 5 and takes off the origin
  // of 5; pixels 14 to 18 all give 10. An empty column gives -1.
  const auto height_at = [&](int32_t x) {
    for (int32_t y = 0; y < 100; ++y) {
      if (ColourAt(chart, x, y) != 0) return (y + 1) / 5 * 5 - 5;
    }
    return -1;
  };
  // Profiles are not in slot order: profile 1 draws slot 2 and profile 2 slot 1. Profile 3 is a
  // flat line at 50, without the shared start of 70, and profile 5 draws nothing.
  const int32_t cases[][3] = {{0, 70, 10}, {1, 70, 30}, {2, 70, 20}, {3, 50, 50}, {4, 70, 40}, {5, -1, -1}};
  for (const auto [profile, first, last] : cases) {
    fan.selected_profile = static_cast<FanProfile>(profile);
    chart.SetFanCurve(fan);
    EXPECT_EQ(height_at(20), first) << profile;
    EXPECT_EQ(height_at(190), last) << profile;
  }
}

using Dial = ControlFixture;

TEST_F(Dial, TurnsItsNeedleAlongThePaintedArc) {
  auto& dial = Add<CDialGauge>({{Height, 200}, {StartAngle, 45.0f}, {EndAngle, 315.0f}});
  dial.SetValueKind(ValueKind::I64);
  dial.SetConstraints(NumericRange{.mode = DisplayMode::Hex});
  dial.SetValueData(ValueData::FromNumber(450, 2));
  // The needle has turned through the whole arc, 315 - 45 = 270. The label shows the value itself,
  // 450, which is 1C2 in hex.
  EXPECT_EQ(dial.GetNeedleView()->GetRotation(), 270);
  EXPECT_EQ(dial.GetLabel().GetText(), u"1C2");
  // The first major tick lies at the lower right, and the gap to the right has none.
  EXPECT_EQ(ColourAt(dial, 153, 153), 0xD06515u);
  EXPECT_EQ(ColourAt(dial, 177, 100), 0u);

  const PropertyRecord no_arc[] = {{StartAngle, 0.0f}, {EndAngle, 0.0f}, {NeedleImage, 3}};
  dial.ApplyProperties(no_arc);
  dial.SetValueData(ValueData::FromNumber(9, 1));
  EXPECT_EQ(dial.GetNeedleView()->GetRotation(), 90);
  EXPECT_EQ(ColourAt(dial, 50, 50), 3u);
}

// The weekday names come from the string package, so it has to be in place before a clock is made.
struct Clock : ControlFixture {
  Clock() {
    gEngineHiiHandle = fake::Firmware().hii.Add(DriverStringPackage());
    LocateHiiProtocols();
  }
};

TEST_F(Clock, FollowsTheRealTimeClockAndKeepsItsTextsWhenThatFails) {
  fake::RealTimeClock& rtc = fake::Firmware().rtc;
  // One second before midnight, so that a short wait changes the minute, the date and the weekday
  // together.
  rtc.Set({2026, 12, 19, 23, 59, 59, 0, 0, 0, 0, 0});
  auto& clock = Add<CClock>({});
  const auto shown = [&] {
    return clock.GetWeekdayLabel().GetText() + u' ' + clock.GetDateLabel().GetText() + u' ' +
           clock.GetTimeLabel().GetText();
  };
  // The date is there before the first tick: a placeholder would be a wrong date.
  EXPECT_EQ(shown(), u"Saturday 12/19/2026 23:59");
  Wait(150);
  EXPECT_EQ(shown(), u"Saturday 12/19/2026 23:59");
  // With the 150 ms before it this passes the full second, and the clock must pick up the new day
  // by itself.
  Wait(1200);
  EXPECT_EQ(shown(), u"Sunday 12/20/2026 00:00");
  // The clock goes on ticking, but a failed reading must leave the last texts alone.
  rtc.status = EFI_DEVICE_ERROR;
  Wait(200);
  EXPECT_EQ(shown(), u"Sunday 12/20/2026 00:00");
}

TEST_F(Clock, NamesTheWeekdayInTheLanguageInUse) {
  fake::Firmware().rtc.Set({2026, 12, 22, 10, 0, 0, 0, 0, 0, 0, 0});
  auto& clock = Add<CClock>({});
  Wait(150);
  EXPECT_EQ(clock.GetWeekdayLabel().GetText(), u"Tuesday");
  SetDisplayLanguage("de-DE");
  // The new language is picked up at a tick, so the label needs this wait before it changes.
  Wait(150);
  EXPECT_EQ(clock.GetWeekdayLabel().GetText(), u"Dienstag") << "a new language shows without a new page";
  SetDisplayLanguage("en-US");
}

// The clock's height is already scaled, so only the label sizes and the offsets between them scale with the screen.
TEST_F(Clock, KeepsItsLabelsInsideOnEveryScreen) {
  for (const float factor : {1.0F, 1.40625F, 2.8125F}) {
    // Set before the clock is made, since its labels are sized and placed with these factors.
    gScreenFactorX = gScreenFactorY = factor;
    auto& clock = Add<CClock>({{Height, ScaleY(36)}});
    const int32_t height = clock.GetView()->GetHeight();
    EXPECT_GE(clock.GetDateLabel().GetView()->GetTop(), 0) << factor;
    const CView& weekday = *clock.GetWeekdayLabel().GetView();
    EXPECT_LE(weekday.GetTop() + weekday.GetHeight(), height) << factor;
  }
  // The factors are global and would otherwise scale the controls of later tests.
  gScreenFactorX = gScreenFactorY = 1.0F;
}

TEST_F(Clock, ItsButtonShowsTheIconAndReportsOneClick) {
  auto& clock = Add<CClock>({{Icon, 6}});
  // Relative to the clock; the click below goes to the same pixel on the page, (100 + 160, 100 +
  // 8).
  EXPECT_EQ(ColourAt(clock, 160, 8), 6u);
  Focus(clock);
  ClickAt({260, 108});
  MoveAway();
  // The clock has the focus and the pointer comes and goes, yet the single activation is all that
  // is reported.
  EXPECT_THAT(TakeReports(), ElementsAre(Reported{ITEM_EVENT_ACTIVATE}));
}

}  // namespace
