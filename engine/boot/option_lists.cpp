#include "engine/boot/option_lists.h"

#include <algorithm>

#include "engine/boot/legacy_order.h"
#include "engine/boot/names.h"
#include "engine/engine_state.h"
#include "engine/forms/control_edit.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/languages.h"
#include "engine/settings/variable_cache.h"
#include "resources/strings.h"

namespace {

constexpr uint8_t kOrdinaryChoice = 0x01;
constexpr uint8_t kDefaultChoice = 0x11;

struct Choice {
  EFI_STRING_ID text;
  uint16_t value;
  bool is_default = false;
};

// A copy of the form's own first option, which fixes the length and the value type of the new ones. Empty when there
// is none that will do.
std::vector<uint8_t> ReadOptionTemplate(const CONTROL_INFO& control) {
  const ByteSpan option = IfrOp(control.IfrOp).FindInScope(EFI_IFR_ONE_OF_OPTION_OP).Tail(0);
  if (option.size() <= sizeof(EFI_IFR_ONE_OF_OPTION) || option.size() > kMaxOptionOpSize) return {};
  return {option.begin(), option.end()};
}

void WriteChoices(CONTROL_INFO& control, std::vector<uint8_t> option, std::span<const Choice> choices) {
  uint8_t* question = GrowControlOpForOptions(choices.size(), control);
  if (!question) return;

  EFI_IFR_ONE_OF_OPTION fields = IfrOp(option.data()).As<EFI_IFR_ONE_OF_OPTION>();
  fields.Header = {EFI_IFR_ONE_OF_OPTION_OP, static_cast<uint8_t>(option.size())};
  const size_t value_size = std::min(option.size() - sizeof(fields), sizeof(Choice::value));
  uint8_t* out = question + IfrOp(question).Length();
  for (const Choice& choice : choices) {
    fields.Option = choice.text;
    fields.Flags = choice.is_default ? kDefaultChoice : kOrdinaryChoice;
    std::memcpy(out, &fields, sizeof(fields));
    std::memcpy(out + sizeof(fields), &choice.value, value_size);
    out += option.size();
  }
  const EFI_IFR_OP_HEADER end = {EFI_IFR_END_OP, sizeof(end)};
  std::memcpy(out, &end, sizeof(end));
  control.Help = GetIfrHelpToken(question);
}

// Keeps the string of each list position from one build to the next, since string ids are never given back.
class StringCache {
 public:
  // An id means nothing in another package.
  void UsePackage(EFI_HII_HANDLE package) {
    if (std::exchange(package_, package) != package) ids_.clear();
  }

  EFI_STRING_ID Get(EFI_HII_HANDLE package, size_t slot, std::u16string_view text) {
    if (package != package_) return HiiNewStringAllLanguages(package, text);
    ids_.resize(std::max(ids_.size(), slot + 1), kInvalidStringId);
    EFI_STRING_ID& id = ids_[slot];
    const auto held = id == kInvalidStringId ? std::nullopt : HiiGetStringByLang(package, id);
    if (held == text) return id;
    // After an edit, rows that are not rebuilt may still show the old text under the old id.
    id = held && !gValueChanged ? HiiSetStringAllLanguages(package, id, text) : HiiNewStringAllLanguages(package, text);
    return id;
  }

 private:
  EFI_HII_HANDLE package_ = nullptr;
  std::vector<EFI_STRING_ID> ids_;
};

StringCache boot_strings;
StringCache driver_strings;
StringCache disabled_string;
// The language question's prompt and help, copied into the driver's package. Its form is parsed again on every visit.
StringCache language_texts;

Choice DisabledChoice(EFI_HII_HANDLE package, uint16_t marker) {
  disabled_string.UsePackage(package);
  return {disabled_string.Get(package, 0, HiiText(Str::Disabled)), marker};
}

void BuildOrderList(const OptionKind& kind, EFI_STRING_ID (*string_id)(EFI_HII_HANDLE, size_t), CONTROL_INFO& control,
                    size_t default_index) {
  auto option = ReadOptionTemplate(control);
  if (option.empty()) return;
  std::vector<Choice> choices;
  for (size_t index = 0; index < kind.options.size(); ++index) {
    if (gHideHiddenOptions && kind.options[index].IsHidden()) continue;
    choices.push_back({string_id(control.Handle, index), kind.options[index].Number, index == default_index});
  }
  choices.push_back(DisabledChoice(control.Handle, kind.marker));
  WriteChoices(control, std::move(option), choices);
}

enum LanguageText : size_t { kLanguagePrompt, kLanguageHelp };

EFI_STRING_ID CopyToOwnPackage(EFI_HII_HANDLE package, EFI_STRING_ID id, LanguageText slot) {
  language_texts.UsePackage(gEngineHiiHandle);
  return language_texts.Get(gEngineHiiHandle, slot, HiiText(package, id));
}

}  // namespace

