#include "app/advanced/question_rows.h"

#include <algorithm>
#include <bit>

#include "app/advanced/form_styles.h"
#include "app/advanced/frame.h"
#include "app/advanced/page_records.h"
#include "app/advanced/periodic_refresh.h"
#include "app/binding/item_values.h"
#include "app/binding/widget_factory.h"
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "gui/controls/combo_box.h"
#include "gui/fonts.h"
#include "gui/text_layout.h"

namespace {

using namespace form_style;
using enum ControlType;

constexpr std::u16string_view kSeparatorPrompt = u":--:";
constexpr std::u16string_view kMarkerStart = u"[:";  // of an option that is not shown as it stands
constexpr uint8_t kLiveReloadTicks = 3;
constexpr uint8_t kMaxReadingLevel = 3;

struct ValueWidget {
  ControlType type;
  ValueKind value_kind;
  ConstraintKind constraint_kind;
  WidgetType widget_type;
  StyleId style;
  bool reports;
};

constexpr ValueWidget kValueWidgets[] = {
    {ControlType::Ref, ValueKind::Text, ConstraintKind::TextLimits, WidgetType::TextItem, kNoValue, true},
    {Action, ValueKind::Text, ConstraintKind::TextLimits, WidgetType::TextItem, kNoValue, true},
    {Label, ValueKind::Text, ConstraintKind::TextLimits, WidgetType::TextItem, kNoValue, false},
    {Text, ValueKind::Text, ConstraintKind::None, WidgetType::TextItem, kTextValue, false},
    {Date, ValueKind::Date, ConstraintKind::TextLimits, WidgetType::DateEditor, kDate, false},
    {Time, ValueKind::Time, ConstraintKind::TextLimits, WidgetType::TimeEditor, kTime, false},
    {OneOf, ValueKind::Option, ConstraintKind::OptionList, WidgetType::ComboBox, kComboBox, true},
    {Checkbox, ValueKind::Boolean, ConstraintKind::None, WidgetType::ToggleSwitch, kSwitch, true},
    {Numeric, ValueKind::U8, ConstraintKind::UnsignedRange8, WidgetType::EditBox, kSteppingEditBox, true},
    {Password, ValueKind::Password, ConstraintKind::TextLimits, WidgetType::EditBox, kPasswordBox, true},
    {String, ValueKind::Text, ConstraintKind::TextLimits, WidgetType::EditBox, kEditBox, true},
};

// The kinds of one sign follow each other from 8 to 64 bits.
template <typename Kind>
Kind KindOfWidth(Kind narrowest, uint16_t width) {
  return static_cast<Kind>(static_cast<uint32_t>(narrowest) + std::min(std::countr_zero(width), 3));
}

bool HasRow(const CONTROL_INFO& control) {
  const ControlType type = control.Type;
  return control.IfrOp && type != Placeholder && type != InconsistentIf && type != NoSubmitIf && type != Rule;
}

bool IsSubtitleOp(const CONTROL_INFO& control) { return IfrOp(control.IfrOp).Code() == EFI_IFR_SUBTITLE_OP; }

bool HasSecondText(const CONTROL_INFO& control) {
  const EFI_STRING_ID id = IfrOp(control.IfrOp).As<EFI_IFR_TEXT>().TextTwo;
  return id != 0;
}

LayoutNode& AppendEngineNode(LayoutNode& parent, WidgetType type, StyleId style, LayoutItemKind kind,
                             CONTROL_INFO& control) {
  LayoutNode& node = AppendLayoutChild(parent, NewLayoutNode(type, style));
  node.item.origin = LayoutItemOrigin::Engine;
  node.item.kind = kind;
  node.item.control = &control;
  node.item.page_index = control.PageIndex;
  return node;
}

StyleId RowStyle(const CONTROL_INFO& control) {
  if (control.Type == Subtitle || control.Type == Text || IsSubtitleOp(control)) return kTextRow;
  if (control.Type == Date || control.Type == Time) return kDateTimeRow;
  return control.Type == ControlType::Ref ? kSubmenuRow : kRow;
}

StyleId PromptStyle(const CONTROL_INFO& control, bool wide) {
  if (IsSubtitleOp(control)) return wide ? kWideSubtitle : kSubtitle;
  switch (control.Type) {
    case ControlType::Ref:
      return kSubmenuButton;
    case Password:
    case Action:
      return kPromptButton;
    case Subtitle:
      return kHeading;
    case Text:
      return !HasSecondText(control) ? kParagraph : wide ? kWideTextPrompt : kTextPrompt;
    case Checkbox:
      return kSwitchPrompt;
    case OneOf:
      return kComboBoxPrompt;
    default:
      return kPrompt;
  }
}

LayoutNode& AppendPrompt(LayoutNode& row, CONTROL_INFO& control, bool wide) {
  const bool is_button = control.Type == ControlType::Ref || control.Type == Password || control.Type == Action;
  LayoutNode& prompt = AppendEngineNode(row, is_button ? WidgetType::Button : WidgetType::TextItem,
                                        PromptStyle(control, wide), LayoutItemKind::Prompt, control);
  prompt.value_kind = ValueKind::Text;
  prompt.constraint_kind = ConstraintKind::TextLimits;
  prompt.has_callback = is_button;
  return prompt;
}

void AppendReadings(LayoutNode& row, LayoutNode& prompt, uint16_t shown_on) {
  CONTROL_INFO& control = *row.item.control;
  const EFI_STRING_ID prompt_id = GetControlPromptId(control);
  uint8_t level = 0;
  if (!LookupDramTimingItem(prompt_id, level)) return;
  SetDramPromptStyle(prompt, level);

  const auto append = [&](StyleId style, uint8_t column) {
    LayoutNode& reading = AppendEngineNode(row, WidgetType::LabeledImage, style, LayoutItemKind::DramTiming, control);
    reading.value_kind = ValueKind::Caption;
    reading.item.data.text = prompt_id;
    reading.item.data.parameter = column;
    reading.item.page_key = shown_on;
    reading.item.refresh_countdown = reading.item.reload_interval = kLiveReloadTicks;
  };
  if (level > kMaxReadingLevel) return append(level == kVoltageReadingLevel ? kVoltageReading : kOnlyReading, level);
  for (uint8_t column = 0; column <= level; ++column) append(kFirstReading + column, column);
}

void AppendValue(LayoutNode& row, CONTROL_INFO& control, uint16_t key) {
  LayoutNode& value = AppendEngineNode(row, WidgetType::None, 0, LayoutItemKind::Value, control);
  ChooseValueWidget(value, control);
  if (control.Type == Text && key == page_key::kWideTexts) value.style = kWideText;
  if (control.Type == Text && !HasSecondText(control)) value.style = kNoValue;

  // The board's callback steps such a text, a voltage for one, and hears of every key through the commit flags. In any
  // other text, whoever owns it, "+" and "-" are characters and typing goes on from what the field holds.
  if (control.Type == String && key != 0 && control.Has(kControlInteractive)) value.style = kSteppingEditBox;

  const bool is_sensor = key == page_key::kMonitor && control.Type == OneOf && control.Has(kControlInteractive);
  if (is_sensor && control.RefreshPeriod() == 0) value.item.reload_interval = kLiveReloadTicks;
  value.item.refresh_countdown = GetRefreshTicks(value.item);
}

int32_t MeasureLongestValue(const LayoutNode& value) {
  const Font font = FindFont(value.widget->Style().text_size);
  if (value.item.control->Type == String) {
    return TextWidth(u"n", font) * static_cast<int32_t>(GetIfrMaximum(value.item.control->IfrOp));
  }
  if (value.widget_type != WidgetType::ComboBox) return 0;
  const auto* list = value.As<CComboBox>()->GetPopup().GetConstraints<OptionList>();
  int32_t longest = 0;
  for (size_t index = 0; list && index < list->options.size(); ++index) {
    const std::u16string& text = list->options[index].text;
    if (!text.starts_with(kMarkerStart)) longest = std::max(longest, TextWidth(text, font));
  }
  return longest;
}

}  // namespace

