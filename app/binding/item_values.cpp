#include "app/binding/item_values.h"

#include <algorithm>

#include "app/advanced/form_navigation.h"
#include "app/advanced/page_records.h"
#include "app/binding/static_fields.h"
#include "app/features.h"
#include "engine/boot/names.h"
#include "engine/forms/conditions.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/settings/variable_cache.h"
#include "engine/text_strings.h"
#include "platform/uefi/dialog_records.h"

namespace {

ValueData TextValue(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  return ValueData::FromText(id ? HiiText(package, id) : u"");
}

ValueData TextOfItem(const LayoutItem& item, EFI_HII_HANDLE package, EFI_STRING_ID id) {
  return item.data.literal ? ValueData::FromText(*item.data.literal) : TextValue(package, id);
}

std::u16string PageTitle(const PAGE_INFO* page) { return page ? HiiText(page->Handle, page->Title) : u""; }

ValueData ReadCachedBytes(const CONTROL_INFO& control) {
  Buffer bytes = Buffer::Allocate(GetIfrQuestionWidth(control.IfrOp));
  if (!bytes || EFI_ERROR(CacheReadValue(control.VariableId, GetIfrVarOffset(control), bytes.size(), bytes.data()))) {
    return {};
  }
  return ValueData(bytes);
}

std::optional<size_t> FindOption(const LayoutItem& item, bool among_defaults) {
  const CONTROL_INFO& control = *item.control;
  const size_t width = std::min<size_t>(GetIfrQuestionWidth(control.IfrOp), sizeof(uint64_t));
  uint64_t value = 0;
  if (EFI_ERROR(CacheReadValue(control.VariableId, GetIfrVarOffset(control), width, &value, among_defaults))) return {};
  const std::vector<ItemOption>& options = item.options.options;
  const auto found = std::ranges::find(options, value, &ItemOption::value);
  return found == options.end() ? std::nullopt : std::optional<size_t>(found - options.begin());
}

// The cached value matches no option: it becomes the default, or else the smallest option.
size_t RepairOneOf(const LayoutItem& item) {
  const CONTROL_INFO& control = *item.control;
  const std::vector<ItemOption>& options = item.options.options;
  const size_t smallest = std::ranges::min_element(options, {}, &ItemOption::value) - options.begin();
  const size_t index = control.Width ? FindOption(item, true).value_or(smallest) : smallest;
  const size_t width = std::min<size_t>(GetIfrQuestionWidth(control.IfrOp), sizeof(uint64_t));
  CacheWriteValue(control.VariableId, GetIfrVarOffset(control), width, &options[index].value);
  return index;
}

ValueData ReadOneOf(LayoutItem& item) {
  if (GetItemConditionState(item) == ControlState::Hidden) return {};
  BuildOptionVector(item);
  const uint32_t variable = item.control->VariableId;
  const bool is_order = variable == VARIABLE_ID_BOOT_ORDER || variable == VARIABLE_ID_DRIVER_ORDER;
  const bool deletes = variable == VARIABLE_ID_DELETE_BOOT_OPTION || variable == VARIABLE_ID_DELETE_DRIVER_OPTION;
  std::optional<size_t> index = FindOption(item, false);
  if (!index && !is_order && !item.options.options.empty()) index = RepairOneOf(item);
  return ValueData::FromNumber(deletes ? 0 : index.value_or(0));
}

ValueData ReadClock() {
  EFI_TIME now = {};
  return EFI_ERROR(gRT->GetTime(&now, nullptr)) ? ValueData() : ValueData::FromTime(now);
}

ValueData ReadControlValue(LayoutItem& item) {
  const CONTROL_INFO& control = *item.control;
  switch (control.Type) {
    case ControlType::Text:
      return TextValue(control.Handle, IfrOp(control.IfrOp).As<EFI_IFR_TEXT>().TextTwo);
    case ControlType::Date:
    case ControlType::Time:
      return ReadClock();
    case ControlType::OneOf:
      return ReadOneOf(item);
    case ControlType::Checkbox:
    case ControlType::Numeric:
      return ReadCachedBytes(control);
    case ControlType::String:
      return ValueData::FromText(ReadCachedBytes(control).Text());
    case ControlType::Password:
      return ValueData(std::vector<uint8_t>(GetIfrQuestionWidth(control.IfrOp)));
    default:
      return {};
  }
}

ValueData ReadDramTiming(const LayoutItem& item) {
  if (item.page_key != gCurrentPageKey) return {};
  std::u16string text;
  FormatDramTimingValue(item.data.text, static_cast<uint8_t>(item.data.parameter), text);
  return ValueData::FromText(text);
}

ValueData ReadEngineItem(LayoutItem& item) {
  if (!item.control) return {};
  const CONTROL_INFO& control = *item.control;
  switch (item.kind) {
    case LayoutItemKind::Prompt:
    case LayoutItemKind::WholeControl:
      return TextOfItem(item, control.Handle, GetControlPromptId(control));
    case LayoutItemKind::Help:
      return TextOfItem(item, control.Handle, control.Help);
    case LayoutItemKind::Value:
      return ReadControlValue(item);
    case LayoutItemKind::DramTiming:
      return ReadDramTiming(item);
    default:
      return {};
  }
}

ValueData ReadChildOrder(const LayoutItem& item) {
  std::vector<uint16_t> ids;
  for (const LayoutNode& child : item.node->Children()) ids.push_back(static_cast<uint16_t>(child.item.data.parameter));
  return ValueData::FromWords(ids);
}

ValueData ReadBootOptionName(const LayoutItem& item) {
  const BOOT_OPTION* option = FindBootOption(static_cast<uint16_t>(item.data.parameter));
  const char16_t* name = option ? GetBootOptionName(*option) : nullptr;
  return ValueData::FromText(name ? name : u"");
}

ValueData ReadStaticItem(LayoutItem& item) {
  using enum LayoutItemKind;
  const StaticItemData& data = item.data;
  if (IsDateTimeField(item.kind)) return ValueData::FromNumber(ReadEditedTimeField(item.kind), sizeof(uint16_t));
  if (IsAddressOctet(item.kind)) return ValueData::FromNumber(data.value, sizeof(uint16_t));
  switch (item.kind) {
    case PageTab:
      return ValueData::FromText(PageTitle(FindPageRecordByIndex(item.page_index)));
    case PagePath:
      return ValueData::FromText(GetPagePathText(item.page_index));
    case None:
    case Label:
    case Button:
    case ArrowButton:
    case FocusButton:
    case TooltipButton:
    case Text:
    case SetupTile:
    case ExitTile:
    case ShellTile:
    case BootPriorityTile:
    case BootMenuTile:
    case BootMenuEntry:
      return TextOfItem(item, kOwnHiiHandle, data.text);
    case ControlName:
      return ValueData::FromText(item.control ? StrStripColorCodes(HiiText(item.control->Handle, data.text)) : u"");
    case CurvePoint:
    case Blank:
      return {};
    case List:
      return ValueData::FromText(u"");
    case FileList:
      return ValueData::FromNumber(data.value, sizeof(uint16_t));
    case ChoiceList:
      data.handler.RunForRow(item, kListFill);
      return ValueData::FromNumber(data.value, sizeof(uint16_t));
    case Options:
      return ValueData::FromNumber(data.value);
    case Switch:
    case TooltipSwitch:
      return ValueData::FromNumber(data.value, sizeof(uint8_t));
    case ProgressBar:
      return ValueData::FromNumber(data.value, sizeof(uint32_t));
    case TextInput:
    case AccountField:
    case AccountPasswordField:
    case PasswordField:
      return data.entry ? data.entry : ValueData::FromText(u"");
    case TileOrder:
    case BootOrder:
      return ReadChildOrder(item);
    case BootOption:
      return ReadBootOptionName(item);
    case SetupCaption:
      return ValueData::FromText(u"Setup");
    case BootCaption:
      return ValueData::FromText(u"Boot ");
    case BootOrderCaption:
      return ValueData::FromText(u"Boot Order");
    case BbsCaption:
      return ValueData::FromText(u"BBS Priorities");
    default:
      return TextValue(kOwnHiiHandle, static_cast<EFI_STRING_ID>(item.kind));
  }
}

}  // namespace

