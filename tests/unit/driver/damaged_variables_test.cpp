// Variables that an operating system can write, cut short, made longer or filled with noise: the driver still starts,
// the power-on flow boots the machine or opens setup, and setup saves.
#include <random>

#include "app/layout/pages.h"
#include "engine/boot/boot_options.h"
#include "engine/boot/legacy_order.h"
#include "engine/power_on/post_and_boot.h"
#include "platform/base/format.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/board_services.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/board_stores.h"
#include "platform/uefi/request_variables.h"
#include "refboard/pictures/image_resources.h"
#include "tests/support/boot_test.h"
#include "tests/support/setup_test.h"

namespace {

using fake::Outcome;

// Shared by the drive and the boot options, so that an undamaged option leads to the file on this
// drive.
const fake::DevicePath kDisk = fake::DevicePath().PciRoot().Pci(9, 0);

fake::Bytes BootOptionBytes() { return LoadOptionBytes(BOOT_OPTION::kActive, u"os", kDisk.File(u"\\os.efi").bytes()); }

template <typename... Fields>
fake::Bytes Join(const Fields&... fields) {
  // Appends the raw bytes of the fields in the order given. Each field is inserted by itself, so
  // there is no padding between them as there could be in a struct: a uint32_t followed by a
  // uint16_t takes six bytes.
  fake::Bytes bytes;
  (bytes.insert(bytes.end(), BytesOf(fields).begin(), BytesOf(fields).end()), ...);
  return bytes;
}

// F12 boots Boot0001.
fake::Bytes KeyOptionBytes() {
  const fake::Bytes option = BootOptionBytes();
  // Follows the layout of a UEFI key option. The top two bits of the first field count the keys,
  // so 1 << 30 announces one. The checksum covers the whole boot option, which ties the key to
  // exactly these bytes of Boot0001; the option's number and the key itself come last.
  return Join(uint32_t{1} << 30, fake::Crc32(option), uint16_t{1}, EFI_INPUT_KEY{SCAN_F12, 0});
}

constexpr EFI_GUID kCmosFailFlagGuid = Guid("C89DC9C7-5105-472C-A743-B1621E142B41");
constexpr EFI_GUID kTileOrderGuid = Guid("4DB88A62-6721-47A0-9082-280B00323594");

struct OsVariable {
  const char16_t* name;
  EFI_GUID vendor;
  // Nothing for a variable that the board's factory values give.
  std::function<fake::Bytes()> natural;
};

// Every variable with runtime access that the driver reads on the way to a boot or through setup.
const OsVariable kVariables[] = {
    {u"Boot0001", kGlobalVariableGuid, BootOptionBytes},
    {u"BootOrder", kGlobalVariableGuid, [] { return Join(uint16_t{1}); }},
    {u"BootNext", kGlobalVariableGuid, [] { return Join(uint16_t{1}); }},
    {u"Driver0001", kGlobalVariableGuid, BootOptionBytes},
    {u"DriverOrder", kGlobalVariableGuid, [] { return Join(uint16_t{1}); }},
    {u"Key0001", kGlobalVariableGuid, KeyOptionBytes},
    {u"PlatformLang", kGlobalVariableGuid, [] { return fake::Bytes{'e', 'n', '-', 'U', 'S', 0}; }},
    {u"OsIndications", kGlobalVariableGuid, [] { return Join(uint64_t{1}); }},
    {u"LegacyDevOrder", kLegacyDevOrderGuid,
     [] {
       return FakeLegacyBios::OrderBytes({{BBS_HARDDISK, {0, 1}}});
     }},
    {u"CMOSfailflag", kCmosFailFlagGuid,
     [] {
       return fake::Bytes{0, 1};
     }},
    {u"SecureErase", kSecureEraseRequest.vendor, [] { return fake::Bytes{1}; }},
    {u"BiosEventLog", kKoruVariableGuid,
     [] {
       // The length is spelled out because the text contains nulls, and a view made from the bare
       // literal would end at the first one. It counts 12 characters and a null, then 9 characters
       // and a null, 23 in total.
       const ByteSpan text = ElementBytes(std::u16string_view(u"[2019/03/07]\0Fast Boot\0", 23));
       return fake::Bytes(text.begin(), text.end());
     }},
    {u"MyFav", kKoruVariableGuid, [] { return Join(uint16_t{1}, uint16_t{2}, uint16_t{3}); }},
    {u"FPLayoutOrder", kTileOrderGuid,
     [] { return Join(uint16_t{0}, uint16_t{1}, uint16_t{2}, uint16_t{3}, uint16_t{4}); }},
    {kSaveCountName, kSaveCountGuid, [] { return Join(uint32_t{7}); }},
    {kSetupVariableName, kSetupVariableGuid, nullptr},
    {u"Timeout", kSetupVariableGuid, nullptr},
    {kOverclockStoreName, kOverclockStoreGuid, nullptr},
    {kVentixName, kSetupVariableGuid, nullptr},
    {kVentixConfigName, kSetupVariableGuid, nullptr},
    {kNetworkStackName, Guid("D1405D16-7AFC-4695-BB12-41459D3695A2"), nullptr},
    {kBoardItemControlName, kBoardItemControlGuid, nullptr},
};

// The values also seed the noise and index kDamageNames, so a new kind must take the same place in
// the enum and in the names, and be added to kDamages to be tested.
enum class Damage { Absent, OneByte, ShortByOne, LongByOne, Huge, Noise1, Noise2, Noise3 };
constexpr Damage kDamages[] = {Damage::Absent, Damage::OneByte, Damage::ShortByOne, Damage::LongByOne,
                               Damage::Huge,   Damage::Noise1,  Damage::Noise2,     Damage::Noise3};
constexpr const char* kDamageNames[] = {"Absent", "OneByte", "ShortByOne", "LongByOne",
                                        "Huge",   "Noise1",  "Noise2",     "Noise3"};

// Expects at least one byte, since pop_back on an empty vector is undefined; the test asserts this
// before calling. For a variable of a single byte, such as SecureErase, OneByte changes nothing
// and ShortByOne leaves no data at all.
fake::Bytes Damaged(fake::Bytes bytes, Damage damage) {
  // A fixed seed gives the same bytes on each run, so a failing case can be repeated, while the
  // three kinds of noise still differ from each other.
  std::mt19937 noise(static_cast<uint32_t>(damage));
  const auto random_byte = [&noise] { return static_cast<uint8_t>(noise()); };
  switch (damage) {
    case Damage::Absent:
      return {};
    case Damage::OneByte:
      bytes.resize(1);
      return bytes;
    case Damage::ShortByOne:
      bytes.pop_back();
      return bytes;
    case Damage::LongByOne:
      bytes.push_back(random_byte());
      return bytes;
    case Damage::Huge:
      // The natural content stays intact at the front, so a reader that checks just the beginning
      // meets valid data with 64 KB of noise behind it.
      std::generate_n(std::back_inserter(bytes), 64 * 1024, random_byte);
      return bytes;
    default:
      // The three kinds of noise keep the natural size, so a check of the size alone does not
      // catch them.
      std::generate(bytes.begin(), bytes.end(), random_byte);
      return bytes;
  }
}

enum class Flow { Boot, Setup };

// The variable is an index into kVariables, which keeps the parameter small and lets CaseName look
// up the name.
struct Case {
  size_t variable;
  Damage damage;
  Flow flow;
};

// Prepares a machine that would boot "os" without waiting for a key, so that whatever goes
// differently in a test comes from the one damaged variable.
struct DamagedVariable : SetupTest, testing::WithParamInterface<Case> {
  DamagedVariable() {
    fake::FileSystem& disk = machine.AddDrive(kDisk);
    disk.Write(u"\\os.efi", machine.images.Define("os", {.entry = [](auto, auto&) -> EFI_STATUS { HaltForever(); }}));
    machine.variables.Set(kBootOptions.VariableName(1), kGlobalVariableGuid, BootOptionBytes());
    machine.variables.SetValue(u"BootOrder", kGlobalVariableGuid, uint16_t{1});
    machine.variables.SetValue(u"Timeout", kSetupVariableGuid, uint16_t{0});
    // Has to be done before the test body runs: variables without a natural function take their
    // content from what the board has stored by then.
    FitBoard();
    refboard::InstallImageResources();
    board_started = true;
  }

