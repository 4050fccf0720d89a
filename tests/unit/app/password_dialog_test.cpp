/*
 * Drives the password dialog through the whole setup screen with typed keys, then checks the texts
 * on the screen and which password is accepted. The fixture enters setup, opens the security page
 * and types one text for each field. The dialog shows two fields while no password exists and
 * three once there is one, so the texts given must match the state that the earlier steps left
 * behind. The last test takes the same dialog to a drive, which keeps its own password and can
 * refuse a new one.
 */
#include "app/dialogs/password_dialog.h"

#include "app/layout/pages.h"
#include "engine/forms/ifr_access.h"
#include "engine/security/drive_security.h"
#include "engine/security/passwords.h"
#include "engine/settings/variable_cache.h"
#include "refboard/security/security.h"
#include "tests/support/secret_watch.h"
#include "tests/support/setup_test.h"

namespace {

using testing::ElementsAre;

struct PasswordDialog : SetupTest {
  void OpenSecurityPage() {
    EnterSetup();
    OpenPath({u"Main", u"Security"});
  }

  // One text for each field that is shown; Enter leads from field to field, and then presses Ok.
  void Fill(std::initializer_list<std::u16string_view> texts) {
    for (const std::u16string_view text : texts) {
      Type(text);
      Press(fake::kEnter);
    }
    Press(fake::kEnter);
  }
  void SetPassword(std::u16string_view text) {
    Activate(u"Administrator Password");
    Fill({text, text});
  }