const uint8_t* GetControlCondition(const CONTROL_INFO* control, uint32_t* variable_id) {
  const SpecialConditionTest special = FindSpecialConditionTest(*control);
  *variable_id = special.test ? special.variable_id : GetConditionVariable(*control);
  return special.test.Address();
}

// The names of the languages are in the driver's package, and a control has one package for all its texts.
void BuildLanguageOptions(CONTROL_INFO* control) {
  auto option = ReadOptionTemplate(*control);
  if (option.empty()) return;
  if (control->Handle != gEngineHiiHandle) {
    const EFI_STRING_ID help = CopyToOwnPackage(control->Handle, control->Help, kLanguageHelp);
    const EFI_STRING_ID prompt = CopyToOwnPackage(control->Handle, GetIfrPromptToken(control->IfrOp), kLanguagePrompt);
    if (!SetControlPrompt(*control, prompt)) return;
    SetControlHelp(*control, help);
    control->Handle = gEngineHiiHandle;
  }

  std::vector<Choice> choices;
  for (LANGUAGE_ENTRY& language : gLanguages) {
    language.NameStringId = HiiSetStringAllLanguages(gEngineHiiHandle, language.NameStringId, language.Name);
    choices.push_back({language.NameStringId, static_cast<uint16_t>(choices.size())});
  }
  WriteChoices(*control, std::move(option), choices);
}

void BuildBootOptionList(CONTROL_INFO* control, uint16_t default_index) {
  boot_strings.UsePackage(control->Handle);
  BuildOrderList(kBootOptions, GetBootOptionStringId, *control, default_index);
}

void BuildDriverOptionList(CONTROL_INFO* control, uint16_t default_index) {
  driver_strings.UsePackage(control->Handle);
  BuildOrderList(kDriverOptions, GetDriverOptionStringId, *control, default_index);
}

void BuildLegacyDeviceOptionList(CONTROL_INFO* control, uint16_t default_index) {
  auto option = ReadOptionTemplate(*control);
  if (option.empty() || !gCurrentBootOption) return;
  if (IfrOp(control->IfrOp).Code() == EFI_IFR_ONE_OF_OP) {
    const size_t entries = gCurrentBootOption->LegacyGroupOffset + LEGACY_DEV_ORDER_GROUP::kHeaderSize;
    if (!SetControlVarOffset(*control, static_cast<uint16_t>(entries + GetIfrVarOffset(*control)))) return;
  }

  std::vector<Choice> choices;
  for (const LEGACY_DEVICE_ENTRY& device : gCurrentBootOption->LegacyDevices) {
    choices.push_back(
        {HiiNewStringAllLanguages(control->Handle, device.Name), device.BbsIndex, choices.size() == default_index});
  }
  choices.push_back(DisabledChoice(control->Handle, gBootOrderMarker));
  WriteChoices(*control, std::move(option), choices);
}

EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE package, size_t index) {
  if (index >= gBootOptions.size()) return kInvalidStringId;
  const char16_t* name = GetBootOptionName(gBootOptions[index]);
  return boot_strings.Get(package, index, name ? name : gBootOptions[index].Description.c_str());
}

EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE package, size_t index) {
  if (index >= gDriverOptions.size()) return kInvalidStringId;
  return driver_strings.Get(package, index, gDriverOptions[index].Description);
}
