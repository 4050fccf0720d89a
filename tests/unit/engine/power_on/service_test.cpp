/*
 * Calls the engine's service table the way another driver would: before the text screen is up,
 * without a console, and with an override that takes the dialogs over. The Service fixture starts
 * the board, and tests that need a later stage set gPostState by hand. The remaining tests go past
 * the table to the version line and the key map.
 */
#include "engine/power_on/service.h"

#include <gmock/gmock.h>

#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/key_actions.h"
#include "engine/text_ui.h"
#include "refboard/boot/boot.h"
#include "resources/strings.h"
#include "tests/support/engine_test.h"

namespace {

using testing::ElementsAre;

struct Service : EngineTest {
  Service() { StartBoard(); }

  // The results of the six dialogs, for a machine on which none of them gets as far as its arguments.
  std::vector<EFI_STATUS> CallDialogs() {
    // A braced list is evaluated from left to right, so the results keep the order in which the
    // dialogs were called.
    return {service.ShowMessageBox(u"", u"", kBoxOk, nullptr),
            service.ShowInfoBox(u"", u"", 0, nullptr),
            service.ShowPopupMenu(nullptr, 0, 0, nullptr, 0, nullptr),
            service.ShowMessageBoxEx(u"", u"", nullptr, 0, kBoxOk, nullptr, 0, nullptr, 0, nullptr, nullptr),
            service.ShowProgressBoxEx(kProgressOpen, u"", u"", nullptr, 0, nullptr, nullptr),
            service.ShowInputBox(nullptr, 0, nullptr, 0, nullptr)};
  }

