/*
 * Checks the way of changed settings from the cache to variables and driver stores, and the way
 * back by a discard or by loading defaults. A test prepares variables and forms, changes values in
 * the cache and then saves, discards or loads. It reads back what was written, routed to drivers
 * or shown in a message box. Orders take a further step on saving: options taken out of the cached
 * order become inactive, and groups of legacy devices move along with it. Failures of writing,
 * routing and allocation are injected to see that lost changes are named and that a failed discard
 * leaves the cache alone.
 */
#include "engine/settings/save.h"

#include <gmock/gmock.h>

#include "engine/boot/boot_options.h"
#include "engine/boot/legacy_order.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/config_routing.h"
#include "engine/security/passwords.h"
#include "engine/settings/order_slots.h"
#include "platform/base/strings.h"
#include "tests/support/forms_rig.h"

namespace {

using namespace ifr;
using testing::ElementsAre;
using testing::IsEmpty;
using Order = std::vector<uint16_t>;

constexpr uint32_t kActive = BOOT_OPTION::kActive;
// Fills the slot of an unused option or device in a cached order. The stored order lists the
// number itself, so the marker has to be translated back on saving.
constexpr uint16_t kMarker = 0xFFFF;

struct Save : testing::Test, FormsRig {
  // Keeps the list in memory and the stored variable in step. The attributes come first in the
  // variable, which lets StoredAttributes read the flags from byte 0.
  void AddOption(const OptionKind& kind, uint16_t number, uint32_t attributes) {
    kind.options.push_back({.Number = number, .Attributes = attributes, .FilePath = fake::DevicePath().bytes()});
    machine.variables.Set(kind.VariableName(number), kGlobalVariableGuid, Pack(attributes, uint32_t{0}));
  }
  uint8_t StoredAttributes(const char16_t* name) { return machine.variables.Data(name).at(0); }
  // Each slot is two bytes wide, hence the offset of 2 * slot. This changes the cache alone; the
  // variable follows at the next save.
  static void Choose(uint32_t id, size_t slot, uint16_t value) { CacheWriteValue(id, 2 * slot, 2, &value); }
  // Both options are in the stored order, but the inactive one shows as a marker in slot 1 of the
  // cache, so that selecting it means writing its number there.
  void EnterSetupWithBoot0001InUseAndBoot0002Not() {
    AddOption(kBootOptions, 1, kActive);
    AddOption(kBootOptions, 2, 0);
    Store(VARIABLE_ID_BOOT_ORDER, ElementBytes(Order{1, 2}));
    EnterSetup();
  }
};

TEST_F(Save, WritesEverythingAndNamesOnlyTheChangesThatWereLost) {
  Store(2, Code{1, 0});
  Store(40, Code{1, 0});
  Store(41, Code{1, 0});
  gSetupData.Variables[42].VarStoreId = kSettingsChangedVarStoreId;
  ResetSetupTables();
  Load({Numeric({1})});
  machine.variables.write_status = [](std::u16string_view name) {
    return name == u"Fixed2" || name == u"Fixed40" ? EFI_WRITE_PROTECTED : EFI_SUCCESS;
  };
  // Two variables refuse to be written, yet the save succeeds: their contents had not changed, so
  // nothing is lost. Fixed41 shows that unchanged variables are written too.
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_THAT(machine.variables.writes, testing::Contains(u"Fixed41"));
  // Variable 42 records that settings have changed, so a save without a change leaves it empty.
  EXPECT_THAT(Stored(42), IsEmpty());

  Choose(2, 0, 9);
  SetValue(1, 5);
  gSettingsModified = true;
  // Fixed2 now holds a change that is lost, and it alone is named; Fixed40 is refused again but
  // had nothing to lose. The driver's value is stored in spite of the failure.
  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_EQ(driver.store[0], 5);
  EXPECT_THAT(Stored(42), ElementsAre(1, 0));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].ends_with(u": Fixed2"));
  // The events before and after a save are raised for the failed save as well.
  EXPECT_EQ(machine.protocols.TimesInstalled(ENGINE_EVENT_BEFORE_SAVE), 2u);
  EXPECT_EQ(machine.protocols.TimesInstalled(ENGINE_EVENT_AFTER_SAVE), 2u);
}

