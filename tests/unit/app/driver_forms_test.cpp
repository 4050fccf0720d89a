#include <random>

#include "app/advanced/form_pages.h"
#include "app/binding/item_values.h"
#include "app/save/change_log.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/config_routing.h"
#include "engine/hii/form_browser.h"
#include "engine/hii/hii_protocols.h"
#include "engine/setup_ui.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/engine_service.h"
#include "refboard/boot/boot.h"
#include "refboard/parts.h"
#include "tests/support/forms_rig.h"
#include "tests/support/setup_test.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

constexpr uint8_t kInteractive = EFI_IFR_FLAG_CALLBACK;

// Gives a statement the prompt with this string id.
ifr::Code Named(uint16_t prompt, ifr::Code statement) {
  std::memcpy(&statement[sizeof(EFI_IFR_OP_HEADER)], &prompt, sizeof prompt);
  return statement;
}

struct DriverForms : SetupTest {
  enum : uint16_t { kSpeed = 10, kName, kButton, kExtra, kMore };

  DriverForms() {
    driver.strings = {{1, u"Prompt"},   {2, u"Help"},        {3, u"Adapter"},    {4, u"Adapter"}, {kSpeed, u"Speed"},
                      {kName, u"Name"}, {kButton, u"Apply"}, {kExtra, u"Extra"}, {kMore, u"More"}};
    driver.store[0] = 8;
  }

  static ifr::Code Decimal(uint16_t prompt, ifr::Q q, const ifr::Codes& inner = {}) {
    ifr::Code numeric = Named(prompt, ifr::Numeric(q, inner));
    numeric[sizeof(EFI_IFR_QUESTION)] |= static_cast<uint8_t>(DisplayMode::Unsigned);
    return numeric;
  }
  static ifr::Code Speed(const ifr::Codes& inner = {}) { return Decimal(kSpeed, {1, 0, kInteractive}, inner); }
  static ifr::Code Apply() { return Named(kButton, ifr::Action({3, 0xFFFF, kInteractive, 0})); }
  // A link to the second form whose owner hears of it being followed, as the iSCSI driver's attempts are.
  static ifr::Code AttemptLink(uint16_t prompt) {
    ifr::Code link = Named(prompt, ifr::Ref(kAttemptQuestion, 2));
    link[offsetof(EFI_IFR_QUESTION, Flags)] = kInteractive;
    return link;
  }
  static constexpr uint16_t kAttemptQuestion = 7;

  void Publish(const ifr::Codes& rows, const ifr::Codes& second_form = {}) {
    driver.Publish(ScriptedFormDriver::WithStore({ifr::Form(1, rows), ifr::Form(2, second_form)}));
  }
  void Open(ifr::Codes rows, const ifr::Codes& second_form = {}) {
    rows.push_back(Named(kMore, ifr::Ref(9, 2)));
    StartBoardOnce();
    Publish(rows, second_form);
    EnterSetup();
    OpenPath({u"Advanced", u"Adapter"});
  }

  // F10, and the change lines that the save page lists between its two headings and its two buttons.
  std::vector<std::u16string> OpenSavePage() {
    Press(fake::ScanKey(SCAN_F10));
    const std::vector<std::u16string> texts = Texts();
    return {texts.begin() + 2, texts.end() - 2};
  }
  // Ok on the save page and on the box that names what was not saved; then the machine resets.
  void SaveNamingUnsaved(std::u16string_view names) {
    Press(fake::kEnter);
    EXPECT_THAT(Texts(), Contains(u"These settings could not be saved: " + std::u16string(names)));
    Press(fake::kEnter);
    EXPECT_EQ(outcome, fake::Outcome::Reset);
  }
  // The stored change log without its time stamp.
  static ChangeLines LoggedLines() {
    ChangeLines logged = ReadStoredChangeLog();
    if (!logged.empty()) logged.erase(logged.begin());
    return logged;
  }

  void RunExitRow(std::u16string_view row) {
    OpenPath({u"Exit", row});
    Press(fake::kEnter);
  }
  void RunTuningWizard() {
    Press(fake::ScanKey(SCAN_F11));
    for (const char16_t* text :
         {u"Next", u"Darivi/Media Editing", u"Next", u"Water cooler", u"Next", u"Next", u"Yes"}) {
      Click(text);
    }
  }

  ScriptedFormDriver& driver = *new ScriptedFormDriver(1);
};

TEST_F(DriverForms, AnOwnerDecidesWhetherAnEditStays) {
  Open({Speed()});
  EXPECT_TRUE(Shows(u"Advanced\\Adapter"));
  driver.on_callback = [](const auto& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    return call.value->u8 > 100 ? EFI_INVALID_PARAMETER : EFI_UNSUPPORTED;
  };
  Enter(u"Speed", u"53");
  EXPECT_EQ(ShownValue(u"Speed"), u"53");
  Enter(u"Speed", u"153");
  EXPECT_EQ(ShownValue(u"Speed"), u"53");
}

TEST_F(DriverForms, AStringMayFillItsStorage) {
  std::ranges::copy(ElementBytes(std::u16string_view(u"ABCDEF")), &driver.store[2]);
  Open({Named(kName, ifr::String({2, 2}, 4))});
  EXPECT_EQ(ShownValue(u"Name"), u"ABCD");
  Enter(u"Name", u"xy");
  EXPECT_EQ(ShownValue(u"Name"), u"xy");
}

// As in the firmware's own browser: a text goes on from what it holds, with "+" and "-" as characters, while a number
// starts again from its first digit. Only a text of the board's own pages whose callback hears of each key steps.
TEST_F(DriverForms, TypingInAFocusedFieldGoesOnFromATextAndReplacesANumber) {
  enum : uint16_t { kDescription = 20, kAddress };
  driver.strings[kDescription] = u"Description";
  driver.strings[kAddress] = u"Address";
  const struct {
    const char16_t* prompt;
    std::u16string_view typed;
    std::u16string_view shown;
    std::u16string_view shown_on_the_boards_own;
  } kCases[] = {
      {u"Speed", u"13", u"13", u"13"},
      {u"Name", u"-b", u"HT-b", u"b"},
      {u"Description", u"+1", u"UEFI HTTP+1", u"UEFI HTTP+1"},
      {u"Address", u"9", u"10.0.2.29", u"9"},
  };
  const auto put = [this](size_t offset, std::u16string_view text) {
    std::ranges::copy(ElementBytes(text), &driver.store[offset]);
  };
  for (const EFI_GUID& form_set : {ifr::kFormSet, kMainFormSetGuid}) {
    const bool boards_own = form_set == kMainFormSetGuid;
    SCOPED_TRACE(boards_own ? "the board's own form set" : "another driver's");
    put(2, u"HT");
    put(10, u"UEFI HTTP");
    put(40, u"10.0.2.2");
    const ifr::Codes rows = {Speed(), Named(kName, ifr::String({2, 2, kInteractive}, 4)),
                             Named(kDescription, ifr::String({4, 10}, 12)),
                             Named(kAddress, ifr::String({5, 40, kInteractive}, 15))};
    StartBoardOnce();
    driver.Publish(ScriptedFormDriver::WithStore({ifr::Form(1, rows)}, form_set));
    EnterSetup();
    if (boards_own) {
      SelectTab(u"Adapter");
    } else {
      OpenPath({u"Advanced", u"Adapter"});
    }
    for (const auto& [prompt, typed, shown, shown_on_the_boards_own] : kCases) {
      SCOPED_TRACE(Narrow(prompt));
      FocusRow(prompt);
      Type(typed);
      const std::u16string_view expected = boards_own ? shown_on_the_boards_own : shown;
      EXPECT_EQ(ShownValue(prompt), expected);
      Press(fake::kEnter);
      EXPECT_EQ(ShownValue(prompt), expected);
    }
    LeaveSetup();
  }
}

