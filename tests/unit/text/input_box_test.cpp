#include "platform/base/guards.h"
#include "tests/support/secret_watch.h"
#include "tests/unit/text/text_test.h"
#include "text/dialogs/entry_popup.h"

namespace {

using namespace fake;
using testing::ElementsAre;

struct InputBox : TextTest {
  EFI_STATUS Show(InputBoxValidator validator = nullptr) { return ShowTextInputBox(package, 1, fields, 2, validator); }

  EFI_HII_HANDLE package = machine.hii.AddStrings({{1, u"Login"}, {2, u"PIN"}, {3, u"Secret"}});
  // Not on the heap, where SecretWatch looks.
  static inline char16_t pin[5] = u"1";
  static inline char16_t word[13] = u"";
  InputBoxField fields[2] = {{2, 4, InputFieldType::Digits, false, pin}, {3, 12, InputFieldType::Any, true, word}};
};

TEST_F(InputBox, ChecksAndMasksItsFieldsAndLeavesNoCopyBehind) {
  const SecretWatch watch(u"swordfish");
  keyboard.Type(u"2a!k 3456").Press(kBackspace).Press(kEnter).Type(u"swordfish!é").Then([&] {
    EXPECT_THAT(Picture(), ElementsAre("┌────────────────────────────┐", "│           Login            │",
                                       "│────────────────────────────│", "│      PIN  [123 ]           │",
                                       "│   Secret  [**********  ]   │", "└────────────────────────────┘"));
    EXPECT_TRUE(console.CursorVisible());
    EXPECT_EQ(console.Cursor(), console.Find(u"  ]   │"));
  });
  keyboard.Press(kEnter);
  EXPECT_EQ(Show(), EFI_SUCCESS);
  EXPECT_EQ(watch.Findings(), "");
  EXPECT_EQ(std::u16string_view(pin), u"123");
  EXPECT_EQ(std::u16string_view(word), u"swordfish!");
  EXPECT_THAT(Picture(), testing::IsEmpty());
}

TEST_F(InputBox, TheValidatorSeesEveryCharacterAndAnOverlongTextIsCut) {
  char16_t overlong[] = u"abcdefgh";
  fields[0] = {2, 4, InputFieldType::Validated, false, overlong};
  keyboard.Press(kBackspace).Type(u"?+").Press(ScanKey(SCAN_END)).Press(kEnter);
  EXPECT_EQ(Show([](uint16_t field, char16_t typed, const char16_t* text) -> uint8_t {
              return field == 0 && typed == u'+' && std::u16string_view(text) == u"abc";
            }),
            EFI_SUCCESS);
  EXPECT_EQ(std::u16string_view(overlong), u"abc+");
}

TEST_F(InputBox, EveryWayOutLeavesTheMachineAsItWas) {
  const std::pair<std::function<void()>, EFI_STATUS> cases[] = {
      {[&] { keyboard.Type(u"77").Press(kDown).Type(u"x").Press(kEsc); }, EFI_ABORTED},
      {[&] { machine.memory.fail_if = [](size_t size) { return size == 26; }; }, EFI_OUT_OF_RESOURCES},
      {[&] { fields[1].MaxLength = 90; }, EFI_UNSUPPORTED},
      {[&] { fields[1].Type = InputFieldType::Validated; }, EFI_INVALID_PARAMETER},
      {[&] { package = nullptr; }, EFI_UNSUPPORTED},
  };
  const auto draw = TextEntryPopupMethods.Draw;
  const ScopedTpl notification(TPL_CALLBACK);
  for (const auto& [arrange, status] : cases) {
    arrange();
    EXPECT_EQ(Show(), status);
    EXPECT_EQ(machine.events.Tpl(), TPL_CALLBACK);
    EXPECT_EQ(TextEntryPopupMethods.Draw, draw);
    EXPECT_FALSE(console.CursorVisible());
    EXPECT_EQ(std::u16string(pin) + word, u"1");
  }
}

}  // namespace