// The text pages, and a boot that needs a reset first, save through here; they name what the graphical setup names.
TEST_F(Save, SaveChangesNamesAQuestionWithoutAStoreAndAStoreThatRefused) {
  // An IFR question keeps its prompt right behind the opcode header, so the string number can be
  // patched into a finished statement. The statement is taken by value, and the patched copy is
  // returned.
  const auto prompted = [](uint16_t prompt, Code statement) {
    std::memcpy(&statement[sizeof(EFI_IFR_OP_HEADER)], &prompt, sizeof prompt);
    return statement;
  };
  driver.strings[10] = u"Speed";
  driver.strings[11] = u"Mode";
  Load({prompted(10, Numeric({1})), prompted(11, Checkbox({2, kNoStorageOffset, EFI_IFR_FLAG_CALLBACK}))});
  for (const EFI_QUESTION_ID question : {1, 2}) {
    SetValue(question, 1);
    // Setting the value does not tell who made the change; this call marks it as the user's.
    NoteUserChange(Control(question));
  }
  driver.route_status = EFI_DEVICE_ERROR;
  // Speed is lost because its driver refuses the route, and Mode because it has no store at all.
  // Both end up in one box, in the order of the questions.
  EXPECT_FALSE(SaveChanges(nullptr));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].ends_with(u": Speed, Mode")) << Narrow(boxes[0]);
}

// A driver that was only called keeps its store; one that asks for a submit has it routed at the next save.
TEST_F(Save, AnotherDriversStoreIsRoutedWhenAValueMovedOrItsDriverAskedForIt) {
  Load({Numeric({1}), Action({2, 0, EFI_IFR_FLAG_CALLBACK})});
  // Gives the running total of routed stores, so an unchanged number means that this save routed
  // nothing.
  const auto routes_after_saving = [this](uint8_t value) {
    SetValue(1, value);
    WriteAllSettings();
    return machine.config_routing.routed.size();
  };
  EXPECT_EQ(routes_after_saving(0), 0u);
  EXPECT_EQ(routes_after_saving(1), 1u);
  // Going back to 0 counts as a change, because the comparison is with the last save and not with
  // the first value.
  EXPECT_EQ(routes_after_saving(0), 2u);
  // The callback runs but makes no request, so the total stays at 2.
  CallFormCallback(Control(2), 2, CALLBACK_ACTION_CHANGING);
  EXPECT_EQ(routes_after_saving(0), 2u);
  driver.on_callback = [](const ScriptedFormDriver::Call& call) {
    *call.request = EFI_BROWSER_ACTION_REQUEST_SUBMIT;
    return EFI_SUCCESS;
  };
  CallFormCallback(Control(2), 2, CALLBACK_ACTION_CHANGING);
  EXPECT_EQ(routes_after_saving(0), 3u);
  // The request to submit is spent by one save; without a new one the next save routes nothing.
  EXPECT_EQ(routes_after_saving(0), 3u);
}