TEST_F(DriverForms, AButtonThatRewritesItsFormKeepsThePageAndTheFocus) {
  Open({Speed(), Apply()});
  driver.on_callback = [this](const auto& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGED) Publish({Speed(), Named(kExtra, ifr::Checkbox({4, 20})), Apply()});
    return EFI_SUCCESS;
  };
  Activate(u"Apply");
  EXPECT_THAT(Prompts(), ElementsAre(u"Speed", u"Extra", u"Apply"));
  EXPECT_EQ(Focused(), u"Apply");
}

TEST_F(DriverForms, TheEntryFollowsThePackageListEvenFromInsideItsPages) {
  Open({}, {Speed()});
  Activate(u"More");
  driver.Withdraw();
  Settle();
  EXPECT_THAT(Prompts(), Contains(u"CPU Configuration"));
  EXPECT_THAT(Prompts(), Not(Contains(u"Adapter")));

  Publish({Speed()});
  Settle();
  Activate(u"Adapter");
  EXPECT_EQ(ShownValue(u"Speed"), u"8");
}

// Whether the driver's page is on the screen or was left behind a tab: its rows go with its package list, and a row
// that is still kept somewhere is hidden rather than read from a form that is gone.
struct RemovedWhile : DriverForms, testing::WithParamInterface<bool> {};

TEST_P(RemovedWhile, TheRowsOfARemovedPackageListGoAndAnyKeptOneIsHidden) {
  Open({Speed(), Named(kExtra, ifr::Checkbox({4, 20}))});
  const uint32_t page = gCurrentPageIndex;
  const LayoutItem kept = Row(u"Extra").item;
  if (!GetParam()) SelectTab(u"Main");
  ASSERT_TRUE(FindFormPageNode(page));
  ASSERT_EQ(GetItemConditionState(kept), ControlState::Normal);

  driver.Withdraw();
  Settle();
  EXPECT_FALSE(FindFormPageNode(page));
  EXPECT_EQ(GetItemConditionState(kept), ControlState::Hidden);
  EXPECT_THAT(Texts(), Not(Contains(u"Extra")));
}

INSTANTIATE_TEST_SUITE_P(, RemovedWhile, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "shown" : "behind_a_tab"); });

TEST_F(DriverForms, TheFormRequestsSaveOrDiscardAndMayLeave) {
  struct {
    EFI_BROWSER_ACTION_REQUEST request;
    bool saves;
    bool leaves;
  } const cases[] = {{EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD, false, false},
                     {EFI_BROWSER_ACTION_REQUEST_FORM_APPLY, true, false},
                     {EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT, false, true},
                     {EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT, true, true}};
  Open({Speed(), Apply()});
  for (const auto& [request, saves, leaves] : cases) {
    driver.on_callback = [request = request](const auto& call) {
      if (call.action == EFI_BROWSER_ACTION_CHANGED && call.question == 3) *call.request = request;
      return EFI_SUCCESS;
    };
    const uint8_t before = driver.store[0];
    Enter(u"Speed", Format(u"%d", before + 5));
    Activate(u"Apply");
    EXPECT_EQ(driver.store[0], saves ? before + 5 : before) << request;
    EXPECT_EQ(Shows(u"CPU Configuration"), leaves) << request;
    if (leaves) Activate(u"Adapter");
    EXPECT_EQ(ShownValue(u"Speed"), Format(u"%d", driver.store[0])) << request;
  }
  // What the page saved, or dropped, is no change for a later save of the whole setup.
  int routes = 0;
  driver.on_route = [&routes] { ++routes; };
  OpenPath({u"Boot", u"Fast Boot"});
  Press(fake::ScanKey(SCAN_F10));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_EQ(routes, 0);
}

TEST_F(DriverForms, ARequestToLeaveSetupIsPutToTheUser) {
  const std::pair<EFI_BROWSER_ACTION_REQUEST, std::u16string_view> cases[] = {
      {EFI_BROWSER_ACTION_REQUEST_RESET, u"Reset without saving?"},
      {EFI_BROWSER_ACTION_REQUEST_EXIT, u"Quit without saving?"},
      {EFI_BROWSER_ACTION_REQUEST_SUBMIT, u"Save configuration and exit?"}};
  Open({Speed(), Apply()});
  for (const auto& [request, question] : cases) {
    driver.on_callback = [request = request](const auto& call) {
      if (call.action == EFI_BROWSER_ACTION_CHANGED) *call.request = request;
      return EFI_SUCCESS;
    };
    Activate(u"Apply");
    EXPECT_TRUE(Shows(question));
    Press(fake::kEsc);
    EXPECT_EQ(Focused(), u"Apply");
  }
  Enter(u"Speed", u"53");
  EXPECT_EQ(Focused(), u"Ok");
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Returned);
  EXPECT_EQ(driver.store[0], 53);
}

TEST_F(DriverForms, AnOwnerMayAskTheUserFromInsideItsCallback) {
  ifr::Code link = Named(kName, ifr::Ref(5, 2));
  link[offsetof(EFI_IFR_QUESTION, Flags)] = kInteractive;
  Open({Speed(), Named(kExtra, ifr::Checkbox({4, 20, kInteractive})), link}, {Apply()});
  std::vector<uint16_t> answers;
  driver.on_callback = [&](const auto& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    PopupMenuItem items[] = {{.Text = 2}, {.Text = 3}};
    uint16_t index = 0;
    if (EFI_ERROR(LocateProtocol<ENGINE_SERVICE_PROTOCOL>()->ShowPopupMenu(driver.handle, 1, 0, items, 2, &index))) {
      return EFI_ABORTED;
    }
    answers.push_back(index);
    return EFI_SUCCESS;
  };
  const auto choose_second = [this] {
    Press(fake::ScanKey(SCAN_DOWN));
    Press(fake::kEnter);
  };

  Enter(u"Speed", u"53");
  Press(fake::kEsc);
  EXPECT_EQ(ShownValue(u"Speed"), u"8");
  Enter(u"Speed", u"53");
  choose_second();
  EXPECT_EQ(ShownValue(u"Speed"), u"53");

  Activate(u"Extra");
  Press(fake::kEsc);
  EXPECT_EQ(ShownValue(u"Extra"), u"Off");
  EXPECT_EQ(Focused(), u"Extra");

  Activate(u"Name");
  Press(fake::kEsc);
  EXPECT_EQ(Focused(), u"Name");
  Activate(u"Name");
  choose_second();
  Activate(u"Apply");
  choose_second();
  EXPECT_EQ(Focused(), u"Apply");
  EXPECT_THAT(answers, ElementsAre(1, 1, 1));
}

