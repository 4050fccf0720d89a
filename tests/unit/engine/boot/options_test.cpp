// Discovering, listing and deleting boot and driver options.
#include "engine/boot/boot_menu.h"
#include "engine/boot/delete_option.h"
#include "engine/boot/key_options.h"
#include "engine/boot/option_lists.h"
#include "engine/engine_state.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/languages.h"
#include "engine/power_on/service.h"
#include "engine/settings/save.h"
#include "platform/base/byte_reader.h"
#include "platform/uefi/collation.h"
#include "tests/support/boot_test.h"

namespace {

using fake::Bytes;
using testing::ElementsAre;
using testing::IsEmpty;

// Fixture for tests that store their variables first and then let the board find them. Discover
// starts the board and runs discovery once more, and its ASSERT ends only the helper, not the
// test. Numbers reduces an option list to its option numbers, in list order, for comparison.
struct Options : BootTest {
  void Discover() {
    StartBoard();
    ASSERT_EQ(DiscoverBootOptions(), EFI_SUCCESS);
  }

  static Words Numbers(const std::vector<BOOT_OPTION>& options) {
    Words numbers;
    for (const BOOT_OPTION& option : options) numbers.push_back(option.Number);
    return numbers;
  }
};

TEST_F(Options, TheOrderKeepsActiveEntriesThenGainsNewOnesThenInactiveOnes) {
  AddBootOption(0, "a");
  AddBootOption(1, "off", kInactive);
  AddBootOption(2, "b");
  AddBootOption(0xFFFF, "new", kActive | BOOT_OPTION::kHidden);
  // The order holds an inactive option, one without a variable (5) and a repeated one (2). Option
  // 0xFFFF is missing from it.
  StoreBootOrder({1, 2, 5, 0, 2});
  StoreOption(u"Driver0007", u"off", disk.path, kInactive);
  StoreOption(u"Driver0008", u"on", disk.path);
  Discover();

  // The active 2 and 0 keep their sequence, the new 0xFFFF follows them, and the inactive 1 goes
  // last. The missing 5 and the second 2 are dropped.
  EXPECT_THAT(StoredBootOrder(), ElementsAre(2, 0, 0xFFFF, 1));
  // No driver order was stored, so this one is made from the variables alone, again with the
  // inactive driver last.
  EXPECT_THAT(machine.variables.Array<uint16_t>(u"DriverOrder"), ElementsAre(8, 7));
  EXPECT_EQ(machine.variables.Value<uint16_t>(u"BootManager", kBootManagerGuid), 4);
  // The marker for an empty slot must not be the number of a real option. Boot option 0xFFFF
  // exists, so the boot marker moves down to 0xFFFE; the drivers can keep 0xFFFF.
  EXPECT_EQ(std::pair(gBootOrderMarker, gDriverOrderMarker), std::pair(uint16_t{0xFFFE}, uint16_t{0xFFFF}));

  Words order = {0xFFFF, 2, 0};
  MoveHiddenOptionsBack(kBootOptions, order);
  EXPECT_THAT(order, ElementsAre(2, 0, 0xFFFF));
}

TEST_F(Options, WithoutOptionsTheOrdersGo) {
  StoreBootOrder({1, 2});
  machine.variables.Set(u"DriverOrder", kGlobalVariableGuid, ElementBytes(Words{3}));
  Discover();
  // An order without entries is deleted, not stored empty, while the count of options is still
  // written as 0.
  EXPECT_FALSE(machine.variables.Find(u"BootOrder"));
  EXPECT_FALSE(machine.variables.Find(u"DriverOrder"));
  EXPECT_EQ(machine.variables.Value<uint16_t>(u"BootManager", kBootManagerGuid), 0);
}

TEST_F(Options, EachNumberIsListedOnceHoweverItIsSpelt) {
  // Stored before the exact spelling, and still "plain" has to win. The number is the same, so
  // only one of the two may be listed.
  StoreOption(u"BOOT000A", u"shouting", disk.path);
  StoreOption(u"Boot000A", u"plain", disk.path);
  StoreOption(u"boot000b", u"quiet", disk.path);
  StoreOption(u"Boot000G", u"no number", disk.path);
  // A variable with the right name under another vendor GUID is no boot option.
  machine.variables.SetValue(u"Boot000A", kSetupVariableGuid, 1);
  // A name this long may not fit the buffer that walks through the variables. The walk has to go
  // on after it, which option 0xC shows.
  machine.variables.SetValue(std::u16string(100, 'x'), kSetupVariableGuid, 1);
  StoreOption(u"Boot000C", u"after a long name", disk.path);
  Discover();
  EXPECT_THAT(Numbers(gBootOptions), ElementsAre(0xA, 0xB, 0xC));
  EXPECT_EQ(FindBootOption(0xA)->Description, u"plain");
}

TEST_F(Options, AFirmwareWithoutCollationStillHasItsOptionsAndHotKeys) {
  // Removed before the board starts, so names must be compared without the protocol's help. Case
  // still must not matter, "G" is still no hexadecimal digit, and "Reboot0001" must not pass for a
  // boot option.
  machine.protocols.Remove(EFI_UNICODE_COLLATION_PROTOCOL::kGuid);
  StoreOption(u"BOOT000A", u"shouting", disk.path);
  StoreOption(u"boot000b", u"quiet", disk.path);
  StoreOption(u"Boot000C", u"plain", disk.path);
  StoreOption(u"Boot000G", u"no number", disk.path);
  StoreOption(u"Reboot0001", u"longer", disk.path);
  StoreOption(u"driver0003", u"driver", disk.path);
  const uint32_t crc = fake::Crc32(machine.variables.Data(u"Boot000C"));
  // The words are the key data (0x40000000, which means one key), the option's CRC with its low
  // half first, the option's number, and the key as scan code and character.
  const Words key = {0, 0x4000, uint16_t(crc), uint16_t(crc >> 16), 0xC, SCAN_F1, 0};
  machine.variables.Set(u"KEY0001", kGlobalVariableGuid, ElementBytes(key));
  Discover();

  EXPECT_THAT(Numbers(gBootOptions), ElementsAre(0xA, 0xB, 0xC));
  EXPECT_THAT(Numbers(gDriverOptions), ElementsAre(3));
  ASSERT_EQ(gKeyOptions.size(), 1u);
  EXPECT_EQ(gKeyOptions[0].BootOption, 0xC);
}

TEST_F(Options, AnOptionOrOrderThatCannotBeReadForWantOfMemoryKeepsItsPlace) {
  AddBootOption(1, "first");
  AddBootOption(2, "second");
  StoreBootOrder({2, 1});
  StartBoard();
  const size_t option_size = machine.variables.Data(u"Boot0001").size();
  const size_t order_size = 2 * sizeof(uint16_t);
  for (const size_t size : {option_size, order_size}) {
    // Only allocations of exactly this size fail, first the one for an option's data and then the
    // one for the order's four bytes. An option that could not be read must not be taken for a
    // deleted one, or discovery would strike it from the stored order.
    machine.memory.fail_if = [size](size_t wanted) { return wanted == size; };
    DiscoverBootOptions();
    EXPECT_THAT(StoredBootOrder(), ElementsAre(2, 1)) << size;
  }
}

TEST_F(Options, ADamagedVariableIsNoOption) {
  const Bytes sound = LoadOptionBytes(kActive, u"A", disk.path.bytes());
  // Cuts a sound option at every possible length. Even with only the last byte missing, the path
  // is shorter than its length field says.
  for (size_t size = 0; size < sound.size(); ++size) {
    EXPECT_FALSE(ParseLoadOption(1, Bytes(sound.begin(), sound.begin() + size))) << size;
  }
  // The paths include an empty one, a node of length 0, on which a walk would never move forward,
  // a node of length 200 that reaches beyond the path, and a path without an end node. The 300
  // bytes behind them keep such a walk inside the variable, so the path's own length has to stop
  // it.
  for (const Bytes& path : {Bytes{}, Bytes{1, 1, 0, 0, 0x7F, 0xFF, 4, 0}, Bytes{1, 1, 200, 0, 0x7F, 0xFF, 4, 0},
                            Bytes{1, 1, 4, 0}, Bytes{0xFF, 0xFF, 4, 0}}) {
    EXPECT_FALSE(ParseLoadOption(1, LoadOptionBytes(kActive, u"A", path, Bytes(300))));
  }
  // Whatever follows the path belongs to the option and is kept as its optional data.
  EXPECT_THAT(ParseLoadOption(1, LoadOptionBytes(kActive, u"A", disk.path.bytes(), Bytes{7, 8}))->OptionalData,
              ElementsAre(7, 8));
}

TEST_F(Options, AKeyOptionNeedsItsOptionsCrcAndAllItsKeys) {
  AddBootOption(1, "a");
  const uint32_t crc = fake::Crc32(machine.variables.Data(u"Boot0001"));
  // Splits the 32-bit fields into halves, low half first, so that the words lie in memory as the
  // variable's little-endian layout wants them.
  auto bind = [&](const char16_t* name, uint32_t key_data, uint32_t crc, uint16_t option, const Words& keys) {
    Words fields = {uint16_t(key_data), uint16_t(key_data >> 16), uint16_t(crc), uint16_t(crc >> 16), option};
    fields.insert(fields.end(), keys.begin(), keys.end());
    machine.variables.Set(name, kGlobalVariableGuid, ElementBytes(fields));
  };
  // The top two bits of the key data count the keys. Key0001 says two and has two. Key0002 has a
  // wrong CRC, Key0003 says three keys and has one, and Key0004 names an option that does not
  // exist, so only the first is registered.
  bind(u"Key0001", 0x80000500, crc, 1, {SCAN_F1, 0, SCAN_F2, 0});
  bind(u"Key0002", 0x40000000, crc + 1, 1, {SCAN_F3, 0});
  bind(u"Key0003", 0xC0000000, crc, 1, {SCAN_F4, 0});
  bind(u"Key0004", 0x40000000, 0, 9, {SCAN_F5, 0});
  machine.variables.SetValue(u"BootOptionSupport", kGlobalVariableGuid, uint32_t{0x300}, kVariableRuntime);
  RegisterKeyOptions();

  ASSERT_EQ(gKeyOptions.size(), 1u);
  EXPECT_EQ(gKeyOptions[0].ScanCode, 0x0F);
  // 0x500 asks for Shift and Alt without saying which side. The state therefore has the left and
  // right bits of both, 0x03 and 0x30, besides the bit that marks it valid.
  EXPECT_EQ(gKeyOptions[0].ShiftState, 0x80000033);
  // Bit 0 says that hot keys are supported. It is added to the bits that were there.
  EXPECT_EQ(machine.variables.Value<uint32_t>(u"BootOptionSupport"), 0x301u);
}

TEST(OrderSlots, AnEditKeepsEachOptionOnceAndTheDisabledSlotsLast) {
  constexpr uint16_t kOff = 0xFFFF;
  const struct {
    Words before;
    size_t slot;
    uint16_t value;
    Words after;
  } cases[] = {
      {{4, 5, 6}, 0, 6, {6, 5, 4}},          {{4, 5, 6}, 1, kOff, {4, 6, kOff}}, {{4, 5, kOff}, 0, 6, {6, 5, kOff}},
      {{4, kOff, kOff}, 2, 5, {4, 5, kOff}}, {{4, 5, kOff}, 2, 4, {5, 4, kOff}}, {{4, 5, 6}, 3, 4, {4, 5, 6}},
  };
  // Bound by value, so each order is a copy that can be edited while the table stays constant.
  for (auto [order, slot, value, after] : cases) {
    ChangeOrderSlot(order, slot, value, kOff);
    EXPECT_EQ(order, after);
  }
}

struct InSetup : Options {
  InSetup() {
    AddBootOption(1, "one");
    AddBootOption(2, "two", kInactive);
    AddBootOption(3, "three");
    StoreOption(u"Driver0005", u"five", disk.path);
    StoreBootOrder({3, 1, 2});
    StartBoard();
    BuildPages();
    // Replaces the message box by one that only notes its text, so no test has to press a key. The
    // service is a plain function pointer, which is why the list of messages is static.
    gEngineService.ShowMessageBox = [](const char16_t*, const char16_t* text, uint8_t, uint8_t*) {
      return messages.push_back(text), EFI_SUCCESS;
    };
  }