// A driver's own writes from its callbacks are what it gave, but not where the user's change lies: not in the question
// whose change it is told of, even when it writes its whole store.
TEST_F(Save, WhatADriverWritesFromItsCallbacksIsNoChangeOfTheUsers) {
  Load({Numeric({1, 0, EFI_IFR_FLAG_CALLBACK}), Numeric({2, 1})});
  driver.on_callback = [](const ScriptedFormDriver::Call& call) {
    if (call.action == EFI_BROWSER_ACTION_RETRIEVE) HiiSetBrowserData(Code(96, 7), kStoreGuid, u"Config");
    // Here it writes the value that it is told, as a whole store.
    if (call.action == EFI_BROWSER_ACTION_CHANGING) HiiSetBrowserData(Code(96, call.value->u8), kStoreGuid, u"Config");
    return EFI_SUCCESS;
  };
  // The driver fills its whole store with 7 and question 2 shows it at once, but as this is the
  // driver's own data the save has nothing to route.
  CallAllInteractiveCallbacks(CALLBACK_ACTION_RETRIEVE);
  EXPECT_EQ(Value(2), 7u);
  WriteAllSettings();
  EXPECT_THAT(machine.config_routing.routed, IsEmpty());

  // Keeps the value from before the change, so it has to be taken before SetValue overwrites it.
  SaveControlValueSnapshot(&Control(1));
  SetValue(1, 20);
  // The driver answers by writing 20 over the whole store, question 1 included. Were that taken as
  // its own data there too, the user's change would look stored already and the save would skip
  // it.
  CallFormCallback(Control(1), 1, CALLBACK_ACTION_CHANGING);
  WriteAllSettings();
  EXPECT_EQ(machine.config_routing.routed.size(), 1u);
  EXPECT_EQ(driver.store[0], 20);
  EXPECT_EQ(driver.store[1], 20);
}

TEST_F(Save, DisabledSlotsBecomeInactiveOptions) {
  for (const OptionKind* kind : {&kBootOptions, &kDriverOptions}) {
    AddOption(*kind, 1, kActive);
    AddOption(*kind, 2, kActive);
    AddOption(*kind, 3, 0);
    AddOption(*kind, 4, BOOT_OPTION::kHidden);
    Store(kind->order_variable_id, ElementBytes(Order{1, 2, 4, 3}));
  }
  EnterSetup();
  // Option 3 is inactive and shows as a marker. Option 4 lacks the active flag as well, but it is
  // hidden and keeps its number.
  EXPECT_THAT(ToOrder(Cached(VARIABLE_ID_BOOT_ORDER)), ElementsAre(1, 2, 4, kMarker));
  WriteAllSettings();
  // The order was written without having changed, and that must not raise the event.
  EXPECT_EQ(machine.protocols.TimesInstalled(ENGINE_EVENT_BOOT_ORDER_CHANGED), 0u);

  // The boot slots now read 2, marker, 4, marker, which takes options 1 and 3 out of use.
  Choose(VARIABLE_ID_BOOT_ORDER, 0, 2);
  Choose(VARIABLE_ID_BOOT_ORDER, 1, kMarker);
  Choose(VARIABLE_ID_DRIVER_ORDER, 3, 3);
  EXPECT_THAT(WriteAllSettings(), IsEmpty());
  // The options in use come first, and the others follow, so that no option drops out of the
  // stored order.
  EXPECT_THAT(kBootOptions.ReadStoredOrder(), ElementsAre(2, 4, 1, 3));
  EXPECT_EQ(StoredAttributes(u"Boot0001"), 0);
  // A hidden option has its flags left alone, neither activated nor cleared.
  EXPECT_EQ(StoredAttributes(u"Boot0004"), BOOT_OPTION::kHidden);
  EXPECT_EQ(StoredAttributes(u"Driver0003"), kActive);
  // Both orders were changed, but the event stands for the boot order alone and comes once.
  EXPECT_EQ(machine.protocols.TimesInstalled(ENGINE_EVENT_BOOT_ORDER_CHANGED), 1u);
}

