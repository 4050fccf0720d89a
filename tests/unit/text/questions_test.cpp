// The text objects that show a question of the board's forms.
#include <gmock/gmock.h>

#include "engine/forms/ifr_access.h"
#include "engine/forms/question_value.h"
#include "engine/security/drive_security.h"
#include "engine/security/passwords.h"
#include "engine/settings/variable_cache.h"
#include "engine/text_ui.h"
#include "refboard/security/security.h"
#include "tests/support/engine_test.h"
#include "tests/support/secret_watch.h"
#include "text/dialogs/list_popup.h"
#include "text/objects/action_reader.h"
#include "text/pages/control_type_map.h"
#include "text/pages/frame_layout.h"
#include "text/pages/text_frame.h"
#include "text/password/text_password.h"

namespace {

using namespace fake;

// Stores a reported password as a page's frame does.
void StorePassword(void*, TextObject& sender, const TextReport* report) {
  const CONTROL_INFO& control = static_cast<TextControl&>(sender).control;
  const std::u16string_view text(static_cast<const char16_t*>(report->value), report->width / 2);
  if (SetHddPasswordFromControl(control, text) != EFI_UNSUPPORTED) return;
  CacheWriteValue(report->variable_id, report->offset, report->width,
                  CopyAndEncodePassword(text, report->width).data());
}

struct TextQuestions : EngineTest {
  TextQuestions() {
    StartBoard();
    port.Connect();
    gBS->CloseEvent(std::exchange(gPostKeyTimer, nullptr));
    BuildPages();
  }

  EFI_STATUS Press(TextObject& object, const KEY_RECORD& key) {
    TextActionReader reader;
    reader.action = {TextAction::Kind::Key, key};
    return object.HandleAction(reader);
  }
  EFI_STATUS Edit(const CONTROL_INFO& control) {
    TextPassword question;
    question.Initialize(control);
    question.SetCallback(nullptr, StorePassword);
    const EFI_STATUS status = Press(question, kEnter);
    EXPECT_TRUE(keyboard.ScriptDone());
    return status;
  }
  void Answer(std::u16string_view title, std::u16string_view typed = {}) {
    keyboard.Then([=, this] { EXPECT_TRUE(machine.console.Shows(title)) << machine.console.Text(); })
        .Type(typed)
        .Press(kEnter);
  }

  Keyboard& keyboard = machine.keyboard;
  refboard::AtaPort port{0, "SSD"};
};

TEST_F(TextQuestions, APasswordIsSetChangedOnlyWithTheOldOneAndCleared) {
  const CONTROL_INFO& control = Control(u"User Password");
  const SecretWatch watch(u"opensesame");
  Answer(u"Create New Password", u"opensesame");
  Answer(u"Confirm New Password", u"OpenSesame");
  Edit(control);
  EXPECT_EQ(AccessLevelOfPassword(u"opensesame"), AccessLevel::Administrator);

  Answer(u"Enter Current Password", u"guess");
  Answer(u"Invalid Password");
  Edit(control);

  Answer(u"Enter Current Password", u"opensesame");
  Answer(u"Create New Password");
  keyboard.Press(kRight);
  Answer(u"Clear Old Password. Continue?");
  Answer(u"Create New Password");
  Answer(u"Clear Old Password. Continue?");
  Edit(control);
  EXPECT_FALSE(GetPasswordsInstalled().user);
  EXPECT_EQ(watch.Findings(), "");
}

TEST_F(TextQuestions, ANewPasswordThatIsRefusedChangesNothing) {
  CONTROL_INFO control = Control(u"Administrator Password");
  Answer(u"Create New Password", u"ab");
  Answer(u"Invalid Input Range");
  Edit(control);
  Answer(u"Create New Password");
  Answer(u"Invalid Password");
  Edit(control);
  Answer(u"Create New Password", u"abc");
  Answer(u"Confirm New Password", u"abd");
  Answer(u"Invalid Password");
  Edit(control);
  Answer(u"Create New Password", u"abc");
  keyboard.Type(u"abc").Press(kEsc);
  Edit(control);
  control.Flags |= kControlReadOnly;
  EXPECT_EQ(Edit(control), EFI_UNSUPPORTED);
  EXPECT_FALSE(IsPasswordControlSet(control));
}

TEST_F(TextQuestions, ADrivePasswordIsCheckedByTheDrive) {
  const CONTROL_INFO& control = Control(u"Set User Password");
  SelectSecuredDrive(0);
  Answer(u"Create New Password", u"disk");
  Answer(u"Confirm New Password", u"disk");
  Edit(control);
  EXPECT_TRUE(port.drive.SecurityStatus() & kSecurityEnabled);
  Answer(u"Enter Current Password", u"guess");
  Answer(u"Invalid Password");
  Edit(control);
  Answer(u"Enter Current Password", u"disk");
  Answer(u"Create New Password");
  Answer(u"Confirm New Password");
  Edit(control);
  EXPECT_FALSE(port.drive.SecurityStatus() & kSecurityEnabled);
}

TEST_F(TextQuestions, APasswordThatTheDriveRefusesIsNotStoredInItsPlace) {
  const CONTROL_INFO& control = Control(u"Set User Password");
  SelectSecuredDrive(0);
  port.drive.Freeze();
  const auto stored = [&] {
    std::vector<uint8_t> bytes(GetIfrMaximum(control.IfrOp) * sizeof(char16_t));
    CacheReadValue(control.VariableId, GetIfrVarOffset(control), bytes.size(), bytes.data());
    return bytes;
  };
  const std::vector<uint8_t> before = stored();
  TextFrame frame(CurrentFrameLayouts()[2], 1);
  const std::unique_ptr<TextControl> question = CreateTextControl(ControlType::Password, frame);
  ASSERT_EQ(question->Initialize(control), EFI_SUCCESS);
  Answer(u"Create New Password", u"disk");
  Answer(u"Confirm New Password", u"disk");
  Press(*question, kEnter);
  EXPECT_TRUE(keyboard.ScriptDone());
  EXPECT_FALSE(port.drive.SecurityStatus() & kSecurityEnabled);
  EXPECT_EQ(stored(), before);
}

TEST_F(TextQuestions, AListPopupOffersAQuestionsOptions) {
  TextListPopup popup;
  ASSERT_EQ(popup.Initialize(Control(u"Security Locked")), EFI_SUCCESS);
  std::vector<int> picks;
  popup.SetCallback(&picks, [](void* all, TextObject&, const TextReport* report) {
    static_cast<std::vector<int>*>(all)->push_back(report ? report->index : -1);
  });
  popup.Draw();
  FlushScreenLines();
  EXPECT_TRUE(machine.console.Shows(u"─ Security Locked ─") && machine.console.Shows(u"│ Yes  "))
      << machine.console.Text();
  for (const KEY_RECORD& key :
       {kUp, kEnter, ScanKey(SCAN_PAGE_UP), kEnter, ScanKey(SCAN_PAGE_DOWN), ScanKey(SCAN_PAGE_DOWN), kEnter, kEsc})
    Press(popup, key);
  EXPECT_THAT(picks, testing::ElementsAre(1, 0, 1, -1));
}

}  // namespace
