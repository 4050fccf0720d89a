// The modal dialogs, called as a driver's callback would call them.
#include "app/dialogs/message_box.h"
#include "app/dialogs/popup_list.h"
#include "app/dialogs/progress_dialog.h"
#include "app/dialogs/text_input_dialog.h"
#include "app/layout/layout_tree.h"
#include "engine/hii/hii_strings.h"
#include "gui/compositor.h"
#include "gui/controls/popup_choice.h"
#include "platform/base/guards.h"
#include "resources/strings.h"
#include "tests/support/setup_test.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

struct Dialogs : SetupTest {
  Dialogs() { EnterSetup(); }

  // Runs the code inside setup's loop, where it may wait for the user.
  void Call(std::function<void()> code) {
    // The raised limit holds only until the queued code starts and puts the old one back. A dialog
    // that waits for the user is still open when Call returns, so the lambda keeps its own copy of
    // the code.
    const size_t patience = std::exchange(machine.keyboard.patience, SIZE_MAX);
    machine.keyboard.Then([this, patience, code] {
      machine.keyboard.patience = patience;
      machine.keyboard.Clear();
      code();
    });
    Settle();
    Settle();
  }

  void ExpectBackOnMainPage() {
    EXPECT_EQ(gShownPage, gAdvancedFrame);
    EXPECT_FALSE(gModalDialogActive);
  }

  void OpenMenu(std::vector<PopupMenuItem> items) {
    entries = std::move(items);
    // The list writes its results after this method has returned, so the entries, index and status
    // must be members rather than locals.
    Call([this] {
      // A marker that no menu here has as a position: finding 99 afterwards shows that the index
      // was left alone.
      index = 99;
      status = ShowPopupList(nullptr, Str::SelectBootDevice, Str::BootMenuHelp, entries.data(), entries.size(), &index);
    });
  }

  std::vector<PopupMenuItem> entries;
  EFI_STATUS status = EFI_NOT_READY;
  uint16_t index = 0;
};

TEST_F(Dialogs, AMessageBoxHasTheButtonsOfItsTypeAndTellsTheAnswer) {
  uint8_t answer = kChoiceNotShown;
  // The type is captured by value because the box outlives this call; the answer is captured by
  // reference and must live until the box closes.
  const auto ask = [&](uint8_t type) { Call([&, type] { MessageBoxByText(u"Title", u"Text", type, &answer); }); };
  ask(kBoxOk);
  EXPECT_THAT(Texts(), ElementsAre(u"Title", u"Text", u"Ok"));
  EXPECT_NEAR(CentreOf(u"Ok").x, 480 + 65, 1);
  Press(fake::kEnter);
  EXPECT_EQ(answer, kChoiceOk);

  ask(kBoxYesNo);
  EXPECT_THAT(Texts(), ElementsAre(u"Title", u"Text", u"Yes", u"No"));
  EXPECT_NEAR(CentreOf(u"Yes").x, 520 + 65, 1);
  Screenshot("message_box");
  // F10 must neither answer the box nor open the save page: the Right and Enter after it still
  // move from Yes to No and choose it.
  Press(fake::ScanKey(SCAN_F10));
  Press(fake::kRight);
  Press(fake::kEnter);
  EXPECT_EQ(answer, kChoiceNo);

  ask(kBoxOkCancel);
  Click(u"Ok");
  EXPECT_EQ(answer, kChoiceOk);
  ask(kBoxOkCancel);
  Press(fake::kEsc);
  EXPECT_EQ(answer, kChoiceCancel);
  ExpectBackOnMainPage();
}

TEST_F(Dialogs, ALongMessageEndsAboveTheButtons) {
  // The help is itself a message box, with enough lines to test the layout.
  Press(fake::ScanKey(SCAN_F1));
  Screenshot("help");
  ASSERT_TRUE(Shows(u"F12: Print Screen"));
  constexpr StyleId kBand = 64, kMessage = 66, kOk = 67;
  const auto bounds = [](StyleId style) { return FindLayoutNodeByStyleId(gMessageBoxPage, style)->view->GetBounds(); };
  EXPECT_LE(bounds(kMessage).bottom, bounds(kOk).top);
  // The union covers text and button together, so a band too small for either one fails.
  EXPECT_TRUE(bounds(kBand).Contains(bounds(kMessage).Union(bounds(kOk))));
  Press(fake::kEnter);
  ExpectBackOnMainPage();
}