  static bool Opens(std::u16string_view text) { return AccessLevelOfPassword(text) == AccessLevel::Administrator; }
};

TEST_F(PasswordDialog, AsksForTheCurrentPasswordOnlyWhenThereIsOne) {
  OpenSecurityPage();
  Activate(u"Administrator Password");
  EXPECT_THAT(Texts(),
              ElementsAre(u"Enter Password", u"Create New Password", u"Confirm New Password", u"Ok", u"Cancel"));
  // The backspace removes the x, which leaves abc. The second text matches it only because case is
  // ignored and é is not taken.
  Fill({u"abx\bc", u"ABéC"});
  EXPECT_EQ(Focused(), u"Administrator Password");
  EXPECT_TRUE(Opens(u"abc"));

  Activate(u"Administrator Password");
  Type(u"Abc\tnew");
  EXPECT_THAT(Texts(), ElementsAre(u"Enter Password", u"Enter Current Password", u"***", u"Create New Password", u"***",
                                   u"Confirm New Password", u"Ok", u"Cancel"));
  Screenshot("password");
  // The tab has already moved the focus to the new password, so the empty text adds nothing and
  // its Enter leads on to the confirmation.
  Fill({u"", u"new"});
  EXPECT_TRUE(Opens(u"new"));
  EXPECT_FALSE(Opens(u"abc"));

  // Loading the defaults must leave the password as it is.
  Press(fake::ScanKey(SCAN_F5));
  Press(fake::kEnter);
  EXPECT_TRUE(Opens(u"new"));
}

TEST_F(PasswordDialog, BackspaceOnNothingAndTypingBeyondTheRoomAreIgnored) {
  OpenSecurityPage();
  const size_t room = GetIfrMaximum(Row(u"Administrator Password").item.control->IfrOp);
  // Five characters more than the field holds: the surplus must be dropped, not refused with the
  // whole text.
  const std::u16string typed(room + 5, u'k');
  Activate(u"Administrator Password");
  Fill({u"\b" + typed, typed});
  EXPECT_TRUE(Opens(typed.substr(0, room)));
  // One character less must fail, or a password cut too short would go unnoticed.
  EXPECT_FALSE(Opens(typed.substr(0, room - 1)));
}

TEST_F(PasswordDialog, AMistakeChangesNothingAndOffersEmptyFieldsAgain) {
  OpenSecurityPage();
  SetPassword(u"abc");
  // The second row shows that a wrong current password is reported before the question about
  // clearing. An empty current password gets another message than a wrong one. In the last row two
  // characters are refused, where three are accepted elsewhere.
  const struct {
    std::u16string_view current, replacement, confirmation, message;
  } cases[] = {
      {u"abd", u"new", u"new", u"Invalid Current Password. Retry?"},
      {u"abd", u"", u"", u"Invalid Current Password. Retry?"},
      {u"", u"new", u"new", u"Invalid Password"},
      {u"abc", u"new", u"news", u"Invalid Password"},
      {u"abc", u"no", u"no", u"Invalid Password"},
  };
  // Opened once for all rows: each round relies on the refusal before it having left the dialog
  // open, with empty fields and the focus on the first.
  Activate(u"Administrator Password");
  for (const auto& each : cases) {
    Fill({each.current, each.replacement, each.confirmation});
    EXPECT_TRUE(Shows(each.message)) << &each - cases;
    Press(fake::kEnter);
    EXPECT_EQ(gShownPage, gPasswordDialogPage);
    EXPECT_FALSE(Shows(u"*"));
    EXPECT_TRUE(Opens(u"abc"));
  }
}

TEST_F(PasswordDialog, ClearingIsConfirmedAndDecliningItStillNeedsTheCurrentPassword) {
  OpenSecurityPage();
  SetPassword(u"abc");
  Activate(u"Administrator Password");
  Fill({u"abc", u"", u""});
  EXPECT_TRUE(Shows(u"Clear Old Password. Continue?"));
  Click(u"Cancel");
  // Declining has emptied the fields, so the current password typed before it no longer counts.
  Fill({u"", u"new", u"new"});
  EXPECT_TRUE(Shows(u"Invalid Password"));
  Press(fake::kEnter);
  Fill({u"abc", u"", u""});
  // The old password holds until the question is answered; the Enter that follows removes it.
  EXPECT_TRUE(Opens(u"abc"));
  Press(fake::kEnter);
  EXPECT_FALSE(GetPasswordsInstalled().administrator);
}

TEST_F(PasswordDialog, WhatWasTypedIsLeftNowhere) {
  OpenSecurityPage();
  const SecretWatch watch(u"kea-over-tarns");
  SetPassword(u"kea-over-tarns");
  EXPECT_TRUE(GetPasswordsInstalled().administrator);
  Activate(u"Administrator Password");
  // The dialog ends in three ways here: with a password stored, with a confirmation that differs,
  // and by Esc while text is still in a field.
  Fill({u"kea-over-tarns", u"kea-over-tarns", u"other"});
  Press(fake::kEnter);
  Type(u"kea-over-tarns");
  Press(fake::kEsc);
  EXPECT_EQ(watch.Findings(), "");
}

TEST_F(PasswordDialog, ADrivesPasswordGoesToTheDriveAndItsRefusalIsShown) {
  auto& port = *new refboard::AtaPort(0, "Test SSD");
  StartBoardOnce();
  port.Connect();
  OpenSecurityPage();
  const std::u16string drive_row = Prompts().back();
  Activate(drive_row);
  Activate(u"Set User Password");
  Fill({u"kiwi", u"kiwi"});
  EXPECT_EQ(ShownValue(u"Security Enabled"), u"Yes");

  Activate(u"Set User Password");
  // Three texts now, since the drive has a password. Clearing it with the right one takes effect
  // without the further question that the administrator's password gets.
  Fill({u"weka", u"", u""});
  EXPECT_TRUE(Shows(u"Invalid Current Password. Retry?"));
  Press(fake::kEnter);
  Fill({u"kiwi", u"", u""});
  EXPECT_EQ(ShownValue(u"Security Enabled"), u"No");

  Activate(u"Set User Password");
  // The drive is frozen while the dialog is already open, so the refusal comes from the drive
  // itself when Ok sends the password.
  port.drive.Execute({.Command = kAtaSecurityFreezeLock});
  Fill({u"kiwi", u"kiwi"});
  EXPECT_TRUE(Shows(u"The password could not be changed. Retry?"));
  // The refused password must not stay in the cached variable either: its first eight bytes are
  // read as one number.
  EXPECT_EQ(CacheReadNumber(VARIABLE_ID_HDD_SECURITY, offsetof(DriveSecurityVariable, UserPassword), 8), 0u);
}

}  // namespace