  // The image halts forever once started, so a halt is the sign of a boot. Comparing the whole
  // list also rules out that something else was started before it or that it was started twice.
  bool Booted() const { return outcome == Outcome::Halted && machine.images.started == std::vector<std::string>{"os"}; }
};

TEST_P(DamagedVariable, StillLetsTheMachineBootOrOpenSetup) {
  const auto [index, damage, flow] = GetParam();
  const OsVariable& variable = kVariables[index];
  fake::Bytes natural = variable.natural ? variable.natural() : machine.variables.Data(variable.name, variable.vendor);
  ASSERT_FALSE(natural.empty()) << "the board has no such variable";
  // The damage is done before the driver's entry, so the driver meets it on its very first read.
  machine.variables.Set(variable.name, variable.vendor, Damaged(natural, damage));

  ASSERT_EQ(RunDriverEntry(), EFI_SUCCESS);
  if (flow == Flow::Boot) {
    // A long or endless wait for keys ends with the setup key.
    Run(ProcessPostAndBoot);
    if (outcome == Outcome::Waiting && !gShownPage) machine.keyboard.Queue(fake::ScanKey(SCAN_DELETE));
    // The number of passes is limited, so that a flow that neither boots nor opens a page fails
    // the expectation below instead of hanging the run.
    for (int pass = 0; pass < 1000 && outcome == Outcome::Waiting && !gShownPage; ++pass) Settle();
    EXPECT_TRUE(Booted() || gShownPage) << "outcome " << static_cast<int>(outcome);
    return;
  }
  PowerOnWith(fake::ScanKey(SCAN_DELETE));
  ASSERT_TRUE(gShownPage) << "outcome " << static_cast<int>(outcome);
  // A request for the secure erase opens a page of its own, which has no save.
  Press(fake::ScanKey(SCAN_F10));
  Press(fake::kEnter);
  // A completed save resets the machine. Otherwise a page must still be open; waiting without a
  // page, or a halt, is a failure.
  EXPECT_TRUE(outcome == Outcome::Reset || (outcome == Outcome::Waiting && gShownPage))
      << "outcome " << static_cast<int>(outcome);
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  // Makes 16 cases for each variable, eight kinds of damage in two flows.
  for (size_t variable = 0; variable < std::size(kVariables); ++variable) {
    for (const Damage damage : kDamages) {
      for (const Flow flow : {Flow::Boot, Flow::Setup}) cases.push_back({variable, damage, flow});
    }
  }
  return cases;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  // Joins variable, damage and flow, as in Timeout_Huge_Boot. The test framework needs unique
  // names, and the three parts together give one to each case.
  return fake::Utf8(kVariables[info.param.variable].name) + "_" + kDamageNames[static_cast<int>(info.param.damage)] +
         (info.param.flow == Flow::Boot ? "_Boot" : "_Setup");
}

INSTANTIATE_TEST_SUITE_P(, DamagedVariable, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
