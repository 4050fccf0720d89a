/*
 * Uses up the variable store with filler records until only the wanted number of bytes is left.
 * Each pass asks the firmware for the remaining room, sizes one record from the answer and writes
 * it. The loop ends when the goal is reached, a query fails or a write is refused.
 */
#include <algorithm>
#include <vector>

#include "platform/base/debug.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"
#include "refboard/options.h"
#include "refboard/probes/probes.h"

namespace refboard {
namespace {

constexpr EFI_GUID kFillerGuid = Guid("3D1F6E2A-8C47-4B95-A0E3-52C9B7D41F68");
// More than any store takes for a record's header and a short name.
constexpr uint64_t kRecordOverhead = 96;

struct StoreRoom {
  uint64_t remaining = 0;
  uint64_t largest_variable = 0;
};

std::optional<StoreRoom> QueryStoredRoom() {
  uint64_t maximum = 0;
  StoreRoom room;
  if (EFI_ERROR(gRT->QueryVariableInfo(kVariableStoredRuntime, &maximum, &room.remaining, &room.largest_variable)))
    return std::nullopt;
  return room;
}

}  // namespace

void FillVariableStore() {
  // A missing option counts as 0, which fills until nothing remains or the firmware refuses.
  const uint64_t wanted = ParseUnsigned(Option("fill-store").value_or("")).value_or(0);
  std::optional<StoreRoom> room = QueryStoredRoom();
  for (unsigned number = 0; room && room->remaining > wanted; ++number, room = QueryStoredRoom()) {
    const std::u16string name = Format(u"Filler%04X", number);
    // Fillers of an earlier run keep their contents; only the number moves on.
    if (VariableExists(name.c_str(), kFillerGuid)) continue;
    // Near the end, small records close the gap, so the store ends a little below what was asked.
    const uint64_t gap = room->remaining - wanted;
    // The overhead is taken off the record's data. With a gap of 8000 and a largest variable of
    // 1024 the data is 1024 - 96 = 928 bytes; with a gap of 500 it is 404. A gap of 50 gives 0,
    // which the clamp raises to 1.
    const uint64_t size = std::clamp<uint64_t>(std::min(gap, room->largest_variable) - std::min(gap, kRecordOverhead),
                                               1, room->largest_variable - kRecordOverhead);
    const std::vector<uint8_t> filler(size, 0xF1);
    const EFI_STATUS status = SetVariableData(name.c_str(), kFillerGuid, kVariableStoredRuntime, filler);
    if (EFI_ERROR(status)) {
      DebugPrint("board: filler %s of %u bytes refused: %r\n", name, size, status);
      break;
    }
  }
  if (room) DebugPrint("board: the variable store has %u bytes left\n", room->remaining);
}

}  // namespace refboard