void ChooseValueWidget(LayoutNode& node, const CONTROL_INFO& control) {
  const auto widget = std::ranges::find(kValueWidgets, control.Type, &ValueWidget::type);
  if (widget == std::end(kValueWidgets)) return;
  node.value_kind = widget->value_kind;
  node.constraint_kind = widget->constraint_kind;
  node.widget_type = widget->widget_type;
  node.style = widget->style;
  node.has_callback = widget->reports;
  if (control.Type != Numeric) return;

  const bool is_signed = GetDisplayMode(control) == DisplayMode::Signed;
  const uint16_t width = GetIfrQuestionWidth(control.IfrOp);
  node.value_kind = KindOfWidth(is_signed ? ValueKind::I8 : ValueKind::U8, width);
  node.constraint_kind = KindOfWidth(is_signed ? ConstraintKind::SignedRange8 : ConstraintKind::UnsignedRange8, width);
}

void SetDramPromptStyle(LayoutNode& prompt, uint8_t level) {
  const StyleId variant = std::min<StyleId>(level, kMaxReadingLevel + 1);
  if (prompt.style == kComboBoxPrompt) prompt.style = kComboBoxPromptBeforeReadings + variant;
  if (prompt.style == kPrompt) prompt.style = kPromptBeforeReadings + variant;
}

