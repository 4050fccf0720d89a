/*
 * Takes simulated drives through the unlock prompt at power-on, the later freeze and the password
 * changes made from setup. Tests that expect a prompt script the keys first, because Connect
 * raises the prompt and uses them up before it returns. Checks queued among the keys run while the
 * prompt is still on the screen. Afterwards the tests compare the drive's own status bits with
 * what the engine published, reported, cached and stored.
 */
#include "engine/security/drive_security.h"

#include <gmock/gmock.h>

#include "engine/hii/hii_strings.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/byte_reader.h"
#include "platform/base/protocol.h"
#include "platform/uefi/password_events.h"
#include "refboard/dialogs/dialogs.h"
#include "refboard/security/security.h"
#include "tests/support/engine_test.h"
#include "tests/support/secret_watch.h"

namespace {

using namespace fake;
using refboard::AtaPort;
using testing::Contains;
using testing::ElementsAre;

// The power-on screen is up, so a drive is dealt with as soon as it is connected.
struct DriveSecurity : EngineTest {
  DriveSecurity() { StartBoard(); }

  Keyboard& Enter(std::u16string_view text) { return keyboard.Type(text).Press(kEnter); }
  // A failed try needs two presses of Enter: one submits the text, the other closes the box that
  // reports the failure.
  void EnterWrongPasswords(int count) {
    while (count--) Enter(u"wrong").Press(kEnter);
  }
  // The check joins the key script and runs when the keys before it are used up, not at this call.
  // It captures a view, so the text must live until then; the callers pass literals.
  Keyboard& ExpectOnScreen(std::u16string_view text) {
    return keyboard.Then([=, this] { EXPECT_TRUE(machine.console.Shows(text)) << machine.console.Text(); });
  }
  // Sends the ATA command straight to the drive, past the engine. The copy has no bound of its
  // own, so the password must fit the block's Password field.
  void SetMasterPassword(std::string_view password) {
    ATA_PASSWORD_BLOCK block{.Control = ATA_PASSWORD_BLOCK::kMaster};
    std::copy(password.begin(), password.end(), block.Password);
    port.drive.Execute({.Buffer = &block, .ByteCount = sizeof(block), .Command = kAtaSecuritySetPassword});
  }
  bool Is(DriveSecurityStatus state) const { return port.drive.SecurityStatus() & state; }
  // Reads the copy in the cache, which is separate from the stored variable that a test can read
  // through machine.variables.
  DriveSecurityVariable Cached() {
    return ReadAt<DriveSecurityVariable>(CacheCopyVariable(VARIABLE_ID_HDD_SECURITY), 0).value();
  }

