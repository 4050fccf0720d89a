#include <utility>

#include "app/binding/item_values.h"
#include "app/binding/static_fields.h"
#include "app/dialogs/popup_list.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"

namespace {

constexpr uint16_t kMaxAccountLength = 255;

OptionList ListOf(std::vector<std::u16string> texts) {
  OptionList list;
  for (std::u16string& text : texts) list.options.push_back({.text = std::move(text)});
  return list;
}

OptionList QuestionOptions(LayoutItem& item) {
  BuildOptionVector(item);
  OptionList list;
  for (const ItemOption& option : item.options.options) {
    list.options.push_back({.text = HiiText(item.options.package, option.text)});
  }
  return list;
}

Constraints EngineConstraints(LayoutItem& item) {
  if (!item.control) return {};
  const ControlType type = item.control->Type;
  const IfrOp op(item.control->IfrOp);
  const bool is_value = item.kind == LayoutItemKind::Value;
  if (type == ControlType::Password || (is_value && type == ControlType::String)) {
    return TextLimits{static_cast<uint16_t>(GetIfrMinimum(op)), static_cast<uint16_t>(GetIfrMaximum(op))};
  }
  if (is_value && type == ControlType::OneOf) return QuestionOptions(item);
  if (is_value && type == ControlType::Numeric) {
    return NumericRange{GetIfrMinimum(op), GetIfrMaximum(op), GetIfrStep(op), GetDisplayMode(*item.control)};
  }
  return {};
}

OptionList StaticOptions(const StaticItemData& data) {
  OptionList list = ListOf(data.row_texts.empty() ? data.rows : std::vector<std::u16string>());
  for (const EFI_STRING_ID id : data.row_texts) list.options.push_back({.text = HiiText(id)});
  list.title = data.text ? HiiText(data.text) : data.literal;
  return list;
}

Constraints StaticConstraints(LayoutNode& node) {
  LayoutItem& item = node.item;
  if (node.constraint_kind == ConstraintKind::FieldRange) return GetFieldRange(item.kind);
  switch (item.kind) {
    case LayoutItemKind::Options:
      return StaticOptions(item.data);
    case LayoutItemKind::List:
    case LayoutItemKind::FileList:
    case LayoutItemKind::ChoiceList:
      item.data.handler.RunForRow(item, kListFill);
      return ListOf(item.data.rows);
    case LayoutItemKind::TextInput:
      return TextLimits{0, static_cast<uint16_t>(item.data.parameter)};
    case LayoutItemKind::AccountField:
    case LayoutItemKind::AccountPasswordField:
      return TextLimits{0, kMaxAccountLength};
    default:
      return {};
  }
}

}  // namespace

DisplayMode GetDisplayMode(const CONTROL_INFO& control) {
  constexpr uint8_t kDisplayBits = 0x30;
  const IfrOp op(control.IfrOp);
  if (op.Code() != EFI_IFR_NUMERIC_OP) return DisplayMode::Hex;
  return std::min(static_cast<DisplayMode>(op.As<EFI_IFR_NUMERIC>().Flags & kDisplayBits), DisplayMode::Hex);
}

Constraints BuildValueConstraints(LayoutNode& node) {
  if (node.element == kPopupListElement && node.constraint_kind == ConstraintKind::OptionList) {
    std::vector<std::u16string> options;
    GetPopupListOptions(options);
    return ListOf(std::move(options));
  }
  return node.item.origin == LayoutItemOrigin::Engine ? EngineConstraints(node.item) : StaticConstraints(node);
}
