/*
 * Compares the texts shown for sensors, clocks, processor and memory names with values planted
 * through options or small protocol structs. Most tests enter setup and then call
 * GetSystemInfoText directly, while the monitor test reads the values from the screen as time
 * passes. The last suite leaves out one part of the board at a time and expects setup to open and
 * save all the same.
 */
#include <set>

#include "app/system_info.h"
#include "board/monitor/text_colours.h"
#include "board/service/setup_service.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/protocol.h"
#include "platform/uefi/board_monitor.h"
#include "platform/uefi/board_services.h"
#include "platform/uefi/board_stores.h"
#include "refboard/options.h"
#include "tests/support/board_test.h"

namespace {

using enum InfoItem;

struct Readings : BoardTest {
  // The text starts as "untouched", so a call that leaves it alone can be told from one that
  // clears it, which gives "none".
  static std::u16string Text(InfoItem item) {
    std::optional<std::u16string> text = u"untouched";
    GetSystemInfoText(item, text);
    return text.value_or(u"none");
  }
  static std::u16string Red(const std::u16string& text) { return kRedText + text; }
};

TEST_F(Readings, TurnRedExactlyAtTheirLimits) {
  FitHardware();
  EnterSetup();
  // The fan store is edited in its live buffer, which can be had only after setup has been
  // entered.
  auto& fans = GetVariableBufferAs<VENTIX_STORE>(kVentixName, kSetupVariableGuid)->Fans;
  // The limits are selectors and not speeds: with 2, 300 RPM is red and 301 is not; with 5, 600 is
  // red; with 1, 200 is red. A speed equal to the limit already counts as too low.
  fans[0].SpeedLowLimit = fans[4].SpeedLowLimit = 2;
  fans[2].SpeedLowLimit = 5;
  fans[3].SpeedLowLimit = 1;
  // Voltages are pinned in millivolts and temperatures in tenths of a degree, with the fraction
  // cut off: 849 shows 84°C. 4294967241 is -55 as a signed 32-bit value and shows -5°C. A
  // temperature turns red on reaching its limit, but a voltage only beyond it, so 2.970 V and
  // 3.630 V stay plain. A fan at zero shows a grey N/A instead of a red speed.
  const std::tuple<std::string, InfoItem, std::u16string> cases[] = {
      {"0A12:1630", CoreVoltage, u"1.630 V"},
      {"0A12:1631", CoreVoltage, Red(u"1.631 V")},
      {"0A00:849", CpuTemperature, u"84°C"},
      {"0A00:850", CpuTemperature, Red(u"85°C")},
      {"0A00:4294967241", CpuTemperature, u"-5°C"},
      {"0A02:599", BoardTemperature, u"59°C"},
      {"0A02:600", BoardTemperature, Red(u"60°C")},
      {"0A14:2969", Rail3V3, Red(u"2.969 V")},
      {"0A14:2970", Rail3V3, u"2.970 V"},
      {"0A14:3630", Rail3V3, u"3.630 V"},
      {"0A14:3631", Rail3V3, Red(u"3.631 V")},
      {"0A16:5005", Rail5V, u"5.005 V"},
      {"0A16:5501", Rail5V, Red(u"5.501 V")},
      {"0A18:10799", Rail12V, Red(u"10.799 V")},
      {"0A04:0", CpuFan, std::u16string(kGreyText) + u"N/A"},
      {"0A04:300", CpuFan, Red(u"300 RPM")},
      {"0A04:301", CpuFan, u"301 RPM"},
      {"0A06:50", ChassisFan1, u"50 RPM"},
      {"0A08:600", ChassisFan2, Red(u"600 RPM")},
      {"0A0A:200", ChassisFan3, Red(u"200 RPM")},
      {"0A0C:300", CpuOptionalFan, Red(u"300 RPM")},
      {"0A0E:100", WaterPump, u"100 RPM"},
      {"0A10:100", AioPump, u"100 RPM"},
      {"", SpareFan, u"none"},
      {"", InfoItem{24}, u"none"},
  };
  for (const auto& [pinned, item, expected] : cases) {
    // Setup stays open between the rows, so each value must be read afresh.
    refboard::SetOptions("sensors=" + pinned);
    EXPECT_EQ(Text(item), expected) << pinned;
  }
}

TEST_F(Readings, ClocksKeepTheirFractions) {
  // The second figure counts in units of 10 Hz: 9,980,999 is 99.80999 MHz, and the expected 99.80
  // shows that the rest is cut off, not rounded.
  CPU_CLOCK_INFO_PROTOCOL clocks = {3625, 9'980'999, 0, 3200, 16384};
  machine.protocols.Install(&clocks);
  EnterSetup();
  EXPECT_EQ(Text(BaseClock), u"99.80 MHz");
  EXPECT_EQ(Text(MemorySummary), u"16384 MB (DDR4 3200MHz)");
  for (const auto& [ratio, text] : std::map<uint32_t, std::u16string>{{0, u"0x"},
                                                                      {40'000, u"40x"},
                                                                      {36'500, u"36.5x"},
                                                                      {36'250, u"36.25x"},
                                                                      {36'050, u"36.05x"},
                                                                      {36'005, u"36.005x"}}) {
    // The protocol installed is this very struct, so the new ratio reaches the next call. Ratios
    // are in thousandths; trailing zeros are dropped but inner ones kept, as in 36,050 giving
    // 36.05x.
    clocks.CpuRatio = ratio;
    EXPECT_EQ(Text(CpuRatio), text);
  }
}

TEST_F(Readings, LongNamesAreBrokenAndBounded) {
  static CPU_NAME_RECORD record{};
  CPU_NAME_PROTOCOL names = {[](auto*, size_t, const CPU_NAME_RECORD** out) { return *out = &record, EFI_SUCCESS; }};
  // The record is filled even for slots that report EFI_NOT_FOUND, so the N/A of slot 2 must come
  // from the status. Module is filled to its end, leaving no terminating null to stop at.
  DIMM_INFO_PROTOCOL dimms = {[](uint8_t slot, DIMM_INFO* info) {
    *info = {{}, 131072, 4400};
    std::ranges::fill(info->Module, u'm');
    return slot == 3 ? EFI_SUCCESS : EFI_NOT_FOUND;
  }};
  EnterSetup();
  EXPECT_EQ(Text(CpuName), u" ");
  // Without the protocol the value is empty; N/A appears only once the protocol is there and
  // reports no module.
  EXPECT_EQ(GetDimmInfoText(1), LabelledText(u"DIMM_A2", u""));
  machine.protocols.Install(&names);
  machine.protocols.Install(&dimms);
  EXPECT_EQ(GetDimmInfoText(2), LabelledText(u"DIMM_B1", u"N/A"));
  EXPECT_EQ(GetDimmInfoText(3), LabelledText(u"DIMM_B2", std::u16string(52, u'm') + u" 131072MB 4400MHz"));

  // The start is 30 characters long. With " 123456" the line has 37 and stays whole; "1234567"
  // would end at 38, so the space before it becomes a line break. A name without spaces is cut at
  // 80 characters.
  const std::string start = "a " + std::string(28, 'b');
  for (const auto& [brand, shown] : std::map<std::string, std::string>{{start + " 123456", start + " 123456"},
                                                                       {start + " 1234567 x", start + "\n1234567 x"},
                                                                       {std::string(500, 'c'), std::string(80, 'c')}}) {
    record.Brand = brand.c_str();
    EXPECT_EQ(fake::Utf8(Text(CpuName)), shown);
  }
}

TEST_F(Readings, NeedTheWholeFanStore) {
  EnterSetup();
  EXPECT_EQ(Text(CpuFrequency), u"0 MHz");
  // With the cached store cut to 70 bytes the fan text is left as it was, neither cleared nor set
  // to N/A.
  ASSERT_TRUE(gCurrentCache[*FindVariableId(kVentixName, kSetupVariableGuid)].Resize(70));
  EXPECT_EQ(Text(ChassisFan3), u"untouched");
}

TEST_F(Readings, MoveOnTheMonitorTabAndCanBeIgnored) {
  FitHardware("sensors=0A0A:0");
  EnterSetup();
  SelectTab(u"Monitor");
  // The set keeps distinct speeds, so more than one entry proves that the reading changed during
  // the four waits.
  std::set<std::u16string> speeds;
  for (int i = 0; i < 4; ++i) {
    Wait(700);
    speeds.insert(ShownValue(u"CPU Fan Speed"));
  }
  EXPECT_GT(speeds.size(), 1u);
  // Just one N/A is expected because only one fan is pinned to zero.
  EXPECT_EQ(std::ranges::count(Texts(), u"N/A"), 1);
  EXPECT_EQ(ShownValue(u"Chassis Fan 3 Speed"), u"N/A");

  refboard::SetOptions("sensors=0A00:912");
  Wait(3000);
  EXPECT_EQ(std::ranges::count(Texts(), u"91°C"), 2);
  Screenshot("monitor");
  Choose(u"CPU Temperature", u"Ignore");
  EXPECT_EQ(ShownValue(u"CPU Temperature"), u"Ignore");
}

struct WithoutOnePart : BoardTest, testing::WithParamInterface<std::string> {};

TEST_P(WithoutOnePart, SetupOpensAndSaves) {
  FitHardware("no-" + GetParam());
  EnterSetup();
  Press(fake::ScanKey(SCAN_F7));
  Press(fake::ScanKey(SCAN_F10));
  Click(u"Ok");
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  // A count of 1 shows that the settings were really saved, and only once, before the reset.
  EXPECT_EQ(machine.variables.Value<uint32_t>(kSaveCountName, kSaveCountGuid), 1u);
}

INSTANTIATE_TEST_SUITE_P(Board, WithoutOnePart,
                         testing::Values("registers", "register-access", "memory-controller", "pci", "chipset-link",
                                         "monitor", "clock-info", "voltages", "cpu-name", "dimm-info"));

}  // namespace
