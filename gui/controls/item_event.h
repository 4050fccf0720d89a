// How a control reports to the application: one callback, an event code and what goes with the event.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The application's record of what a control shows. The toolkit only hands it back; null means none.
struct LayoutItem;

// Pages and password fields also pass a KEY_ACTION as the event. Enter and Escape thereby arrive as activate and
// cancel, and Up shares its code with ITEM_EVENT_ROW_FOCUS.
enum ItemEvent : uint32_t {
  ITEM_EVENT_ROW_FOCUS = 3,  // The focus entered a grid container (no number) or left it (kRowFocusLeft).
  ITEM_EVENT_ACTIVATE = 9,
  ITEM_EVENT_CANCEL = 13,
  ITEM_EVENT_TICK = 23,           // Periodic (no number), or kTickPause / kTickResume.
  ITEM_EVENT_FOCUS_GAINED = 26,   // Number 1.
  ITEM_EVENT_FOCUS_LOST = 27,     // Number 0.
  ITEM_EVENT_POINTER_ENTER = 28,  // Number 0.
  ITEM_EVENT_POINTER_LEAVE = 29,  // Number 1.
  ITEM_EVENT_PAGE_ITEM = 30,
  ITEM_EVENT_EDIT = 31,
  ITEM_EVENT_LABEL_CLICK = 32,
};

inline constexpr uint32_t kRowFocusLeft = 3;

// A date or time editor asks for the periodic value refresh to rest while its panel is open.
inline constexpr uint32_t kTickPause = 3001;
inline constexpr uint32_t kTickResume = 3002;

// What the activation of an item button or a tree node asks for.
inline constexpr uint32_t kTrailingAction = 0;
inline constexpr uint32_t kAlternateAction = 3;

// A sender fills the members that its event needs. Everything here lives only as long as the call.
struct ItemArgument {
  std::optional<uint64_t> number = {};           // Option index, new switch value, typed number or a code from above.
  std::optional<std::u16string_view> text = {};  // Typed text or password.
  std::span<const uint8_t> bytes = {};           // Edited date or time, laid out as EFI_TIME.
  std::span<const uint16_t> order = {};          // Ids of a reorder list's items.
  LayoutItem* item = nullptr;                    // ITEM_EVENT_PAGE_ITEM: the item that now has the focus.
  char16_t* character = nullptr;                 // A password's key; the receiver may replace it.
  bool* handled = nullptr;                       // A key offered by a page; the receiver sets it to take the key.
};

// May destroy the control that calls it, and the whole page.
using ItemCallback = void (*)(LayoutItem* item, ItemEvent event, const ItemArgument& argument);
