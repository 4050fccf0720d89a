// Where the two kinds of memory controller keep the value that each question of the memory pages asks for.
#pragma once

#include <cstdint>
#include <span>

// A row's value is the register contents shifted right and then masked, so the mask is written
// right-aligned. {2078, 0xC2200, 24, 0x3F} therefore stands for bits 24 to 29 of the register.
struct TimingField {
  // The key of the search, which ends at the first match, so a question needs just one row in a
  // table.
  uint16_t question;
  uint32_t address;
  uint8_t shift;
  uint32_t mask;
  // A row with four values reads both channels from the same bits. The fifth value is for a
  // register that holds both channels side by side: {2084, 0xC22A0, 0, 0x7FF, 16} takes bits 0 to
  // 10 for channel 0 and bits 16 to 26 for channel 1.
  uint8_t second_channel_shift = shift;
};

// Its register holds the number of clocks less one.
inline constexpr uint16_t kCommandRateQuestion = 2140;

// Addresses in the PCI configuration window.
inline constexpr TimingField gDctTimingFields[] = {
    {2072, 0xC2200, 0, 0x1F},    {2074, 0xC2200, 8, 0x1F},   {2076, 0xC2200, 16, 0x1F},     {2078, 0xC2200, 24, 0x3F},
    {2140, 0xC2094, 20, 0x1},    {2080, 0xC2204, 0, 0x7F},   {2179, 0xC2204, 24, 0xF},      {2181, 0xC2204, 8, 0xF},
    {2187, 0xC2204, 12, 0xF},    {2082, 0xC220C, 8, 0xF},    {2189, 0xC220C, 12, 0xF},      {2177, 0xC220C, 0, 0x1F},
    {2183, 0xC222C, 0, 0x1F},    {2185, 0xC2204, 16, 0x3F},  {2084, 0xC22A0, 0, 0x7FF, 16}, {2199, 0xC2218, 30, 0x3},
    {2201, 0xC2218, 24, 0xF},    {2203, 0xC2218, 16, 0xF},   {2205, 0xC2218, 8, 0xF},       {2207, 0xC2218, 0, 0xF},
    {2209, 0xC221C, 28, 0xF},    {2211, 0xC221C, 24, 0xF},   {2213, 0xC221C, 16, 0x1F},     {2215, 0xC221C, 8, 0x1F},
    {2242, 0xC2214, 16, 0xF},    {2244, 0xC2214, 8, 0xF},    {2246, 0xC2214, 0, 0xF},       {2248, 0xC220C, 20, 0x7FF},
    {2240, 0xC2094, 15, 0x1},    {2250, 0xC2208, 20, 0x3FF}, {2252, 0xC2208, 0, 0xFFFF},    {2254, 0xC2220, 8, 0x3F},
    {2256, 0xC2220, 0, 0xF},     {2258, 0xC2224, 24, 0xFF},  {2260, 0xC2224, 8, 0xF},       {2262, 0xC2224, 0, 0x1F},
    {2264, 0xC2228, 0, 0xFF, 8}, {2268, 0xC222C, 24, 0xFF},
};

// Addresses from the start of a channel's registers on the system management network.
inline constexpr TimingField gUmcTimingFields[] = {
    {2072, 0x204, 0, 0x3F},  {2076, 0x208, 16, 0x3F}, {2078, 0x204, 8, 0x7F},   {2217, 0x204, 16, 0x3F},
    {2219, 0x204, 24, 0x3F}, {2187, 0x20C, 8, 0x1F},  {2181, 0x20C, 0, 0x1F},   {2270, 0x208, 0, 0xFF},
    {2272, 0x20C, 0, 0x1F},  {2274, 0x20C, 8, 0x1F},  {2276, 0x210, 0, 0x7F},   {2278, 0x214, 8, 0x1F},
    {2280, 0x214, 16, 0x7F}, {2282, 0x218, 0, 0x7F},  {2284, 0x21C, 20, 0xFFF}, {2286, 0x220, 24, 0xF},
    {2288, 0x224, 24, 0xF},  {2290, 0x260, 0, 0x7FF}, {2292, 0x260, 11, 0x7FF}, {2294, 0x260, 22, 0x3FF},
    {2296, 0x214, 0, 0x3F},  {2298, 0x20C, 24, 0x1F}, {2300, 0x228, 8, 0x1F},   {2302, 0x228, 0, 0xF},
    {2304, 0x224, 16, 0xF},  {2306, 0x224, 8, 0xF},   {2308, 0x224, 0, 0xF},    {2310, 0x220, 16, 0xF},
    {2312, 0x220, 8, 0xF},   {2314, 0x220, 0, 0xF},   {2316, 0x254, 24, 0x1F},
};

// In ohms. Any other value reads as 0.
struct FieldLabel {
  // Compared with the register contents after the field's mask, so a value wider than that mask
  // can never match.
  uint8_t value;
  const char16_t* text;
};

// Contents of 0x47 under the mask 0x3F leave 7, which shows as 40.
inline constexpr FieldLabel kImpedanceLabels[] = {{1, u"120"}, {3, u"60"},  {7, u"40"},
                                                  {15, u"30"}, {31, u"24"}, {63, u"20"}};
// The full table needs the seven bits of the mask 0x7F. Question 2148 shares it with the mask 0xF,
// so just the rows with values up to 15 can match there.
inline constexpr FieldLabel kTerminationLabels[] = {
    {1, u"480"},    {4, u"240"},    {5, u"160"},   {12, u"120"}, {13, u"96"},    {15, u"80"},
    {21, u"68"},    {48, u"60"},    {49, u"53.3"}, {52, u"48"},  {53, u"43.6"},  {112, u"40"},
    {113, u"36.9"}, {116, u"34.3"}, {117, u"32"},  {124, u"30"}, {125, u"28.2"}, {127, u"26.7"}};

// Reached through the controller's index and data registers.
struct LabelField {
  uint16_t question;
  // Written to the index register as it stands; it is not an address in the configuration window.
  uint32_t index;
  // There is no shift beside it, so the field must start at bit 0.
  uint32_t mask;
  // It refers to one of the tables above without copying it, which lets rows share a table and
  // tables differ in length.
  std::span<const FieldLabel> labels;
};

// The timing table is searched before this one, so a question listed in both would show its plain
// number instead of a label.
inline constexpr LabelField gDctLabelFields[] = {
    {2142, 0x3041, 0x3F, kImpedanceLabels},    {2143, 0x209041, 0x3F, kImpedanceLabels},
    {2144, 0x4041, 0x3F, kImpedanceLabels},    {2145, 0x102041, 0x3F, kImpedanceLabels},
    {2146, 0x10041, 0x7F, kTerminationLabels}, {2147, 0x18041, 0x7F, kTerminationLabels},
    {2148, 0x1B04D, 0xF, kTerminationLabels},
};
