// The properties that configure controls and containers. A class ignores those that it does not know.
//
// Colours are ARGB, and a state's colour of 0 keeps the one in use. A picture is given either as a ...File, the GUID of
// a firmware file, or as a picture id of the ...Package, which is the GUI image package unless a property says
// otherwise.
#pragma once

#include <cstdint>

enum class Property : uint32_t {
  // Every control: geometry and behaviour.
  Left = 301,
  Top = 302,
  Width = 303,  // Also a line chart's number of samples.
  Height = 304,
  MarginX = 322,
  MarginY = 323,
  Alpha = 329,
  FitHeight = 330,
  FitWidth = 331,
  FitSize = 332,
  Focusable = 335,
  TracksFocusMark = 366,
  KeyForwarding = 409,

  // Every control: text.
  Text = 308,
  FontKey = 309,
  TextSize = 310,
  TextAlignment = 312,  // Horizontal, except in edit boxes, combo boxes and the date and time editors.
  TextVerticalAlignment = 328,
  TextLeft = 333,
  TextRightReduction = 334,
  TextColour = 305,
  FocusedTextColour = 314,
  DisabledTextColour = 315,
  HoverTextColour = 316,
  HoverFocusedTextColour = 317,
  FocusMarkedTextColour = 1024,

  // Every control: background.
  Background = 306,
  FocusedBackground = 336,
  HoverBackground = 337,
  HoverFocusedBackground = 338,
  DisabledBackground = 339,

  // Every control: frame.
  Fill = 393,
  Border = 394,
  Shadow = 395,
  BorderColour = 1000,
  FocusedBorderColour = 1001,
  DisabledBorderColour = 1002,
  HoverBorderColour = 1003,
  HoverFocusedBorderColour = 1004,
  FillColour = 1005,
  FocusedFillColour = 1006,
  DisabledFillColour = 1007,
  HoverFillColour = 1008,
  HoverFocusedFillColour = 1009,
  CornerRadius = 1025,

  // Every control: the picture of each state.
  ImageFile = 313,
  FocusedImageFile = 324,
  HoverImageFile = 326,
  HoverFocusedImageFile = 327,
  ImagePackage = 367,
  FocusedImagePackage = 368,
  HoverImagePackage = 370,
  HoverFocusedImagePackage = 371,
  Image = 372,
  FocusedImage = 373,
  HoverImage = 375,
  HoverFocusedImage = 376,

  // Buttons and the clock: the icon of each state.
  IconPackage = 377,
  FocusedIconPackage = 378,
  HoverIconPackage = 379,
  HoverFocusedIconPackage = 380,
  DisabledIconPackage = 381,
  Icon = 382,
  FocusedIcon = 383,
  HoverIcon = 384,
  HoverFocusedIcon = 385,
  DisabledIcon = 386,

  // Containers.
  Orientation = 340,  // 0 vertical, 1 horizontal.
  CrossAxisExtra = 341,
  LayoutStartX = 342,
  LayoutStartY = 343,
  LayoutGapX = 344,
  LayoutGapY = 345,
  LayoutStartOffset = 346,
  LayoutSpacing = 347,
  NavigationMode = 353,
  TickPeriod = 354,  // In ticks of 100 ms. Pages and the line chart.
  ClipChildren = 405,
  ActivateOnMove = 388,  // Horizontal list.
  StopAtEnds = 400,      // Horizontal list.
  GridMode = 407,

  // Text item.
  MinimumHeight = 402,

  // Button and item button.
  FitLabel = 349,  // The button takes the width of its text.
  IconSize = 350,
  TextWidth = 351,
  ButtonLayout = 352,  // A ButtonLayout.
  ActivateOnFocus = 392,
  LabelBackground = 396,
  FocusedLabelBackground = 397,
  ActivateWhenNotFocusable = 399,
  ReportPointer = 401,
  TextPadding = 1026,  // Kept free on both sides of the text.
  WrapText = 406,      // The text keeps its width and grows in height.
  TrailingIcon = 604,
  HoverTrailingIcon = 605,

  // Labelled image.
  LabelX = 403,
  LabelY = 404,

  // Line chart and fan curve editor.
  FanCurve = 361,
  GraphInsetX = 362,
  GraphInsetY = 363,
  GraphOriginX = 364,
  GraphOriginY = 365,
  Chart = 387,
  LineColour = 389,

