/*
 * Plays a form driver whose callback each test scripts, changes questions the way a user would,
 * and checks what ends up in setup's cache, in the driver's store and in the string database. A
 * change goes through CallFormCallback, which asks the driver with CHANGING, settles the value by
 * its answer and may follow with CHANGED. Values live in the cache until they are routed, so
 * Value() and driver.store can differ. Global flags mark a call under way or a discard, and the
 * tests check that nested and later calls respect them.
 */
#include "engine/forms/callbacks.h"

#include <gmock/gmock.h>

#include "engine/forms/ifr_access.h"
#include "engine/forms/question_value.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/config_routing.h"
#include "engine/hii/hii_strings.h"
#include "engine/security/passwords.h"
#include "engine/settings/save.h"
#include "tests/support/forms_rig.h"
#include "tests/unit/engine/forms/recording_ui.h"

namespace {

using namespace ifr;
using testing::ElementsAre;
using testing::IsEmpty;
using Call = ScriptedFormDriver::Call;

constexpr uint8_t kInteractive = EFI_IFR_FLAG_CALLBACK;

struct Callbacks : testing::Test, FormsRig {
  // The snapshot has to come before SetValue: it holds the value that a refusal brings back. With
  // the cache at 10 and a change to 20, EFI_ACCESS_DENIED ends at 10 again.
  static EFI_STATUS Change(EFI_QUESTION_ID question, uint64_t value) {
    SaveControlValueSnapshot(&Control(question));
    SetValue(question, value);
    return CallFormCallback(Control(question), question, CALLBACK_ACTION_CHANGING);
  }
};

TEST_F(Callbacks, TheDriversAnswerDecidesWhatIsKept) {
  // The driver writes 21 over the user's 20 in each case. Success takes the 21, EFI_UNSUPPORTED
  // leaves the 20 and is no error to the caller, and both go on to CHANGED (1). EFI_NOT_FOUND also
  // takes the 21 but is passed on and ends the sequence after CHANGING (0).
  const struct {
    EFI_STATUS answer, result;
    uint64_t kept;
    std::vector<EFI_BROWSER_ACTION> actions;
  } kCases[] = {
      {EFI_SUCCESS, EFI_SUCCESS, 21, {0, 1}},
      {EFI_UNSUPPORTED, EFI_SUCCESS, 20, {0, 1}},
      {EFI_NOT_FOUND, EFI_NOT_FOUND, 21, {0}},
      {EFI_ACCESS_DENIED, EFI_ACCESS_DENIED, 10, {0}},
  };
  Load({Numeric({1, 2, kInteractive}, {}, 1)});
  for (const auto& each : kCases) {
    SetValue(1, 10);
    driver.actions.clear();
    driver.on_callback = [&](const Call& call) {
      const bool changing = call.action == EFI_BROWSER_ACTION_CHANGING;
      EXPECT_EQ(call.type, EFI_IFR_TYPE_NUM_SIZE_16);
      EXPECT_EQ(+call.value->u16, changing ? 20 : each.kept);
      // While the driver is asked with CHANGING, the cache shows the old 10 and just the call's
      // value carries the 20. By CHANGED the cache already holds the final value.
      EXPECT_EQ(Value(1), changing ? 10 : each.kept);
      call.value->u16 = 21;
      return each.answer;
    };
    EXPECT_EQ(Change(1, 20), each.result);
    EXPECT_EQ(Value(1), each.kept);
    EXPECT_EQ(driver.actions, each.actions);
  }
}

TEST_F(Callbacks, ADiscardRequestKeepsTheStoredValue) {
  driver.store[0] = 5;
  Load({Numeric({1, 0, kInteractive})});
  driver.on_callback = [](const Call& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGING) *call.request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
    return EFI_SUCCESS;
  };
  // The request is served after the driver has returned, hence the inactive driver call.
  // Discarding brings back the stored 5, not the unsaved 6 that the snapshot holds.
  gUi.on_request = [](uint64_t) {
    EXPECT_FALSE(gDriverCallActive);
    DiscardPageValues(Page(1).PageIndex);
    gDiscardCallbackValue = true;
  };
  SetValue(1, 6);
  Change(1, 7);
  EXPECT_EQ(Value(1), 5u);
}