LayoutNode* BuildQuestionRow(LayoutNode& form, CONTROL_INFO& control, std::optional<uint16_t> shown_on) {
  if (!HasRow(control)) return nullptr;
  LayoutNode& row = AppendEngineNode(form, WidgetType::Grid, RowStyle(control), LayoutItemKind::QuestionRow, control);
  row.has_callback = true;
  row.item.data.handler = ShowQuestionHelp;

  if (control.Type == Text && HiiText(control.Handle, GetControlPromptId(control)) == kSeparatorPrompt) {
    row.style = kSeparatorRow;
    AppendEngineNode(row, WidgetType::SeparatorLine, kSeparator, LayoutItemKind::None, control);
    return &row;
  }
  if (control.Type == ControlType::Ref)
    AppendEngineNode(row, WidgetType::Image, kSubmenuArrow, LayoutItemKind::None, control);

  const uint16_t key = GetMainPageKey(GetPageInfo(control.PageIndex));
  LayoutNode& prompt = AppendPrompt(row, control, key == page_key::kWideTexts);
  const bool has_readings = key == page_key::kTuning || key == page_key::kDramTimings;
  if (has_readings && (control.Type == OneOf || control.Type == String)) {
    AppendReadings(row, prompt, shown_on.value_or(key));
  }
  if (control.Type != ControlType::Ref && control.Type != Password && !IsSubtitleOp(control))
    AppendValue(row, control, key);
  return &row;
}

void FitRowToValue(LayoutNode& row) {
  LayoutNode* prompt = FindRowPart(row, LayoutItemKind::Prompt);
  LayoutNode* value = FindRowPart(row, LayoutItemKind::Value);
  if (!prompt || !value || !value->widget || prompt->next != value) return;
  if (!WidenValueBox(*prompt, *value, MeasureLongestValue(*value))) return;
  for (LayoutNode* part : {prompt, value}) {
    BindNodeWidget(*part);
    LoadNodeWidgetValue(*part);
  }
}

LayoutNode* FindRowPart(const LayoutNode& row, LayoutItemKind kind) {
  for (LayoutNode& part : row.Children()) {
    if (part.item.kind == kind) return &part;
  }
  return nullptr;
}

RowKey GetRowKey(const LayoutItem& row) {
  const CONTROL_INFO& control = *row.control;
  if (row.clone) return {control.ControlTag, control.QuestionId, GetControlConditionValue(control)};
  // The tag counts statements, so it changes when the form's owner inserts a row. A question's id does not.
  return {control.QuestionId ? uint16_t{0} : control.ControlTag, control.QuestionId, 0};
}
