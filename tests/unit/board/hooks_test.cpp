#include "engine/hooks.h"

#include "board/hooks/boot_hooks.h"
#include "board/hooks/power_on_hooks.h"
#include "engine/boot/launch.h"
#include "engine/settings/defaults.h"
#include "engine/settings/save.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/uefi/board_services.h"
#include "platform/uefi/board_stores.h"
#include "refboard/options.h"
#include "refboard/parts.h"
#include "tests/support/boot_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct BoardHooks : BootTest {
  static void Fit(const std::string& option) {
    refboard::SetOptions(option);
    refboard::FitPart(option.substr(0, option.find('=')));
  }

  void EnterWithStoredCsm(uint8_t state) {
    BOARD_SETUP setup = StoredSetup();
    setup.CsmState = state;
    setup.CsmBootFilter = setup.CsmNetworkRom = 1;
    StoreSetup(setup);
    DiscardChanges(false);
    CallHook(HOOK_SETUP_ENTRY_LATE);
  }
};

struct Prompts : BoardHooks, testing::WithParamInterface<std::tuple<uint32_t, uint8_t>> {};

TEST_P(Prompts, AreCoveredOnlyOnRequest) {
  const auto [height, wanted] = GetParam();
  machine.graphics.SetModes({{height * 16 / 9, height}});
  machine.variables.SetValue(kBoardItemControlName, kBoardItemControlGuid,
                             BOARD_ITEM_CONTROL{.ShowSetupPrompt = wanted});
  StartBoard();
  const auto drawn = machine.graphics.DrawnArea();
  EXPECT_GT(drawn.height, 0u);
  EXPECT_EQ(drawn.y + drawn.height > height * 3 / 4, wanted);
}

INSTANTIATE_TEST_SUITE_P(PowerOn, Prompts, testing::Combine(testing::Values(1080, 2160), testing::Values(0, 1)));

TEST_F(BoardHooks, AResetRequestIsServedOnce) {
  RESET_REQUEST_PROTOCOL request = {1, EfiResetWarm};
  machine.protocols.Install(&request);
  EXPECT_EQ(machine.Run([&] { StartBoard(); }), fake::Outcome::Reset);
  EXPECT_EQ(request.Requested, 0);
}

TEST_F(BoardHooks, ALateKeyboardIsAnnouncedOnce) {
  static int signals = 0;
  EFI_EVENT event = nullptr;
  gBS->CreateEventEx(
      EVT_NOTIFY_SIGNAL, TPL_CALLBACK, [](EFI_EVENT, void*) { ++signals; }, nullptr, &kConInReadyGroup, &event);
  auto* keyboard = std::exchange(gST->ConIn, nullptr);
  SignalConInReadyGroup();
  SignalConInReadyGroup();
  machine.protocols.Install(keyboard);
  EXPECT_EQ(signals, 0);
  gST->ConIn = keyboard;
  machine.protocols.Install(keyboard);
  machine.protocols.Install(keyboard);
  EXPECT_EQ(signals, 1);
  CallHook(HOOK_TEXT_POST_SCREEN);
  EXPECT_EQ(signals, 2);
}

