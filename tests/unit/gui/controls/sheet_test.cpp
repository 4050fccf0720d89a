// Draws every control in each of its states, in the application's theme, and leaves the result in the build folder as
// controls.png and containers.png for a person to look at.
#include "app/theme.h"
#include "gui/containers/fan_curve_container.h"
#include "gui/containers/flow_container.h"
#include "gui/containers/grid_container.h"
#include "gui/containers/horizontal_list_container.h"
#include "gui/containers/reorder_list_container.h"
#include "gui/containers/tree_node_container.h"
#include "gui/containers/vertical_list_container.h"
#include "gui/controls/animated_image.h"
#include "gui/controls/button.h"
#include "gui/controls/clock.h"
#include "gui/controls/combo_box.h"
#include "gui/controls/date_editor.h"
#include "gui/controls/dial_gauge.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/image_button.h"
#include "gui/controls/item_button.h"
#include "gui/controls/labeled_image.h"
#include "gui/controls/line_chart.h"
#include "gui/controls/link_item.h"
#include "gui/controls/popup_list.h"
#include "gui/controls/progress_bar.h"
#include "gui/controls/separator_line.h"
#include "gui/controls/spinner.h"
#include "gui/controls/time_editor.h"
#include "gui/controls/toggle_switch.h"
#include "tests/support/gui_test.h"

namespace {

using namespace theme;

// Cells are 170 wide on a pitch of 180, which leaves gaps of 10. The fifth starts at 120 + 4 * 180
// = 840 and ends at 1010.
constexpr int32_t kFirstColumn = 120;
constexpr int32_t kColumnPitch = 180;
constexpr int32_t kCellWidth = 170;
constexpr int32_t kRowHeight = 36;

// The order matters: ExpectFocusAndDisablingToShow picks columns 2, 3 and 4 by index and compares
// them with column 0.
constexpr std::pair<Look, const char16_t*> kColumns[] = {{Look::Normal, u"normal"},
                                                         {Look::Hovered, u"hovered"},
                                                         {Look::Focused, u"focused"},
                                                         {Look::HoveredFocused, u"hovered and focused"},
                                                         {Look::Disabled, u"disabled"}};

// What a control shows, with its limits. The defaults stand for a control without a value, such as
// a plain image.
struct Content {
  ValueKind kind = ValueKind::None;
  ValueData value = {};
  Constraints constraints = {};
};

// The captions go through here too, so they have to keep to the limit of 20. The longest, "hovered
// and focused", has 19 characters.
Content Words(std::u16string_view text, ValueKind kind = ValueKind::Text) {
  return {kind, ValueData::FromText(text), TextLimits{0, 20}};
}

// The kind Option is also what makes Make choose the option list as the constraint kind.
Content Options() {
  return {ValueKind::Option, ValueData::FromNumber(1), OptionList{{{u"Disabled"}, {u"AHCI"}, {u"RAID"}, {u"Auto"}}}};
}

// The time comes from the fake firmware's clock, not from the machine that runs the test.
Content Moment(ValueKind kind) { return {kind, ValueData::FromTime(fake::Firmware().rtc.Now())}; }

class Sheet : public GuiTest {
 protected:
  Sheet() : GuiTest(Pictures::Board) { Page()->SetBackgroundColour(kScreen); }

  // Builds a control in code: style records first, then constraints, then the value, so that the
  // value meets a control that already has its kind and limits. The control is created under its
  // parent and not deleted here.
  template <typename T>
  T& Make(CView* parent, std::span<const StyleEntry> style, const Content& content = {}) {
    std::vector<PropertyRecord> properties;
    for (const StyleEntry& entry : style) AppendPropertyRecord(properties, entry.record);
    T& control = *new T(parent);
    control.ApplyProperties(properties);
    if (content.kind == ValueKind::Option) control.SetConstraintKind(ConstraintKind::OptionList);
    control.SetConstraints(content.constraints);
    control.SetValueKind(content.kind);
    control.SetValueData(content.value);
    // Set on display-only controls as well, because Row presses whatever type it is given.
    control.SetFocusable(true);
    control.SetState(ControlState::Normal);
    control.RegisterFocusable();
    return control;
  }

  void Caption(int32_t x, int32_t y, std::u16string_view text) {
    Make<CTextItem>(Page(), Box(x, y, 130, 24) + Line(kSmall, kSecondary), Words(text));
  }

