/*
 * Checks how default settings are put together and how a user's own defaults are saved and brought
 * back. The helpers build images of NVAR records, which the first test searches directly and the
 * others publish as the StdDefaults and MfgDefaults variables. After forms are loaded, the tests
 * compare whole cache entries, where single bytes show which source won. Stored values lie at the
 * bottom, defaults of controls go over them and the published stores come last, while passwords
 * keep their current bytes.
 */
#include "engine/settings/defaults.h"

#include <gmock/gmock.h>

#include <numeric>

#include "engine/security/passwords.h"
#include "engine/settings/nvar_store.h"
#include "engine/settings/save.h"
#include "platform/base/byte_reader.h"
#include "tests/support/forms_rig.h"

namespace {

using namespace ifr;
using namespace std::literals;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint8_t kNamed = NVAR_HEADER::kValid | NVAR_HEADER::kAsciiName | NVAR_HEADER::kInlineGuid;
// Marks a newer version that has no name or GUID of its own and is reached through the link of the
// record before it.
constexpr uint8_t kLater = NVAR_HEADER::kValid | NVAR_HEADER::kDataOnly;

// The size field counts the 10 header bytes as well as the body. The link is measured from the
// start of the record, so one equal to the size leads to the record right behind it.
Code Record(uint8_t attributes, const Code& body, uint32_t next = NVAR_HEADER::kNoNext) {
  return Pack(NVAR_HEADER{NVAR_HEADER::kSignature, static_cast<uint16_t>(10 + body.size()), next, attributes}, body);
}

Code Named(std::string_view name, const Code& data, const EFI_GUID& guid = kStoreGuid) {
  return Record(kNamed, Pack(guid, name, data));
}

// Appends a four-byte extended header whose second byte is the checksum. It is chosen so that the
// two size bytes and everything from the attributes at offset 9 to the end add up to error modulo
// 256: 0 makes a valid record, 1 a bad one. The link at offsets 6 to 8 is left out of the sum.
Code Checksummed(uint8_t attributes, const Code& body, uint8_t error) {
  Code record = Record(attributes | NVAR_HEADER::kExtendedHeader, Pack(body, Code{1, 0, 4, 0}));
  record.end()[-3] = error - std::accumulate(record.begin() + 9, record.end(), record[4] + record[5]);
  return record;
}

TEST(NvarStore, FindsTheNewestValidVersion) {
  const Code body = Pack(kStoreGuid, "V"sv, Code{1});
  const auto first = [&](uint32_t gap) { return Record(kNamed, body, 10 + body.size() + gap); };
  // A deleted record or a wrong checksum is passed over, while erased bytes end the search before
  // the V behind them. A chain falls back to its last good version, but one that leaves the image
  // yields nothing. The GUID area is counted back from the end of the image, so index 1 is the
  // first of the two GUIDs there.
  const struct {
    const char* what;
    Codes records;
    Code expected;
  } kCases[] = {
      {"other name and GUID", {Named("W", {7}), Named("V", {8}, kFormSet), Named("V", {1})}, {1}},
      {"GUID area, wide name", {Record(0x80, Pack(uint8_t{1}, u'V', u'\0', Code{2})), Pack(kStoreGuid, kFormSet)}, {2}},
      {"chain", {first(0), Record(kLater, {2}, 11), Record(kLater, {3, 3})}, {3, 3}},
      {"chain into a bad version", {first(0), Checksummed(kLater, {2}, 1)}, {1}},
      {"chain out of the image", {first(500)}, {}},
      {"right checksum", {Checksummed(kNamed, body, 0)}, {1}},
      {"wrong checksum", {Checksummed(kNamed, body, 1), Named("V", {2})}, {2}},
      {"deleted record", {Record(kNamed & ~NVAR_HEADER::kValid, body), Named("V", {2})}, {2}},
      {"erased flash", {Code(16, 0xFF), Named("V", {2})}, {}},
      {"name without an end", {Record(kNamed, Pack(kStoreGuid, 'V'))}, {}},
      {"GUID index outside", {Record(0x82, Pack(uint8_t{200}, "V"sv, Code{2}))}, {}},
      {"extended header too long", {Record(kNamed | NVAR_HEADER::kExtendedHeader, Pack(body, uint16_t{99}))}, {}},
  };
  for (const auto& each : kCases) {
    const Code image = Join(each.records);
    const ByteSpan found = NVAR_STORE(image).NvarGetVariable(u"V", kStoreGuid).value_or(ByteSpan());
    EXPECT_EQ(Code(found.begin(), found.end()), each.expected) << each.what;
  }
}

struct Defaults : testing::Test, FormsRig {
  void SetDefaultsStore(const char16_t* name, const Codes& records) {
    machine.variables.Set(name, Guid("4599D26F-1A11-49B8-B91F-858745CFF824"), Join(records));
  }
  // Fills both 40-byte password fields with one value and adds the setting that follows them at
  // offset 80.
  static Code Passwords(uint8_t password, uint8_t quiet_boot) { return Pack(Code(80, password), quiet_boot); }
};

TEST_F(Defaults, StoresOverrideControlsWhichOverrideStoredValues) {
  machine.variables.Set(u"Plain", kStoreGuid, Code{9, 9, 9});
  Store(VARIABLE_ID_ZEPLVX_SETUP, Passwords(7, 0));
  Store(VARIABLE_ID_BOOT_ORDER, Code{1, 0});
  Store(VARIABLE_ID_DRIVER_ORDER, Code{1, 0});
  machine.variables.Set(u"DefaultBootOrder", Guid("45CF35F6-0D6E-4D04-856A-0370A5B16F53"), Code{2, 0});
  SetDefaultsStore(u"StdDefaults",
                   {Named("Plain", {1}), Named("ZEPLVXSetup", Passwords(0, 1), PasswordVariable::kGuid)});
  SetDefaultsStore(u"MfgDefaults", {Named("Fixed2", {4, 4, 4}, kFixedGuid)});
  Load({EfiVarStore(2, "Plain", 3), Numeric({1, 0, 0, 2}, {Default(5)}),
        Numeric({2, 1, 0, 2}, {Default(5), Default(6, 0x20)})});

  // Byte 0 comes from StdDefaults, which beats the control's 5; byte 1 is the default of control
  // 2; byte 2, which no source covers, keeps the stored 9.
  EXPECT_THAT(Cached(Control(1).VariableId, gOptimalCache), ElementsAre(1, 5, 9));
  // StdDefaults has no say in the failsafe values: control 1 has no failsafe default and gives 0,
  // control 2 gives 6.
  EXPECT_THAT(Cached(Control(1).VariableId, gFailsafeCache), ElementsAre(0, 6, 9));
  EXPECT_THAT(Cached(2, gFailsafeCache), ElementsAre(4, 4, 4));
  // The password bytes stay at the stored 7, although the defaults hold 0; the byte after them
  // takes the default 1.
  EXPECT_EQ(Cached(VARIABLE_ID_ZEPLVX_SETUP, gOptimalCache), Passwords(7, 1));
  EXPECT_THAT(Cached(VARIABLE_ID_BOOT_ORDER, gOptimalCache), ElementsAre(2, 0));
  // An order without a default is left empty; the stored order is not carried over.
  EXPECT_THAT(Cached(VARIABLE_ID_BOOT_ORDER, gFailsafeCache), IsEmpty());
  EXPECT_THAT(Cached(VARIABLE_ID_DRIVER_ORDER, gOptimalCache), IsEmpty());
}

TEST_F(Defaults, ControlDefaultsAloneLeavePlainVariablesAsStored) {
  machine.variables.Set(u"Plain", kStoreGuid, Code{9});
  Load({EfiVarStore(2, "Plain", 1), Numeric({1, 0, 0, 2}, {Default(5, 0x20)}), Numeric({2}, {Default(6, 0x20)})});
  VARIABLE_CACHE cache;
  ASSERT_EQ(BuildCacheFromControlDefaults(cache, DefaultKind::Failsafe), EFI_SUCCESS);
  // The failsafe default 5 is not applied to a plain variable here, whereas the question in the
  // driver's store below takes its 6.
  EXPECT_EQ(cache[Control(1).VariableId][0], 9);
  EXPECT_EQ(cache[Control(2).VariableId][0], 6);
}

TEST_F(Defaults, TheFirstBootCreatesThePasswordVariable) {
  SetDefaultsStore(u"StdDefaults", {Named("ZEPLVXSetup", Passwords(0, 1), PasswordVariable::kGuid)});
  driver.Publish(ScriptedFormDriver::WithStore({Form(1, {Numeric({1, 0, EFI_IFR_FLAG_CALLBACK})})}));
  EXPECT_EQ(InitVariablesToDefaults(), EFI_SUCCESS);
  EXPECT_EQ(Stored(VARIABLE_ID_ZEPLVX_SETUP), Passwords(0, 1));
  EXPECT_THAT(driver.actions, ElementsAre(EFI_BROWSER_ACTION_FORM_OPEN, EFI_BROWSER_ACTION_RETRIEVE));
}

TEST_F(Defaults, UserDefaultsFollowAMovedVariableAndLeavePasswordsAndOrders) {
  Store(VARIABLE_ID_ZEPLVX_SETUP, Passwords(1, 1));
  Store(VARIABLE_ID_BOOT_ORDER, Code{1, 0});
  Load({Numeric({1})});
  EXPECT_EQ(RestoreUserDefaults(), EFI_NOT_FOUND);
  SetValue(1, 42);
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  const uint32_t old_id = Control(1).VariableId;

  Store(VARIABLE_ID_ZEPLVX_SETUP, Passwords(2, 0));
  Store(VARIABLE_ID_BOOT_ORDER, Code{2, 0});
  // The added store in front shifts the variable numbers, so the saved defaults must be matched by
  // something other than the number.
  driver.Publish(
      FormSet({EfiVarStore(2, "New", 1), VarStore(1, "Config", driver.kStoreSize), Form(1, {Numeric({1})})}));
  EnterSetup();
  ASSERT_NE(Control(1).VariableId, old_id);
  EXPECT_EQ(RestoreUserDefaults(), EFI_SUCCESS);
  EXPECT_EQ(Value(1), 42u);
  // The password bytes stay as they are now, 2, and only the setting behind them returns to its
  // saved 1.
  EXPECT_EQ(Cached(VARIABLE_ID_ZEPLVX_SETUP), Passwords(2, 1));
  EXPECT_THAT(Cached(VARIABLE_ID_BOOT_ORDER), ElementsAre(2, 0));
  EXPECT_TRUE(gSettingsModified);
}

TEST_F(Defaults, UserDefaultsSurviveAFailedSaveAndACutBlobIsReadAsFarAsItGoes) {
  Store(2, Code{5, 0});
  Load({Numeric({1})});
  SetValue(1, 1);
  SaveUserDefaults();
  const Code blob = Stored(VARIABLE_ID_USER_DEFAULTS);
  SetValue(1, 2);
  machine.variables.FailWrites(u"Fixed3", EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(SaveUserDefaults(), EFI_OUT_OF_RESOURCES);
  // The failed save must put the earlier blob back in the cache, or a later restore would use
  // defaults that were not stored.
  EXPECT_EQ(Cached(VARIABLE_ID_USER_DEFAULTS), blob);

  // One missing byte damages the last entry only: variable 2 returns to 5, while the driver's
  // value stays at 2 instead of the saved 1.
  ASSERT_TRUE(gCurrentCache[VARIABLE_ID_USER_DEFAULTS].Resize(blob.size() - 1));
  gCurrentCache[2][0] = 6;
  RestoreUserDefaults();
  EXPECT_EQ(Cached(2)[0], 5);
  EXPECT_EQ(Value(1), 2u);
}

}  // namespace