TEST_F(Save, AnOptionGoesOutOfUseOnlyAfterTheOptionsAndTheOrderThatReplaceIt) {
  EnterSetupWithBoot0001InUseAndBoot0002Not();
  Choose(VARIABLE_ID_BOOT_ORDER, 0, 2);
  Choose(VARIABLE_ID_BOOT_ORDER, 1, kMarker);

  machine.variables.FailWrites(u"Boot0002");
  // Boot0002 cannot be made active, so Boot0001 must stay in use, or no active option would be
  // left. Its own change is lost by that, which is why it is named too.
  EXPECT_THAT(WriteAllSettings(), ElementsAre(u"Boot0002", u"Boot0001"));
  EXPECT_EQ(StoredAttributes(u"Boot0001"), kActive);

  machine.variables.write_status = nullptr;
  // Drops the record of the failed save, so that the sequence below belongs to the second one.
  machine.variables.writes.clear();
  EXPECT_THAT(WriteAllSettings(), IsEmpty());
  std::erase_if(machine.variables.writes, [](const std::u16string& name) { return !name.starts_with(u"Boot"); });
  // The replacement is activated first, then the order is written, and the old option goes last. A
  // save that stops at any point between leaves an active option behind.
  EXPECT_THAT(machine.variables.writes, ElementsAre(u"Boot0002", u"BootOrder", u"Boot0001"));
  EXPECT_EQ(StoredAttributes(u"Boot0001"), 0);
  EXPECT_EQ(StoredAttributes(u"Boot0002"), kActive);
}

TEST_F(Save, AnOptionThatCannotBeReadForWantOfMemoryIsNamedAmongTheLostChanges) {
  EnterSetupWithBoot0001InUseAndBoot0002Not();
  Choose(VARIABLE_ID_BOOT_ORDER, 1, 2);
  const size_t option_size = machine.variables.Data(u"Boot0002").size();
  // Fails allocations of exactly the size of this variable, which hits the reading of it. Other
  // requests may have the same size, so the test looks for the name among the results instead of
  // comparing the whole list.
  machine.memory.fail_if = [option_size](size_t size) { return size == option_size; };
  EXPECT_THAT(WriteAllSettings(), testing::Contains(u"Boot0002"));
  machine.memory.fail_if = nullptr;
  EXPECT_EQ(StoredAttributes(u"Boot0002"), 0);
}

TEST_F(Save, OrdersSurviveASaveBeforeDiscoveryAndShortOnesArePadded) {
  Store(VARIABLE_ID_BOOT_ORDER, ElementBytes(Order{2}));
  EnterSetup();
  WriteAllSettings();
  // No options are known yet, and the stored order must not be emptied because its option 2 cannot
  // be found.
  EXPECT_THAT(kBootOptions.ReadStoredOrder(), ElementsAre(2));

  for (uint16_t number : {1, 2, 3}) AddOption(kBootOptions, number, kActive);
  // Two bytes are too few for the four bytes of attributes. The option still gets its place in the
  // order, but its variable is not rewritten.
  machine.variables.Set(u"Boot0003", kGlobalVariableGuid, Code{1, 1});
  WriteAllSettings();
  // The stored order named option 2 alone; the options found since then, 1 and 3, are added behind
  // it.
  EXPECT_THAT(kBootOptions.ReadStoredOrder(), ElementsAre(2, 1, 3));
  EXPECT_THAT(machine.variables.Data(u"Boot0003"), ElementsAre(1, 1));
  Choose(VARIABLE_ID_BOOT_ORDER, 2, 3);
  // The number was chosen in slot 2 but moves up into slot 1, so that the marker stays behind the
  // options in use.
  EXPECT_THAT(ToOrder(Cached(VARIABLE_ID_BOOT_ORDER)), ElementsAre(2, 3, kMarker));
}

// Adds a legacy BIOS whose boot table has a SATA disk in entry 4 and a USB disk in entry 6. The
// tests refer to the disks by these indexes.
struct LegacySave : Save {
  LegacySave() {
    table[4].DeviceHandle = machine.protocols.AddDevice(sata);
    table[6].DeviceHandle = machine.protocols.AddDevice(fake::DevicePath().PciRoot().Usb(1));
    bios.GetBbsInfo = [](auto*, uint16_t* disks, auto**, uint16_t* count, BBS_TABLE** entries) {
      *disks = 0;
      *count = std::size(table);
      *entries = table;
      return EFI_SUCCESS;
    };
    machine.protocols.Install(&bios);
  }

