#include "app/advanced/dynamic_lists.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/advanced/question_rows.h"
#include "app/layout/layout_tree.h"
#include "engine/boot/boot_menu.h"
#include "engine/boot/driver_health.h"
#include "engine/boot/option_lists.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_edit.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/security/drive_security.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_data.h"
#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "resources/strings.h"

namespace {

constexpr uint64_t kListIsAboutToBeBuilt = ~uint64_t{1};
constexpr uint32_t kAddBootOptionVariable = 10;
constexpr uint32_t kAddDriverOptionVariable = 24;

// An entry's texts belong to its row and not to an HII package, which would grow with every rebuild.
struct EntryTexts {
  std::optional<std::u16string> prompt = {};
  std::optional<std::u16string> help = {};
  bool exists = true;
};

#pragma pack(push, 1)
struct ExtraPageEntry {
  static constexpr size_t kListStart = 4;

  EFI_HII_HANDLE Handle;
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};
#pragma pack(pop)
static_assert(sizeof(ExtraPageEntry) == 12);

EntryTexts NoEntry() { return {.exists = false}; }

EntryTexts NamedEntry(std::optional<std::u16string> name) {
  return name ? EntryTexts{.prompt = std::move(name)} : NoEntry();
}

EntryTexts BootEntryTexts(uint16_t index) {
  const char16_t* name = GetBootMenuEntryName(index);
  return name ? EntryTexts{.prompt = name} : NoEntry();
}

EntryTexts ExtraPageTexts(CONTROL_INFO& clone, uint16_t index) {
  const Buffer list = CacheOrNvramReadVariable(VARIABLE_ID_ENGINE_LIST);
  const auto entry = ReadAt<ExtraPageEntry>(list, ExtraPageEntry::kListStart + index * sizeof(ExtraPageEntry));
  if (!entry || !entry->Handle) return NoEntry();
  clone.Handle = entry->Handle;
  return {HiiText(entry->Handle, entry->Prompt), HiiText(entry->Handle, entry->Help)};
}

EFI_STRING_ID LegacyGroupTitle(const BOOT_OPTION& option) {
  switch (option.LegacyDeviceType()) {
    case 1:
      return Str::FloppyPriorities;
    case 2:
      return option.Description == u"USB" ? Str::UsbPriorities : Str::HardDrivePriorities;
    case 3:
      return Str::OpticalDrivePriorities;
    case 4:
      return Str::PcmciaPriorities;
    case 5:
      return Str::UsbPriorities;
    case 6:
      return Str::NetworkPriorities;
    case 0x80:
      return Str::BevPriorities;
    default:
      return Str::UnknownDevicePriorities;
  }
}

EntryTexts LegacyGroupTexts(uint16_t index) {
  for (const BOOT_OPTION& option : gBootOptions) {
    if (!option.IsLegacy() || (gHideHiddenOptions && option.IsHidden())) continue;
    if (index-- == 0) return {.prompt = HiiText(LegacyGroupTitle(option))};
  }
  return NoEntry();
}

EntryTexts DriveTexts(const CONTROL_INFO& clone, uint16_t index) {
  const EFI_STRING_ID label = WriteIdeSecDevVar(index);
  SelectSecuredDrive(index);
  const DRIVE_SECURITY_RECORD* drive = GetDriveRecord(index);
  if (!label || !drive) return NoEntry();
  return {.prompt = HiiText(drive->package ? drive->package : clone.Handle, label)};
}

bool IsInPageMenu(const PAGE_INFO& page) { return page.Handle && page.Has(kPageDynamic); }

EntryTexts FormSetTexts(CONTROL_INFO& clone, uint16_t index) {
  for (const auto& page : gPages) {
    if (!IsInPageMenu(*page) || index-- != 0) continue;
    clone.TargetPageIndex = page->PageIndex;
    page->ParentPageIndex = clone.PageIndex;
    EntryTexts texts = {.prompt = HiiText(page->Handle, page->Title)};
    const auto form_set = GetFormSetClass(page->Handle);
    if (form_set && form_set->help) texts.help = HiiText(page->Handle, form_set->help);
    return texts;
  }
  return NoEntry();
}

EntryTexts SetDynamicControlText(CONTROL_INFO& clone, SpecialKind kind, uint16_t index) {
  switch (kind) {
    case SpecialKind::BootOptions:
      return BootEntryTexts(index);
    case SpecialKind::ExtraPageEntries:
      return ExtraPageTexts(clone, index);
    case SpecialKind::LegacyGroups:
      return LegacyGroupTexts(index);
    case SpecialKind::DrivePasswords:
      return DriveTexts(clone, index);
    case SpecialKind::PageMenu:
      return FormSetTexts(clone, index);
    case SpecialKind::DriverHealth:
      return NamedEntry(GetDriverHealthName(index));
    case SpecialKind::DriverHealthControllers:
      return NamedEntry(GetControllerHealthName(index));
    default:
      return {};
  }
}

// The prompt comes from a form, so only its first integer directive means anything.
std::u16string NumberedPrompt(std::u16string prompt, uint32_t number) {
  for (size_t start = prompt.find(u'%'); start != prompt.npos; start = prompt.find(u'%', start + 1)) {
    const size_t end = prompt.find_first_not_of(u"0123456789-l", start + 1);
    if (end == prompt.npos) break;
    if (std::u16string_view(u"diuxX").find(prompt[end]) == prompt.npos) continue;
    return prompt.replace(start, end + 1 - start, Format(prompt.substr(start, end + 1 - start), number));
  }
  return prompt.empty() ? u" " : prompt;
}

// Entry `slot` edits that u16 of the list's variable.
EntryTexts PrepareSlotChoice(CONTROL_INFO& clone, SpecialKind kind, uint16_t slot, uint32_t number) {
  if (!SetControlVarOffset(clone, slot * sizeof(uint16_t))) return NoEntry();
  if (kind == SpecialKind::BootOptions && clone.VariableId == VARIABLE_ID_BOOT_ORDER) BuildBootOptionList(&clone, slot);
  if (kind == SpecialKind::Languages) BuildLanguageOptions(&clone);
  if (kind == SpecialKind::LegacyGroups) BuildLegacyDeviceOptionList(&clone, slot);
  if (kind == SpecialKind::DriverOptions && clone.VariableId == VARIABLE_ID_DRIVER_ORDER) {
    BuildDriverOptionList(&clone, slot);
  }
  return {.prompt = NumberedPrompt(HiiText(clone.Handle, GetIfrPromptToken(clone.IfrOp)), number)};
}

uint16_t CountEntries(const SpecialConditionTest& list) {
  const VARIABLE_INFO* variable = GetVariableInfo(list.variable_id);
  if (!variable) return 0;
  if (std::u16string_view(variable->Name) == u"PlatformLangCodes") return 1;
  // A form set can have several top-level pages, and one that was turned down has none.
  if (list.info->Kind == SpecialKind::PageMenu) {
    return static_cast<uint16_t>(std::ranges::count_if(gPages, [](const auto& page) { return IsInPageMenu(*page); }));
  }
  if (list.variable_id == VARIABLE_ID_ENGINE_LIST) CacheRefreshVariable(VARIABLE_ID_ENGINE_LIST);
  return static_cast<uint16_t>(CacheReadNumber(list.variable_id, 0, sizeof(uint16_t)));
}

bool ListsBootEntries(uint32_t variable) {
  return variable == VARIABLE_ID_BOOT_MANAGER || variable == VARIABLE_ID_BOOT_NOW_COUNT;
}

bool IsHiddenEntry(const CONTROL_INFO& list, uint32_t variable, uint16_t index) {
  if (!gHideHiddenOptions) return false;
  const uint32_t own = list.VariableId;
  const bool edits_options = own == VARIABLE_ID_DELETE_BOOT_OPTION || own == kAddBootOptionVariable ||
                             own == kAddDriverOptionVariable || own == VARIABLE_ID_DELETE_DRIVER_OPTION;
  if (edits_options) return false;
  if (variable == VARIABLE_ID_DRIVER_MANAGER) return index < gDriverOptions.size() && gDriverOptions[index].IsHidden();
  return ListsBootEntries(variable) && index < gBootOptions.size() && gBootOptions[index].IsHidden();
}

void AppendEntryRow(LayoutNode& form, const std::shared_ptr<CONTROL_INFO>& clone, const EntryTexts& texts) {
  LayoutNode* row = texts.exists ? BuildQuestionRow(form, *clone) : nullptr;
  if (!row) return;
  ForEachLayoutNode(*row, [&clone](LayoutNode& node) { node.item.clone = clone; });
  row->item.data.literal = texts.help;
  if (LayoutNode* prompt = FindRowPart(*row, LayoutItemKind::Prompt)) prompt->item.data.literal = texts.prompt;
}

}  // namespace