// Drivers of the generic firmware refuse a value in a text box of their own, which they leave behind, and bring up
// their own form browser, which clears the console when it ends; a driver might even leave another video mode.
TEST_F(DriverForms, WhatAnOwnerDrawsInItsCallbackIsPaintedOver) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* screen = machine.graphics.Protocol();
  const std::pair<std::string_view, std::function<void()>> cases[] = {
      {"a text box",
       [screen] {
         EFI_GRAPHICS_OUTPUT_BLT_PIXEL blue{.Blue = 0x98};
         screen->Blt(screen, &blue, EfiBltVideoFill, 0, 0, 424, 336, 168, 56, 0);
         gST->ConOut->EnableCursor(gST->ConOut, true);
       }},
      {"a cleared console", [] { gST->ConOut->ClearScreen(gST->ConOut); }},
      {"another mode", [screen] { screen->SetMode(screen, 1); }},
  };
  Open({Speed()});
  ASSERT_TRUE(ScreenShowsFrame());
  for (const auto& [what, draw] : cases) {
    driver.on_callback = [&draw](const auto& call) {
      if (call.action == EFI_BROWSER_ACTION_CHANGING) draw();
      return EFI_SUCCESS;
    };
    Enter(u"Speed", u"53");
    EXPECT_TRUE(ScreenShowsFrame()) << what;
    EXPECT_FALSE(gST->ConOut->Mode->CursorVisible) << what;
  }
}

// A driver may tell of its repair's progress on the console. This one has nothing to say afterwards, so no box of
// setup's own follows.
TEST_F(SetupTest, WhatADriverDrawsWhileItRepairsIsPaintedOver) {
  StartBoardOnce();
  refboard::InstallAilingDriver();
  static EFI_DRIVER_HEALTH_PROTOCOL& health = *LocateProtocol<EFI_DRIVER_HEALTH_PROTOCOL>();
  static decltype(health.Repair) repair = std::exchange(health.Repair, [](auto... arguments) {
    gST->ConOut->ClearScreen(gST->ConOut);
    return repair(arguments...);
  });
  static decltype(health.GetHealthStatus) read = std::exchange(
      health.GetHealthStatus, [](auto* self, auto controller, auto child, auto* status, auto** messages, auto* form) {
        if (messages) *messages = nullptr;
        return read(self, controller, child, status, nullptr, form);
      });
  EnterSetup();
  OpenPath({u"Advanced", u"Driver Health", u"Koru Array Driver     Failed"});
  Activate(u"Array 2     Repair Required");
  EXPECT_THAT(Prompts(), Contains(u"Array 2     Healthy"));
  EXPECT_TRUE(ScreenShowsFrame());
}

TEST_F(DriverForms, AQuestionThatRefreshesEverySecondDoes) {
  Open({Speed({ifr::Op(EFI_IFR_REFRESH_OP, uint8_t{1})})});
  driver.store[0] = 13;
  Wait(1100);
  EXPECT_EQ(ShownValue(u"Speed"), u"13");
}

TEST_F(DriverForms, SendFormFromInsideSetupIsRefusedInABox) {
  Open({Apply()});
  EFI_STATUS status = EFI_SUCCESS;
  driver.on_callback = [&](const auto& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGED)
      status = gFormBrowser.SendForm(&gFormBrowser, &driver.handle, 1, nullptr, 0, nullptr, nullptr);
    return EFI_SUCCESS;
  };
  Activate(u"Apply");
  EXPECT_TRUE(Shows(u"SendForm Unsupported"));
  Press(fake::kEnter);
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_EQ(Focused(), u"Apply");
}

TEST_F(DriverForms, SendFormShowsOnlyTheCallersForms) {
  StartBoardOnce();
  Publish({Speed(), Named(kMore, ifr::Ref(9, 2))}, {Apply()});
  for (int call = 0; call < 2; ++call) {
    Run([this] { gFormBrowser.SendForm(&gFormBrowser, &driver.handle, 1, nullptr, 0, nullptr, nullptr); });
    EXPECT_EQ(Focused(), u"Speed");
    EXPECT_FALSE(Shows(u"Tools"));
    Activate(u"More");
    Press(fake::kEsc);
    EXPECT_EQ(Focused(), u"More");
    LeaveSetup();
    EXPECT_EQ(outcome, fake::Outcome::Returned);
  }
}

// A list that asks its owner before it is built, in the forms of a driver that keeps its settings in plain variables
// and installs no configuration access: the list is built all the same, and a choice in it is saved.
TEST_F(DriverForms, AListOfADriverWithoutConfigurationAccessIsBuiltAndSaved) {
  constexpr EFI_GUID kPlainSet = Guid("5A1F0005-7E57-4F0B-8C1D-0123456789AB");
  constexpr EFI_GUID kCountGuid = Guid("5A1F0006-7E57-4F0B-8C1D-0123456789AB");
  constexpr EFI_GUID kSlotsGuid = Guid("5A1F0007-7E57-4F0B-8C1D-0123456789AB");
  enum : uint16_t { kSlot = 20, kFast = 101, kSlow };
  ScriptedFormDriver plain(2);
  plain.strings.insert({{kSlot, u"Slot %d"}, {kFast, u"Fast"}, {kSlow, u"Slow"}});
  plain.RemoveConfigAccess();
  machine.variables.SetValue(u"SlotCount", kCountGuid, uint16_t{2});
  machine.variables.SetValue(u"Slots", kSlotsGuid, std::array<uint16_t, 4>{1, 1});
  StartBoardOnce();
  gSetupData.SpecialGuids.push_back({.Guid = kCountGuid, .Flags = kSpecialCallbackFirst});

  const ifr::Code slots = Named(kSlot, ifr::OneOf({2, 0, kInteractive, 3}, {ifr::Option(1), ifr::Option(2)}));
  plain.Publish(
      ifr::FormSet({ifr::EfiVarStore(2, "SlotCount", 2, kCountGuid), ifr::EfiVarStore(3, "Slots", 8, kSlotsGuid),
                    ifr::Form(1, {ifr::SuppressIf({ifr::True(), ifr::Numeric({1, 0, 0, 2})}),
                                  ifr::SuppressIf({ifr::Equals(1, kDynamicListTemplate), slots})})},
                   kPlainSet));
  EnterSetup();
  OpenPath({u"Advanced", u"Form set"});
  EXPECT_THAT(Prompts(), ElementsAre(u"Slot 1", u"Slot 2"));
  Choose(u"Slot 2", u"Slow");
  EXPECT_EQ(ShownValue(u"Slot 2"), u"Slow");
  Press(fake::ScanKey(SCAN_F10));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_THAT(machine.variables.Array<uint16_t>(u"Slots", kSlotsGuid), ElementsAre(1, 2, 0, 0));
}