  // Builds one group in its stored form: a type byte, a two-byte length and two bytes for each
  // entry. Type 2 matches the device type in the path that AddGroup builds.
  static Code Disks(const Order& entries) {
    Code bytes;
    LEGACY_DEV_ORDER_GROUP{2, entries}.AppendTo(&bytes);
    return bytes;
  }

  // Turns the option just added into a legacy one. It works on the last element of gBootOptions,
  // so nothing may be added between the call to AddOption and these lines.
  void AddGroup(uint16_t number, size_t offset, std::vector<LEGACY_DEVICE_ENTRY> devices) {
    AddOption(kBootOptions, number, kActive);
    gBootOptions.back().FilePath = fake::DevicePath().Node(BBS_DEVICE_PATH, BBS_BBS_DP, Code{2, 0, 0, 0, 0}).bytes();
    gBootOptions.back().LegacyGroupOffset = offset;
    gBootOptions.back().LegacyDevices = std::move(devices);
  }

  // The table is static because GetBbsInfo is a plain function pointer: the lambda assigned to it
  // cannot capture the fixture and reaches only static data.
  static inline BBS_TABLE table[8];
  EFI_LEGACY_BIOS_PROTOCOL bios{};
  fake::DevicePath sata = fake::DevicePath().PciRoot().Sata(0);
};

TEST_F(LegacySave, GroupsFollowTheBootOrderAndDisabledDevicesAreNamed) {
  AddGroup(1, 0, {{4, u""}, {5, u""}});
  AddGroup(2, 10, {{6, u""}});
  Store(VARIABLE_ID_BOOT_ORDER, ElementBytes(Order{1, 2}));
  Store(VARIABLE_ID_LEGACY_DEV_ORDER, Join({Disks({5, 0xFF04}), Disks({6})}));
  EnterSetup();
  // The high byte FF marks entry 4 as disabled in the stored form; in the cache it becomes the
  // general marker.
  EXPECT_EQ(Cached(VARIABLE_ID_LEGACY_DEV_ORDER), Join({Disks({5, kMarker}), Disks({6})}));

  Choose(VARIABLE_ID_BOOT_ORDER, 0, 2);
  EXPECT_THAT(WriteAllSettings(), IsEmpty());
  // The groups change places along with their boot options, and the marker turns back into 0xFF04,
  // so the device behind it is still known.
  EXPECT_EQ(Stored(VARIABLE_ID_LEGACY_DEV_ORDER), Join({Disks({6}), Disks({5, 0xFF04})}));
  EXPECT_EQ(Cached(VARIABLE_ID_LEGACY_DEV_ORDER), Join({Disks({6}), Disks({5, kMarker})}));
  // The offset points at the entries of the group. The one-entry group now in front takes 1 + 2 +
  // 2 = 5 bytes, and three bytes of this group's own header make 8.
  EXPECT_EQ(gBootOptions[0].LegacyGroupOffset, 8u);
  // The disabled entry 4 is the SATA disk, whose device path is stored for those who do not know
  // the table's indexes.
  EXPECT_EQ(machine.variables.Data(u"DisabledDevs", kBootManagerGuid), sata.bytes());
}

TEST_F(LegacySave, DefaultGroupsAreArrangedWithUsbDisksApart) {
  Store(VARIABLE_ID_LEGACY_DEV_ORDER, Join({Disks({6}), Disks({5, 4})}));
  const Buffer arranged = ArrangeDefaultLegacyDevOrder(Join({Disks({4, 5}), Disks({6})}));
  // The stored order has the USB group ahead, and the defaults follow it in that. Within the other
  // group the default sequence 4, 5 stands, not the stored 5, 4.
  EXPECT_EQ(Code(arranged.begin(), arranged.end()), Join({Disks({6}), Disks({4, 5})}));
  // Bytes that do not form groups give an empty buffer instead of a partly arranged one.
  EXPECT_FALSE(ArrangeDefaultLegacyDevOrder(Code(18, 0xFF)));

  // A group without devices has no USB disk at its head, so it goes with the other hard disks.
  Store(VARIABLE_ID_LEGACY_DEV_ORDER, Join({Disks({6}), Disks({})}));
  const Buffer with_empty = ArrangeDefaultLegacyDevOrder(Join({Disks({}), Disks({6})}));
  EXPECT_EQ(Code(with_empty.begin(), with_empty.end()), Join({Disks({6}), Disks({})}));
}

