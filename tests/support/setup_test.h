// The whole graphical setup on the fake firmware with the reference board's forms and pictures, used as a person would.
// Setup runs on its own thread and stands still between two calls, so a test may also look at and call anything.
//
//   TEST_F(SetupTest, KeepsAChoice) {
//     EnterSetup();
//     OpenPath({u"Advanced", u"SATA Configuration"});
//     Choose(u"SATA Mode", u"RAID");
//     Press(fake::ScanKey(SCAN_F10));
//     EXPECT_TRUE(Shows(u"SATA Mode [AHCI]->[RAID]"));
//   }
//
// With KORU_SCREENSHOTS naming a folder, Screenshot() and every failing test leave pictures there.
#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "app/layout/layout_node.h"
#include "platform/kit/geometry.h"
#include "platform/uefi/mouse.h"
#include "tests/support/engine_test.h"

class SetupTest : public EngineTest {
 protected:
  SetupTest();
  ~SetupTest() override;

  // Both start the board unless the test has. EnterSetup skips the power-on wait; PowerOnWith goes through it.
  void EnterSetup();
  void PowerOnWith(const KEY_RECORD& key);
  // For other ways in, such as SendForm. Returns when the code waits for the user.
  void Run(std::function<void()> code);
  void StartBoardOnce();
  // Ends the main loop as an exit action would.
  void LeaveSetup();

  // Each of these returns when the screen shows the outcome, apart from animations, or when setup has ended.
  void Settle();
  void Wait(uint32_t milliseconds);
  void Press(const KEY_RECORD& key, int times = 1);
  void Type(std::u16string_view text);
  void MoveTo(Point at) { Hold(at, MOUSE_BUTTON_NONE); }
  void Hold(Point at, MOUSE_BUTTON_CODE button = MOUSE_BUTTON_LEFT);
  void ClickAt(Point at, MOUSE_BUTTON_CODE button = MOUSE_BUTTON_LEFT);
  void Click(std::u16string_view text) { ClickAt(CentreOf(text)); }
  void Drag(Point from, Point to);

  // By keys, in the advanced mode. All end the test when there is no such tab, row or option.
  void SelectTab(std::u16string_view title);
  void FocusRow(std::u16string_view prompt);
  // A tab, and then the rows that lead on from it.
  void OpenPath(std::initializer_list<std::u16string_view> path);
  void Activate(std::u16string_view prompt);
  void Choose(std::u16string_view prompt, std::u16string_view option);
  void Enter(std::u16string_view prompt, std::u16string_view text);

  // The texts of the shown page, without colour codes, in the order in which they are drawn. Rows that are scrolled out
  // of sight do not count.
  static std::vector<std::u16string> Texts();
  static std::vector<std::u16string> Texts(const CView* inside);
  static bool Shows(std::u16string_view text);  // whole or as a part of a longer one
  // Of the front-most label with exactly this text.
  static Point CentreOf(std::u16string_view text);
  static Point CentreOf(const LayoutNode& node);
  // The first text of the control that has the focus, or in a form of its row.
  static std::u16string Focused();

  // The current form's rows that are not suppressed.
  static std::vector<std::u16string> Prompts();
  static LayoutNode& Row(std::u16string_view prompt);
  static LayoutNode& ValueNode(std::u16string_view prompt);
  // What the row's value looks like; a switch gives "On" or "Off".
  static std::u16string ShownValue(std::u16string_view prompt);

  // Whether the screen shows all of the frame that setup composed last, and nothing else.
  bool ScreenShowsFrame() const;

  void Screenshot(std::string_view name);

  // Waiting while setup runs.
  fake::Outcome outcome = fake::Outcome::Returned;
  bool board_started = false;
};
