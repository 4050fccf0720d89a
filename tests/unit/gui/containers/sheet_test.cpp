// Draws rows of editors as a form has them, with a list open over them, and saves the screen for a person to look at.
#include "app/theme.h"
#include "gui/containers/grid_container.h"
#include "gui/containers/tree_node_container.h"
#include "gui/containers/vertical_list_container.h"
#include "gui/controls/combo_box.h"
#include "gui/controls/date_editor.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/separator_line.h"
#include "tests/unit/gui/containers/container_fixture.h"

namespace {

using enum Property;

using theme::kAccent, theme::kBand, theme::kHairline, theme::kScreen;
constexpr Colour kField = theme::kPanel;
constexpr Colour kGrey = theme::kDisabled;

const std::vector<PropertyRecord> kFieldStyle = {{Width, 236},
                                                 {Height, 34},
                                                 {TextSize, 16},
                                                 {TextLeft, 14},
                                                 {TextAlignment, Alignment::Centre},
                                                 {CornerRadius, 4},
                                                 {Shadow, false},
                                                 {Focusable, true},
                                                 {TextColour, kOpaqueWhite},
                                                 {FocusedTextColour, kOpaqueWhite},
                                                 {HoverTextColour, kOpaqueWhite},
                                                 {DisabledTextColour, kGrey},
                                                 {BorderColour, kHairline},
                                                 {DisabledBorderColour, kHairline},
                                                 {HoverBorderColour, kGrey},
                                                 {FillColour, kField},
                                                 {FocusedFillColour, kField},
                                                 {HoverFillColour, kField},
                                                 {DisabledFillColour, kField},
                                                 {ListBackground, kField},
                                                 {ListFocusedBackground, kBand},
                                                 {ListFocusedTextColour, kAccent},
                                                 {DropButtonWidth, 16},
                                                 {DropButtonHeight, 16}};

class Sheet : public ContainerFixture {
 protected:
  Sheet() : ContainerFixture(Pictures::Board) { Page().GetView()->SetBackgroundColour(kScreen); }

  template <typename T>
  T& AddRow(std::u16string_view prompt, Constraints limits, ValueKind kind, ValueData value, Properties more = {}) {
    auto& row = Add<CGridContainer>(list_, {{Width, 560},
                                            {FitHeight, true},
                                            {LayoutStartX, 16},
                                            {LayoutStartY, 3},
                                            {FocusedBackground, kBand},
                                            {HoverBackground, kField}});
    auto& text = Add<CTextItem>(row, {{Width, 290},
                                      {Height, 34},
                                      {TextSize, 16},
                                      {TextColour, kOpaqueWhite},
                                      {TextVerticalAlignment, Alignment::Centre}});
    Load(text, {}, ValueKind::Text, ValueData::FromText(prompt));
    more.insert(more.begin(), kFieldStyle.begin(), kFieldStyle.end());
    return Load(Add<T>(row, more), limits, kind, value);
  }
  template <typename T>
  static T& Load(T& control, Constraints limits, ValueKind kind, ValueData value) {
    control.SetConstraints(limits);
    control.SetValueKind(kind);
    control.SetValueData(value);
    return control;
  }
  CComboBox& AddCombo(std::u16string_view prompt, const OptionList& options) {
    return AddRow<CComboBox>(prompt, options, ValueKind::Option, ValueData::FromNumber(1),
                             {{MarginY, 5}, {MarginX, 3}, {TextLeft, 11}, {Image, picture::kDropDown}});
  }
  CEditBox& AddNumber(std::u16string_view prompt) {
    return AddRow<CEditBox>(prompt, NumericRange{0, 999, 1}, ValueKind::I16, ValueData::FromNumber(250));
  }
  CTreeNodeContainer& AddNode(CControl& parent, std::u16string_view title) {
    auto& node = Add<CTreeNodeContainer>(parent, {{Width, 380},
                                                  {FitHeight, true},
                                                  {TextSize, 14},
                                                  {Expandable, true},
                                                  {ExpandedIcon, 512},
                                                  {CollapsedIcon, 513},
                                                  {NodeTrailingIcon, 540},
                                                  {HoverNodeTrailingIcon, 541}});
    return Load(node, {}, ValueKind::Text, ValueData::FromText(title));
  }

  CControl& list_ = Add<CVerticalListContainer>(Page(), {{Left, 20}, {Top, 20}, {Width, 580}, {Height, 720}});
};

TEST_F(Sheet, EditorsAndContainers) {
  const OptionList modes = {{{u"IDE"}, {u"AHCI"}, {u"[:C,04,FFFF0037,FF1C1D20]RAID"}, {u"Automatic"}}};
  OptionList many = modes;
  many.options.resize(14, {u"Another"});
  AddNumber(u"Number");
  auto& hovered = AddNumber(u"Hovered");
  AddNumber(u"Disabled").SetState(ControlState::Disabled);
  AddRow<CEditBox>(u"Password", TextLimits{0, 20}, ValueKind::Password, ValueData::FromText(u"secret"));
  Add<CSeparatorLine>(list_, {{Width, 560}, {Height, 2}, {TextColour, kHairline}});
  AddCombo(u"Options", modes);
  AddCombo(u"Disabled", modes).SetState(ControlState::Disabled);
  AddCombo(u"Status", {{{u"Off"}, {u"On"}, {u"[:R,06,R,...]Locked"}}});
  auto& open = AddCombo(u"Open", many);
  for (int i = 0; i < 12; ++i) AddNumber(u"Covered, or out of sight");

  auto& tree = Add<CVerticalListContainer>(Page(), {{Left, 620}, {Top, 20}, {Width, 380}, {Height, 120}});
  auto& branch = AddNode(tree, u"Advanced");
  AddNode(branch, u"Storage");
  AddNode(branch, u"Network");
  AddNode(tree, u"Boot");
  branch.SetExpanded(true);

  branch.OnHighlightOn({});

  EFI_TIME date = {};
  date.Year = 2024;
  date.Month = date.Day = 7;
  auto& editor = Add<CDateEditor>(Page(), {{Left, 620},
                                           {Top, 180},
                                           {Width, 220},
                                           {FitHeight, true},
                                           {FieldWidth, 70},
                                           {TextSize, 16},
                                           {TextColour, kOpaqueWhite},
                                           {FocusedTextColour, kAccent},
                                           {Background, kBand}});
  Load(editor, {}, ValueKind::Date, ValueData::FromTime(date)).OnKeyAction(KEY_ACTION_SELECT);

  Focus(open);
  Press(fake::kEnter);
  Hover(hovered);
  machine_.graphics.SavePng(KORU_BUILD_DIR "/form_rows.png");

  EXPECT_EQ(ColourAt(*open.GetPopup().GetRow(1), 200, 10) | kOpaqueBlack, kBand);
  EXPECT_EQ(ColourAt(*open.GetPopup().GetRow(3), 200, 10) | kOpaqueBlack, kField);
  EXPECT_EQ(ColourAt(open, -30, 15) | kOpaqueBlack, kBand);
  EXPECT_EQ(ColourAt(hovered, -30, 15) | kOpaqueBlack, kField);
}

}  // namespace