TEST_F(Save, DiscardGoesBackToTheLastSave) {
  Load({EfiVarStore(2, "NeverStored", 1), Numeric({1, 0, EFI_IFR_FLAG_CALLBACK}), Numeric({2, 0, 0, 2}, {Default(7)})});
  SetValue(1, 1);
  SetValue(2, 1);
  Choose(VARIABLE_ID_LANGUAGE, 0, 1);
  gSettingsModified = true;
  EXPECT_TRUE(DiscardChanges(false));
  // The driver's question returns to the 0 in its store, the variable that was never stored falls
  // back to its default 7, and the language returns to 0.
  EXPECT_THAT((std::array{Value(1), Value(2), CacheReadNumber(VARIABLE_ID_LANGUAGE, 0, 2)}), ElementsAre(0, 7, 0));
  EXPECT_THAT(driver.actions, ElementsAre(EFI_BROWSER_ACTION_RETRIEVE));
  EXPECT_FALSE(gSettingsModified);

  Choose(VARIABLE_ID_LANGUAGE, 0, 1);
  WriteAllSettings();
  // With both flags set, the discard goes back to the language just saved, 1, and leaves
  // gSettingsModified set, unlike the discard above.
  gSettingsSaved = gSettingsModified = true;
  DiscardChanges(false);
  EXPECT_EQ(CacheReadNumber(VARIABLE_ID_LANGUAGE, 0, 2), 1u);
  EXPECT_TRUE(gSettingsModified);
}

// A discard that only seemed to work would leave the changes to be saved later.
TEST_F(Save, ADiscardThatCannotReadTheStoreSaysSoAndChangesNothing) {
  Store(2, Code{1, 2, 3});
  Load({Numeric({1})});
  Choose(2, 0, 9);
  gSettingsModified = true;
  // Variable 2 is three bytes long, so failing requests of that size makes the reading of it fail.
  machine.memory.fail_if = [](size_t size) { return size == 3; };
  EXPECT_FALSE(DiscardChanges(false));
  machine.memory.fail_if = nullptr;
  // Choose wrote two bytes, 9 and 0, over the first two of 1, 2, 3. The cache must still hold
  // them, with the modified flag set, so that the user can try again.
  EXPECT_THAT(Cached(2), ElementsAre(9, 0, 3));
  EXPECT_TRUE(gSettingsModified);
  EXPECT_EQ(machine.protocols.TimesInstalled(ENGINE_EVENT_AFTER_DISCARD), 0u);
  EXPECT_TRUE(DiscardChanges(false));
  EXPECT_THAT(Cached(2), ElementsAre(1, 2, 3));
}

