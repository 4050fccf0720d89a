#include "board/erase/erase_drives.h"

#include "platform/base/strings.h"
#include "refboard/options.h"
#include "resources/build_settings.h"
#include "tests/support/secret_watch.h"
#include "tests/unit/board/erase/erase_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using enum SecureEraseResult;

struct EraseDrives : EraseTest {
  EraseDrives() { FitHardware(); }

  std::vector<std::u16string> List(EFI_STATUS expected = EFI_SUCCESS) {
    drives.clear();
    EXPECT_EQ(EnumerateEraseDrives(drives), expected);
    commands.clear();
    std::vector<std::u16string> rows;
    for (const auto& drive : drives) rows.push_back(drive->port + u"|" + drive->name + u"|" + drive->capacity);
    return rows;
  }

  void PatchIdentity(size_t word, uint16_t value) {
    spoil = [=](const ATA_COMMAND_BLOCK& command) {
      if (command.Command == kAtaIdentifyDevice) static_cast<uint16_t*>(command.Buffer)[word] = value;
    };
  }

  EraseDriveList drives;
};

TEST_F(EraseDrives, ListsMarkedNamespacesAndThenSataDrivesUntilOneDoesNotAnswer) {
  AddSata();
  AddNvme("Two spaces").namespaces = 2;
  AddNvme("Unmarked", false);
  AddNvme("Namespace not in use").space = {};
  FakeNvme& last = AddNvme("Absurd");
  last.space.Formats[1].BlockSizeLog2 = 200;
  EXPECT_THAT(List(), ElementsAre(u"M2: |Two spaces|1000.2GB", u"M2: |Two spaces|1000.2GB", u"M2: |Absurd|0.0GB",
                                  u"P1|KORU SATA SSD|256.0GB"));
  EXPECT_EQ(drives[1]->EraseDrive(), Success);
  EXPECT_THAT(nvme[0].formats, ElementsAre(Pair(2, 0x200)));
  EXPECT_THAT(last.formats, IsEmpty());

  PatchIdentity(217, 7200);
  EXPECT_EQ(List().size(), 3u) << "a spinning disk is left out";
  last.dead = true;
  EXPECT_EQ(List(EFI_DEVICE_ERROR).size(), 2u);
}

TEST_F(EraseDrives, AnNvmeDriveGetsTheBestEraseThatSuitsIt) {
  FakeNvme& drive = AddNvme("SSD");
  const auto erase = [&] { return List(), drive.formats.clear(), drives[0]->EraseDrive(); };
  drive.identity.FormatAttributes = drive.identity.kHasCryptographicErase;
  for (const auto& [subsystem, setting] : {std::pair{0x38078086, 0x200}, {0x38068086, 0x200}, {0x38088086, 0x400}}) {
    drive.config = {{0, 0x25228086}, {0x2C, subsystem}};
    EXPECT_EQ(erase(), Success);
    EXPECT_THAT(drive.formats, ElementsAre(Pair(1, setting)));
  }
  drive.format_status = EFI_TIMEOUT;
  EXPECT_EQ(erase(), Unsupported);
  drive.identity.AdminCommands = 0;
  EXPECT_EQ(erase(), Unsupported);
  EXPECT_EQ(drives[0]->status, EraseDriveStatus::NotSupported);
  EXPECT_THAT(drive.formats, IsEmpty());
}

TEST_F(EraseDrives, ASataPortIsNamedByTheProcessorsLayout) {
  const struct {
    const char* cpu;
    uint8_t device, function, port;
    const char16_t* label;  // null when the drive is not listed
  } kCases[] = {
      {"870F10", 1, 3, 9, u"P10"},   {"870F10", 8, 3, 5, u"M.2: "},    {"870F10", 8, 3, 4, u""},
      {"870F10", 1, 1, 0, u""},      {"800F11", 1, 1, 0, u"M.2: "},    {"800F11", 8, 1, 3, u"M.2: "},
      {"810F10", 8, 2, 1, u"M.2: "}, {"660F51", 0x11, 0, 1, u"M.2: "}, {"660F51", 0x11, 0, 0, u""},
      {"660F51", 2, 4, 1, u"P2"},    {"820F01", 1, 2, 0, nullptr},
  };
  AHCI_DEVICE& device = AddSata();
  for (const auto& each : kCases) {
    SCOPED_TRACE(&each - kCases);
    refboard::SetOptions(std::string("cpu=") + each.cpu);
    const fake::DevicePath path = fake::DevicePath().PciRoot().Pci(each.device, each.function).Pci(0, 1);
    device.DevicePath = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.get());
    device.Port = each.port;
    ASSERT_EQ(List().size(), each.label ? 1u : 0u);
    if (each.label) {
      EXPECT_EQ(drives[0]->port, each.label);
    }
  }
}

