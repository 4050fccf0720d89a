// Which of the three graphics slots hold a card, and whether those are the slots that the board recommends.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "board/platform/pci.h"

inline constexpr size_t kSlotCount = 3;
inline constexpr std::array<uint8_t, kSlotCount> kSlotLanes = {16, 16, 16};

enum class SlotState : uint8_t { Empty, Recommended, Misplaced, SingleLane };
enum class CardClass : uint8_t { Amd, Nvidia, Other };

struct PcieSlotEntry {
  SlotState state = SlotState::Empty;
  uint8_t suggested_slot = 0;  // for a misplaced card

  uint16_t vendor = 0;
  CardClass card_class = CardClass::Other;
  // All 0 for a port without the PCI Express capability.
  uint8_t top_speed = 0;
  uint8_t speed = 0;
  uint8_t width = 0;

  bool HasCard() const { return state == SlotState::Recommended || state == SlotState::Misplaced; }
};

using SlotFlags = std::array<bool, kSlotCount>;

struct PcieSlotSummary {
  uint8_t gpu_slot_count = 0;
  SlotFlags holds_graphics = {};  // by the slot's presence line and the firmware's own list of devices
  std::array<PcieSlotEntry, kSlotCount> slots;
};

// The hardware is probed once in a setup run.
const PcieSlotSummary& ProbePcieSlots();
void ForgetPcieSlots();

// The first display controller below the port.
PcieSlotEntry ProbeSlotBridge(const PciLocation& port);
