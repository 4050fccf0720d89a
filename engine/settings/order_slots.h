// Boot, driver and legacy device orders as the cache holds them: a disabled entry is a marker, behind the enabled ones.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/pool.h"

struct OptionKind;

// The cached order with exactly one entry for each option; what is missing is filled with markers.
std::vector<uint16_t> CachedOptionOrder(const OptionKind& kind);

// The whole new order after `values` were chosen for the slots from byte `offset` on. False without options.
Buffer OptionOrderSlotChange(const OptionKind& kind, uint32_t offset, ByteSpan values);

// Turns the disabled entries of the three orders in gCurrentCache into markers.
void MarkDisabledOrderSlots();

// The default groups in the stored order of device types. False without a legacy BIOS or when the sizes differ.
Buffer ArrangeDefaultLegacyDevOrder(ByteSpan defaults);
bool IsUsbDevice(EFI_HANDLE handle);