  // The pointer and the focus cannot be in five places at once, so the controls are told directly.
  template <typename T, size_t Count>
  std::vector<Rect> Row(std::u16string_view name, const StyleRun<Count>& style, const Content& content = {}) {
    // The caption is 24 high in a row of 36, so 6 pixels above it centre it.
    Caption(10, top_ + 6, name);
    std::vector<Rect> cells;
    for (const auto& [look, title] : kColumns) {
      // The number of cells made so far is the column index: the fourth cell has three before it
      // and starts at 120 + 540 = 660.
      const int32_t left = kFirstColumn + kColumnPitch * cells.size();
      // The style follows the Box, so that an entry such as the progress bar's Height(16) comes
      // after the cell height it replaces.
      T& control = Make<T>(Page(), Box(left, top_, kCellWidth, kRowHeight) + style, content);
      // A press gives the focused look and a highlight the hovered one. The fourth column gets
      // both, the press first.
      if (look == Look::Focused || look == Look::HoveredFocused) control.OnPress();
      if (look == Look::Hovered || look == Look::HoveredFocused) control.OnHighlightOn({});
      if (look == Look::Disabled) control.SetState(ControlState::Disabled);
      cells.push_back(Rect::FromSize(left, top_, kCellWidth, kRowHeight));
    }
    // Each row takes 40 pixels. The first test makes 18 of them from 30 down, so the last ends at
    // 746. Moving on comes before the checks, which read only the stored cells.
    top_ += kRowHeight + 4;
    for (const Rect& cell : cells) ExpectInk(cell);
    return cells;
  }

  // Settles first, so that pending changes have reached the screen. Adding kBlack fills in the
  // alpha bits, which lets the pixels be compared with theme colours such as kScreen. The right
  // and bottom edges are exclusive.
  std::vector<uint32_t> Pixels(const Rect& area) {
    Settle();
    std::vector<uint32_t> pixels;
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) pixels.push_back(machine_.graphics.Pixel(x, y) | kBlack);
    }
    return pixels;
  }

  // Asks for more than 20 pixels that differ from the page's background. In a full cell of 170 by
  // 36, which is 6120 pixels, at most 6099 may be background.
  void ExpectInk(const Rect& area) {
    const std::vector<uint32_t> pixels = Pixels(area);
    EXPECT_GT(pixels.size() - std::count(pixels.begin(), pixels.end(), kScreen), 20u) << area.left << ", " << area.top;
  }

  // Hovering alone, column 1, is not required to look different. The cells of a row have equal
  // sizes, so their pixel lists match up one to one.
  void ExpectFocusAndDisablingToShow(const std::vector<Rect>& cells) {
    for (size_t column : {2, 3, 4}) {
      // Comparing inside EXPECT_TRUE keeps the long pixel lists out of the failure message, which
      // names the row and column instead.
      EXPECT_TRUE(Pixels(cells[column]) != Pixels(cells[0])) << "row at " << cells[0].top << ", column " << column;
    }
  }

  // Top of the next row. The column titles start at 4 and are 24 high, so they end at 28, just
  // above the first row.
  int32_t top_ = 30;
};