TEST_F(EraseDrives, NoOutcomeLeavesThePasswordOnTheDriveOrInMemory) {
  const struct {
    size_t failing_command;
    EFI_STATUS status;
    SecureEraseResult result;
    std::vector<uint8_t> commands;
  } kCases[] = {
      {0, EFI_TIMEOUT, IdentifyFailed, {0xEC}},
      {1, EFI_DEVICE_ERROR, PasswordNotSet, {0xEC, 0xF1, 0xF6}},
      {1, EFI_SUCCESS, PasswordNotSet, {0xEC, 0xF1, 0xEC, 0xF6}},
      {2, EFI_TIMEOUT, IdentifyFailed, {0xEC, 0xF1, 0xEC, 0xF6}},
      {3, EFI_DEVICE_ERROR, PrepareFailed, {0xEC, 0xF1, 0xEC, 0xF3, 0xF6}},
      {4, EFI_TIMEOUT, EraseFailed, {0xEC, 0xF1, 0xEC, 0xF3, 0xF4, 0xF6}},
      {4, EFI_DEVICE_ERROR, Unsupported, {0xEC, 0xF1, 0xEC, 0xF3, 0xF4, 0xF6}},
      {5, EFI_TIMEOUT, IdentifyFailed, {0xEC, 0xF1, 0xEC, 0xF3, 0xF4, 0xEC, 0xF6}},
      {9, EFI_SUCCESS, Success, {0xEC, 0xF1, 0xEC, 0xF3, 0xF4, 0xEC}},
  };
  std::array<char16_t, sizeof(kErasePassword)> password;
  std::ranges::copy(kErasePassword, password.begin());
  const SecretWatch watch(password.data());
  AddSata();
  List();
  for (const auto& each : kCases) {
    SCOPED_TRACE(&each - kCases);
    commands.clear();
    failures = {{each.failing_command, each.status}};
    EXPECT_EQ(drives[0]->EraseDrive(), each.result);
    EXPECT_EQ(commands, each.commands);
    EXPECT_EQ(sata->drive.SecurityStatus(), kSecuritySupported);
  }
  EXPECT_EQ(watch.Findings(), "");
}

TEST_F(EraseDrives, AnInterruptedEraseCanBeFinishedButAnOwnersPasswordStays) {
  AddSata();
  sata->drive.LockWith("the owner's");
  List();
  EXPECT_EQ(drives[0]->status, EraseDriveStatus::Locked);
  EXPECT_EQ(drives[0]->EraseDrive(), Unsupported);
  EXPECT_TRUE(sata->drive.SecurityStatus() & kSecurityLocked);

  sata->drive.LockWith(kErasePassword);
  List();
  EXPECT_EQ(drives[0]->EraseDrive(), Success);
  EXPECT_THAT(commands, ElementsAre(0xEC, 0xF3, 0xF4, 0xEC));
}

TEST_F(EraseDrives, ADriveThatWasFrozenMeanwhileGetsNoSecurityCommand) {
  AddSata();
  List();
  sata->drive.Freeze();
  EXPECT_EQ(drives[0]->EraseDrive(), Frozen);
  EXPECT_THAT(commands, ElementsAre(0xEC));
}

TEST_F(EraseDrives, TheEstimateComesFromTheLowByteOfTheEraseTime) {
  AddSata();
  for (const auto& [word, seconds] : {std::pair{0x0003, 360u}, {0x0000, 480u}, {0x8100, 480u}}) {
    PatchIdentity(89, word);
    List();
    EXPECT_EQ(drives[0]->EstimatedSeconds(), seconds);
  }
}

}  // namespace
