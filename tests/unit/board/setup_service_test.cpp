/*
 * Tests the setup service as other drivers see it: live variable buffers, reads and writes by
 * index, defaults, messages and text input. A client page is opened inside setup and its actions
 * are checked through the status code log. Buffers and most calls work only while setup is open;
 * afterwards they refuse without touching the caller's data, and they work again on the next
 * visit.
 */
#include "board/service/setup_service.h"

#include "app/layout/pages.h"
#include "gui/controls/control.h"
#include "platform/base/protocol.h"
#include "refboard/service/service_client.h"
#include "resources/strings.h"
#include "tests/support/setup_test.h"

namespace {

using testing::HasSubstr;

struct SetupService : SetupTest {
  // The client is installed before setup is entered, so that its page is there to be opened under
  // Advanced.
  void OpenClientPage() {
    StartBoardOnce();
    refboard::InstallServiceClient();
    EnterSetup();
    OpenPath({u"Advanced", u"Service Client"});
  }

  // The result is dereferenced at once, so the protocol must already be installed. It can still be
  // located after setup has closed.
  static const KORU_SETUP_SERVICE_PROTOCOL& Service() { return *LocateProtocol<KORU_SETUP_SERVICE_PROTOCOL>(); }
  const std::string& Log() const { return machine.status_codes.log; }
};

TEST_F(SetupService, HandsOutTheLiveValueByExactNameAndGuid) {
  StartBoardOnce();
  EXPECT_TRUE(GetVariableBuffer(u"Setup", kSetupVariableGuid).empty());
  EnterSetup();
  // The case, the full length of the name and the GUID must all match.
  EXPECT_TRUE(GetVariableBuffer(u"setup", kSetupVariableGuid).empty());
  EXPECT_TRUE(GetVariableBuffer(u"Setu", kSetupVariableGuid).empty());
  EXPECT_TRUE(GetVariableBuffer(u"Setup", kGlobalVariableGuid).empty());
  // Timeout exists but holds only two bytes, too few for a BOARD_SETUP, so the typed form gives
  // null instead of a short buffer.
  EXPECT_EQ(GetVariableBufferAs<BOARD_SETUP>(u"Timeout", kSetupVariableGuid), nullptr);

  // Writing through the pointer changes only the live value; the stored variable follows when F10
  // is confirmed.
  GetVariableBufferAs<BOARD_SETUP>(u"Setup", kSetupVariableGuid)->FastBoot = 1;
  EXPECT_EQ(StoredSetup().FastBoot, 0);
  Press(fake::ScanKey(SCAN_F10));
  Press(fake::kEnter);
  EXPECT_EQ(StoredSetup().FastBoot, 1);
}

TEST_F(SetupService, AClientReadsWritesAndLoadsDefaults) {
  OpenClientPage();
  Activate(u"Raise the Timeout");
  EXPECT_THAT(Log(), HasSubstr("timeout written EFI_SUCCESS, in the tables 4, by name 4, reserved EFI_SUCCESS"));
  // Unlike an edit through the buffer, a write through the service reaches the stored variable
  // without a save.
  EXPECT_EQ(machine.variables.Value<uint16_t>(u"Timeout", kSetupVariableGuid), 4);
  Activate(u"Optimized Defaults");
  EXPECT_EQ(Value(Control(u"Setup Prompt Timeout (s)")), 3u);

  // The count is one past the last valid index. Starting the size at 1 shows that a failed read
  // sets it to 0.
  size_t size = 1;
  EXPECT_EQ(Service().ReadVariable(GetVariableCount(), &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(Service().WriteVariable(GetVariableCount(), &size, 1), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Service().WriteVariable(0, nullptr, 1), EFI_INVALID_PARAMETER);
}

TEST_F(SetupService, AClientAsksInItsOwnWords) {
  OpenClientPage();
  Activate(u"Message by Id");
  EXPECT_THAT(Texts(), testing::ElementsAre(u"Service Client", u"Shall the test go on?", u"Ok", u"Cancel"));
  Click(u"Cancel");
  EXPECT_THAT(Log(), HasSubstr("message by id 1"));

  Activate(u"Text Input");
  Type(u" fan");
  Screenshot("text_input");
  Click(u"Ok");
  // Only " fan" was typed, so the input must have opened with "Quiet" in it and the cursor at its
  // end.
  EXPECT_THAT(Log(), HasSubstr("text input \"Quiet fan\""));

  Enter(u"Note", u"ab");
  EXPECT_THAT(Log(), HasSubstr("commit flags 0"));
  // With automatic commit a single typed character is passed on, marked by flags 1, without the
  // edit being finished.
  const PropertyRecord auto_commit[] = {{Property::AutoCommit, true}};
  ValueNode(u"Note").widget->ApplyProperties(auto_commit);
  Type(u"+");
  EXPECT_THAT(Log(), HasSubstr("commit flags 1"));
}

TEST_F(SetupService, RefusesWhileSetupIsClosedAndComesBackWithIt) {
  OpenClientPage();
  LeaveSetup();
  SETUP_TABLES tables = {};
  size_t size = 1;
  char16_t text[] = u"kept";
  EXPECT_TRUE(GetVariableBuffer(u"Setup", kSetupVariableGuid).empty());
  EXPECT_EQ(Service().GetSetupTables(&tables), EFI_NOT_READY);
  EXPECT_EQ(Service().ReadVariable(0, &size), nullptr);
  EXPECT_EQ(Service().WriteVariable(0, text, sizeof text), EFI_NOT_READY);
  EXPECT_EQ(Service().LoadOptimizedDefaults(), EFI_NOT_READY);
  EXPECT_EQ(Service().LaunchProfileDialog([](auto, auto*, auto**) { return int64_t{0}; }), EFI_NOT_READY);
  // There is no status to check here, so the refusal is seen from the buffer keeping its text.
  Service().ShowTextInput(nullptr, 0, 0, text, 4);
  EXPECT_EQ(std::u16string_view(text), u"kept");

  const MessageTemplate question = {.Title = Str::Warning, .Message = Str::QuitWithoutSavingQuestion};
  uint8_t choice = kChoiceNotShown;
  // Messages work even with setup closed, on the text console. The call waits for an answer, so it
  // goes through Run and the test can press Esc, which counts as No.
  Run([&] { choice = Service().ShowMessageById(&question, kBoxYesNo); });
  EXPECT_TRUE(machine.console.Shows(u"Quit without saving?"));
  Press(fake::kEsc);
  EXPECT_EQ(choice, kChoiceNo);

  EnterSetup();
  EXPECT_FALSE(GetVariableBuffer(u"Setup", kSetupVariableGuid).empty());
  // The ready event is signalled on each of the two entries, not once per boot.
  EXPECT_EQ(machine.protocols.TimesInstalled(KORU_SETUP_SERVICE_PROTOCOL::kReadyEvent), 2);
}

}  // namespace