ValueData ReadItemValue(LayoutItem& item) {
  if (item.origin == LayoutItemOrigin::Engine) return ReadEngineItem(item);
  if (item.origin == LayoutItemOrigin::Static) return ReadStaticItem(item);
  if (!item.message) return {};
  return TextValue(kOwnHiiHandle, item.message->Message ? item.message->Message : item.message->Title);
}

ControlState GetItemConditionState(const LayoutItem& item) {
  if (!item.control) return ControlState::Normal;
  if (!item.control->Handle) return ControlState::Hidden;
  const ControlCondition condition = CheckControlCondition(*item.control);
  if (condition == ControlCondition::Suppressed) return ControlState::Hidden;
  const bool read_only = item.origin == LayoutItemOrigin::Engine && item.control->Has(kControlReadOnly);
  return condition == ControlCondition::GrayedOut || read_only ? ControlState::Disabled : ControlState::Normal;
}

void BindNodeToQuestion(LayoutNode& field, const LayoutItem& question) {
  field.item.origin = LayoutItemOrigin::Engine;
  field.item.kind = LayoutItemKind::Value;
  field.item.control = question.control;
  field.item.clone = question.clone;
  field.item.page_index = question.page_index;
  field.item.page_key = question.page_key;
  field.Raise(PendingUpdate::Reload);
}

void BuildOptionVector(LayoutItem& item) {
  const IfrOptionList list = GetIfrOptionList(*item.control);
  item.options = {.options = {}, .package = list.handle};
  for (const IfrOption& option : list.options) item.options.options.push_back({option.text, option.value});
}

EFI_STRING_ID GetControlPromptId(const CONTROL_INFO& control) {
  const IfrOp op(control.IfrOp);
  if (op.Code() == EFI_IFR_SUBTITLE_OP) return GetIfrTitleToken(op);
  if (op.Code() == EFI_IFR_TEXT_OP) return op.As<EFI_IFR_TEXT>().Statement.Prompt;
  return GetIfrPromptToken(op);
}

std::u16string GetPagePathText(uint16_t page_index) {
  constexpr size_t kMaxDepth = 16;  // forms that refer to each other can be each other's parents
  std::u16string path;
  const PAGE_INFO* page = FindPageRecordByIndex(page_index);
  for (size_t depth = 0; page && depth < kMaxDepth; ++depth) {
    const PAGE_INFO* parent = GetParentPage(*page);
    if (gFavoritesMode && (!parent || (depth > 0 && depth >= gFavoritesDepth))) {
      page = FindPageRecordByKey(page_key::kFavorites);
      parent = nullptr;
    }
    path = PageTitle(page).append(depth ? u"\\" : u"").append(path);
    page = parent;
  }
  return path;
}
