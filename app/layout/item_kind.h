// What a layout item stands for. The kind decides how the item's value is read and what its events do.
#pragma once

#include <cstdint>

enum class LayoutItemOrigin : uint32_t {
  Engine = 4096,           // a control, page or form of the setup engine
  Static = 4097,           // an element of a fixed screen
  MessageTemplate = 4098,  // a MessageTemplate record
};

// A static item of a kind that is not listed shows the string whose id is the kind's low 16 bits.
enum class LayoutItemKind : uint32_t {
  None = 0,

  // Items of the engine's forms.
  Prompt = 65536,
  Help = 65537,
  Value = 65538,
  DramTiming = 65541,
  Page = 65552,
  Form = 65553,
  QuestionRow = 65554,
  WholeControl = 0x40001,

  // Texts and buttons. They show StaticItemData::text; activation runs the handler.
  Label = 65555,
  Button = 65557,
  ArrowButton = 65574,    // never takes the focus
  FocusButton = 65575,    // the handler also hears of the focus coming and going
  TooltipButton = 65576,  // the handler also hears of the pointer coming and going
  Text = 65584,
  ControlName = 266241,  // `text` of `control`'s package, in `control`'s state; the handler also hears row focus

  // Roots of screens. They differ in what Esc, other keys and the tick do.
  AdvancedFrame = 65556,
  QvModePage = 65562,
  FanPage = 65563,        // Esc returns
  FavoritesPage = 65564,  // Esc returns; other keys go to the handler instead of the hot keys
  FrontPage = 65591,
  BootPriorityPage = 65616,  // Esc asks to save the order
  BootMenuPage = 65649,      // Esc asks to leave
  Dialog = 65792,            // Esc ends the modal loop, or returns
  ProgressDialog = 65824,
  PasswordDialog = 65856,  // Esc as in a Dialog
  PopupListDialog = 65888,
  ToolPage = 266246,          // Esc and all other keys go to the handler
  ProfileDialog = 266247,     // the same
  CancellablePage = 266248,   // Esc goes to the handler
  CancellablePanel = 65612,   // the same
  CancellableDialog = 65613,  // the same

  // The advanced mode.
  PageTab = 65540,
  TabBar = 65551,
  PagePath = 65560,
  Monitor = 65561,  // ticks refresh the hardware readings

  // Lists: they show StaticItemData::rows, which the list handler fills.
  List = 65566,
  FileList = 65577,    // the list handler hears of Esc too; `value` is the current row
  ChoiceList = 65578,  // shows StaticItemData::value as its current row
  Options = 266242,    // a combo box over `rows` or `row_texts`; the choice lands in `value`

  // Switches: StaticItemData::value is their state.
  Switch = 266243,
  TooltipSwitch = 266244,  // the handler also hears of the pointer coming and going

  // Fields of the dialogs.
  TextInput = 65567,    // edits StaticItemData::entry, up to `parameter` characters
  ProgressBar = 65825,  // shows StaticItemData::value as a percentage
  PasswordField = 65857,
  Year = 65568,
  Month = 65569,
  Day = 65570,
  Hour = 65571,
  Minute = 65572,
  Second = 65573,

  // The front page and the boot pages.
  TileOrder = 65585,  // a reorder list; the id of each child is its `parameter`
  SetupTile = 65586,
  ExitTile = 65587,
  ShellTile = 65588,
  BootPriorityTile = 65589,
  BootMenuTile = 65590,
  BootPriorityBack = 65617,
  BootPriorityColumn = 65618,
  BootOrder = 65619,   // the same
  BootOption = 65620,  // `parameter` is the option's number
  BootMenuBack = 65648,
  BootMenuList = 65650,
  BootMenuEntry = 65651,  // `parameter` is the entry's index; activation boots it
  SetupCaption = 65664,
  BootCaption = 65665,
  BootOrderCaption = 65666,
  BbsCaption = 65667,
  Blank = 65668,

  // The fan page.
  CurvePoint = 65559,
  CurveEditor = 65592,

  // The internet update. The two texts are edited in StaticItemData::entry, an octet in `value`.
  AccountField = 65593,
  AccountPasswordField = 65594,
  FirstAddressOctet = 65595,
  LastAddressOctet = 65610,
};

constexpr uint32_t kAddressOctetCount = 16;

// The field of octet `index`, counting through address, subnet mask, gateway and name server.
constexpr LayoutItemKind AddressOctetKind(uint32_t index) {
  return static_cast<LayoutItemKind>(static_cast<uint32_t>(LayoutItemKind::FirstAddressOctet) + index);
}

constexpr bool IsAddressOctet(LayoutItemKind kind) {
  return kind >= LayoutItemKind::FirstAddressOctet && kind <= LayoutItemKind::LastAddressOctet;
}

constexpr bool IsDateTimeField(LayoutItemKind kind) {
  return kind >= LayoutItemKind::Year && kind <= LayoutItemKind::Second;
}