  // Toggle switch.
  SwitchLabels = 398,         // A SwitchLabels.
  InactiveTextColour = 1027,  // Of the half that is not the value; 0 colours both halves alike.
  OnFile = 501,
  OffFile = 502,
  DisabledOnFile = 503,
  DisabledOffFile = 504,
  HoverOnFile = 505,
  HoverOffFile = 506,
  FocusedOnFile = 507,
  FocusedOffFile = 508,
  HoverFocusedOnFile = 509,
  HoverFocusedOffFile = 510,
  OnPackage = 539,
  OffPackage = 540,
  DisabledOnPackage = 541,
  DisabledOffPackage = 542,
  HoverOnPackage = 543,
  HoverOffPackage = 544,
  HoverFocusedOnPackage = 545,
  HoverFocusedOffPackage = 546,
  FocusedOnPackage = 547,
  FocusedOffPackage = 548,
  OnImage = 549,
  OffImage = 550,
  DisabledOnImage = 551,
  DisabledOffImage = 552,
  HoverFocusedOnImage = 553,
  HoverFocusedOffImage = 554,
  HoverOnImage = 555,
  HoverOffImage = 556,
  FocusedOnImage = 557,
  FocusedOffImage = 558,

  // Dial gauge.
  GaugeFile = 514,
  DialFile = 515,
  NeedleFile = 516,
  StartAngle = 517,
  EndAngle = 518,
  GaugePackage = 559,
  DialPackage = 560,
  NeedlePackage = 561,
  GaugeImage = 562,
  DialImage = 563,
  NeedleImage = 564,

  // Edit box.
  AutoCommit = 355,

  // Popup list and combo box.
  FitRows = 390,
  MayOpenUpward = 391,
  CancelOnOutsideRelease = 408,
  DropButtonHeight = 512,
  DropButtonWidth = 513,
  ListTextColour = 1010,
  ListBackground = 1011,
  ListFocusedTextColour = 1012,
  ListFocusedBackground = 1013,
  ListHoverTextColour = 1014,
  ListHoverBackground = 1015,
  RowTextColour = 1016,
  RowBackground = 1017,
  RowFocusedTextColour = 1018,
  RowFocusedBackground = 1019,
  RowHoverTextColour = 1020,
  RowHoverBackground = 1021,
  RowHoverFocusedTextColour = 1022,
  RowHoverFocusedBackground = 1023,

  // Date and time editors.
  FieldWidth = 527,
  FieldHeight = 528,
  UpArrowFile = 519,
  HoverUpArrowFile = 521,
  FocusedUpArrowFile = 522,
  DownArrowFile = 523,
  HoverDownArrowFile = 525,
  FocusedDownArrowFile = 526,
  SetButtonFile = 529,
  HoverSetButtonFile = 531,
  FocusedSetButtonFile = 532,
  CancelButtonFile = 533,
  HoverCancelButtonFile = 535,
  FocusedCancelButtonFile = 536,
  UpArrowPackage = 565,
  HoverUpArrowPackage = 567,
  FocusedUpArrowPackage = 568,
  DownArrowPackage = 569,
  HoverDownArrowPackage = 571,
  FocusedDownArrowPackage = 573,
  SetButtonPackage = 574,
  HoverSetButtonPackage = 576,
  FocusedSetButtonPackage = 577,
  CancelButtonPackage = 578,
  HoverCancelButtonPackage = 580,
  FocusedCancelButtonPackage = 581,
  UpArrowImage = 582,
  HoverUpArrowImage = 584,
  FocusedUpArrowImage = 585,
  DownArrowImage = 586,
  HoverDownArrowImage = 588,
  FocusedDownArrowImage = 589,
  SetButtonImage = 590,
  HoverSetButtonImage = 592,
  FocusedSetButtonImage = 593,
  CancelButtonImage = 594,
  HoverCancelButtonImage = 596,
  FocusedCancelButtonImage = 597,

  // Tree node.
  Expandable = 348,
  ExpandedIcon = 599,
  CollapsedIcon = 600,
  LeafIcon = 601,
  NodeTrailingIcon = 602,
  HoverNodeTrailingIcon = 603,
};

enum class ButtonLayout : uint8_t { TextOnly = 0, IconLeft = 1, IconRight = 2, IconAbove = 3 };
enum class SwitchLabels : uint8_t { None = 0, OnOff = 1, PwmDc = 2 };
