#include "engine/boot/key_options.h"

#include "engine/boot/boot_options.h"
#include "engine/boot/numbered_variables.h"
#include "platform/base/byte_reader.h"
#include "platform/base/collation.h"
#include "platform/base/variable.h"
#include "platform/uefi/console.h"

std::vector<KEY_OPTION_ENTRY> gKeyOptions;

namespace {

constexpr uint32_t kKeyOptionsSupported = 0x1;

// KeyData has one bit for each modifier, from here up, in the order of this table.
constexpr int kFirstModifierBit = 8;
constexpr int kKeyCountShift = 30;
constexpr uint32_t kMenuKeyPressed = 0x100;
constexpr uint32_t kSystemRequestPressed = 0x200;
constexpr uint32_t kModifierStates[] = {
    EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED,
    EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED,
    EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED,
    EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED,
    kMenuKeyPressed,
    kSystemRequestPressed,
};

uint32_t ShiftStateOf(uint32_t key_data) {
  uint32_t state = EFI_SHIFT_STATE_VALID;
  for (size_t i = 0; i < std::size(kModifierStates); ++i) {
    if (key_data >> (kFirstModifierBit + i) & 1) state |= kModifierStates[i];
  }
  return state;
}

// 0 when there is no such option.
uint32_t BootOptionCrc(uint16_t number) {
  const Buffer option = GetVariableData(kBootOptions.VariableName(number).c_str(), kGlobalVariableGuid);
  uint32_t crc = 0;
  if (!option.empty()) gBS->CalculateCrc32(option.data(), option.size(), &crc);
  return crc;
}

void AnnounceKeyOptionSupport() {
  uint32_t attributes = kVariableRuntime;
  const uint32_t support = GetVariableAs<uint32_t>(u"BootOptionSupport", kGlobalVariableGuid, &attributes).value_or(0);
  SetVariableData(u"BootOptionSupport", kGlobalVariableGuid, attributes, BytesOf(support | kKeyOptionsSupported));
}

}  // namespace

std::optional<KEY_OPTION_ENTRY> ParseKeyOption(ByteSpan variable) {
  ByteReader reader(variable);
  const auto key_data = reader.U32();
  const auto crc = reader.U32();
  const auto boot_option = reader.U16();
  if (!key_data || !crc || !boot_option) return std::nullopt;

  KEY_OPTION_ENTRY entry = {.ShiftState = ShiftStateOf(*key_data), .BootOption = *boot_option, .BootOptionCrc = *crc};
  for (uint32_t count = *key_data >> kKeyCountShift; count > 0; --count) {
    const auto key = reader.Read<EFI_INPUT_KEY>();
    if (!key) return std::nullopt;
    entry.ScanCode |= key->ScanCode;
    entry.UnicodeChar |= key->UnicodeChar;
  }
  return entry;
}

void AddKeyOption(const std::u16string& name) {
  const auto entry = ParseKeyOption(GetVariableData(name.c_str(), kGlobalVariableGuid));
  if (entry && entry->BootOptionCrc != 0 && entry->BootOptionCrc == BootOptionCrc(entry->BootOption)) {
    gKeyOptions.push_back(*entry);
  }
}

void RegisterKeyOptions() {
  gKeyOptions.clear();
  AnnounceKeyOptionSupport();
  for (const auto& variable : MatchNumberedVariables(LocateUnicodeCollation(), ListVariableNames(), u"Key")) {
    AddKeyOption(variable.name);
  }
}