  Keyboard& keyboard = machine.keyboard;
  AtaPort port{3, "First SSD"};
};

TEST_F(DriveSecurity, ALockedDriveIsUnlockedConnectedAndFrozenAndItsPasswordForgotten) {
  port.drive.LockWith("OPENSESAME");
  // This drive has no password and so takes no keys from the script, but it accounts for the
  // second verified handle and the DriveCount of 2.
  AtaPort other(4, "Second SSD");
  other.Connect();
  const SecretWatch watch(u"opensesame");
  ExpectOnScreen(u"P3:First SSD");
  ExpectOnScreen(u"Press ESC To Enter Master Password");
  EnterWrongPasswords(2);
  // The drive was locked with upper-case text, so the lower-case entry opens it only because case
  // is folded on the way.
  Enter(u"opensesame");
  const EFI_HANDLE handle = port.Connect();
  EXPECT_FALSE(Is(kSecurityLocked));
  EXPECT_THAT(machine.protocols.connected, Contains(handle));
  EXPECT_EQ(LocateHandles(kDrivePasswordsVerifiedGuid).size(), 2u);
  EXPECT_EQ(machine.protocols.TimesInstalled(kDriveSecurityDoneGuid), 3u);
  EXPECT_EQ(machine.protocols.TimesInstalled(kDrivePromptEndEvent), 1u);
  EXPECT_EQ(machine.variables.Value<DriveSecurityVariable>(DriveSecurityVariable::kName, DriveSecurityVariable::kGuid)
                .value()
                .DriveCount,
            2);

  // The freeze has to follow the unlocking, since a frozen ATA drive refuses security commands
  // until it is power-cycled.
  FreezeSecuredDrives();
  EXPECT_TRUE(Is(kSecurityFrozen) && (other.drive.SecurityStatus() & kSecurityFrozen));
  EXPECT_EQ(watch.Findings(), "");
}

TEST_F(DriveSecurity, EscLeadsToTheMasterPassword) {
  SetMasterPassword("MASTER");
  port.drive.LockWith("USER");
  keyboard.Press(kEsc);
  ExpectOnScreen(u"Enter Master password:");
  keyboard.Then([&] { EXPECT_FALSE(machine.console.Shows(u"Press ESC")); });
  // The user password is wrong at this prompt: it costs a failed try, closed by the second Enter,
  // before the master password is accepted.
  Enter(u"user").Press(kEnter);
  Enter(u"master");
  port.Connect();
  DriveSecurityVariable state;
  ReadHddSecurityStatus(state, 0);
  EXPECT_THAT((std::vector{state.Enabled, state.Locked, state.MasterPasswordInstalled, state.MasterPasswordUsable}),
              ElementsAre(1, 0, 1, 0));
}

TEST_F(DriveSecurity, ADriveThatRefusesFurtherTriesAsksForAPowerCycleOnce) {
  port.drive.LockWith("USER");
  // An ATA drive counts down five tries, after which even the right password is refused until the
  // power is cycled.
  EnterWrongPasswords(5);
  ExpectOnScreen(u"Power-off the system and then power it on to unlock the drive").Press(kEnter);
  port.Connect();
  // A locked drive alone would also be the result if no box had come up; the finished script
  // proves that the last Enter was asked for.
  EXPECT_TRUE(Is(kSecurityLocked) && keyboard.ScriptDone());
  machine.protocols.Install(kDriveSecurityReadyGuid, nullptr);
  EXPECT_FALSE(SetDrivePassword(0, u"NEW", DrivePasswordKind::User));
}

TEST_F(DriveSecurity, FiveWrongMasterPasswordsLeaveItLockedAndAreReported) {
  port.drive.LockWith("USER");
  keyboard.Press(kEsc);
  EnterWrongPasswords(5);
  ExpectOnScreen(u"Invalid Password. HDD is Locked").Press(kEnter);
  port.Connect();
  EXPECT_THAT(machine.status_codes.reported, Contains(StatusCode{0x80000002, 0x03051004}));
}

TEST_F(DriveSecurity, TheOverrideDrawsThePrompt) {
  refboard::InstallDialogOverride();
  port.drive.LockWith("USER");
  Enter(u"user");
  port.Connect();
  EXPECT_FALSE(Is(kSecurityLocked));
  // The drive would be unlocked by the built-in prompt as well, so the log is what shows that the
  // override drew this one.
  EXPECT_THAT(machine.status_codes.log, testing::HasSubstr("override: password: Enter User password:"));
}

TEST_F(DriveSecurity, RecordsOutliveChangesInTheSetOfDrives) {
  AtaPort without_port(0, "No disk information"), first(1, "Goes away"), plain(2, "Plain ATA", DriveBusKind::Ata);
  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(without_port.Connect());
  UninstallProtocol(LocateHandles<EFI_DISK_INFO_PROTOCOL>().front(), info);
  machine.protocols.RemoveHandle(first.Connect());
  port.drive.LockWith("USER");
  Enter(u"user");
  port.Connect();
  plain.Connect();
  // Four drives were connected, but the handle of the second is gone again, which leaves three
  // records.
  ASSERT_EQ(EnumerateSecuredDrives(), 3);
  EXPECT_EQ(HiiText(GetDriveRecord(2)->label), u"HDD2:Plain ATA");
  EXPECT_EQ(HiiText(GetDriveRecord(2)->name), u"Plain ATA");

  machine.protocols.RemoveHandle(GetDriveRecord(0)->controller);
  // Index 0 is now the drive on port 3. Its record holds the password typed at the prompt, so the
  // empty password below can switch security off without asking for the old one.
  EXPECT_EQ(HiiText(WriteIdeSecDevVar(0)), u"P3:First SSD");
  EXPECT_TRUE(SetDrivePassword(0, u"", DrivePasswordKind::User)) << "with the password that the record kept";
  EXPECT_FALSE(Is(kSecurityEnabled));
}

TEST_F(DriveSecurity, SetupSetsChangesAndClearsAPasswordThatNeverReachesTheCache) {
  port.Connect();
  BuildPages();
  const CONTROL_INFO& user = Control(u"Set User Password");
  const CONTROL_INFO& master = Control(u"Set Master Password");
  SelectSecuredDrive(0);
  EXPECT_EQ(RequestHddPasswordChange(user, {}, false), EFI_UNSUPPORTED);
  // Only the controls for the drive's own passwords are accepted here; this one belongs to another
  // password.
  EXPECT_EQ(SetHddPasswordFromControl(Control(u"User Password"), u"ONE"), EFI_UNSUPPORTED);
  EXPECT_EQ(SetHddPasswordFromControl(user, u"ONE"), EFI_SUCCESS);
  EXPECT_EQ(SetHddPasswordFromControl(master, u"TWO"), EFI_SUCCESS);
  UpdateHddSecurityVar();
  // The cache tells that both passwords are installed, but the first byte of the password field
  // stays 0 although ONE was just set.
  EXPECT_THAT(
      (std::vector<int>{Cached().UserPasswordInstalled, Cached().MasterPasswordInstalled, Cached().UserPassword[0]}),
      ElementsAre(1, 1, 0));

  // Changing an installed password takes two steps: a request that carries the current password,
  // then the new text. TWO is the master password, so the request for the user password fails, and
  // the attempt to clear it fails as well. After ONE is accepted the same call succeeds.
  EXPECT_EQ(RequestHddPasswordChange(user, u"TWO", true), EFI_UNSUPPORTED);
  EXPECT_EQ(SetHddPasswordFromControl(user, u""), EFI_DEVICE_ERROR);
  EXPECT_EQ(RequestHddPasswordChange(user, u"ONE", true), EFI_SUCCESS);
  EXPECT_EQ(SetHddPasswordFromControl(user, u""), EFI_SUCCESS);
  EXPECT_FALSE(Is(kSecurityEnabled));
}

TEST_F(DriveSecurity, OnlyAnUnlockedDriveWithAPasswordIsMadeToLockAtTheReset) {
  AtaPort without_password(4, "Open"), still_locked(5, "Locked");
  port.drive.LockWith("USER");
  still_locked.drive.LockWith("USER");
  // The keys serve the three connections in turn: the first drive is unlocked, the second asks
  // nothing, and the two Esc presses leave the third one locked.
  Enter(u"user").Press(kEsc, 2);
  for (AtaPort* each : {&port, &without_password, &still_locked}) each->Connect();
  SetDriveFeaturesBeforeReset();
  // A drive that does not preserve its settings falls back to the locked state at a reset. That
  // matters for the unlocked drive with a password; the others have nothing to lock or are locked
  // already.
  EXPECT_FALSE(port.drive.PreservesSettings());
  EXPECT_TRUE(without_password.drive.PreservesSettings() && still_locked.drive.PreservesSettings());
}

}  // namespace
