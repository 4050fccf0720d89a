#include "platform/base/format.h"
#include "tests/unit/text/text_test.h"

namespace {

using namespace fake;
using testing::ElementsAre;
using enum PopupItemState;

struct PopupMenu : TextTest {
  static constexpr EFI_STRING_ID kTitle = 2, kHelp = 3, kFirstEntry = 10;

  PopupMenu() {
    Strings strings = {{kTitle, u"Menu"}, {kHelp, u"Some\r\nhelp"}};
    for (int i = 0; i < 40; ++i) strings[kFirstEntry + i] = Format(u"Entry %02d", i);
    package = machine.hii.AddStrings(strings);
  }

  void MakeItems(EFI_STRING_ID count) {
    for (EFI_STRING_ID i = 0; i < count; ++i) items.push_back({.Text = EFI_STRING_ID(kFirstEntry + i)});
  }
  EFI_STATUS Show() { return ShowTextPopupMenu(package, kTitle, kHelp, items.data(), items.size(), &index); }

  EFI_HII_HANDLE package;
  std::vector<PopupMenuItem> items;
  uint16_t index = 0;
};

TEST_F(PopupMenu, ShowsItsEntriesAndGivesTheScreenBack) {
  DrawString(45, 15, u"beneath", kKeepAttribute);
  MakeItems(4);
  items[1].Text = PopupMenuItem::kSeparator;
  items[2].State = Greyed;
  index = 3;
  keyboard.Then([&] {
    EXPECT_THAT(Picture(), ElementsAre("┌─────────────┐", "│     Menu    │", "│─────────────│", "│ Entry 00    │",
                                       "├─────────────┤", "│ Entry 02    │", "│ Entry 03    │", "│─────────────│",
                                       "│     Some    │", "│     help    │", "└─────────────┘"));
    EXPECT_EQ(console.AttributeOf(u"Entry 02"), 0x17);
    EXPECT_EQ(console.AttributeOf(u"Entry 03"), kWhiteOnBlack);
  });
  keyboard.Press(kEsc);
  EXPECT_EQ(Show(), EFI_ABORTED);
  EXPECT_THAT(Picture(), ElementsAre("beneath"));
}

TEST_F(PopupMenu, ReturnsThePositionInTheCallersArray) {
  MakeItems(8);
  items[0] = {.Text = PopupMenuItem::kHidden, .HotKey = {SCAN_F1}};
  items[2].Text = PopupMenuItem::kSeparator;
  items[3] = {.Text = kFirstEntry, .HotKey = {0, u'g'}, .State = Greyed};
  items[4].Text = items[1].Text;
  items[5].HotKey = {0, u'h'};
  items[6] = {.Text = kFirstEntry, .HotKey = {SCAN_F2}, .State = HiddenAbort};
  items[7].State = Greyed;
  const struct {
    uint16_t start;
    std::vector<KEY_RECORD> keys;
    std::optional<uint16_t> chosen;
  } cases[] = {
      {1, {kDown, kEnter}, 4}, {1, {kUp, kEnter}, 5},      {5, {kDown, kEnter}, 1},
      {999, {kEnter}, 1},      {3, {kEnter}, 1},           {4, {Key(u'g'), kEnter}, 4},
      {1, {Key(u'h')}, 5},     {4, {ScanKey(SCAN_F1)}, 0}, {4, {ScanKey(SCAN_F2)}, {}},
  };
  for (const auto& [start, keys, chosen] : cases) {
    index = start;
    for (const KEY_RECORD& key : keys) keyboard.Press(key);
    EXPECT_EQ(Show(), chosen ? EFI_SUCCESS : EFI_ABORTED);
    EXPECT_EQ(index, chosen.value_or(start)) << "from " << start;
  }
  EXPECT_EQ(items[0].State, HiddenChoice);
}

TEST_F(PopupMenu, ALongMenuScrollsBesideABar) {
  MakeItems(40);
  const auto expect_window = [&](int first, size_t thumb_row) {
    keyboard.Then([=, this] {
      EXPECT_EQ(console.Find(Format(u"Entry %02d", first)), (TextPosition{44, 6})) << console.Text();
      EXPECT_EQ(console.Find(Format(u"Entry %02d    ▼", first + 18)), (TextPosition{44, 24}));
      EXPECT_EQ(console.Find(u"█"), (TextPosition{56, thumb_row}));
    });
  };
  keyboard.Press(kDown, 18);
  expect_window(0, 7);
  keyboard.Press(kDown);
  expect_window(1, 7);
  keyboard.Press(kUp, 20);
  expect_window(21, 16);
  keyboard.Press(kEnter);
  EXPECT_EQ(Show(), EFI_SUCCESS);
  EXPECT_EQ(index, 39);
}

TEST_F(PopupMenu, ACallbackKeepsTheMenuOpenAndMayChangeIt) {
  MakeItems(4);
  items[0].Context = &items;
  items[0].Callback = [](void* context, void*, uint16_t*) {
    auto& changed = *static_cast<std::vector<PopupMenuItem>*>(context);
    changed[0].State = Greyed;
    changed[1].State = changed[3].State = HiddenChoice;
  };
  keyboard.Press(kEnter).Then([&] {
    EXPECT_EQ(Picture().size(), 9u) << console.Text();
    EXPECT_FALSE(console.Shows(u"Entry 01"));
  });
  keyboard.Press(kEnter);
  EXPECT_EQ(Show(), EFI_SUCCESS);
  EXPECT_EQ(index, 2);
}

TEST_F(PopupMenu, AMenuWithNothingToSelectIsRefused) {
  MakeItems(2);
  items[0].State = HiddenChoice;
  items[1].State = Greyed;
  EXPECT_EQ(Show(), EFI_UNSUPPORTED);
  EXPECT_EQ(ShowTextPopupMenu(package, 0, 0, items.data(), 0, &index), EFI_UNSUPPORTED);
  EXPECT_EQ(ShowTextPopupMenu(package, 0, 0, items.data(), 2, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_THAT(Picture(), testing::IsEmpty());
}

}  // namespace
