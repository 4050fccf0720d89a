/*
 * Checks the Secure Boot page against the variables that the firmware and the board keep. A test
 * first puts keys or switches into the fake store and only then calls PowerOn, since the driver
 * already compares the two switches as it starts. After that it changes the board's control or the
 * firmware's variable, saves, and looks at the stored switches and the cached value.
 */
#include <gmock/gmock.h>

#include "board/service/setup_service.h"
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
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// The namespace of SecureBootEnable, the firmware's own switch; the board's switch lies under the
// main form set's GUID.
constexpr EFI_GUID kFirmwareSwitchGuid = Guid("F0A30BC7-AF08-4556-99C4-001009C93A44");

// Builds a signature list with one entry: a header of 28 bytes, an owner GUID of 16 that stays
// zero, then the contents. For 23 characters the list has 67 bytes and its signature size is 39.
// The contents need not be a real certificate.
Bytes Certificate(std::string_view contents) {
  Bytes list(44 + contents.size());
  WriteAt(list, 0, EFI_SIGNATURE_LIST{EFI_CERT_X509_GUID, uint32_t(list.size()), 0, uint32_t(16 + contents.size())});
  std::ranges::copy(contents, list.begin() + 44);
  return list;
}

// Signature lists may follow one another in one variable, which is how a key variable holds
// several certificates. The first is taken by value, so the caller's copy stays as it was.
Bytes Joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct SecureBootDriver : EngineTest {
  // Names that begin with d belong to the image security database, while PK and KEK are global.
  // The factory copy is global for each of them.
  void SetKey(std::u16string name, const Bytes& key, const Bytes& factory = {}) {
    machine.variables.Set(name, name[0] == u'd' ? kImageSecurityDatabaseGuid : kGlobalVariableGuid, key);
    machine.variables.Set(name + u"Default", kGlobalVariableGuid, factory);
  }
  // An empty optional writes nothing, so that switch does not exist at power-on, which is a
  // different case from a stored 0.
  void SetSwitches(std::optional<uint8_t> firmware, std::optional<uint8_t> setup) {
    if (firmware) machine.variables.SetValue(u"SecureBootEnable", kFirmwareSwitchGuid, *firmware, kVariableStoredBoot);
    if (setup) machine.variables.SetValue(kSecureBootSetupName, kMainFormSetGuid, *setup, kVariableStoredBoot);
  }
  // The part has to be fitted before the board starts, and the variables have to be in place
  // before this call.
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
    // No option has the current value. The empty text matches no expected row, so the test fails
    // there.
    return u"";
  }
};