  ENGINE_SERVICE_PROTOCOL& service = gEngineService;
};

TEST_F(Service, MembersRefuseWhatCannotBeDone) {
  EXPECT_EQ(service.ShowPostMessageEx(u"x", 0), EFI_UNSUPPORTED);
  EXPECT_EQ(service.ShowPopupMenu(nullptr, 0, 0, nullptr, 0, nullptr), EFI_NOT_READY);
  EXPECT_EQ(service.GetTextAttribute(nullptr), EFI_INVALID_PARAMETER);

  size_t column = 0, row = 0;
  EXPECT_EQ(service.SetCursorPosition(7, 5), EFI_SUCCESS);
  EXPECT_EQ(service.SetCursorPosition(200, 6), EFI_UNSUPPORTED);
  EXPECT_EQ(service.GetCursorPosition(&column, nullptr), EFI_INVALID_PARAMETER);
  service.GetCursorPosition(&column, &row);
  // The refused move to column 200 left the cursor alone, row included: it is still at 7, 5 and
  // not in row 6.
  EXPECT_EQ(std::pair(column, row), std::pair(size_t{7}, size_t{5}));

  gPostState = POST_STATE_POST;
  // The state alone would allow text, but without a console output there is nothing to draw on.
  gST->ConOut = nullptr;
  EXPECT_THAT(CallDialogs(), testing::Each(EFI_NOT_READY));
  EXPECT_EQ(service.ShowPostMessage(u"x"), EFI_NOT_READY);
  EXPECT_EQ(service.ShowQuietBootText(u"x", 0, 0, Placement::Exact, {}, {}), EFI_NOT_READY);
}

TEST_F(Service, MessagesWrittenBehindTheLogoAppearOnTheTextScreen) {
  service.SetTextAttribute(EFI_YELLOW);
  // kCursorMode leaves the cursor behind the text, so that the next message continues the line and
  // the two read as one.
  service.ShowPostMessageEx(u"Memory: ", ENGINE_SERVICE_PROTOCOL::kCursorMode);
  service.ShowPostMessage(u"good");
  EXPECT_FALSE(machine.console.Shows(u"Memory"));
  ASSERT_EQ(service.SwitchToPostScreen(), EFI_SUCCESS);
  EXPECT_EQ(machine.console.AttributeOf(u"Memory: good"), EFI_YELLOW);
  EXPECT_EQ(service.ShowQuietBootText(u"x", 0, 0, Placement::Exact, {}, {}), EFI_UNSUPPORTED);
}

TEST_F(Service, AnOverrideInstalledLateGetsTheEnginesDataBeforeEveryCall) {
  // Kept apart from the data kinds, which are recorded as their numbers from 0 upwards.
  static constexpr int kInitialize = -1;
  static std::vector<int> calls;
  // The dialog and progress members return a number of their own, so a result tells which one a
  // call was passed on to.
  static ENGINE_SERVICE_OVERRIDE_PROTOCOL other{
      .ShowMessageBox = [](auto...) -> EFI_STATUS { return 1; },
      .InitProgressBox = [](auto...) -> EFI_STATUS { return 2; },
      .UpdateProgressBox = []() -> EFI_STATUS { return 3; },
      .ShowInfoBox = [](auto...) -> EFI_STATUS { return 5; },
      .ShowPopupMenu = [](auto...) -> EFI_STATUS { return 6; },
      .ShowMessageBoxEx = [](auto...) -> EFI_STATUS { return 7; },
      .ShowProgressBoxEx = [](auto...) -> EFI_STATUS { return 8; },
      .ShowInputBox = [](auto...) -> EFI_STATUS { return 9; },
      .Initialize = [](auto...) { return calls.push_back(kInitialize), EFI_SUCCESS; },
      .ExchangeData =
          [](EngineData kind, bool, void* value, void*) {
            if (kind == EngineData::Languages) {
              EXPECT_STREQ(static_cast<ENGINE_LANGUAGE*>(value)->Code, "en-US");
            }
            return calls.push_back(int(kind)), EFI_SUCCESS;
          }};
  EXPECT_EQ(service.UpdateProgressBox(), EFI_UNSUPPORTED);
  machine.protocols.Install(&other);
  gPostState = POST_STATE_POST;

  EXPECT_EQ(service.UpdateProgressBox(), 3u);
  EXPECT_THAT(calls, ElementsAre(0, 3, 4, 5, 6, 7, 8, 9, 12, 13, kInitialize));
  EXPECT_EQ(service.InitProgressBox(0, 0, 0, 0, 0), 2u);
  EXPECT_THAT(CallDialogs(), ElementsAre(1, 5, 6, 7, 8, 9));
  // Eight calls went to the override: UpdateProgressBox, InitProgressBox and six dialogs. Each was
  // preceded by ten pieces of data and one Initialize, and the call made before the override was
  // installed added nothing.
  EXPECT_EQ(calls.size(), 8u * 11);
}

TEST_F(Service, TheVersionLineIsTheBuiltInOneWithoutABoardRecord) {
  UpdateVersionStrings();
  // A second update starts from the text that the first one produced and must not change it
  // further.
  UpdateVersionStrings();
  EXPECT_EQ(HiiText(Str::VersionLine), u"Version 2.17.1246. Copyright (C) 2019 Koru");
}

TEST_F(Service, TheVersionLineTakesTheBoardsRecord) {
  refboard::InstallBoardVersion();
  UpdateVersionStrings();
  EXPECT_EQ(HiiText(Str::VersionLine), u"Version 1.00.0100. Copyright (C) 2026 Koru");
}

TEST(KeyActions, ModifiersAndLettersMapAsTheInterfacesExpect) {
  // Either Shift turns Tab round, but Alt on top of it spoils the match. Letters are told apart by
  // case: k maps to a help action, K is just a letter.
  const std::pair<KEY_RECORD, KEY_ACTION> cases[] = {
      {fake::kTab, KEY_ACTION_TAB},
      {fake::Key(CHAR_TAB, EFI_LEFT_SHIFT_PRESSED), KEY_ACTION_SHIFT_TAB},
      {fake::Key(CHAR_TAB, EFI_RIGHT_SHIFT_PRESSED), KEY_ACTION_SHIFT_TAB},
      {fake::Key(CHAR_TAB, EFI_RIGHT_SHIFT_PRESSED | EFI_LEFT_ALT_PRESSED), KEY_ACTION_NONE},
      {fake::ScanKey(SCAN_UP, EFI_LEFT_CONTROL_PRESSED), KEY_ACTION_NONE},
      {fake::Key('k'), KEY_ACTION_HELP_UP},
      {fake::Key('K'), KEY_ACTION_ALPHA},
      {fake::Key('5'), KEY_ACTION_NUMERIC},
      {fake::Key('?'), KEY_ACTION_NONE},
  };
  for (const auto& [key, action] : cases) EXPECT_EQ(MapKeyToAction(&key), action) << int{key.UnicodeChar};
}

}  // namespace