// The legacy option whose group a page edits is found again by its number, and none stays none: option 0 is no
// stand-in for it.
TEST_F(Save, DiscardAndLoadKeepTheLegacyOptionBeingEdited) {
  Load({Numeric({1})});
  // The two options differ in their number of devices, so the group count tells whose devices the
  // page shows.
  kBootOptions.options = {{.Number = 0, .LegacyDevices = {{1, u"a"}, {2, u"b"}}},
                          {.Number = 5, .LegacyDevices = {{3, u"c"}}}};
  // Hands back the number instead of the pointer, as the change may move the options; -1 stands
  // for no current option.
  const auto current_after = [](BOOT_OPTION* before, void (*change)()) {
    gCurrentBootOption = before;
    change();
    return std::pair(gCurrentBootOption ? int{gCurrentBootOption->Number} : -1,
                     CacheReadNumber(VARIABLE_ID_LEGACY_GROUP_COUNT, 0, 2));
  };
  // The plus sign turns each lambda without captures into a function pointer, which gives both the
  // one type that the list needs.
  for (void (*change)() : {+[] { DiscardChanges(false); }, +[] { LoadValuesFromCache(gOptimalCache, nullptr); }}) {
    EXPECT_EQ(current_after(FindBootOption(5), change), std::pair(5, uint64_t{1}));
    const auto [number, count] = current_after(nullptr, change);
    EXPECT_EQ(number, -1);
    EXPECT_NE(count, 2u) << "the devices of option 0";
  }
}

TEST_F(Save, LoadingDefaultsAsksDriversFirstAndLeavesPasswordsAndLanguage) {
  Store(VARIABLE_ID_ZEPLVX_SETUP, Code(81));
  const auto interactive = [](uint16_t id) { return Numeric({id, id, EFI_IFR_FLAG_CALLBACK}, {Default(7)}); };
  Load({VarStore(2, "ZEPLVXSetup", 81, PasswordVariable::kGuid), VarStore(3, "PlatformLang", 6, kGlobalVariableGuid),
        interactive(1), interactive(2), Numeric({3, 3}, {Default(7)}), Password({4, 0, 0, 2}, 20),
        Checkbox({5, 80, 0, 2}, EFI_IFR_CHECKBOX_DEFAULT), Numeric({6, 0, 0, 3})});
  // The driver offers 9 to each question that asks but reports success for the first alone. The
  // second must ignore the offered value and take 7 from its form; the third has no callback flag
  // and takes its 7 directly.
  driver.on_callback = [](const ScriptedFormDriver::Call& call) {
    call.value->u8 = 9;
    return call.question == 1 ? EFI_SUCCESS : EFI_UNSUPPORTED;
  };
  SetValue(4, 'p');
  SetValue(6, 1);
  LoadValuesFromCache(gOptimalCache, nullptr);
  // The password keeps its p although it shares a variable with question 5, which goes to its
  // default 1. Question 6 lies in the language variable and keeps the 1 set above.
  EXPECT_THAT((std::array{Value(1), Value(2), Value(3), Value(4), Value(5), Value(6)}),
              ElementsAre(9, 7, 7, 'p', 1, 1));
  EXPECT_TRUE(gSettingsModified);
}

// A driver's question takes the default that its form gives it, a number or a choice without one 0; a question whose
// form gives none, such as a text, keeps what the user made of it, and so does one that no store keeps.
TEST_F(Save, LoadingDefaultsGivesADriversQuestionTheDefaultOfItsFormOrLeavesIt) {
  // Neither number is a default in the table, so each result tells whether the default, the store
  // or the user's change was used.
  constexpr uint64_t kStored = 5, kPending = 6;
  // In the case with a DEFAULT, option 4 is flagged for the manufacturing defaults, which are not
  // the ones loaded here, so 8 is the right answer.
  const struct {
    const char* what;
    Code question;
    uint64_t expected;
  } kCases[] = {
      {"numeric with a DEFAULT", Numeric({1}, {Default(7)}), 7},
      {"numeric without a default", Numeric({1}), 0},
      {"one-of with a default option", OneOf({1}, {Option(4), Option(8, EFI_IFR_OPTION_DEFAULT)}), 8},
      {"one-of with a DEFAULT", OneOf({1}, {Option(4, EFI_IFR_OPTION_DEFAULT_MFG), Option(8), Default(8)}), 8},
      {"one-of without a default", OneOf({1}, {Option(4), Option(8)}), 0},
      {"checkbox on by default", Checkbox({1}, EFI_IFR_CHECKBOX_DEFAULT), 1},
      {"string without a default", String({1}, 4), kPending},
      {"numeric without a store", Numeric({1, kNoStorageOffset}, {Default(7)}), kPending},
  };
  for (const auto& each : kCases) {
    driver.store[0] = kStored;
    Load({each.question});
    SetValue(1, kPending);
    LoadValuesFromCache(gOptimalCache, nullptr);
    EXPECT_EQ(Value(1), each.expected) << each.what;
  }
}