TEST_F(DriverForms, TheSavePageListsTheOwnersChangesAndOkWritesAndLogsThem) {
  Open({Speed(), Named(kExtra, ifr::Checkbox({4, 20}))});
  Enter(u"Speed", u"53");
  Activate(u"Extra");
  const auto lines = ElementsAre(u"Speed [8]->[53]", u"Extra [Disabled]->[Enabled]");
  EXPECT_THAT(OpenSavePage(), lines);
  Screenshot("save_page_driver");
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_EQ(driver.store[0], 53);
  EXPECT_EQ(driver.store[20], 1);
  EXPECT_THAT(LoggedLines(), lines);
}

TEST_F(DriverForms, ASaveRoutesOnlyTheStoresThatSomethingChanged) {
  // Like the HTTP boot driver, which adds a boot option at every RouteConfig.
  int routes = 0;
  driver.on_route = [&routes] { ++routes; };
  // What an owner answers at the page's retrieve is how the page starts, not a change. It refuses a speed above 150
  // by its status, and one above 100 by putting back what the question held.
  driver.on_callback = [](const auto& call) {
    if (call.action == EFI_BROWSER_ACTION_RETRIEVE && call.question == 1) call.value->u8 = 13;
    if (call.action != EFI_BROWSER_ACTION_CHANGING || call.question != 1) return EFI_SUCCESS;
    if (call.value->u8 > 100 && call.value->u8 <= 150) call.value->u8 = 13;
    return call.value->u8 > 150 ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
  };
  const auto saving_a_board_setting_routes = [&](const std::function<void()>& on_the_page) {
    OpenPath({u"Advanced", u"Adapter"});
    on_the_page();
    Press(fake::kEsc);
    OpenPath({u"Boot", u"Fast Boot"});
    Press(fake::ScanKey(SCAN_F10));
    Press(fake::kEnter);
    EXPECT_EQ(outcome, fake::Outcome::Reset);
    EnterSetup();
    return std::exchange(routes, 0) != 0;
  };
  const auto confirm = [this](uint16_t key) {
    Press(fake::ScanKey(key));
    Press(fake::kEnter);
  };
  const struct {
    const char* what;
    std::function<void()> on_the_page;
    bool routed;
  } cases[] = {
      {"nothing", [] {}, false},
      {"the defaults", [&] { confirm(SCAN_F5); }, true},
      {"a change and the previous values",
       [&] {
         Activate(u"Extra");
         confirm(SCAN_F2);
       },
       false},
      {"the previous values after the owner changed its store",
       [&] {
         driver.store[20] = 0;
         confirm(SCAN_F2);
       },
       false},
      {"a change", [&] { Activate(u"Extra"); }, true},
      {"a change that the owner refused", [&] { Enter(u"Speed", u"153"); }, false},
      {"a change that the owner put back", [&] { Enter(u"Speed", u"103"); }, false},
      {"a change changed back",
       [&] {
         Enter(u"Speed", u"53");
         Enter(u"Speed", u"13");
       },
       false},
      {"a change through the callback", [&] { Enter(u"Speed", u"53"); }, true},
      {"nothing after a callback in the run before", [] {}, false},
  };

  StartBoardOnce();
  EnterSetup();
  // A form set that comes while setup is open.
  Publish({Speed(), Named(kExtra, ifr::Checkbox({4, 20}, 0, {ifr::Default(1)}))});
  Settle();
  for (const auto& [what, on_the_page, routed] : cases)
    EXPECT_EQ(saving_a_board_setting_routes(on_the_page), routed) << what;
  EXPECT_EQ(driver.store[0], 53);
  EXPECT_EQ(driver.store[20], 1);
}

// Once routed, what a callback told the driver is in its store: a later save of the same run leaves the store alone
// until something changes it again.
TEST_F(DriverForms, ASaveThatStaysInSetupRoutesAToldChangeOnce) {
  int routes = 0;
  driver.on_route = [&routes] { ++routes; };
  Open({Speed()});
  Enter(u"Speed", u"53");
  OpenPath({u"Exit", u"Save Changes"});
  Press(fake::kEnter);
  EXPECT_NE(std::exchange(routes, 0), 0);
  EXPECT_EQ(driver.store[0], 53);

  OpenPath({u"Boot", u"Fast Boot"});
  Press(fake::ScanKey(SCAN_F10));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_EQ(routes, 0);
}

TEST_F(DriverForms, WhatTheOwnerRefusedIsNamedByItsPrompts) {
  enum : uint16_t { kKey = 20, kHost };
  driver.strings[kKey] = u"hostname";
  driver.strings[kHost] = u"Host Name";
  driver.named_values[u"hostname"] = u"0000";
  StartBoardOnce();
  driver.Publish(ScriptedFormDriver::WithStore(
      {ifr::NameValueStore(2),
       ifr::Form(1, {Speed(), Named(kName, ifr::String({2, 2}, 4)), Named(kExtra, ifr::Checkbox({4, 20})),
                     Named(kHost, ifr::Numeric({5, kKey, 0, 2}, {}, 1))})}));
  EnterSetup();
  OpenPath({u"Advanced", u"Adapter"});
  Enter(u"Speed", u"53");
  Activate(u"Extra");
  Enter(u"Host Name", u"9");
  driver.route_status = EFI_DEVICE_ERROR;
  OpenSavePage();
  SaveNamingUnsaved(u"Speed, Extra, Host Name");
  EXPECT_THAT(ReadStoredChangeLog(), testing::IsEmpty());
}

TEST_F(DriverForms, WhatTheOwnerGivesBackOtherwiseIsNamedAndLeftOutOfTheLog) {
  enum : uint16_t { kRetries = 20 };
  driver.strings[kRetries] = u"Retries";
  Open({Decimal(kRetries, {5, 30}), Named(kName, ifr::String({2, 2}, 4)), Named(kExtra, ifr::Checkbox({4, 20}))});
  Enter(u"Retries", u"8");
  Enter(u"Name", u"xy");
  Activate(u"Extra");
  // It throws the retries away, and leaves something of its own behind the name's terminator.
  driver.after_route = [this] {
    driver.store[30] = 0;
    driver.store[8] = 'z';
  };
  OpenSavePage();
  SaveNamingUnsaved(u"Retries");
  EXPECT_EQ(driver.store[20], 1);
  EXPECT_THAT(LoggedLines(), ElementsAre(u"Name []->[xy]", u"Extra [Disabled]->[Enabled]"));
}

// A password goes through its dialog rather than the row, and is the user's change all the same.
TEST_F(DriverForms, APasswordThatTheOwnerThrewAwayIsNamed) {
  Open({Speed(), Named(kName, ifr::Password({2, 2}, 4))});
  Activate(u"Name");
  for (const std::u16string_view field : {u"ab", u"ab"}) {
    Type(field);
    Press(fake::kEnter);
  }
  Press(fake::kEnter);
  driver.after_route = [this] { std::fill_n(&driver.store[2], 8, 0); };
  OpenSavePage();
  SaveNamingUnsaved(u"Name");
}