// Leaving the form after a discard opens another, or a box whose loop refreshes questions: their drivers are called
// before the discarding call ends.
TEST_F(Callbacks, ADiscardRequestHoldsThroughTheCallsThatFollowIt) {
  driver.store[0] = 5;
  Load({Numeric({1, 0, kInteractive}), Numeric({2, 1, kInteractive})});
  driver.on_callback = [](const Call& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGING && call.question == 1) {
      *call.request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
    }
    return EFI_SUCCESS;
  };
  gUi.on_request = [](uint64_t) {
    DiscardPageValues(Page(1).PageIndex);
    gDiscardCallbackValue = true;
    // This nested call runs with the discard flag raised and must not use it up, or the outer call
    // would still keep the 7 for question 1.
    CallFormCallback(Control(2), 2, CALLBACK_ACTION_RETRIEVE);
  };
  Change(1, 7);
  EXPECT_EQ(Value(1), 5u);
}

TEST_F(Callbacks, EachKindOfQuestionHasItsOwnValueType) {
  std::ranges::fill(driver.store, 1);
  // Question 5 is not interactive, so four calls per round are expected. The ordered list has 20
  // entries of two bytes, which makes byte 39 its last.
  Load({Checkbox({1, 0, kInteractive}), Action({2, 0, kInteractive}, 3),
        Question(EFI_IFR_REF_OP, {3, 0, kInteractive}, {}, uint16_t{1}),
        OrderedList({4, 8, kInteractive}, 20, {Option(1, 0, 1)}), Numeric({5, 1})});
  std::vector<int> types;
  driver.on_callback = [&](const Call& call) {
    types.push_back(call.type);
    if (call.type == EFI_IFR_TYPE_BUFFER) reinterpret_cast<uint8_t*>(call.value)[39] += 1;
    return EFI_SUCCESS;
  };
  CallAllInteractiveCallbacks(CALLBACK_ACTION_FORM_OPEN);
  EXPECT_EQ(Cached(Control(1).VariableId), driver.store) << "FORM_OPEN stores nothing";
  CallAllInteractiveCallbacks(CALLBACK_ACTION_RETRIEVE);
  // FORM_OPEN passes the undefined type (9) for all four. RETRIEVE then passes boolean, other,
  // reference and buffer, in the order of the questions.
  EXPECT_THAT(types, ElementsAre(9, 9, 9, 9, 4, 8, 12, 11));
  EXPECT_EQ(Cached(Control(4).VariableId)[8 + 39], 2);

  driver.actions.clear();
  // Set beforehand to show that a call puts back the value it found instead of clearing it.
  // Clearing would make an outer callback look finished.
  gInFormCallback = true;
  // An action outside the known ones is refused before the driver is reached, so it leaves no
  // entry in driver.actions.
  EXPECT_EQ(CallFormCallback(Control(1), 1, static_cast<CALLBACK_ACTION>(5)), EFI_UNSUPPORTED);
  CallFormCallback(Control(3), 3, CALLBACK_ACTION_CHANGING);
  EXPECT_THAT(driver.actions, ElementsAre(EFI_BROWSER_ACTION_CHANGING)) << "a reference never gets CHANGED";
  EXPECT_TRUE(gInFormCallback);
}