TEST_F(Dialogs, AMenuGivesTheChosenEntrysOwnPosition) {
  // Only entries 1 and 4 are visible. Down goes from the first to the second of them, and the
  // result must be 4, the position in the caller's array, not 1, the position among the visible
  // rows.
  OpenMenu({{.Text = Str::Enabled, .State = PopupItemState::HiddenChoice},
            {.Text = Str::Enabled},
            {.Text = PopupMenuItem::kHidden},
            {.Text = Str::Disabled, .State = PopupItemState::HiddenAbort},
            {.Text = Str::Enabled}});
  EXPECT_THAT(Texts(),
              ElementsAre(u"Please select boot device:", testing::_, u"Enabled", u"Enabled", u"Ok", u"Cancel"));
  Screenshot("popup_list");
  Press(fake::kDown);
  Press(fake::kEnter);
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(index, 4);
  // The list writes to the caller's array: this entry was passed with a hidden text and no state.
  EXPECT_EQ(entries[2].State, PopupItemState::HiddenChoice);
  ExpectBackOnMainPage();
}

TEST_F(Dialogs, OnlyARowChoosesFromAMenu) {
  // Ok has the focus but stands for no row, so Enter on it aborts like Cancel.
  const auto tab_to_ok = [&] {
    Press(fake::kTab);
    EXPECT_EQ(Focused(), u"Ok");
    Press(fake::kEnter);
  };
  const std::function<void()> ways_out[] = {[&] { Press(fake::kEsc); }, [&] { Click(u"Cancel"); }, tab_to_ok,
                                            [&] { Press(fake::kTab), Press(fake::kEsc); }};
  for (const auto& leave : ways_out) {
    OpenMenu({{.Text = Str::Enabled}, {.Text = Str::Disabled}});
    // Choosing a row first shows that the index does get written, so the 99 after each way out
    // means something.
    Click(u"Disabled");
    EXPECT_EQ(index, 1);
    OpenMenu({{.Text = Str::Enabled}});
    leave();
    EXPECT_EQ(status, EFI_ABORTED);
    EXPECT_EQ(index, 99);
    ExpectBackOnMainPage();
  }

  // With its only entry hidden the list has no row to offer, and the user gets a message instead.
  OpenMenu({{.Text = PopupMenuItem::kHidden}});
  EXPECT_EQ(status, EFI_ABORTED);
  EXPECT_TRUE(Shows(u"No Valid File Available in the Selected File System"));
  // Bad arguments are refused without waiting for the user, so this needs no Call.
  EXPECT_EQ(ShowPopupList(nullptr, 0, 0, nullptr, 0, &index), EFI_INVALID_PARAMETER);
}

// A row and Esc go back to the control that the user was on; the dialog's own buttons leave the focus to the page.
TEST_F(Dialogs, OnlyTheMenusButtonsMoveTheFocusOfThePageBehind) {
  struct WayOut {
    std::function<void()> leave;
    bool keeps_focus;
  };
  const WayOut ways_out[] = {{[&] { Press(fake::kEsc); }, true},
                             {[&] { Click(u"Disabled"); }, true},
                             {[&] { Click(u"Cancel"); }, false},
                             {[&] { Press(fake::kTab), Press(fake::kEnter); }, false}};
  Press(fake::ScanKey(SCAN_F7));
  for (const WayOut& way : ways_out) {
    // Some ways out move the focus, so each round sets it again.
    Click(u"Switch all");
    ASSERT_EQ(Focused(), u"Switch all");
    OpenMenu({{.Text = Str::Enabled}, {.Text = Str::Disabled}});
    way.leave();
    EXPECT_EQ(gShownPage, gQvModePage);
    // Checks both directions: the focus must stay where it should and must move where it should
    // not. The pointer difference prints the number of the failing case.
    EXPECT_EQ(Focused() == u"Switch all", way.keeps_focus) << &way - ways_out;
  }
}

TEST_F(Dialogs, InsideAMenuTheScreenCaptureKeyStillWorks) {
  OpenMenu({{.Text = Str::Enabled}});
  Press(fake::ScanKey(SCAN_F10));
  // Neither F10 nor F1 may replace the menu with its own page; F12 below is let through, and even
  // its failure box proves that the capture ran.
  Press(fake::ScanKey(SCAN_F1));
  EXPECT_THAT(Texts(), Contains(u"Please select boot device:"));
  EXPECT_THAT(Texts(), Not(Contains(u"Save & reset")));
  Press(fake::ScanKey(SCAN_F12));
  EXPECT_TRUE(Shows(u"Screen Capture Failed"));
}

