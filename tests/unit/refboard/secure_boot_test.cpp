#include <gmock/gmock.h>

#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/settings/save.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/byte_reader.h"
#include "platform/uefi/board_stores.h"
#include "platform/uefi/signature_list.h"
#include "refboard/parts.h"
#include "tests/support/engine_test.h"

namespace {

using fake::Bytes;

constexpr EFI_GUID kFirmwareSwitchGuid = Guid("F0A30BC7-AF08-4556-99C4-001009C93A44");

Bytes Certificate(std::string_view contents) {
  Bytes list(44 + contents.size());
  WriteAt(list, 0, EFI_SIGNATURE_LIST{EFI_CERT_X509_GUID, uint32_t(list.size()), 0, uint32_t(16 + contents.size())});
  std::ranges::copy(contents, list.begin() + 44);
  return list;
}

Bytes Joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct SecureBootDriver : EngineTest {
  void SetKey(std::u16string name, const Bytes& key, const Bytes& factory = {}) {
    machine.variables.Set(name, name[0] == u'd' ? kImageSecurityDatabaseGuid : kGlobalVariableGuid, key);
    machine.variables.Set(name + u"Default", kGlobalVariableGuid, factory);
  }
  void SetSwitches(std::optional<uint8_t> firmware, std::optional<uint8_t> setup) {
    if (firmware) machine.variables.SetValue(u"SecureBootEnable", kFirmwareSwitchGuid, *firmware, kVariableStoredBoot);
    if (setup) machine.variables.SetValue(kSecureBootSetupName, kMainFormSetGuid, *setup, kVariableStoredBoot);
  }
  void PowerOn() {
    refboard::FitPart("secure-boot");
    StartBoard();
    BuildPages();
  }
  static std::u16string Shown(std::u16string_view prompt) {
    const CONTROL_INFO& control = Control(prompt);
    for (const IfrOption& option : GetIfrOptionList(control).options) {
      if (option.value == Value(control)) return HiiText(control.Handle, option.text);
    }
    return u"";
  }
};

TEST_F(SecureBootDriver, TheKeyStatusPageShowsWhatEachKeyHolds) {
  const Bytes own = Certificate("a certificate that the owner has enrolled");
  const Bytes factory = Certificate("the maker's certificate");
  SetKey(u"PK", own);
  SetKey(u"KEK", Joined(own, factory), factory);
  SetKey(u"db", factory, factory);
  SetKey(u"dbx", Certificate("Koru test certificate 1: not for shipping"), factory);
  SetKey(u"dbt", Bytes(30, 0xA5));
  PowerOn();
  const std::pair<std::u16string_view, std::u16string_view> rows[] = {
      {u"Platform Key (PK)", u"Custom"},        {u"Key Exchange Keys (KEK)", u"Factory and Custom"},
      {u"Allowed Signatures (db)", u"Factory"}, {u"Forbidden Signatures (dbx)", u"Test Key"},
      {u"Time Stamp Keys (dbt)", u"Custom"},    {u"Recovery Keys (dbr)", u"Not Enrolled"},
  };
  for (const auto& [row, shown] : rows) EXPECT_EQ(Shown(row), shown) << fake::Utf8(row);
}

// The firmware's switch, the switch that setup saved, and what setup shows.
struct Switches : SecureBootDriver,
                  testing::WithParamInterface<std::tuple<std::optional<uint8_t>, std::optional<uint8_t>, uint64_t>> {};

TEST_P(Switches, TheSwitchShowsTheFirmwaresOnceItHasOne) {
  const auto& [firmware, saved, shown] = GetParam();
  SetSwitches(firmware, saved);
  PowerOn();
  // The first row of the Secure Boot page; the row that leads to the page has the same prompt.
  EXPECT_EQ(Value(*Page(10091).Controls.front()), shown);
}

constexpr std::optional<uint8_t> kNone;
INSTANTIATE_TEST_SUITE_P(SecureBootDriver, Switches,
                         testing::Values(std::tuple(1, kNone, 1), std::tuple(1, 0, 1), std::tuple(0, 1, 0),
                                         std::tuple(kNone, 1, 1), std::tuple(kNone, kNone, 0)));

TEST_F(SecureBootDriver, ASavedSwitchIsHandedToTheFirmware) {
  SetSwitches(1, std::nullopt);
  PowerOn();
  const uint8_t off = 0;
  CacheWriteValue(*FindVariableId(kSecureBootSetupName, kMainFormSetGuid), 0, 1, &off);
  WriteAllSettings();
  EXPECT_EQ(machine.variables.Value<uint8_t>(u"SecureBootEnable", kFirmwareSwitchGuid), 0);
}

}  // namespace