TEST_F(Sheet, EveryControlInEveryState) {
  for (size_t i = 0; i < std::size(kColumns); ++i) Caption(kFirstColumn + kColumnPitch * i, 4, kColumns[i].second);
  const auto text = Line(kLarge) + ActiveTextColours(kSecondary);
  const auto icon = IconButton(picture::kFavorite) + Set(Property::DisabledIcon, picture::kFavorite);
  const auto trailing =
      Set(Property::TrailingIcon, picture::kSubmenu) + Set(Property::HoverTrailingIcon, picture::kSubmenu);
  // A braced list is evaluated from left to right, so the rows go down the page in the order
  // written, although each call moves top_.
  const std::vector<Rect> operable[] = {
      Row<CTextItem>(u"text item", text, Words(u"SATA Mode")),
      Row<CLinkItem>(u"link item", text + Set(Property::FocusedBackground, kBand), Words(u"Drive Security")),
      Row<CButton>(u"button", FramedButton(), Words(u"Apply")),
      Row<CButton>(u"icon left", icon, Words(u"MyFavorite(F3)")),
      Row<CButton>(u"icon right", icon + Set(Property::ButtonLayout, ButtonLayout::IconRight),
                   Words(u"MyFavorite(F3)")),
      Row<CButton>(u"icon above",
                   icon + Set(Property::ButtonLayout, ButtonLayout::IconAbove) + Set(Property::TextWidth, 100),
                   Words(u"MyFavorite")),
      Row<CItemButton>(u"item button", icon + trailing, Words(u"SATA Mode     ")),
      Row<CToggleSwitch>(u"switch", Switch(), {ValueKind::Boolean, ValueData::FromNumber(1)}),
      Row<CEditBox>(u"edit box", Field(), Words(u"250")),
      Row<CEditBox>(u"password", Field(), Words(u"secret", ValueKind::Password)),
      Row<CComboBox>(u"combo box", ComboBox() + Set(Property::MarginX, 4) + Set(Property::MarginY, 6), Options()),
      Row<CDateEditor>(u"date editor", text, Moment(ValueKind::Date)),
      Row<CTimeEditor>(u"time editor", text, Moment(ValueKind::Time)),
  };
  // Checked once all the rows exist, so a control must have kept its look while later ones were
  // pressed and highlighted.
  for (const std::vector<Rect>& cells : operable) ExpectFocusAndDisablingToShow(cells);

  const auto pictures = Icon(picture::kWizard) + Set(Property::FocusedImage, picture::kWizard + 1) +
                        Set(Property::HoverImage, picture::kWizard + 1);
  // The cells returned from here on are dropped: these rows have to show something, but their
  // states need not differ.
  Row<CClock>(u"clock", Text(kSmall) + ActiveTextColours(kSecondary) + Set(Property::Icon, picture::kSubmenu));
  Row<CImage>(u"image", pictures);
  Row<CImageButton>(u"image button", pictures);
  Row<CLabeledImage>(u"labelled image", Picture(picture::kSwitch), Words(u"CHA 16", ValueKind::Caption));
  Row<CProgressBar>(u"progress bar", Height(16) + Set(Property::DisabledBackground, kDisabled),
                    {ValueKind::U32, ValueData::FromNumber(60)});
  Wait(150);
  // KORU_BUILD_DIR has to be a string literal, since the compiler joins it with the file name.
  machine_.graphics.SavePng(KORU_BUILD_DIR "/controls.png");
}