TEST_F(SecureBootDriver, TheKeyStatusPageShowsWhatEachKeyHolds) {
  const Bytes own = Certificate("a certificate that the owner has enrolled");
  const Bytes factory = Certificate("the maker's certificate");
  SetKey(u"PK", own);
  SetKey(u"KEK", Joined(own, factory), factory);
  SetKey(u"db", factory, factory);
  // The contents mark this as a test key, and that shows instead of Custom although a factory
  // value exists.
  SetKey(u"dbx", Certificate("Koru test certificate 1: not for shipping"), factory);
  // These 30 bytes are too short for a list with a signature in it, yet the row must show that
  // something is enrolled.
  SetKey(u"dbt", Bytes(30, 0xA5));
  PowerOn();
  const std::pair<std::u16string_view, std::u16string_view> rows[] = {
      {u"Platform Key (PK)", u"Custom"},        {u"Key Exchange Keys (KEK)", u"Factory and Custom"},
      {u"Allowed Signatures (db)", u"Factory"}, {u"Forbidden Signatures (dbx)", u"Test Key"},
      {u"Time Stamp Keys (dbt)", u"Custom"},    {u"Recovery Keys (dbr)", u"Not Enrolled"},
  };
  // The recovery keys were never set, so their row shows a missing variable.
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
// The firmware's switch wins wherever it exists: 0 with a saved 1 shows 0. The saved one counts
// only without it, and with neither the page shows 0.
INSTANTIATE_TEST_SUITE_P(SecureBootDriver, Switches,
                         testing::Values(std::tuple(1, kNone, 1), std::tuple(1, 0, 1), std::tuple(0, 1, 0),
                                         std::tuple(kNone, 1, 1), std::tuple(kNone, kNone, 0)));

// Both switches are on at power-on. A save hands the board's switch over only when it changed the board's switch, and
// otherwise the board takes the firmware's, which the firmware's own page writes as soon as it is changed.
struct SwitchChange {
  const char* what;
  bool board_off;
  bool firmware_off;
  uint8_t after;  // both switches, the board's stored and cached
};

struct Saving : SecureBootDriver, testing::WithParamInterface<SwitchChange> {};

TEST_P(Saving, KeepsWhatTheUserChangedOnEitherPage) {
  SetSwitches(1, 1);
  PowerOn();
  InstallSetupServiceProtocol();
  const CONTROL_INFO& board = *Page(10091).Controls.front();
  if (GetParam().board_off) Change(board, 0);
  // Written straight to the store, past the board's cache, so the save has to notice that the
  // firmware's switch has moved.
  if (GetParam().firmware_off) machine.variables.SetValue(u"SecureBootEnable", kFirmwareSwitchGuid, uint8_t(0));
  EXPECT_TRUE(SaveAllSettings().empty());
  EXPECT_EQ(machine.variables.Value<uint8_t>(u"SecureBootEnable", kFirmwareSwitchGuid), GetParam().after);
  EXPECT_EQ(machine.variables.Value<uint8_t>(kSecureBootSetupName, kMainFormSetGuid), GetParam().after);
  // The cache must follow as well, or the page would show the old value and a later save could
  // write it back.
  EXPECT_EQ(Value(board), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(SecureBootDriver, Saving,
                         testing::Values(SwitchChange{"nothing", false, false, 1},
                                         SwitchChange{"board", true, false, 0},
                                         SwitchChange{"firmware", false, true, 0}),
                         [](const auto& info) { return info.param.what; });

TEST_F(SecureBootDriver, ASwitchThatTheFirmwareRefusesIsNamedAndStaysOn) {
  SetSwitches(1, 1);
  // The refusal can be set before power-on because both switches agree, and then starting up
  // writes neither of them.
  machine.variables.FailWrites(u"SecureBootEnable");
  PowerOn();
  const CONTROL_INFO& board = *Page(10091).Controls.front();
  Change(board, 0);
  NoteUserChange(board);
  const UnkeptSettings unkept = SaveAllSettings();
  // Compares addresses, so exactly this one control must be named.
  EXPECT_THAT(FindUnsavedQuestions(unkept.variables), ElementsAre(&board));
  EXPECT_EQ(machine.variables.Value<uint8_t>(u"SecureBootEnable", kFirmwareSwitchGuid), 1);
  // The board's switch must not stay at 0 alone, or the two would disagree after a refused save.
  EXPECT_EQ(machine.variables.Value<uint8_t>(kSecureBootSetupName, kMainFormSetGuid), 1);
}

struct Agreeing : SecureBootDriver, testing::WithParamInterface<uint8_t> {};

TEST_P(Agreeing, APowerOnWritesNeitherSwitch) {
  SetSwitches(GetParam(), GetParam());
  PowerOn();
  // Both values are tried, since a needless write could hide behind only one of them.
  EXPECT_THAT(machine.variables.writes, Not(Contains(u"SecureBootEnable")));
  EXPECT_THAT(machine.variables.writes, Not(Contains(kSecureBootSetupName)));
}

INSTANTIATE_TEST_SUITE_P(SecureBootDriver, Agreeing, testing::Values(0, 1));

// A board's store that other firmware made, with the runtime attribute.
TEST_F(SecureBootDriver, AStoreWithOtherAttributesTakesTheFirmwaresSwitch) {
  SetSwitches(1, std::nullopt);
  machine.variables.SetValue(kSecureBootSetupName, kMainFormSetGuid, uint8_t(0), kVariableStoredRuntime);
  PowerOn();
  // The board's 0 is already replaced at power-on, before any save.
  EXPECT_EQ(machine.variables.Value<uint8_t>(kSecureBootSetupName, kMainFormSetGuid), 1);
  WriteAllSettings();
  // The save must not hand the board's old 0 to the firmware.
  EXPECT_EQ(machine.variables.Value<uint8_t>(u"SecureBootEnable", kFirmwareSwitchGuid), 1);
}

// The firmware's own defaults leave its switch as it is.
TEST_F(SecureBootDriver, TheDefaultsKeepTheFirmwaresSwitch) {
  SetSwitches(1, 1);
  PowerOn();
  InstallSetupServiceProtocol();
  LoadValuesFromCache(gOptimalCache, nullptr);
  // Loading the defaults must leave the cached switch on, and the save after it must not turn the
  // firmware's off.
  EXPECT_EQ(Value(*Page(10091).Controls.front()), 1);
  WriteAllSettings();
  EXPECT_EQ(machine.variables.Value<uint8_t>(u"SecureBootEnable", kFirmwareSwitchGuid), 1);
}

}  // namespace