TEST_F(Dialogs, ProgressIsOnTheScreenWhenTheCallReturnsAndNeverSaysAHundred) {
  constexpr uint32_t kBarColour = 0xF08040;
  // The mask drops the pixel's reserved byte, which is no part of the colour.
  const auto filled = [&](int32_t x) { return (machine.graphics.Pixel(x, 465) & 0xFFFFFF) == kBarColour; };
  void* box = nullptr;
  const auto report = [&](uint8_t operation, size_t percentage) {
    return ShowProgressDialog(operation, u"Title", u"Text", nullptr, percentage, &box, nullptr);
  };
  // The checks run inside the call, between the reports, because the box must be painted by the
  // time each report returns, without setup's loop running in between.
  Call([&] {
    report(kProgressOpen, 10);
    EXPECT_THAT(Texts(), ElementsAre(u"Title", u"Text"));
    EXPECT_TRUE(filled(320) && !filled(360));
    EXPECT_FALSE(CCompositor::Instance().GetCursorView()->IsVisible());
    report(kProgressUpdate, 50);
    EXPECT_TRUE(filled(490) && !filled(510));
    Screenshot("progress");

    std::vector<std::u16string> lines;
    // Values from 100 up are shown as 99. The first of them adds nothing, the next three add one,
    // two and three dots, and the fifth is back to none, so the line keeps changing while the
    // number stands still.
    for (const size_t percentage : {50, 99, 100, 100, 100, 100, 300}) {
      report(kProgressUpdate, percentage);
      lines.push_back(Texts().back());
    }
    EXPECT_THAT(lines, ElementsAre(u"Progress: 50%", u"Progress: 99%", u"Progress: 99%", u"Progress: 99%.",
                                   u"Progress: 99%..", u"Progress: 99%...", u"Progress: 99%"));
    // Without a place for the box's handle an update is refused.
    EXPECT_EQ(ShowProgressDialog(kProgressUpdate, u"", u"", nullptr, 1, nullptr, nullptr), EFI_ABORTED);
    report(9, 0);
    report(kProgressClose, 0);
  });
  Wait(1000);
  ExpectBackOnMainPage();
  EXPECT_TRUE(CCompositor::Instance().GetCursorView()->IsVisible());
}

TEST_F(Dialogs, ProgressFromATimerPaintsButReadsNoKey) {
  Call([&] {
    OpenProgressDialog(u"Title", u"Text");
    // Taken while the bar is empty, at a point that 80 percent has to cover.
    const uint32_t empty = machine.graphics.Pixel(600, 465);
    // Queued before the update: if painting read the key, it would be lost and no help would open
    // after the dialog closes.
    machine.keyboard.Queue(fake::ScanKey(SCAN_F1));
    {
      // Raises the priority to that of a timer's notification; the inner block ends before the
      // close, which runs at the old level again.
      const ScopedTpl priority(TPL_NOTIFY);
      UpdateProgressDialog(u"Title", u"Text", 80);
    }
    EXPECT_NE(machine.graphics.Pixel(600, 465), empty);
    CloseProgressDialog();
  });
  EXPECT_TRUE(Shows(u"General Help"));
}

TEST_F(Dialogs, TextInputChangesTheBufferOnlyOnEnterOrOk) {
  // Room for four characters and the terminator; make_unique zeroes it, so the text starts empty.
  const auto buffer = std::make_unique<char16_t[]>(5);
  // The cases share the buffer and depend on their order. The last one types on behind the kept
  // "a": "a" and "bcdefg" are cut at four characters to "abcd".
  const std::pair<std::function<void()>, std::u16string_view> cases[] = {
      {[&] { Type(u"a"), Press(fake::kEnter); }, u"a"},
      {[&] { Type(u"x"), Press(fake::kEsc); }, u"a"},
      {[&] { Type(u"x"), Click(u"Cancel"); }, u"a"},
      {[&] { Type(u"bcdefg"), Click(u"Ok"); }, u"abcd"},
  };
  for (const auto& [act, expected] : cases) {
    Call([&] { ShowTextInputDialog(kOwnHiiHandle, Str::Warning, Str::EnterSetup, buffer.get(), 4); });
    EXPECT_TRUE(Shows(u"WARNING"));
    act();
    EXPECT_EQ(buffer.get(), expected);
    ExpectBackOnMainPage();
  }
  // Without a string package and ids the dialog falls back to its own title and prompt.
  Call([&] { ShowTextInputDialog(nullptr, 0, 0, buffer.get(), 4); });
  EXPECT_THAT(Texts(), ElementsAre(u"Edit Box", u"Please input..............", u"abcd", u"Ok", u"Cancel"));
  Press(fake::kEsc);
}

}  // namespace
