// The timings and voltages at which the memory really runs, shown beside the questions that set them.
#include <algorithm>
#include <array>

#include "app/system_info.h"
#include "board/platform/processor.h"
#include "board/tuning/dram_fields.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/board_monitor.h"

namespace {

// Besides bounding the channel loops, this is the level reported for a timing and the last column
// that is read as a channel.
constexpr uint8_t kLastChannel = 1;
constexpr uint8_t kSingleValueColumn = 4;

// The field addresses of the first controller kind are offsets from here.
constexpr uint64_t kConfigWindow = PciLocation{}.ConfigAddress(0);

constexpr uint64_t kDctSelect = PciLocation{0, 0x18, 1}.ConfigAddress(0x10C);
constexpr uint32_t kDctSelectMask = 0x7;
// The same function that most rows of the timing table point into: device 0x18, function 2 begins
// at 0xC2000 in the window, and register 0x200 of it is 0xC2200.
constexpr PciLocation kDct = {0, 0x18, 2};
constexpr uint64_t kChipSelectBases[] = {kDct.ConfigAddress(0x40), kDct.ConfigAddress(0x48)};
constexpr uint64_t kIndirectIndex = kDct.ConfigAddress(0x98);
constexpr uint64_t kIndirectData = kDct.ConfigAddress(0x9C);
constexpr uint32_t kIndirectDone = 1u << 31;
// With a stall of one microsecond after each unsuccessful poll, the wait ends after about a
// millisecond.
constexpr int kIndirectPolls = 1000;

constexpr uint64_t kNetworkIndex = kConfigWindow + 0xB8;
constexpr uint64_t kNetworkData = kConfigWindow + 0xBC;
// Indexed by channel. Address 0x204 of channel 0 becomes 0x50204 when the channels are not
// exchanged.
constexpr uint32_t kUmcBases[] = {0x50000, 0x150000};
constexpr uint32_t kUmcClock = 0x200;
constexpr uint32_t kUmcClockMask = 0x7F;

// UmcChannelsExchanged has the same registers as Umc, but channel 0 is found at the second base
// and channel 1 at the first.
enum class Controller { Unknown, Dct, Umc, UmcChannelsExchanged };

// Filled by LookupDramTimingItem and read by TimingText, so the lookup has to come before the
// formatting. Until then the timing columns stay empty.
std::array<bool, kLastChannel + 1> gPopulated = {};

// By the platform kind that the board reports.
constexpr Controller kControllers[] = {Controller::Unknown, Controller::Dct, Controller::UmcChannelsExchanged,
                                       Controller::Umc,     Controller::Umc, Controller::UmcChannelsExchanged};

// A kind past the end of the table, such as 6, counts as Unknown, which turns the timings off but
// leaves the voltages.
Controller FindController() {
  const uint8_t kind = ReadPlatformKind().value_or(PlatformKind()).kind;
  return kind < std::size(kControllers) ? kControllers[kind] : Controller::Unknown;
}

// Works for any table whose rows have a member called question. The result points into the table,
// or is null without a match.
template <typename Row, size_t Count>
const Row* FindRow(const Row (&rows)[Count], uint16_t question) {
  const Row* row = std::ranges::find(rows, question, &Row::question);
  return row != std::end(rows) ? row : nullptr;
}

// The shift binds more tightly than the mask. For question 2084, contents of 0x01230456 give 0x456
// for channel 0 and 0x123 for channel 1.
uint32_t Extract(const TimingField& field, uint8_t channel, uint32_t contents) {
  return contents >> (channel == 0 ? field.shift : field.second_channel_shift) & field.mask;
}

// Both channels are read at the same addresses, so the selection must come before a read. It stays
// in force afterwards, and the bits outside the mask are preserved.
void SelectDct(uint8_t channel) { MmioWrite32(kDctSelect, (MmioRead32(kDctSelect) & ~kDctSelectMask) | channel); }

uint32_t ReadUmc(Controller controller, uint8_t channel, uint32_t address) {
  const bool exchanged = controller == Controller::UmcChannelsExchanged;
  // The index must be written first, since it decides which register the data register then shows.
  MmioWrite32(kNetworkIndex, kUmcBases[exchanged ? kLastChannel - channel : channel] + address);
  return MmioRead32(kNetworkData);
}

// A channel counts as populated when its clock field is not 0 or, on a Dct, when one of the two
// chip select registers is not 0.
bool IsPopulated(Controller controller, uint8_t channel) {
  if (controller != Controller::Dct) return ReadUmc(controller, channel, kUmcClock) & kUmcClockMask;
  SelectDct(channel);
  return std::ranges::any_of(kChipSelectBases, [](uint64_t base) { return MmioRead32(base) != 0; });
}

bool HasTiming(Controller controller, uint16_t question) {
  if (controller != Controller::Dct) return FindRow(gUmcTimingFields, question);
  return FindRow(gDctTimingFields, question) || FindRow(gDctLabelFields, question);
}

uint32_t ReadDramTimingField(const TimingField& field, uint8_t channel) {
  SelectDct(channel);
  const uint32_t value = Extract(field, channel, MmioRead32(kConfigWindow + field.address));
  // A register value of 0 is shown as 1 and a value of 1 as 2.
  return field.question == kCommandRateQuestion ? value + 1 : value;
}

// 0 when the controller does not answer.
uint32_t ReadIndirect(uint32_t index) {
  MmioWrite32(kIndirectIndex, index);
  for (int poll = 0; poll < kIndirectPolls; ++poll) {
    // The data register is read only once the done bit is set; before that it need not belong to
    // this index.
    if (MmioRead32(kIndirectIndex) & kIndirectDone) return MmioRead32(kIndirectData);
    gBS->Stall(1);
  }
  return 0;
}

// A timed-out read arrives as 0, which no label table contains, so it ends in the same text as an
// unknown value.
const char16_t* ReadDramLabelField(const LabelField& field, uint8_t channel) {
  SelectDct(channel);
  const auto label = std::ranges::find(field.labels, ReadIndirect(field.index) & field.mask, &FieldLabel::value);
  return label != field.labels.end() ? label->text : u"0";
}

std::u16string DctText(uint16_t question, uint8_t channel) {
  if (const auto* field = FindRow(gDctTimingFields, question))
    return Format(u"%5u", ReadDramTimingField(*field, channel));
  if (const auto* field = FindRow(gDctLabelFields, question))
    return Format(u"%5s", ReadDramLabelField(*field, channel));
  return {};
}

// An unpopulated channel gives an empty text, whereas a populated Umc channel gives 0 for a
// question without a row.
std::u16string TimingText(uint16_t question, uint8_t channel) {
  const Controller controller = FindController();
  if (controller == Controller::Unknown || !gPopulated[channel]) return {};
  if (controller == Controller::Dct) return DctText(question, channel);
  const TimingField* field = FindRow(gUmcTimingFields, question);
  return Format(u"%5u", field ? Extract(*field, channel, ReadUmc(controller, channel, field->address)) : 0);
}

std::u16string VoltageText(uint16_t question) {
  const VoltageSource* source = FindRow(gVoltageSources, question);
  const auto* supply = source ? LocateProtocol<DRAM_VOLTAGE_PROTOCOL>(source->protocol) : nullptr;
  uint64_t millivolts = 0;
  if (supply) supply->Read(&millivolts);
  // The remainder is padded to three digits: 1350 becomes 1.350V and 1005 becomes 1.005V. Without
  // a source or its protocol the text is 0.000V.
  return Format(u"%u.%03uV", millivolts / 1000, millivolts % 1000);
}

}  // namespace

// Returns whether the prompt has readings and sets the level that tells the caller which columns
// to ask for. The populated flags are refreshed on each call with a known controller, even if the
// prompt turns out to be a voltage. The level is left untouched on false.
bool LookupDramTimingItem(EFI_STRING_ID prompt, uint8_t& level) {
  if (const Controller controller = FindController(); controller != Controller::Unknown) {
    for (uint8_t channel = 0; channel <= kLastChannel; ++channel)
      gPopulated[channel] = IsPopulated(controller, channel);
    if (HasTiming(controller, prompt)) {
      level = kLastChannel;
      return true;
    }
  }
  if (!FindRow(gVoltageSources, prompt)) return false;
  level = kVoltageReadingLevel;
  return true;
}

// Columns 0 and 1 are the channels. The voltage has a column of its own, and a column that is none
// of these gets a fixed text.
void FormatDramTimingValue(EFI_STRING_ID prompt, uint8_t column, std::u16string& text) {
  if (column <= kLastChannel) {
    text = TimingText(prompt, column);
  } else if (column == kVoltageReadingLevel) {
    text = VoltageText(prompt);
  } else {
    text = column == kSingleValueColumn ? u"  0" : u"";
  }
}
