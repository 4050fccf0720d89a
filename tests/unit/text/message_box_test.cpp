#include "text/dialogs/message_box.h"

#include "engine/message_templates.h"
#include "engine/power_on/service.h"
#include "platform/base/guards.h"
#include "tests/unit/text/text_test.h"

namespace {

using namespace fake;
using testing::ElementsAre;

constexpr EFI_STRING_ID kChoices[] = {Str::Yes, Str::No, Str::Cancel, Str::Ok, Str::Ok};
constexpr uint8_t kUntouched = 0x55;

struct MessageBox : TextTest {
  EFI_STATUS ShowEx(uint32_t kind, uint8_t type, uint16_t choices, std::vector<DialogKey> keys = {}) {
    return ShowTextMessageBoxEx(u"Title", std::u16string(60, u'x').c_str(), u"Footer", kind, type,
                                choices ? kChoices : nullptr, choices, keys.data(), keys.size(), &choice, &pressed);
  }
  EFI_STATUS Progress(uint8_t operation, uint64_t percentage = 0, const char16_t* message = nullptr) {
    return ShowTextProgressBoxEx(operation, u"Busy", message, u"wait", percentage, &box, &pressed);
  }

  uint8_t choice = kUntouched;
  DialogKey pressed;
  void* box = nullptr;
};

TEST_F(MessageBox, ShowsATemplateAndAnswersWithTheSelectedButton) {
  keyboard.Press(kRight).Then([&] {
    EXPECT_THAT(Picture(), ElementsAre("┌───── Save & Exit Setup ──────┐", "│                              │",
                                       "│ Save configuration and exit? │", "│                              │",
                                       "├──────────────────────────────┤", "│       Yes       No           │",
                                       "└──────────────────────────────┘"));
    EXPECT_EQ(console.Find(u"┌"), (TextPosition{34, 12}));
    EXPECT_EQ(console.AttributeOf(u"No"), kWhiteOnBlack);
    EXPECT_EQ(console.AttributeOf(u"Yes"), 0x1F);
  });
  keyboard.Press(kEnter);
  EXPECT_EQ(ShowTemplateMessageBox(Messages::kSaveAndExit, kBoxYesNo), kChoiceNo);
  EXPECT_EQ(machine.events.ArmedTimers(), 0u);
}

TEST_F(MessageBox, KeysAndAnswers) {
  const struct {
    uint8_t type;
    std::vector<KEY_RECORD> keys;
    uint8_t answer;
  } cases[] = {
      {kBoxOk, {kRight, kEnter}, 0},
      {kBoxOk, {kEsc}, 1},
      {kBoxOkCancel, {kRight, kRight, kLeft, kLeft, kCapsLock, Key(u'x'), kEnter}, 0},
      {kBoxNoButtons, {kEnter, kEsc}, 1},
      {kBoxYesNo | kBoxLeftJustified, {kRight, kEnter}, 1},
  };
  const EFI_STRING_ID strings = machine.hii.LastStringId(gEngineHiiHandle);
  for (const auto& [type, keys, answer] : cases) {
    for (const KEY_RECORD& key : keys) keyboard.Press(key);
    EXPECT_EQ(ShowTextMessageBox(u"T", u"Message", type, &choice), EFI_SUCCESS);
    EXPECT_EQ(choice, answer);
    EXPECT_TRUE(keyboard.ScriptDone());
  }
  EXPECT_EQ(machine.hii.LastStringId(gEngineHiiHandle), strings + 2);
}

TEST_F(MessageBox, WorksFromANotificationWithoutKeyCodesAndDropsKeysTypedAhead) {
  machine.protocols.Remove(KEYCODE_INPUT_PROTOCOL::kGuid);
  const ScopedTpl notification(TPL_CALLBACK);
  keyboard.Queue(kRight).Queue(kLeft).Wait(kTimerSecond).Press(kEnter);
  EXPECT_EQ(ShowTemplateMessageBox(Messages::kSaveAndExit, kBoxYesNo), kChoiceNo);
}

TEST_F(MessageBox, ATinyMessageKeepsItsButtonsApartAndAHugeOneStartsOnTheScreen) {
  keyboard.Then([&] { EXPECT_TRUE(console.Shows(u"│  Ok   Cancel │")) << console.Text(); }).Press(kEsc);
  ShowTextMessageBox(nullptr, u"Hi", kBoxOkCancel, nullptr);
  keyboard.Then([&] { EXPECT_EQ(console.Find(u"Long").value().row, 0u); }).Press(kEsc);
  ShowTextMessageBox(u"Long", std::u16string(5000, u'x').c_str(), kBoxOk, nullptr);
}

TEST_F(MessageBox, OnlyOverTheGraphicalSetupDoesAClosedBoxGoAway) {
  for (const POST_STATE state : {POST_STATE_GUI_SETUP, POST_STATE_BOOT, POST_STATE_BOOT}) {
    gPostState = state;
    keyboard.Then([&] { EXPECT_TRUE(console.Shows(u"Invalid Password")); }).Press(kEnter);
    ShowTemplateMessageBox(Messages::kInvalidPassword, kBoxOk);
    EXPECT_EQ(console.Shows(u"Invalid Password"), state == POST_STATE_BOOT);
  }
}

TEST_F(MessageBox, TheExtendedBoxHasItsOwnColoursAndChoices) {
  keyboard.Press(kRight, 3).Then([&] {
    EXPECT_TRUE(console.Shows(u"│     Yes            No           Cancel    │")) << console.Text();
    EXPECT_EQ(console.AttributeOf(u"xxx"), 0x4F);
  });
  keyboard.Press(kEnter);
  EXPECT_EQ(ShowEx(5 | kBoxKindClearScreen, kBoxChoices, 3), EFI_SUCCESS);
  EXPECT_EQ(choice, 2);
}

// As another driver sees them through the engine's service: the frame, the title, the message and a button that is not
// selected take the colours of the box's kind, and a selected button is white on black.
TEST_F(MessageBox, EachKindOfBoxIsDrawnInTheColoursOfItsKind) {
  gPostState = POST_STATE_GUI_SETUP;  // so that a closed box gives the screen back
  const auto expect_box_in = [&](uint8_t colours, uint32_t kind) {
    for (const char16_t* part : {u"┌", u"Title", u"Message", u"┘"}) {
      EXPECT_EQ(console.AttributeOf(part), colours) << "kind " << kind << ": " << Utf8(part);
    }
  };
  const struct {
    uint32_t kind;
    uint8_t colours;
  } kKinds[] = {
      {0, EFI_WHITE | EFI_BACKGROUND_BLUE},
      {1, EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY},
      {2, EFI_WHITE | EFI_BACKGROUND_BLUE},
      {3, EFI_WHITE | EFI_BACKGROUND_GREEN},
      {4, EFI_WHITE | EFI_BACKGROUND_RED},
      {5, EFI_WHITE | EFI_BACKGROUND_RED},
      {6, EFI_WHITE | EFI_BACKGROUND_LIGHTGRAY},
      {7, EFI_WHITE | EFI_BACKGROUND_LIGHTGRAY},
      {8, EFI_WHITE | EFI_BACKGROUND_BLUE},
      {0x7FFF, EFI_WHITE | EFI_BACKGROUND_BLUE},
      {kBoxKindClearScreen | 1, EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY},
  };
  ENGINE_SERVICE_PROTOCOL& service = gEngineService;
  for (const auto& [kind, colours] : kKinds) {
    keyboard
        .Then([&, kind, colours] {
          expect_box_in(colours, kind);
          EXPECT_EQ(console.AttributeOf(u"No"), colours) << "kind " << kind;
          EXPECT_EQ(console.AttributeOf(u"Yes"), kWhiteOnBlack) << "kind " << kind;
        })
        .Press(kEnter);
    EXPECT_EQ(service.ShowMessageBoxEx(u"Title", u"Message", nullptr, kind, kBoxYesNo, nullptr, 0, nullptr, 0, &choice,
                                       nullptr),
              EFI_SUCCESS);
    EXPECT_TRUE(keyboard.ScriptDone() && !console.Shows(u"Message")) << "kind " << kind;
  }

  constexpr uint8_t kKindless = EFI_WHITE | EFI_BACKGROUND_BLUE;
  keyboard.Then([&] { expect_box_in(kKindless, 0); }).Press(kEnter);
  service.ShowMessageBox(u"Title", u"Message", kBoxOk, &choice);
  service.ShowInfoBox(u"Title", u"Message", 1, nullptr);
  expect_box_in(kKindless, 0);
  machine.events.Advance(kTimerSecond);
  service.ShowProgressBoxEx(kProgressOpen, u"Title", u"Message", nullptr, 0, &box, nullptr);
  expect_box_in(kKindless, 0);
  Progress(kProgressClose);
}

TEST_F(MessageBox, TheExtendedBoxAlsoClosesWithoutAChoice) {
  keyboard.Then([&] { EXPECT_TRUE(console.Shows(u"─ Footer ─")); }).Press(Key(u'x'));
  ShowEx(0, kBoxNoButtons, 0);
  EXPECT_EQ(pressed, DialogKey());

  const KEY_RECORD listed = ScanKey(SCAN_F5, EFI_LEFT_ALT_PRESSED);
  keyboard.Press(ScanKey(SCAN_F5)).Press(listed);
  ShowEx(0, kBoxOk, 0, {{SCAN_F5, 0, EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED}});
  EXPECT_EQ(pressed, (DialogKey{SCAN_F5, 0, listed.ShiftState}));
  EXPECT_EQ(choice, kUntouched);
}

TEST_F(MessageBox, ChoicesAreChecked) {
  EXPECT_EQ(ShowTextMessageBox(u"T", u"M", kBoxChoices, &choice), EFI_INVALID_PARAMETER);
  EXPECT_EQ(ShowEx(0, kBoxChoices | kBoxLeftJustified, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(ShowEx(0, kBoxChoices, 5), EFI_UNSUPPORTED);
  EXPECT_EQ(ShowTemplateMessageBox(Messages::kSaveValues, kBoxChoices), kChoiceNotShown);
  EXPECT_THAT(Picture(), testing::IsEmpty());
}

TEST_F(MessageBox, TheProgressBarFillsInEqualStepsAndPassesAKeyOn) {
  const EFI_STRING_ID strings = machine.hii.LastStringId(gEngineHiiHandle);
  ASSERT_EQ(Progress(kProgressOpen, 0, std::u16string(38, u'x').c_str()), EFI_SUCCESS);
  const auto bar = [](size_t cells) {
    return u'│' + std::u16string(cells, u'█') + std::u16string(40 - cells, u' ') + u'│';
  };
  for (const auto& [percentage, cells] : {std::pair(1, 1), {50, 17}, {99, 33}, {250, 40}}) {
    Progress(kProgressUpdate, percentage, u"Another step");
    EXPECT_TRUE(console.Shows(bar(cells))) << console.Text();
  }
  EXPECT_TRUE(console.Shows(u"─100%─") && console.Shows(u"─wait─") && console.Shows(u"  Another step  "));
  EXPECT_EQ(console.AttributeOf(u"█"), EFI_CYAN | EFI_BACKGROUND_BLUE);
  EXPECT_EQ(machine.hii.LastStringId(gEngineHiiHandle), strings);

  keyboard.Queue(Key(u'q'));
  Progress(kProgressUpdate);
  EXPECT_EQ(pressed.UnicodeChar, u'q');
  EXPECT_EQ(Progress(kProgressClose), EFI_SUCCESS);
  EXPECT_EQ(Progress(kProgressUpdate), EFI_UNSUPPORTED);
  EXPECT_EQ(ShowTextProgressBoxEx(kProgressOpen, u"T", u"M", nullptr, 0, nullptr, nullptr), EFI_UNSUPPORTED);
}

TEST_F(MessageBox, ASecondInformationBoxReplacesTheFirstAndItsTimer) {
  gPostState = POST_STATE_GUI_SETUP;
  EFI_EVENT timer = nullptr;
  ShowTextInfoBox(u"One", u"The first and wider of the boxes", 1, &timer);
  ShowTextInfoBox(u"Two", u"The second", 3, nullptr);
  EXPECT_EQ(machine.events.Now(), 0u);
  EXPECT_EQ(Picture().size(), 5u);
  machine.events.Advance(2 * kTimerSecond);
  EXPECT_TRUE(console.Shows(u"The second"));
  machine.events.Advance(kTimerSecond);
  EXPECT_THAT(Picture(), testing::IsEmpty());
  EXPECT_EQ(machine.events.OpenEvents(), 1u) << "the keyboard's";
}

TEST_F(MessageBox, AnInformationBoxThatCannotBeMadeSaysSo) {
  gPostState = POST_STATE_GUI_SETUP;
  const auto initialize = TextMessageBoxMethods.Initialize;
  const std::function<void()> failures[] = {
      [&] { machine.memory.fail_if = [](size_t) { return true; }; },
      [] { TextMessageBoxMethods.Initialize = [](TextMessageBox&, const CONTROL_INFO&) { return EFI_UNSUPPORTED; }; },
  };
  for (const auto& fail : failures) {
    fail();
    EFI_EVENT timer = nullptr;
    EXPECT_EQ(ShowTextInfoBox(u"Title", u"No room for this", 3, &timer), EFI_OUT_OF_RESOURCES);
    machine.memory.fail_if = nullptr;
    TextMessageBoxMethods.Initialize = initialize;
    FlushScreenLines();
    EXPECT_THAT(Picture(), testing::IsEmpty());
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(machine.events.ArmedTimers(), 0u);
  }
  EXPECT_EQ(ShowTextInfoBox(u"Title", u"Room again", 3, nullptr), EFI_SUCCESS);
  EXPECT_TRUE(console.Shows(u"Room again"));
  machine.events.Advance(3 * kTimerSecond);
  EXPECT_THAT(Picture(), testing::IsEmpty());
}

}  // namespace