TEST_F(Callbacks, TextsTravelInOneScratchStringThatIsCleared) {
  Load({String({1, 0, kInteractive}, 4), Numeric({2, 8})});
  driver.on_callback = [&](const Call& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    HiiSetStringAllLanguages(driver.handle, call.value->string, HiiText(driver.handle, call.value->string) + u"-long");
    return EFI_SUCCESS;
  };
  Change(1, 'x');
  Change(1, 'y');
  // The driver answers "y-long", which is cut to the four characters the question holds. They fill
  // its eight bytes without a terminator, and question 2 right behind them stays 0.
  EXPECT_EQ(Value(1), *reinterpret_cast<const uint64_t*>(std::u16string(u"y-lo").data()));
  EXPECT_EQ(Value(2), 0u);
  // Two changes add one string id between them, so the scratch string is reused.
  EXPECT_EQ(machine.hii.LastStringId(driver.handle), driver.strings.size() + 1);
  EXPECT_FALSE(machine.hii.AnyStringContains(u"-long"));
}

TEST_F(Callbacks, APasswordIsEncodedExactlyOnce) {
  Store(VARIABLE_ID_ZEPLVX_SETUP, Code(sizeof(PasswordVariable)));
  Load({VarStore(2, "ZEPLVXSetup", 81, PasswordVariable::kGuid), Password({1, 0, kInteractive, 2}, 20)});
  std::u16string seen;
  driver.on_callback = [&](const Call& call) {
    seen = HiiText(driver.handle, call.value->string);
    return EFI_SUCCESS;
  };
  SaveStringValueSnapshot(Control(1), u"secret");
  CallFormCallback(Control(1), 1, CALLBACK_ACTION_CHANGING);
  EXPECT_EQ(seen, u"secret");
  // Later callbacks meet a password that is already encoded. Encoding it again would break the
  // comparison below, which expects one pass over 40 bytes, two for each of the 20 characters.
  CallAllInteractiveCallbacks(CALLBACK_ACTION_RETRIEVE);
  CallAllInteractiveCallbacks(CALLBACK_ACTION_FORM_CLOSE);

  const SecretBuffer encoded = CopyAndEncodePassword(u"secret", 40);
  EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), Cached(VARIABLE_ID_ZEPLVX_SETUP).begin()));
  EXPECT_FALSE(machine.hii.AnyStringContains(u"secret"));
}

TEST_F(Callbacks, EveryCallIntoADriverMayUseTheBrowser) {
  driver.strings[5] = u"GUID=0";
  Load({Numeric({1, 3})});
  std::vector<EFI_STATUS> results;
  // Fills the whole store with sevens and records the status, which depends on whether a driver
  // call is active: refused outside of one, accepted within a callback or a route call.
  const auto set_data = [&] { results.push_back(HiiSetBrowserData(Code(96, 7), kStoreGuid, u"Config")); };
  driver.on_route = set_data;
  driver.on_callback = [&](const Call& call) {
    EXPECT_EQ(call.action, EFI_BROWSER_ACTION_CHANGED);
    set_data();
    // The error does not undo what the driver wrote through the browser, and CallQuestionCallback
    // still reports success.
    return EFI_DEVICE_ERROR;
  };
  set_data();
  EXPECT_EQ(CallQuestionCallback(driver.handle, 9, 1), EFI_SUCCESS);
  EXPECT_EQ(Value(1), 7u);
  // What the driver wrote is no change of the user's, so something else has to be routed.
  SetValue(1, 8);
  WriteAllSettings();
  EXPECT_THAT(results, ElementsAre(EFI_UNSUPPORTED, EFI_SUCCESS, EFI_SUCCESS));
}