TEST_F(BoardHooks, TheFirstSaveSettlesCsmAndEverySaveIsCounted) {
  StartBoard();
  BuildPages();
  struct Case {
    uint8_t entry, choice, secure_boot, forced, state;
    bool orders_deleted;
  };
  uint32_t saves = 0;
  for (const Case& each : {Case{kCsmOff, kCsmAuto, 1, 0, kCsmOff, false}, Case{kCsmOff, kCsmAuto, 1, 1, kCsmOn, true},
                           Case{kCsmOn, kCsmAuto, 0, 0, kCsmOn, false}, Case{kCsmOff, kCsmOn, 0, 0, kCsmOn, true},
                           Case{kCsmOn, kCsmOff, 0, 1, kCsmOff, false}}) {
    SCOPED_TRACE(saves / 2);
    machine.variables.Set(u"ForceCsmEnable", kSetupVariableGuid, fake::Bytes(each.forced));
    machine.variables.SetValue(u"VgaNotFoundFlag", kSetupVariableGuid, true);
    machine.variables.SetValue(u"DefaultBootOrder", kDefaultBootOrderGuid, uint16_t{1});
    machine.variables.SetValue(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid, uint16_t{1});
    EnterWithStoredCsm(each.entry);
    Change(Control(u"Launch CSM"), each.choice);
    CacheWriteValue(*FindVariableId(kSecureBootSetupName, kMainFormSetGuid), 0, 1, &each.secure_boot);
    WriteAllSettings();
    const BOARD_SETUP saved = StoredSetup();
    EXPECT_EQ(saved.CsmState, each.state);
    EXPECT_EQ(saved.CsmBootFilter == 0 && saved.CsmNetworkRom == 5, each.choice == kCsmAuto);
    EXPECT_EQ(!machine.variables.Find(u"DefaultBootOrder", kDefaultBootOrderGuid), each.orders_deleted);
    EXPECT_EQ(!machine.variables.Find(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid), each.orders_deleted);
    EXPECT_FALSE(machine.variables.Find(u"VgaNotFoundFlag", kSetupVariableGuid));

    Change(Control(u"Launch CSM"), kCsmOn + kCsmOff - each.state);
    WriteAllSettings();
    EXPECT_EQ(StoredSetup().CsmState, each.state);
    EXPECT_EQ(machine.variables.Value<uint32_t>(kSaveCountName, kSaveCountGuid), saves += 2);
  }
}

TEST_F(BoardHooks, TheSecurityDeviceRefillsItsBytesAfterDefaults) {
  alignas(4) uint8_t record[28] = {};
  for (uint8_t i = 0; i < 24; ++i) record[i] = 100 + i;
  record[24] = 0x1A;
  machine.protocols.Install(TPM_DEVICE_PROTOCOL::kGuid, record);
  StartBoard();
  BuildPages();
  CallHook(HOOK_SETUP_ENTRY_LATE);
  const auto bytes = [](size_t first, size_t last) {
    const BOARD_SETUP setup = CachedSetup();
    return fake::Bytes(BytesOf(setup).begin() + first, BytesOf(setup).begin() + last + 1);
  };
  CallHook(HOOK_AFTER_LOAD_VALUES);
  EXPECT_THAT(bytes(9, 20), ElementsAre(104, 109, 110, 111, 0, 112, 113, 108, 103, 0, 114, 119));
  EXPECT_THAT(bytes(25, 37), ElementsAre(123, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 8, 1));

  machine.variables.SetValue(kPcrBitmapName, kPcrBitmapGuid, PCR_BITMAP{0xF5, {}});
  Change(Control(u"Security Device"), 1);
  CallHook(HOOK_AFTER_LOAD_VALUES);
  EXPECT_THAT(bytes(28, 32), ElementsAre(1, 0, 4, 0, 0x10));
  EXPECT_EQ(CachedSetup().TpmAbsent, 1);
}

TEST_F(BoardHooks, TheResetClearsOneCmosBit) {
  machine.registers.Set(RegisterSpace::Port, 0x73, 1, 0x57);
  CallHook(HOOK_BEFORE_RESET);
  EXPECT_THAT(machine.registers.writes, ElementsAre(fake::RegisterAccess{RegisterSpace::Port, 0x72, 1, 0x84},
                                                    fake::RegisterAccess{RegisterSpace::Port, 0x73, 1, 0x55}));
}

TEST_F(BoardHooks, TheNamedBootManagerOfEveryFixedDiskGoesFirst) {
  const auto put = [&](fake::FileSystem& drive, size_t folder_length, const std::string& name) {
    drive.Write(u"\\EFI\\" + std::u16string(folder_length, u'x') + u"\\Boot\\bootmgfw.efi",
                machine.images.Define(name));
  };
  put(machine.AddUsbStick(), 77, "stick");
  machine.AddDrive(fake::DevicePath().PciRoot().Pci(10, 0));
  put(machine.AddDrive(fake::DevicePath().PciRoot().Pci(11, 0)), 77, "second");
  put(disk, 77, "first");
  put(disk, 78, "too long");
  put(disk, 100, "unterminated");
  AddBootOption(1, "chosen");
  Fit("boot-folder=" + std::string(77, 'x'));
  StartBoard();
  DiscoverBootOptions();
  BootOptionByNumber(1);
  EXPECT_THAT(started, ElementsAre("first", "second", "chosen"));
  for (size_t length : {0, 78, 100}) {
    refboard::SetOptions("boot-folder=" + std::string(length, 'x'));
    EXPECT_EQ(StartBootmgfwFromFixedDisk(), EFI_NOT_FOUND);
  }
  EXPECT_EQ(disk.OpenFiles(), 0u);
}

