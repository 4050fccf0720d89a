// Messages that travel between the widgets of the view tree, mostly from a control up to its containers.
#pragma once

#include <cstdint>

enum ViewMessage : uint32_t {
  MSG_CONTENT_RESIZED = 3,  // A descendant changed its size or visibility.
  MSG_NOTHING = 0x9001,     // Stops at a grid container.

  // Requests to the enclosing containers.
  NAV_MSG_LEFT = 0x9006,
  NAV_MSG_RIGHT = 0x9007,
  NAV_MSG_UP = 0x9008,
  NAV_MSG_DOWN = 0x9009,
  NAV_MSG_REVEAL_CURRENT = 0x900C,  // Scroll the focused control into view.
  NAV_MSG_TAB = 0x900D,
  NAV_MSG_COLLAPSE_ALL = 0x900E,
  NAV_MSG_EXPAND_ALL = 0x900F,
  NAV_MSG_PAGE_UP = 0x9010,
  NAV_MSG_PAGE_DOWN = 0x9011,
  NAV_MSG_HOME = 0x9012,
  NAV_MSG_END = 0x9013,

  // What happened to a control.
  CTRL_MSG_FOCUS_GAINED = 0x10001,
  CTRL_MSG_FOCUS_LOST = 0x10002,
  CTRL_MSG_HIGHLIGHT_ON = 0x10003,
  CTRL_MSG_HIGHLIGHT_OFF = 0x10004,

  MSG_REDRAW_UP = 0x10009,  // A closing popup asks the pages above it to redraw.
};

using NavMessage = ViewMessage;
using ControlMessage = ViewMessage;