TEST_F(Sheet, DisplaysAndContainers) {
  // Both records and the fan block below are handed to the controls by address, so they have to
  // stay in scope while the charts are drawn.
  const ChartRecord history = {.sample_maximum = 100};
  const ChartRecord curve = {.shows_fan_curve = true};
  FanCurveBlock fan = {};
  // Five points, the temperatures first and then the duties. Further down they serve directly as
  // positions, where a smaller duty lies higher up, so the line climbs to the right. Filling gives
  // every curve the same points.
  fan.curves.fill({{10, 40, 90, 140, 170}, {120, 110, 70, 20, 10}});
  const auto panel = Background(kPanel);
  std::vector<CControl*> shown;
  // The place follows from the number of controls already in shown, four to a row: index 5 gives
  // column 1, row 1, at 270, 195. So one control must be added to shown after each call, or the
  // next would land on the same spot.
  const auto cell = [&](std::u16string_view name) {
    const auto index = static_cast<int32_t>(shown.size());
    const Point at = {20 + 250 * (index % 4), 10 + 185 * (index / 4)};
    Caption(at.x, at.y, name);
    return Box(at.x, at.y + 24, 230, 150);
  };
  // The buttons go into the content view, where the container arranges its children. Three of them
  // are 222 wide and fit a width of 230, but stacked they need 108, more than the 90 of the
  // vertical list.
  const auto with_buttons = [&](CControl& container) {
    for (const char16_t* name : {u"One", u"Two", u"Three"}) {
      Make<CButton>(container.GetContentView(), Size(74, 36) + FramedButton(), Words(name));
    }
    shown.push_back(&container);
  };

  auto& chart = Make<CLineChart>(Page(), cell(u"samples") + panel + Set(Property::Chart, &history));
  // Rises slowly with a sawtooth on top: i % 40 / 4 climbs from 0 to 9 and starts again. The
  // values run from 30 to 75 and so stay under the maximum of 100.
  for (uint16_t i = 0; i < 230; ++i) chart.AppendSample(30 + i / 6 + i % 40 / 4);
  shown.push_back(&chart);
  const auto graph =
      panel + Set(Property::FanCurve, &fan) + Set(Property::GraphOriginX, 10) + Set(Property::GraphOriginY, 10);
  shown.push_back(&Make<CLineChart>(Page(), cell(u"fan curve") + graph + Set(Property::Chart, &curve)));
  auto& editor = Make<CFanCurveContainer>(Page(), cell(u"fan curve editor") + graph);
  // One picture for each point of the curve, placed by the point's own numbers. They are in the
  // editor before its mode is set.
  for (size_t i = 0; i < kFanCurvePoints; ++i) {
    const FanCurve& points = fan.curves.back();
    Make<CImage>(editor.GetContentView(), At(points.temperature[i], points.duty[i] + 8) + Icon(picture::kFan + 1, 20));
  }
  editor.SetMode(FanProfile::Manual);
  shown.push_back(&editor);
  const auto arc = Set(Property::StartAngle, 135.0f) + Set(Property::EndAngle, 345.0f) + Background(kSecondary);
  // Width(150) comes after the cell's 230 and makes the dial's box square.
  auto& dial =
      Make<CDialGauge>(Page(), cell(u"dial gauge") + Width(150) + arc, {ValueKind::U16, ValueData::FromNumber(450)});
  dial.SetUnitText(u"RPM");
  shown.push_back(&dial);

  shown.push_back(&Make<CSpinner>(Page(), cell(u"spinner") + Size(31, 31)));
  shown.push_back(&Make<CAnimatedImage>(Page(), cell(u"animated image") + Icon(picture::kLogo, 28)));
  // The separator is only 2 pixels high, and the check at the end looks at just those two lines.
  shown.push_back(&Make<CSeparatorLine>(Page(), cell(u"separator") + Height(2) + Text(0, kHairline)));
  auto& list = Make<CPopupList>(Page(), cell(u"popup list") + List(), Options());
  // Pressed as in the focused column of the first test.
  list.OnPress();
  shown.push_back(&list);

  with_buttons(Make<CVerticalListContainer>(Page(), cell(u"vertical list") + Height(90) + panel));
  with_buttons(Make<CHorizontalListContainer>(Page(), cell(u"horizontal list") + panel));
  with_buttons(Make<CGridContainer>(Page(), cell(u"grid") + panel + GridLayout(10, 10, 5, 5)));
  with_buttons(Make<CFlowContainer>(Page(), cell(u"flow") + panel + GridLayout(10, 10, 5, 5)));
  with_buttons(Make<CReorderListContainer>(Page(), cell(u"reorder list") + panel + Set(Property::Orientation, 0)));

  auto& tree = Make<CVerticalListContainer>(Page(), cell(u"tree") + panel);
  const auto node = Width(230) + FitHeight() + Text(kMedium) + Set(Property::ExpandedIcon, picture::kDropDown);
  // The nodes nest through content views: the leaf sits inside the root's, and the root inside the
  // list's.
  auto& root =
      Make<CTreeNodeContainer>(tree.GetContentView(), node + Set(Property::Expandable, true), Words(u"Advanced"));
  auto& leaf = Make<CTreeNodeContainer>(root.GetContentView(), node, Words(u"SATA Mode"));
  // Sent from the top of the tree once both nodes exist, so that the root opens and the leaf can
  // be seen.
  tree.GetView()->BroadcastMessage(NAV_MSG_EXPAND_ALL);
  leaf.OnHighlightOn({});
  shown.push_back(&tree);

  auto& combo = Make<CComboBox>(
      Page(), cell(u"open combo box") + Height(36) + ComboBox() + Set(Property::MarginX, 4) + Set(Property::MarginY, 6),
      Options());
  // The select action opens the list, as Enter would on a closed combo box.
  combo.OnKeyAction(KEY_ACTION_SELECT);
  shown.push_back(&combo);

  Wait(200);
  // Uses each view's bounds after the wait, not its cell, since several controls are smaller than
  // the cell they were given.
  for (const CControl* control : shown) ExpectInk(control->GetView()->GetBounds());
  machine_.graphics.SavePng(KORU_BUILD_DIR "/containers.png");
}

}  // namespace
