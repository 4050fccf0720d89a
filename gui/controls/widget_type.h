// The codes by which a screen's description names the class of a control or container.
#pragma once

#include <cstdint>

enum class WidgetType : uint32_t {
  None = 0,

  TextItem = 1001,
  Button = 1002,
  ToggleSwitch = 1003,
  PopupList = 1004,
  Image = 1005,
  EditBox = 1006,
  PlainView = 1007,  // A bare full-screen CView without a widget.
  ComboBox = 1008,
  DialGauge = 1009,
  DateEditor = 1010,
  TimeEditor = 1011,
  ProgressBar = 1012,
  LinkItem = 1013,
  Placeholder = 1014,  // Creates nothing.
  Clock = 1015,
  LineChart = 1016,
  LabeledImage = 1017,
  SeparatorLine = 1018,
  Spinner = 1019,
  AnimatedImage = 1020,
  ImageButton = 1021,
  ItemButton = 1022,

  Page = 2001,
  VerticalList = 2002,
  HorizontalList = 2003,
  Grid = 2004,
  SlidePanel = 2005,
  Flow = 2006,
  ReorderList = 2007,
  TreeNode = 2008,
  FanCurve = 2009,
  LinearPage = 2010,
  KoruSetupPage = 2011,
};