// As the iSCSI driver empties an attempt's IPv4 fields when its protocol goes to IPv6 and back: what its callback put
// into the page is what the driver gave, so the save page lists nothing, no save routes it and the log stays.
TEST_F(DriverForms, WhatACallbackChangedIsTheDriversAndNoChange) {
  enum : uint16_t { kMode = 20, kAddress, kAddressOffset = 60 };
  driver.strings[kMode] = u"IPv6";
  driver.strings[kAddress] = u"Address";
  std::ranges::copy(ElementBytes(std::u16string_view(u"10.0.0.1")), &driver.store[kAddressOffset]);
  const fake::Bytes kept = driver.store;
  driver.on_callback = [this](const auto& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGED || call.question != 6) return EFI_SUCCESS;
    Buffer shown = CacheCopyVariable(*FindVariableId(u"Config", ifr::kStoreGuid));
    std::fill_n(&shown[kAddressOffset], 16, 0);
    return HiiSetBrowserData(shown, ifr::kStoreGuid, u"Config");
  };
  int routes = 0;
  driver.on_route = [&routes] { ++routes; };
  Open({Named(kMode, ifr::Checkbox({6, 50, kInteractive})), Named(kAddress, ifr::String({7, kAddressOffset}, 8))});
  Activate(u"IPv6");
  Activate(u"IPv6");
  EXPECT_EQ(ShownValue(u"Address"), u"");
  EXPECT_THAT(OpenSavePage(), ElementsAre(u"You have not made any changes to the BIOS settings."));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_EQ(routes, 0);
  EXPECT_EQ(driver.store, kept);
  EXPECT_THAT(ReadStoredChangeLog(), testing::IsEmpty());
}

// As the IPv6 driver hears of a new address in its callback and keeps it only when the page's own button commits it.
TEST_F(DriverForms, AChangeThatItsOwnerHeardOfAndDidNotKeepIsNotLogged) {
  enum : uint16_t { kAddress = 20, kAddressOffset = 60 };
  driver.strings[kAddress] = u"New address";
  driver.after_route = [this] { std::fill_n(&driver.store[kAddressOffset], 16, 0); };
  Open({Speed(), Named(kAddress, ifr::String({7, kAddressOffset, kInteractive}, 8))});
  Enter(u"Speed", u"53");
  Enter(u"New address", u"2001::1");
  EXPECT_THAT(OpenSavePage(), ElementsAre(u"Speed [8]->[53]", u"New address []->[2001::1]"));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_EQ(driver.store[0], 53);
  EXPECT_THAT(LoggedLines(), ElementsAre(u"Speed [8]->[53]"));
}

TEST_F(DriverForms, WhatTheOwnerGivesWhenAPageOpensIsNoChange) {
  enum : uint16_t { kRetries = 20, kAttempt, kNameOffset = 40, kRetriesOffset = 30 };
  driver.strings[kRetries] = u"Retries";
  driver.strings[kAttempt] = u"Attempt 1";
  uint8_t kept_retries = 3;
  // It knows its speed only when asked. Like the iSCSI driver, it loads an attempt into the store that the attempt's
  // page shows when that page opens.
  driver.on_callback = [&](const auto& call) {
    if (call.action == EFI_BROWSER_ACTION_RETRIEVE && call.question == 1) call.value->u8 = driver.store[0] = 9;
    if (call.action != EFI_BROWSER_ACTION_CHANGING || call.question != kAttemptQuestion) return EFI_SUCCESS;
    driver.store[kRetriesOffset] = kept_retries;
    std::ranges::copy(ElementBytes(std::u16string_view(u"at1")), &driver.store[kNameOffset]);
    return HiiSetBrowserData(driver.store, ifr::kStoreGuid, u"Config");
  };
  driver.after_route = [&] { driver.store[kRetriesOffset] = kept_retries; };
  Open({Speed(), AttemptLink(kAttempt)},
       {Named(kName, ifr::String({3, kNameOffset}, 4)), Decimal(kRetries, {2, kRetriesOffset})});
  EXPECT_EQ(ShownValue(u"Speed"), u"9");
  Activate(u"Attempt 1");
  EXPECT_EQ(ShownValue(u"Name"), u"at1");
  Enter(u"Retries", u"8");
  kept_retries = 8;  // as a button of the page would have kept it, which only the driver knows
  Press(fake::kEsc);
  Activate(u"Attempt 1");
  Enter(u"Retries", u"13");

  EXPECT_THAT(OpenSavePage(), ElementsAre(u"Retries [8]->[13]"));
  SaveNamingUnsaved(u"Retries");
  EXPECT_THAT(ReadStoredChangeLog(), testing::IsEmpty());
}

// Many drivers write back, when a page of theirs opens, what they read from the browser: the user's change is still to
// be saved, and still listed.
TEST_F(DriverForms, AChangeThatTheOwnerWritesBackWhenItsPageOpensAgainStaysListed) {
  enum : uint16_t { kRetries = 20, kAttempt, kRetriesOffset = 30 };
  driver.strings[kRetries] = u"Retries";
  driver.strings[kAttempt] = u"Attempt 1";
  driver.on_callback = [&](const auto& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING || call.question != kAttemptQuestion) return EFI_SUCCESS;
    const Buffer shown = CacheCopyVariable(*FindVariableId(u"Config", ifr::kStoreGuid));
    return HiiSetBrowserData(shown, ifr::kStoreGuid, u"Config");
  };
  Open({Speed(), AttemptLink(kAttempt)}, {Decimal(kRetries, {2, kRetriesOffset})});
  Activate(u"Attempt 1");
  Enter(u"Retries", u"8");
  Press(fake::kEsc);
  Activate(u"Attempt 1");

  EXPECT_THAT(OpenSavePage(), ElementsAre(u"Retries [0]->[8]"));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_EQ(driver.store[kRetriesOffset], 8);
  EXPECT_THAT(LoggedLines(), ElementsAre(u"Retries [0]->[8]"));
}

TEST_F(DriverForms, AQuestionWithoutAStoreIsNotCalledSaved) {
  Open({Speed(), Named(kExtra, ifr::Checkbox({4, kNoStorageOffset, kInteractive}))});
  Enter(u"Speed", u"53");
  Activate(u"Extra");
  EXPECT_THAT(OpenSavePage(), ElementsAre(u"Speed [8]->[53]", u"Extra [Disabled]->[Enabled]"));
  SaveNamingUnsaved(u"Extra");
  EXPECT_THAT(LoggedLines(), ElementsAre(u"Speed [8]->[53]"));
}

// Like the network stack at every VLAN change and RAM disk when it makes a disk: the driver takes its package list away
// and publishes it again under a new handle, or publishes the new one first. The new form set starts from what its
// driver gives, and a change that was pending on the old one goes over to the same question.
enum class Renewal { NothingPending, Pending, PendingPublishedFirst };

