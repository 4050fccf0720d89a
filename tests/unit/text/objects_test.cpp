#include "engine/hooks.h"
#include "platform/base/guards.h"
#include "tests/unit/text/text_test.h"
#include "text/dialogs/entry_popup.h"
#include "text/dialogs/message_box.h"
#include "text/objects/action_reader.h"

namespace {

using namespace fake;
using testing::ElementsAre;

struct TextObjects : TextTest {
  EFI_STATUS Offer(TextObject& object, const TextAction& action) {
    reader.action = action;
    return object.HandleAction(reader);
  }
  void Press(TextObject& object, const KEY_RECORD& key) { Offer(object, {TextAction::Kind::Key, key}); }

  EFI_HII_HANDLE package = machine.hii.AddStrings({{1, u"Name"}, {2, u"one two three four"}});
  TextActionReader reader;
};

// An entry popup for a string of six characters at most, whose refused keys are counted.
struct EntryPopup : TextObjects {
  EntryPopup() {
    refused = 0;
    question.Question.Header = {EFI_IFR_STRING_OP, sizeof(question)};
  }

  static inline int refused = 0;
  static constexpr HOOK_ENTRY kHooks[] = {{HOOK_UNHANDLED_KEY, [](void*, uint64_t) -> uint64_t { return ++refused; }}};
  const ScopedValue<std::span<const HOOK_ENTRY>> table{HOOK_TABLE, kHooks};
  EFI_IFR_STRING question{.MaxSize = 6};
  TextEntryPopup popup;
};

TEST_F(TextObjects, ASlotReplacedInABaseTableReachesDerivedClasses) {
  TextMessageBox box;
  box.Open({.Message = 1}, kBoxOk);
  TextPopupMethods.Draw = TextMethodUnsupported;
  EXPECT_EQ(static_cast<TextObject&>(box).Draw(), EFI_UNSUPPORTED);
  TextControlMethods.SetPosition = [](TextControl&, size_t, size_t) { return EFI_ABORTED; };
  EXPECT_EQ(box.SetPosition(1, 1), EFI_ABORTED);
}

TEST_F(TextObjects, AnActionStaysUntilItIsClearedAndTicksComeFirst) {
  keyboard.Queue(Key(u'a'));
  machine.events.Advance(3 * kTimerSecond / 10);
  reader.GetAction();
  reader.GetAction();
  EXPECT_EQ(reader.action.ticks, 3u);
  EXPECT_TRUE(reader.NextAction() && reader.IsKey());
  keyboard.Queue(kCapsLock);
  EXPECT_FALSE(reader.NextAction());
}

TEST_F(TextObjects, AHelpPanelScrollsAndRefreshes) {
  const SubtitleStatement statement{.Prompt = 2};
  CONTROL_INFO record = MakeControlRecord(package, &statement);
  record.SetRefreshPeriod(2);
  TextArea area;
  area.frame_kind = TextFrameKind::Help;
  ASSERT_EQ(area.Initialize(record), EFI_SUCCESS);
  area.SetDimensions(6, 2);
  EXPECT_EQ(TextAreaSetJustification(area, 3), EFI_INVALID_PARAMETER);
  for (int i = 0; i < 5; ++i) Press(area, Key(u'm'));
  EXPECT_THAT(Picture(), ElementsAre("three", "four"));
  Press(area, Key(u'k'));
  EXPECT_THAT(Picture(), ElementsAre("two", "three"));
  EXPECT_EQ(console.AttributeOf(u"two"), 0x70);
  for (const EFI_STATUS status : {EFI_UNSUPPORTED, EFI_SUCCESS, EFI_UNSUPPORTED}) {
    EXPECT_EQ(Offer(area, {TextAction::Kind::Tick}), status);
  }
}

TEST_F(EntryPopup, RefusesWhatDoesNotFitAndUndoesOnAClickOutside) {
  question.Question.Prompt = 1;
  TextEntryPopupSetText(popup, u"too long a text");
  ASSERT_EQ(popup.Initialize(MakeControlRecord(package, &question)), EFI_SUCCESS);
  for (const KEY_RECORD& key : {kBackspace, Key(u'x'), Key(u'y'), kCapsLock, ScanKey(SCAN_F3)}) Press(popup, key);
  FlushScreenLines();
  EXPECT_THAT(Picture(), ElementsAre("┌─Name───┐", "│too lx  │", "└────────┘"));
  EXPECT_EQ(refused, 2);
  Offer(popup, {.kind = TextAction::Kind::Click, .pointer = {0, 0, PointerEventType::LeftClick}});
  EXPECT_EQ(popup.text.View(), u"too lo");
}

TEST_F(EntryPopup, HandsControlCharactersToTheHookAndKeepsThemOut) {
  ASSERT_EQ(popup.Initialize(MakeControlRecord(package, &question)), EFI_SUCCESS);
  for (const char16_t control : {u'\x01', u'\a', u'\n', u'\x1F'}) {
    refused = 0;
    Press(popup, Key(control));
    EXPECT_EQ(refused, 1) << int(control);
    EXPECT_EQ(popup.text.View(), u"") << int(control);
  }
  Press(popup, Key(u' '));
  EXPECT_EQ(popup.text.View(), u" ");
}

}  // namespace