  // Reads the list back from the form's own opcodes and strings, as the texts and values that a
  // user would be offered.
  static std::vector<std::pair<std::u16string, uint64_t>> Choices(const CONTROL_INFO& control) {
    std::vector<std::pair<std::u16string, uint64_t>> choices;
    for (const auto& [text, value] : GetIfrOptionList(control).options)
      choices.emplace_back(HiiText(control.Handle, text), value);
    return choices;
  }

  static inline std::vector<std::u16string> messages;
};

TEST_F(InSetup, ASlotOffersEveryOptionAndDisabledWithoutUsingUpStringIds) {
  using testing::Pair;
  CONTROL_INFO slot = Control(u"Boot Option #%d");
  BuildBootOptionList(&slot, 1);
  EXPECT_THAT(Choices(slot),
              ElementsAre(Pair(u"one", 1), Pair(u"two", 2), Pair(u"three", 3), Pair(u"Disabled", 0xFFFF)));
  std::vector<int> flags;
  for (IfrOp op : IfrOp(slot.IfrOp).Scope()) flags.push_back(op.As<EFI_IFR_ONE_OF_OPTION>().Flags);
  // The low bits give the size of the value, here two bytes, and 0x10 marks the default. The
  // argument 1 above has put it on the second choice.
  EXPECT_THAT(flags, ElementsAre(1, 0x11, 1, 1));

  const EFI_STRING_ID last = machine.hii.LastStringId(slot.Handle);
  gBootOptions[0].Description = u"renamed";
  // The list is built again although no value has changed. The new name must appear under the
  // string ID already in use: IDs have 16 bits, and taking new ones at each visit would use them
  // up.
  gValueChanged = false;
  BuildBootOptionList(&slot, 0);
  EXPECT_EQ(Choices(slot)[0].first, u"renamed");
  EXPECT_EQ(machine.hii.LastStringId(slot.Handle), last);
}

TEST_F(InSetup, AListForAnotherPackageLeavesThatPackagesStringsAlone) {
  CONTROL_INFO slot = Control(u"Driver Option #%d");
  BuildDriverOptionList(&slot, 0);
  const EFI_STRING_ID id = GetDriverOptionStringId(slot.Handle, 0);
  // In this new package the same ID belongs to another text. The list must take fresh strings here
  // instead of writing over the one it remembers.
  slot.Handle = machine.hii.AddStrings({{id, u"unrelated"}});
  BuildDriverOptionList(&slot, 0);
  EXPECT_EQ(Choices(slot)[0].first, u"five");
  EXPECT_EQ(HiiText(slot.Handle, id), u"unrelated");
}

TEST_F(InSetup, TheLanguageQuestionMovesToTheDriversPackageWithItsTexts) {
  CONTROL_INFO question = Control(u"Boot Option #%d");
  // Read before the move, because afterwards the question's handle and its string IDs belong to
  // another package.
  const std::u16string help = HiiText(question.Handle, question.Help);
  BuildLanguageOptions(&question);
  EXPECT_EQ(question.Handle, gEngineHiiHandle);
  EXPECT_EQ(HiiText(GetIfrPromptToken(question.IfrOp)), u"Boot Option #%d");
  EXPECT_EQ(HiiText(question.Help), help);
  ASSERT_EQ(Choices(question).size(), gLanguages.size());
  EXPECT_EQ(Choices(question)[0], std::pair(std::u16string(u"English"), uint64_t{0}));
}

TEST_F(InSetup, EveryVisitCopiesTheLanguageQuestionsTextsIntoTheSameStrings) {
  EFI_STRING_ID last = 0;
  for (int visit = 0; visit < 3; ++visit) {
    // Fetched anew each time, so every visit starts from the question's original texts. Only the
    // first may add strings, which is why the last ID is noted then.
    CONTROL_INFO question = Control(u"Boot Option #%d");
    BuildLanguageOptions(&question);
    EXPECT_EQ(HiiText(GetIfrPromptToken(question.IfrOp)), u"Boot Option #%d");
    if (visit == 0) last = machine.hii.LastStringId(gEngineHiiHandle);
  }
  EXPECT_EQ(machine.hii.LastStringId(gEngineHiiHandle), last);
}

TEST_F(InSetup, ASaveRemovesADeletedOptionForGood) {
  // There is no option 9, so nothing is deleted and no message appears; the list below has only
  // two.
  DeleteBootOption(9);
  DeleteBootOption(1);
  DeleteDriverOption(5);
  EXPECT_THAT(messages, ElementsAre(u"Boot Option Deleted Successfully", u"Driver Deleted Successfully"));
  EXPECT_EQ(CacheReadNumber(VARIABLE_ID_BOOT_NOW_COUNT, 0, 2), 2u);
  // Until the save, deleting changes only the lists and the cache. The variable is still there, so
  // that a discard can bring the option back.
  EXPECT_TRUE(machine.variables.Find(u"Boot0001"));

  ASSERT_TRUE(SaveChanges(nullptr));
  EXPECT_THAT(StoredBootOrder(), ElementsAre(3, 2));
  // The only driver is gone, and with it the order, as when discovery finds no options.
  EXPECT_FALSE(machine.variables.Find(u"DriverOrder"));
  DiscoverBootOptions();
  EXPECT_THAT(Numbers(gBootOptions), ElementsAre(2, 3));
  EXPECT_THAT(gDriverOptions, IsEmpty());
}

TEST_F(InSetup, ARefusedDeletionFailsTheSaveAndTheResetStaysDueForTheRest) {
  DeleteBootOption(1);
  gSettingsModified = true;
  // Set after the deletion, so that it hits the save. The save fails and names the variable, but
  // the new order has been written all the same.
  machine.variables.FailWrites(u"Boot0001");
  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_NE(messages.back().find(u"Boot0001"), std::u16string::npos);
  EXPECT_THAT(StoredBootOrder(), ElementsAre(3, 2));

  // The discard cannot take back what was already written, so the need for a reset has to outlast
  // it.
  DiscardChanges(false);
  EXPECT_TRUE(gSettingsModified);
}

TEST_F(InSetup, ADiscardBringsDeletedOptionsBack) {
  RefreshBootNowList();
  // This points into the list, and deleting two options before it moves the elements. The pointer
  // has to follow its option, or it would show another one or lie past the end.
  gCurrentBootOption = FindBootOption(3);
  DeleteBootOption(2);
  DeleteBootOption(1);
  EXPECT_EQ(gCurrentBootOption->Description, u"three");
  EXPECT_THAT(ToOrder(CacheCopyVariable(VARIABLE_ID_BOOT_ORDER)), ElementsAre(3));
  EXPECT_EQ(gBootNowList.size(), 1u);

  // The discard must also cancel the deletions still waiting for a save. The save that follows
  // shows it: the old order is back and Boot0001 still exists.
  DiscardChanges(false);
  EXPECT_THAT(Numbers(gBootOptions), ElementsAre(1, 2, 3));
  EXPECT_EQ(gBootNowList.size(), 3u);
  SaveChanges(nullptr);
  EXPECT_THAT(StoredBootOrder(), ElementsAre(3, 1, 2));
  EXPECT_TRUE(machine.variables.Find(u"Boot0001"));
}

}  // namespace