struct PublishedAgain : DriverForms, testing::WithParamInterface<Renewal> {};

TEST_P(PublishedAgain, TheNewFormSetStartsFromItsDriverAndKeepsThePendingChange) {
  const bool pending = GetParam() != Renewal::NothingPending;
  const ifr::Codes rows = {Decimal(kSpeed, {1, 0}), Named(kExtra, ifr::Checkbox({4, 20}))};
  int routes = 0;
  driver.on_route = [&routes] { ++routes; };
  Open(rows);
  if (pending) Activate(u"Extra");
  const EFI_HII_HANDLE old_list = std::exchange(driver.handle, nullptr);
  if (GetParam() != Renewal::PendingPublishedFirst) gHiiDatabase->RemovePackageList(gHiiDatabase, old_list);
  // The new one reads back a state of its own, as the IPv4 driver's "Configured" does.
  driver.store[0] = 9;
  driver.list_guid = Guid("5A1F0004-7E57-4F0B-8C1D-0123456789AB");
  Publish(rows);
  if (GetParam() == Renewal::PendingPublishedFirst) gHiiDatabase->RemovePackageList(gHiiDatabase, old_list);
  Settle();
  EXPECT_FALSE(Shows(u"These changes were lost when their driver renewed its forms: Extra"));
  Activate(u"Adapter");
  EXPECT_EQ(ShownValue(u"Extra"), pending ? u"On" : u"Off");

  const auto lines =
      pending ? std::vector<std::u16string>{u"Extra [Disabled]->[Enabled]"} : std::vector<std::u16string>{};
  EXPECT_EQ(OpenSavePage(),
            pending ? lines : std::vector<std::u16string>{u"You have not made any changes to the BIOS settings."});
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_EQ(routes != 0, pending);
  EXPECT_EQ(driver.store[0], 9);
  EXPECT_EQ(driver.store[20], pending ? 1 : 0);
  EXPECT_EQ(LoggedLines(), lines);
}

std::string NameOfTheRenewal(const testing::TestParamInfo<Renewal>& info) {
  constexpr const char* kNames[] = {"nothing_pending", "pending", "pending_published_first"};
  return kNames[static_cast<size_t>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(, PublishedAgain,
                         testing::Values(Renewal::NothingPending, Renewal::Pending, Renewal::PendingPublishedFirst),
                         NameOfTheRenewal);

// A change that the new form set has no place for is named at once: when the question is gone, and when another device
// publishes the form set, as a VLAN's network interface does in place of its card. A second card keeps its own.
struct NoPlaceLeft : DriverForms, testing::WithParamInterface<bool> {};

TEST_P(NoPlaceLeft, APendingChangeThatCannotGoOverIsNamedAsLost) {
  const bool other_device = GetParam();
  const ifr::Codes rows = {Decimal(kSpeed, {1, 0}), Named(kExtra, ifr::Checkbox({4, 20}))};
  ScriptedFormDriver& card = *new ScriptedFormDriver(2);
  card.strings = driver.strings;
  card.strings[3] = card.strings[4] = u"Second";
  card.store[0] = 8;
  StartBoardOnce();
  Publish(rows);
  card.Publish(ScriptedFormDriver::WithStore({ifr::Form(1, rows)}));
  EnterSetup();
  OpenPath({u"Advanced", u"Second"});
  Enter(u"Speed", u"53");
  Press(fake::kEsc);
  OpenPath({u"Advanced", u"Adapter"});
  Activate(u"Extra");

  driver.Withdraw();
  if (other_device) {
    ScriptedFormDriver& vlan = *new ScriptedFormDriver(3);
    vlan.strings = driver.strings;
    vlan.store = driver.store;
    vlan.Publish(ScriptedFormDriver::WithStore({ifr::Form(1, rows)}));
  } else {
    Publish({Decimal(kSpeed, {1, 0})});
  }
  Settle();
  EXPECT_TRUE(Shows(u"These changes were lost when their driver renewed its forms: Extra"));
  Press(fake::kEnter);
  EXPECT_THAT(OpenSavePage(), ElementsAre(u"Speed [8]->[53]"));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_EQ(card.store[0], 53);
  EXPECT_EQ(card.store[20], 0);
}

INSTANTIATE_TEST_SUITE_P(, NoPlaceLeft, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "other_device" : "question_gone"); });

// As RAM disk's page after Create: the driver updates its package list with a form that has another row now.
TEST_F(DriverForms, AFormSetThatItsDriverUpdatesKeepsItsPlaceAndTheFocus) {
  const ifr::Codes rows = {Decimal(kSpeed, {1, 0})};
  ScriptedFormDriver& card = *new ScriptedFormDriver(2);
  card.strings = driver.strings;
  card.strings[3] = card.strings[4] = u"Second";
  StartBoardOnce();
  Publish(rows);
  card.Publish(ScriptedFormDriver::WithStore({ifr::Form(1, rows)}));
  EnterSetup();
  OpenPath({u"Advanced", u"Adapter"});

  Publish({Decimal(kSpeed, {1, 0}), Named(kExtra, ifr::Checkbox({4, 20}))});
  Settle();
  EXPECT_THAT(Prompts(), ElementsAre(u"Speed", u"Extra"));
  Press(fake::kEsc);
  EXPECT_EQ(Focused(), u"Adapter");
  const std::vector<std::u16string> listed = Prompts();
  const auto place = [&listed](std::u16string_view prompt) {
    return std::ranges::find(listed, prompt) - listed.begin();
  };
  EXPECT_LT(place(u"Adapter"), place(u"Second"));
}

// Every way of saving names the same values: a question without a store, and one whose store refused the save.
enum class SavePath { F10, SaveChanges, SaveChangesAndExit, SaveChangesAndReset, TuningWizard };

struct EverySave : DriverForms, testing::WithParamInterface<std::pair<SavePath, fake::Outcome>> {
  // Up to the box that names what was not saved.
  void Save(SavePath path) {
    switch (path) {
      case SavePath::F10:
        OpenSavePage();
        return Press(fake::kEnter);
      case SavePath::SaveChanges:
        return RunExitRow(u"Save Changes");
      case SavePath::SaveChangesAndExit:
        return RunExitRow(u"Save Changes & Exit");
      case SavePath::SaveChangesAndReset:
        return RunExitRow(u"Save Changes & Reset");
      case SavePath::TuningWizard:
        return RunTuningWizard();
    }
  }
};

std::string NameOfThePath(const testing::TestParamInfo<EverySave::ParamType>& info) {
  constexpr const char* kNames[] = {"F10", "SaveChanges", "SaveChangesAndExit", "SaveChangesAndReset", "TuningWizard"};
  return kNames[static_cast<size_t>(info.param.first)];
}