TEST_F(Callbacks, RefreshTakesTheStoredValueOrElseAsksTheDriver) {
  const Code mark = Op(EFI_IFR_GUID_OP, Guid("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"));
  Load({Numeric({1, 3, kInteractive}), Text(), Checkbox({2, 5}, 0, {mark})});
  // Changed after Load, so the cache still holds zeros and the store is ahead of it.
  driver.store[3] = 9;
  driver.store[5] = 1;
  EXPECT_EQ(RefreshQuestionValue(Control(1)), EFI_SUCCESS);
  EXPECT_EQ(Value(1), 9u);
  EXPECT_THAT(driver.actions, IsEmpty());
  // Cache and store now agree on 9, so there is nothing to take over and the driver is asked with
  // RETRIEVE.
  RefreshQuestionValue(Control(1));
  EXPECT_THAT(driver.actions, ElementsAre(EFI_BROWSER_ACTION_RETRIEVE));
  EXPECT_EQ(RefreshQuestionValue(*Page(1).Controls[1]), EFI_UNSUPPORTED);
  // The GUID opcode inside the checkbox gives it this type. Refreshing it is refused, and it stays
  // 0 although the store holds 1.
  ASSERT_EQ(Control(2).Type, ControlType::MarkedCheckbox);
  EXPECT_EQ(RefreshQuestionValue(Control(2)), EFI_UNSUPPORTED);
  EXPECT_EQ(Value(2), 0u);
}

TEST_F(Callbacks, DatesAndTimesGoWhereTheirQuestionSays) {
  // The date is 0x07E8 (2024), month 5 and day 40. The time at offset 4 is 10:20:30.
  std::ranges::copy(Code{0xE8, 0x07, 5, 40, 10, 20, 30}, driver.store.begin());
  Load({Question(EFI_IFR_DATE_OP, {1, 0}, {}, EFI_QF_STORAGE_NORMAL),
        Question(EFI_IFR_TIME_OP, {2, 4}, {}, EFI_QF_STORAGE_NORMAL),
        Question(EFI_IFR_TIME_OP, {3, 8}, {}, EFI_QF_STORAGE_TIME),
        Question(EFI_IFR_TIME_OP, {4, 8}, {}, EFI_QF_STORAGE_WAKEUP),
        Question(EFI_IFR_TIME_OP, {5}, {}, uint8_t{0x30})});
  const EFI_TIME wild{2030, 13, 32, 25, 61, 10};
  SetDateTimeValue(Control(1), wild);
  SetDateTimeValue(Control(2), wild);
  EFI_TIME time{};
  GetDateTimeValue(Control(1), time);
  GetDateTimeValue(Control(2), time);
  // Each field is judged alone. Year 2030 and second 10 are taken, while month 13, hour 25 and
  // minute 61 give way to the stored 5, 10 and 20. Day 32 is out of range and so is the stored 40,
  // so the day becomes 1.
  EXPECT_THAT((std::array<int, 6>{time.Year, time.Month, time.Day, time.Hour, time.Minute, time.Second}),
              ElementsAre(2030, 5, 1, 10, 20, 10));

  // Both questions name offset 8, but their storage flags send them to the clock and to its alarm,
  // so the bytes in the store stay 0.
  SetDateTimeValue(Control(3), {2031, 1, 1, 7});
  SetDateTimeValue(Control(4), {2031, 1, 1, 8});
  EXPECT_EQ(machine.rtc.Now().Hour, 7);
  EXPECT_EQ(machine.rtc.alarm.Hour, 8);
  EXPECT_EQ(Value(3), 0u);
  EXPECT_EQ(GetDateTimeValue(Control(5), time), EFI_UNSUPPORTED);
}

TEST_F(Callbacks, AnActionRoutesItsConfigurationString) {
  Load({Numeric({1, 2}), Action({2}, 2), Action({3})});
  std::u16string header;
  GetConfigHeader(*gVariables[Control(1).VariableId], header);
  // The string has to be in place before the action is routed, as its text is the request: one
  // byte at offset 2, hex 2A, which arrives as 42. Action 3 names no such string and succeeds
  // without routing.
  HiiSetStringAllLanguages(driver.handle, 2, header + u"&OFFSET=2&WIDTH=1&VALUE=2A");
  EXPECT_EQ(RouteActionConfig(Control(3)), EFI_SUCCESS);
  EXPECT_THAT(machine.config_routing.routed, IsEmpty());
  EXPECT_EQ(RouteActionConfig(Control(2)), EFI_SUCCESS);
  EXPECT_EQ(driver.store[2], 42);
}

}  // namespace