bool IsDynamicList(const CONTROL_INFO& control) { return GetControlConditionValue(control) == kDynamicListTemplate; }

void BuildDynamicControlItems(LayoutNode& form, const CONTROL_INFO& list) {
  const SpecialConditionTest test = FindSpecialConditionTest(list);
  if (!test.info) return;
  if (test.info->Flags & kSpecialCallbackFirst) {
    CallQuestionCallback(list.Handle, kDynamicListTemplate, kListIsAboutToBeBuilt);
  }
  const bool is_choice = list.Type == ControlType::OneOf;
  const bool packs_slots =
      is_choice && (test.variable_id == VARIABLE_ID_BOOT_MANAGER || test.variable_id == VARIABLE_ID_DRIVER_MANAGER);
  const uint16_t count = CountEntries(test);
  uint16_t hidden = 0;
  for (uint16_t index = 0; index < count; ++index) {
    if (!is_choice && ListsBootEntries(test.variable_id) && IsBootMenuEntryDisabled(index)) continue;
    if (IsHiddenEntry(list, test.variable_id, index)) {
      ++hidden;
      continue;
    }
    const auto clone = std::make_shared<CONTROL_INFO>(list);
    const uint16_t value = packs_slots ? index - hidden : index;
    if (!SetControlConditionValue(*clone, value)) return;
    EntryTexts texts;
    if (is_choice) texts = PrepareSlotChoice(*clone, test.info->Kind, value, index + 1 - hidden);
    if (list.Type == ControlType::Ref) texts = SetDynamicControlText(*clone, test.info->Kind, value);
    AppendEntryRow(form, clone, texts);
  }
}

const PAGE_INFO* FindPageMenuPage() {
  for (const auto& page : gPages) {
    if (!page->Handle) continue;
    for (const CONTROL_INFO* control : page->Controls) {
      const SPECIAL_GUID_INFO* special = nullptr;
      const bool is_list = GetControlConditionValue(*control, &special) == kDynamicListTemplate;
      if (is_list && special && special->Kind == SpecialKind::PageMenu) return page.get();
    }
  }
  return nullptr;
}