TEST_F(BoardHooks, TablesAreCopiedLowAndALegacyBootWipesTheRsdp) {
  static std::list<fake::Bytes> copies;
  static EFI_STATUS result = EFI_OUT_OF_RESOURCES;
  LEGACY_TABLE_COPY_PROTOCOL service = {nullptr, [](const void* data, size_t, size_t length, uint64_t* address) {
                                          copies.emplace_back(static_cast<const uint8_t*>(data),
                                                              static_cast<const uint8_t*>(data) + length);
                                          if (address) *address = reinterpret_cast<uintptr_t>(copies.back().data());
                                          return result;
                                        }};
  machine.protocols.Install(&service);
  EXPECT_EQ(CopyBootTablesToLegacyRegion(), EFI_NOT_FOUND);
  fake::Bytes rsdp(20, 'R'), smbios(31, 'S');
  constexpr EFI_GUID kAcpi1 = Guid("EB9D2D30-2D88-11D3-9A16-0090273FC14D");
  constexpr EFI_GUID kSmbios = Guid("EB9D2D31-2D88-11D3-9A16-0090273FC14D");
  gBS->InstallConfigurationTable(&kAcpi1, rsdp.data());
  gBS->InstallConfigurationTable(&kSmbios, smbios.data());
  StoreSetup({.CsmState = kCsmOn});
  EXPECT_EQ(CopyBootTablesToLegacyRegion(), EFI_OUT_OF_RESOURCES);
  ClearLegacyTableCopyHook();

  copies.clear();
  result = EFI_SUCCESS;
  CopyBootTablesToLegacyRegion();
  machine.variables.SetValue(u"Exitflag", service.kGuid, uint8_t{0});
  EXPECT_EQ(CopyBootTablesToLegacyRegion(), EFI_SUCCESS);
  fake::Bytes padded = rsdp;
  padded.resize(36);
  EXPECT_THAT(copies, ElementsAre(padded, fake::Bytes{'I', 'F', 'E', '$', 0}, smbios));
  StoreSetup({.CsmState = kCsmOff});
  ClearLegacyTableCopyHook();
  EXPECT_THAT(machine.registers.writes, IsEmpty());

  StoreSetup({.CsmState = kCsmOn});
  for (uint32_t msr : {0x26Cu, 0x26Du, 0x26Eu, 0x26Fu, 0xC0010010})
    machine.registers.Set(RegisterSpace::Msr, msr, 8, msr);
  ClearLegacyTableCopyHook();
  EXPECT_EQ(copies.front(), fake::Bytes(36));
  std::vector<uint64_t> values;
  for (const auto& write : machine.registers.writes) values.push_back(write.value);
  constexpr uint64_t kOpen = 0x1818181818181818;
  EXPECT_THAT(values, ElementsAre(0xC00D0010, kOpen, kOpen, kOpen, kOpen, 0xC0010010, 0xC00D0010, 0x26E, 0x26F, 0x26C,
                                  0x26D, 0xC0010010));
}

TEST_F(BoardHooks, AFailedLegacyBootIsTriedOnceForEachDeviceOfTheGroup) {
  FakeLegacyBios bios(4);
  FakeLegacyBios::StoreOrder({{BBS_HARDDISK, {0, 1, 2}}, {BBS_CDROM, {3}}});
  AddLegacyOption(1, BBS_HARDDISK);
  AddLegacyOption(2, BBS_CDROM);
  StoreBootOrder({1, 2});
  StartBoard();
  DiscoverBootOptions();
  BootOptionByNumber(1);
  EXPECT_EQ(bios.boots.size(), 3u);
  BootOptionByNumber(2);
  EXPECT_EQ(bios.boots.size(), 4u);
}

}  // namespace