TEST_P(EverySave, NamesAQuestionWithoutAStoreAndAStoreThatRefused) {
  const auto [path, outcome_after] = GetParam();
  if (path == SavePath::TuningWizard) refboard::FitPart("tuning");
  Open({Speed(), Named(kExtra, ifr::Checkbox({4, kNoStorageOffset, kInteractive}))});
  Enter(u"Speed", u"53");
  Activate(u"Extra");
  driver.route_status = EFI_DEVICE_ERROR;
  Save(path);
  EXPECT_THAT(Texts(), Contains(u"These settings could not be saved: Speed, Extra"));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, outcome_after);
  EXPECT_THAT(ReadStoredChangeLog(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, EverySave,
                         testing::Values(std::pair(SavePath::F10, fake::Outcome::Reset),
                                         std::pair(SavePath::SaveChanges, fake::Outcome::Waiting),
                                         std::pair(SavePath::SaveChangesAndExit, fake::Outcome::Returned),
                                         std::pair(SavePath::SaveChangesAndReset, fake::Outcome::Reset),
                                         std::pair(SavePath::TuningWizard, fake::Outcome::Reset)),
                         NameOfThePath);

// The RAM disk driver takes its size from a question without a store, and makes the disk when its button is pressed:
// the size served that button, and nothing more was asked of it. A change after the button is kept by nothing.
struct ButtonOfThePage : DriverForms, testing::WithParamInterface<bool> {};

TEST_P(ButtonOfThePage, UsesAValueWithoutAStoreChangedBeforeIt) {
  const bool pressed_after_the_change = GetParam();
  enum : uint16_t { kSize = 20 };
  driver.strings[kSize] = u"Size";
  Open({Decimal(kSize, {5, kNoStorageOffset, kInteractive}), Apply()});
  if (!pressed_after_the_change) Activate(u"Apply");
  Enter(u"Size", u"2000");
  if (pressed_after_the_change) Activate(u"Apply");
  OpenSavePage();
  Press(fake::kEnter);
  EXPECT_EQ(Shows(u"These settings could not be saved: Size"), !pressed_after_the_change);
  if (!pressed_after_the_change) Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_THAT(ReadStoredChangeLog(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, ButtonOfThePage, testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterTheChange" : "BeforeTheChange"; });

// What the drivers gave back is where every later save starts from: the save page lists a question when its value
// differs from what its driver last gave, with that as the old value, and a save routes the store then.
struct AfterASave : DriverForms {
  void SaveAndStay() {
    OpenPath({u"Exit", u"Save Changes"});
    Press(fake::kEnter);
    if (Shows(u"These settings could not be saved")) Press(fake::kEnter);
  }
  void BackToThePage() {
    SelectTab(u"Advanced");
    if (!Shows(u"Speed")) Activate(u"Adapter");
  }
  // A button whose callback asks for this request.
  void AnswerTheButtonWith(EFI_BROWSER_ACTION_REQUEST request) {
    driver.on_callback = [request](const auto& call) {
      if (call.action == EFI_BROWSER_ACTION_CHANGED && call.question == 3) *call.request = request;
      return EFI_SUCCESS;
    };
  }
  static uint8_t Cached(size_t offset) {
    return static_cast<uint8_t>(CacheReadNumber(*FindVariableId(u"Config", ifr::kStoreGuid), offset, 1));
  }
};

TEST_F(AfterASave, AChangeBackToTheValueAtTheOpeningIsListedFromTheStoredValue) {
  Open({Decimal(kSpeed, {1, 0}), Named(kName, ifr::String({2, 2}, 4))});
  Enter(u"Speed", u"53");
  Enter(u"Name", u"ab");
  SaveAndStay();
  ASSERT_EQ(driver.store[0], 53);
  BackToThePage();
  Enter(u"Speed", u"8");
  Enter(u"Name", u"cd");
  const auto lines = ElementsAre(u"Speed [53]->[8]", u"Name [ab]->[cd]");
  EXPECT_THAT(OpenSavePage(), lines);
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_EQ(driver.store[0], 8);
  EXPECT_EQ(driver.store[2], 'c');
  EXPECT_THAT(LoggedLines(), lines);
}

// As the IPv4 driver reads back "Configured" as off until its address has come: the page shows what the store gave
// back, and the next save lists nothing that the user did not do.
TEST_F(AfterASave, AStateThatTheStoreReadsBackIsNoChangeOfTheUsers) {
  driver.store[20] = 1;
  Open({Decimal(kSpeed, {1, 0}), Named(kExtra, ifr::Checkbox({4, 20, kInteractive}))});
  driver.after_route = [this] { driver.store[20] = 0; };
  Enter(u"Speed", u"53");
  SaveAndStay();
  BackToThePage();
  EXPECT_EQ(ShownValue(u"Extra"), u"Off");
  EXPECT_THAT(OpenSavePage(), ElementsAre(u"You have not made any changes to the BIOS settings."));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_THAT(ReadStoredChangeLog(), testing::IsEmpty());
}

// As the RAM disk driver's size, which has no store: set back to what its driver gave, it is no change to lose.
TEST_F(AfterASave, AValueWithoutAStoreSetBackToTheDriversIsNoLoss) {
  enum : uint16_t { kSize = 20 };
  driver.strings[kSize] = u"Size";
  driver.on_callback = [](const auto& call) {
    if (call.action == EFI_BROWSER_ACTION_RETRIEVE && call.question == 5) call.value->u8 = 13;
    return EFI_SUCCESS;
  };
  Open({Speed(), Decimal(kSize, {5, kNoStorageOffset, kInteractive}, {})});
  Enter(u"Size", u"28");
  OpenPath({u"Exit", u"Save Changes"});
  Press(fake::kEnter);
  EXPECT_TRUE(Shows(u"These settings could not be saved: Size"));
  Press(fake::kEnter);
  BackToThePage();
  Enter(u"Size", u"13");
  EXPECT_THAT(OpenSavePage(), ElementsAre(u"You have not made any changes to the BIOS settings."));
  Press(fake::kEnter);
  EXPECT_FALSE(Shows(u"These settings could not be saved"));
  EXPECT_EQ(outcome, fake::Outcome::Reset);
}

// A driver may answer a page's own apply or submit with success and keep its old value: the page still shows the
// user's change, and the next save lists it from the driver's value and routes it again.
TEST_F(AfterASave, AChangeThatAPagesOwnSaveDidNotKeepIsListedAndRoutedAgain) {
  for (const auto request : {EFI_BROWSER_ACTION_REQUEST_FORM_APPLY, EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT}) {
    SCOPED_TRACE(request);
    driver.store[0] = 8;
    Open({Decimal(kSpeed, {1, 0}), Apply()});
    AnswerTheButtonWith(request);
    driver.after_route = [this] { driver.store[0] = 8; };
    Enter(u"Speed", u"53");
    Activate(u"Apply");
    driver.after_route = nullptr;
    BackToThePage();
    EXPECT_EQ(ShownValue(u"Speed"), u"53");
    const auto lines = ElementsAre(u"Speed [8]->[53]");
    EXPECT_THAT(OpenSavePage(), lines);
    Press(fake::kEnter);
    EXPECT_EQ(outcome, fake::Outcome::Reset);
    EXPECT_EQ(driver.store[0], 53);
    EXPECT_THAT(LoggedLines(), lines);
  }
}

// Like the HTTP boot driver, which adds a boot option at every RouteConfig: its request to submit is answered by the
// user's refusal, and by a discard, and no later save routes its store for it.
TEST_F(AfterASave, ARequestToSubmitEndsWithTheUsersNoOrADiscard) {
  const std::function<void()> answers[] = {[this] { Click(u"Cancel"); }, [this] { Press(fake::kEsc); },
                                           [this] {
                                             Press(fake::kEsc);
                                             Press(fake::ScanKey(SCAN_F2));
                                             Press(fake::kEnter);
                                           }};
  for (size_t answer = 0; answer < std::size(answers); ++answer) {
    SCOPED_TRACE(answer);
    Open({Speed(), Apply()});
    AnswerTheButtonWith(EFI_BROWSER_ACTION_REQUEST_SUBMIT);
    int routes = 0;
    driver.on_route = [&routes] { ++routes; };
    Activate(u"Apply");
    EXPECT_TRUE(Shows(u"Save configuration and exit?"));
    answers[answer]();
    Press(fake::ScanKey(SCAN_F10));
    Press(fake::kEnter);
    EXPECT_EQ(outcome, fake::Outcome::Reset);
    EXPECT_EQ(routes, 0);
  }
}

// The rule over random runs: a driver that keeps, refuses, keeps its old value for or rewrites what is routed to it,
// at random, and changes and saves by every path. After every save that stays, the save page lists exactly the
// questions whose values differ from what the driver last gave, with that as the old value: its store read back after
// every save, the whole setup's or a page's own, and after a discard. A save that leaves lists the same, and names
// every listed value that the store does not keep.
struct RandomRun : AfterASave, testing::WithParamInterface<uint32_t> {};

TEST_P(RandomRun, TheSavePageListsWhatDiffersFromWhatTheDriverGave) {
  enum class Path { Exit, Apply, SubmitExit, F10, SaveAndExit, SaveAndReset, Wizard, Discard, Count };
  constexpr struct {
    uint16_t prompt;
    const char16_t* name;
    size_t offset;
  } kQuestions[] = {{kSpeed, u"Speed", 0}, {kName, u"Name", 1}, {kExtra, u"Extra", 2}};
  refboard::FitPart("tuning");
  std::mt19937 random(GetParam());
  const auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
  Open({Decimal(kSpeed, {1, 0}), Decimal(kName, {2, 1}), Decimal(kExtra, {4, 2}), Apply()});

  // What the driver's store last read back.
  std::vector<uint8_t> given;
  const auto read_back = [&] {
    given.clear();
    for (const auto& question : kQuestions) given.push_back(driver.store[question.offset]);
  };
  read_back();
  // The driver's mood for the next routing.
  fake::Bytes before_route;
  driver.on_route = [&] { before_route = driver.store; };
  const auto choose_mood = [&] {
    const size_t mood = pick(4);
    const size_t question = pick(std::size(kQuestions));
    const auto value = static_cast<uint8_t>(3 + pick(4));
    driver.route_status = mood == 1 ? EFI_DEVICE_ERROR : EFI_SUCCESS;
    driver.after_route = [&, mood, question, value] {
      const size_t offset = kQuestions[question].offset;
      if (mood == 2) driver.store[offset] = before_route[offset];
      if (mood == 3) driver.store[offset] = value;
    };
  };
  const auto expected_lines = [&] {
    std::vector<std::u16string> lines;
    for (size_t index = 0; index < std::size(kQuestions); ++index) {
      const uint8_t shown = Cached(kQuestions[index].offset);
      if (given[index] != shown) lines.push_back(Format(u"%s [%u]->[%u]", kQuestions[index].name, given[index], shown));
    }
    if (lines.empty()) lines.emplace_back(u"You have not made any changes to the BIOS settings.");
    return lines;
  };
  const auto check_the_list = [&](const char* after) {
    EXPECT_EQ(OpenSavePage(), expected_lines()) << "after " << after;
    Press(fake::kEsc);
  };
  // Each listed value that the store lacks afterwards is named.
  const auto leave = [&](const std::function<void()>& save, fake::Outcome leaving) {
    const std::vector<std::u16string> listed = expected_lines();
    std::vector<uint8_t> shown;
    for (const auto& question : kQuestions) shown.push_back(Cached(question.offset));
    save();
    for (size_t index = 0; index < std::size(kQuestions); ++index) {
      const auto& question = kQuestions[index];
      const bool was_listed =
          std::ranges::any_of(listed, [&](const auto& line) { return line.starts_with(question.name); });
      if (was_listed && driver.store[question.offset] != shown[index]) {
        EXPECT_TRUE(Shows(u"could not be saved") && Shows(question.name)) << Narrow(question.name);
      }
    }
    if (Shows(u"These settings could not be saved")) Press(fake::kEnter);
    // Leaving resets once something was saved.
    EXPECT_TRUE(outcome == leaving || outcome == fake::Outcome::Reset) << static_cast<int>(outcome);
    EnterSetup();
    BackToThePage();
    read_back();
  };

  for (int step = 0; step < 40; ++step) {
    const auto& question = kQuestions[pick(std::size(kQuestions))];
    Enter(question.name, Format(u"%u", static_cast<unsigned>(3 + 5 * pick(4))));
    if (pick(2)) continue;
    choose_mood();
    switch (static_cast<Path>(pick(static_cast<size_t>(Path::Count)))) {
      case Path::Exit:
        SaveAndStay();
        BackToThePage();
        read_back();
        check_the_list("Save Changes");
        break;
      case Path::Apply:
        AnswerTheButtonWith(EFI_BROWSER_ACTION_REQUEST_FORM_APPLY);
        Activate(u"Apply");
        read_back();
        check_the_list("apply");
        break;
      case Path::SubmitExit:
        AnswerTheButtonWith(EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT);
        Activate(u"Apply");
        BackToThePage();
        read_back();
        check_the_list("submit");
        break;
      case Path::Discard:
        Press(fake::ScanKey(SCAN_F2));
        Press(fake::kEnter);
        BackToThePage();
        read_back();
        check_the_list("discard");
        break;
      case Path::F10:
        leave(
            [&] {
              EXPECT_EQ(OpenSavePage(), expected_lines());
              Press(fake::kEnter);
            },
            fake::Outcome::Reset);
        break;
      case Path::SaveAndExit:
        leave([&] { RunExitRow(u"Save Changes & Exit"); }, fake::Outcome::Returned);
        break;
      case Path::SaveAndReset:
        leave([&] { RunExitRow(u"Save Changes & Reset"); }, fake::Outcome::Reset);
        break;
      case Path::Wizard:
        leave([&] { RunTuningWizard(); }, fake::Outcome::Reset);
        break;
      case Path::Count:
        break;
    }
    driver.on_callback = nullptr;
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(, RandomRun, testing::Range(1u, 5u));

}  // namespace
