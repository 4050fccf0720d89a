/*
 * Checks how passwords are encoded, which access level each one grants, and how the prompts at
 * power-on and before setup behave. A test stores a password variable, scripts the keys and then
 * connects the console control, which brings up the power-on screen. The run either returns or
 * ends waiting for keys, and the latter is how a locked machine is recognised. The global access
 * level carries the result from one check to the next, so a test that repeats a login sets it back
 * to None first.
 */
#include "engine/security/passwords.h"

#include <gmock/gmock.h>

#include "engine/settings/variable_cache.h"
#include "engine/text_ui.h"
#include "platform/base/status_code.h"
#include "platform/uefi/password_events.h"
#include "platform/uefi/password_policy.h"
#include "refboard/dialogs/dialogs.h"
#include "refboard/options.h"
#include "resources/build_settings.h"
#include "tests/support/engine_test.h"
#include "tests/support/secret_watch.h"

namespace {

using namespace fake;
using testing::ElementsAre;
using enum AccessLevel;

// The consoles come last, so that a test can prepare what the power-on screen will find.
struct Passwords : EngineTest {
  Passwords() : EngineTest({.console_control = false}) { StartBoard(); }

  // Each field takes 40 bytes, that is 20 characters. An empty password encodes to zeros, which
  // stand for no password.
  void Install(std::u16string_view user, std::u16string_view administrator) {
    PasswordVariable stored;
    std::copy_n(CopyAndEncodePassword(user, 40).begin(), 40, stored.UserPassword);
    std::copy_n(CopyAndEncodePassword(administrator, 40).begin(), 40, stored.AdministratorPassword);
    Store(stored);
  }
  // A smaller size stores a truncated variable, to see how the readers take it.
  void Store(const PasswordVariable& stored, size_t size = sizeof(PasswordVariable)) {
    NvramWriteVariable(VARIABLE_ID_ZEPLVX_SETUP, {reinterpret_cast<const uint8_t*>(&stored), size});
  }
  Outcome ShowPowerOnScreen() {
    return machine.Run([&] { machine.console.ConnectControl(); });
  }
  Keyboard& Enter(std::u16string_view text) { return keyboard.Type(text).Press(kEnter); }
  Bytes SystemAccess() { return machine.variables.Data(u"SystemAccess", Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC")); }

  // Keeps the login events in the order of their installation and drops other protocols, so that
  // the tests can compare the whole sequence.
  std::vector<EFI_GUID> PromptEvents() {
    std::vector<EFI_GUID> events = machine.protocols.history;
    const auto known = {kPasswordPromptStartEvent, kUserLoginEvent, kAdministratorLoginEvent, kLoginFailedEvent,
                        kPasswordPromptEndEvent};
    std::erase_if(events, [&](const EFI_GUID& event) { return !std::count(known.begin(), known.end(), event); });
    return events;
  }

  Keyboard& keyboard = machine.keyboard;
  Console& console = machine.console;
};

TEST_F(Passwords, TheStoredFormIgnoresCaseAndScramblesTheZeroFill) {
  const SecretBuffer encoded = CopyAndEncodePassword(u"aB", 6);
  const char16_t m = kPasswordMultiplier;
  // The character at index i is put in upper case and XORed with (i + 1) times the multiplier, cut
  // to 16 bits. The B at index 1 gets 2 * m, and the zero fill at index 2 turns into 3 * m, so the
  // end of the text does not show. An empty password is left as zeros, to be told from a set one.
  EXPECT_THAT(encoded.AsArray<char16_t>(), ElementsAre(u'A' ^ m, char16_t(u'B' ^ 2 * m), char16_t(3 * m)));
  EXPECT_THAT(CopyAndEncodePassword(u"", 4).AsArray<char16_t>(), ElementsAre(0, 0));
}

TEST_F(Passwords, WhatEachPasswordGrants) {
  // The administrator password is the stronger match when both are the same, and a user password
  // that stands alone grants Administrator too. Empty text grants nothing, even where the password
  // is empty, and a shorter or longer text does not match.
  const struct {
    std::u16string user, administrator, typed;
    AccessLevel level;
  } cases[] = {
      {u"user", u"admin", u"USER", User},
      {u"user", u"admin", u"Admin", Administrator},
      {u"same", u"same", u"same", Administrator},
      {u"user", u"", u"user", Administrator},
      {u"user", u"", u"", None},
      {u"", u"admin", u"", None},
      {u"user", u"admin", u"use", None},
      {u"user", u"admin", u"user ", None},
  };
  for (const auto& [user, administrator, typed, level] : cases) {
    Install(user, administrator);
    EXPECT_EQ(AccessLevelOfPassword(typed), level) << Utf8(user + u'/' + administrator + u'/' + typed);
  }
  // This password is stored as plain UTF-16, without the encoding, and is still accepted.
  Store({.AdministratorPassword = {'O', 0, 'L', 0, 'D'}});
  EXPECT_EQ(AccessLevelOfPassword(u"old"), Administrator);
  // Eighty bytes end right after the two password fields. A variable that short counts as holding
  // no password, although its first byte is set.
  Store({.UserPassword = {1}}, 80);
  EXPECT_FALSE(GetPasswordsInstalled().user);
}

TEST_F(Passwords, AUserLogsInAtPowerOnAndLeavesNoTraceOfThePassword) {
  Install(u"opensesame", u"other");
  const SecretWatch watch(u"opensesame");
  WritePostMessage(u"An early message", true);
  keyboard.Press(kBackspace).Type(u"opensesame").Press(kEsc, 4);
  // The right password typed while the box is up is swallowed: the box still shows afterwards, and
  // Enter closes it.
  Enter(u"wrong")
      .Type(u"opensesame")
      .Then([&] { EXPECT_TRUE(console.Shows(u"│ Invalid Password     │")); })
      .Press(kEnter);
  // Of the 28 characters typed the field takes 20, so ten backspaces leave OpenSesame and ten
  // asterisks. Without that limit 18 would be left.
  keyboard.Type(u"OpenSesame0123456789overflow").Press(kBackspace, 10).Then([&] {
    EXPECT_TRUE(console.Shows(u"┌─Enter Password───────┐"));
    EXPECT_EQ(console.Find(u"│ **********           │"), (TextPosition{37, 15})) << console.Text();
    EXPECT_EQ(console.AttributeOf(u"*"), 0x71);
    // The frame starts at column 37 and the text two further on, so ten characters put the cursor
    // at 39 + 10 = 49.
    EXPECT_EQ(console.Cursor(), (TextPosition{49, 15}));
  });
  keyboard.Press(kEnter);
  ASSERT_EQ(ShowPowerOnScreen(), Outcome::Returned);
  EXPECT_EQ(watch.Findings(), "");
  EXPECT_EQ(gAccessLevel, User);
  EXPECT_THAT(SystemAccess(), ElementsAre(1));
  EXPECT_THAT(PromptEvents(), ElementsAre(kPasswordPromptStartEvent, kUserLoginEvent, kPasswordPromptEndEvent));
  EXPECT_TRUE(console.Shows(u"An early message"));
  // The script is used up, so a second question would find no answer; the login at power-on has to
  // be enough here.
  CheckSetupPassword();
  EXPECT_EQ(gAccessLevel, User);
}

TEST_F(Passwords, ThreeWrongTriesLockTheMachineForGood) {
  Install(u"secret", u"");
  // Empty text counts as a try, and with the two near misses that makes three. What follows the
  // third, the right password included, is read and ignored while the box stays up.
  Enter(u"").Press(kEnter);
  Enter(u"secre").Press(kEnter);
  Enter(u"secrets");
  Enter(u"").Press(kEsc);
  Enter(u"secret");
  EXPECT_EQ(ShowPowerOnScreen(), Outcome::Waiting);
  EXPECT_TRUE(keyboard.ScriptDone() && console.Shows(u"Invalid Password"));
  EXPECT_EQ(gAccessLevel, None);
  // The variable is not written at all after a failure, as 0 would read as an administrator's
  // login.
  EXPECT_THAT(SystemAccess(), testing::IsEmpty());
  EXPECT_THAT(PromptEvents(), ElementsAre(kPasswordPromptStartEvent, kLoginFailedEvent, kPasswordPromptEndEvent));
  EXPECT_THAT(machine.status_codes.reported,
              ElementsAre(StatusCode{1, 0x03051006}, StatusCode{0x80000002, 0x03051001}));
}

TEST_F(Passwords, AnAdministratorPasswordIsAskedForOnlyBeforeSetupAlsoOnASmallConsole) {
  console.SetModes({{80, 25}});
  Install(u"", u"admin");
  ASSERT_EQ(ShowPowerOnScreen(), Outcome::Returned);
  EXPECT_EQ(gAccessLevel, None);
  // The exchange clears the global pointer as the timer is closed, so that no later code finds a
  // closed event in it.
  gBS->CloseEvent(std::exchange(gPostKeyTimer, nullptr));
  keyboard.Then([&] { EXPECT_EQ(console.Find(u"┌─Enter Password───────┐"), (TextPosition{27, 10})); });
  Enter(u"admin");
  CheckSetupPassword();
  EXPECT_EQ(gAccessLevel, Administrator);
  EXPECT_THAT(SystemAccess(), ElementsAre(0));
}

TEST_F(Passwords, APolicyCanWaiveTheQuestionAtPowerOn) {
  Install(u"user", u"");
  PASSWORD_POLICY_PROTOCOL policy{};
  // The protocol is installed by address, so each assignment to policy in the loop changes what
  // the engine reads.
  machine.protocols.Install(&policy);
  const struct {
    uint8_t skip, force, variable;
    // A skip of 1 waives the question unless force is exactly 1 or the variable is 1; a force of 2
    // has no effect.
    bool asks;
  } cases[] = {{0, 0, 0, true}, {1, 0, 0, false}, {1, 1, 0, true}, {1, 2, 0, false}, {1, 0, 1, true}};
  for (const auto& [skip, force, variable, asks] : cases) {
    // The level left by the case before has to go, or it would pass for this one's login.
    gAccessLevel = None;
    policy = {.SkipPostPassword = skip, .ForcePostPassword = force};
    machine.variables.SetValue(u"CheckUserPSW", Guid("EF08280A-BC68-491B-AB3B-592562DAE583"), variable);
    if (asks) Enter(u"user");
    EXPECT_EQ(CheckUserPasswordAtPost(), asks);
  }
}

TEST_F(Passwords, TheOverrideAsksInTheEnginesPlaceAndItsRefusalLocksToo) {
  Install(u"user", u"admin");
  refboard::SetOptions("dialog-override=own");
  refboard::InstallDialogOverride();
  // This is neither of the stored passwords: the override decides by its own, and its consent
  // grants Administrator.
  Enter(u"own");
  EXPECT_EQ(CheckPostPassword(), 1);
  EXPECT_EQ(gAccessLevel, Administrator);
  EXPECT_FALSE(console.Shows(u"Enter Password"));

  gAccessLevel = None;
  // Three refusals lock the machine, so the accepted text in fourth place comes too late.
  for (auto* text : {u"a", u"b", u"c", u"own"}) Enter(text);
  EXPECT_EQ(machine.Run(CheckSetupPassword), Outcome::Waiting);
  EXPECT_EQ(gAccessLevel, None);
}

// The other tests rely on it to find something.
TEST_F(Passwords, TheWatchNoticesACopyThatWasNotWiped) {
  // Plants two copies: a wide one in upper case whose result is discarded, and a narrow one inside
  // a longer text that is still held. Both must be found, whatever their case, character width or
  // position.
  const SecretWatch watch(u"opensesame");
  CopyToPool(u"OPENSESAME");
  const Buffer kept = Buffer::CopyOf(ElementBytes(std::string_view("my opensesame")));
  EXPECT_EQ(watch.Findings(), "freed heap ");
}

}  // namespace