// What the save page lists after the defaults is stored or named: a default on a page that nothing links to, which
// its driver throws away, is named; a hidden one is neither listed nor named.
TEST_F(Save, ADefaultThatItsDriverDoesNotKeepIsNamedBySave) {
  driver.strings[10] = u"Timeout";
  driver.strings[11] = u"Hidden";
  const auto prompted = [](uint16_t prompt, Code statement) {
    std::memcpy(&statement[sizeof(EFI_IFR_OP_HEADER)], &prompt, sizeof prompt);
    return statement;
  };
  driver.Publish(ScriptedFormDriver::WithStore({
      Form(1, {Numeric({1, 0})}),
      Form(2, {prompted(10, Numeric({2, 1}, {Default(9)})),
               SuppressIf({True(), prompted(11, Numeric({3, 2}, {Default(9)}))})}),
  }));
  EnterSetup();
  // The driver accepts the route and then clears both values, so its status alone reports success.
  // The loss shows when the store is compared with what was sent.
  driver.after_route = [this] { driver.store[1] = driver.store[2] = 0; };
  LoadValuesFromCache(gOptimalCache, nullptr);
  EXPECT_FALSE(SaveChanges(nullptr));
  ASSERT_EQ(boxes.size(), 1u);
  // The hidden question loses its 9 in the same way, yet it is left out, as the user could not
  // have seen it.
  EXPECT_TRUE(boxes[0].ends_with(u": Timeout")) << Narrow(boxes[0]);
}

TEST_F(Save, APageIsSavedOrDiscardedWithThePagesBelowItAndNothingElse) {
  Store(VARIABLE_ID_BOOT_ORDER, Code{1, 0});
  // Forms 2 and 3 link to each other, so the walk through the pages below must end by noticing the
  // ones it has visited.
  driver.Publish(ScriptedFormDriver::WithStore({
      VarStore(2, "BootOrder", 2, kGlobalVariableGuid),
      Form(1, {Numeric({1, 0})}),
      Form(2, {Numeric({2, 1}), Ref(10, 3), Numeric({4, 500}), Numeric({5, 0, 0, 2})}),
      Form(3, {Numeric({3, 2}), Ref(11, 2)}),
  }));
  EnterSetup();
  for (uint16_t id = 1; id <= 4; ++id) SetValue(id, id);
  gCurrentCache[VARIABLE_ID_BOOT_ORDER][0] = 0xFF;
  EXPECT_EQ(SavePageValues(Page(2).PageIndex), EFI_SUCCESS);
  // Byte 0 belongs to form 1, which does not lie below the saved page, and so it stays 0.
  EXPECT_THAT(Code(&driver.store[0], &driver.store[3]), ElementsAre(0, 2, 3));
  // Question 5 puts the boot order on this page, but saving a page leaves that variable out, and
  // the altered byte in the cache does not reach the store.
  EXPECT_THAT(Stored(VARIABLE_ID_BOOT_ORDER), ElementsAre(1, 0));

  SetValue(3, 9);
  driver.route_status = EFI_DEVICE_ERROR;
  // The refused route leaves the 9 pending, so the discard after it still has something to take
  // back: question 3 returns to the saved 3, and question 1 on the other page keeps its unsaved 1.
  EXPECT_EQ(SavePageValues(Page(2).PageIndex), EFI_DEVICE_ERROR);
  EXPECT_EQ(DiscardPageValues(Page(2).PageIndex), EFI_SUCCESS);
  EXPECT_THAT((std::array{Value(1), Value(3)}), ElementsAre(1, 3));
}

}  // namespace
