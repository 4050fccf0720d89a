// What the controls of a text page share: how they show their condition and prompt, count refresh ticks and report a
// new value.
#pragma once

#include <optional>
#include <string>

#include "platform/base/pool.h"
#include "text/objects/action_reader.h"
#include "text/objects/text_colors.h"
#include "text/objects/text_control.h"

// Whether and how a control is to be drawn.
class Appearance {
 public:
  explicit Appearance(const CONTROL_INFO& control) : condition_(CheckControlCondition(control)) {}

  bool IsGreyed() const { return condition_ == ControlCondition::GrayedOut; }
  bool IsVisible() const { return condition_ == ControlCondition::None || IsGreyed(); }
  uint8_t Ink(uint8_t normal) const { return IsGreyed() ? EFI_DARKGRAY : normal; }
  EFI_STATUS DrawResult() const { return IsGreyed() ? kDrawnGreyed : EFI_SUCCESS; }

 private:
  ControlCondition condition_;
};

struct TextPageControl : TextControl {
  // Takes the record, with the colours and the layout that hold at this moment.
  EFI_STATUS Initialize(const CONTROL_INFO& record) override;

  std::optional<std::u16string> Prompt() const;
  uint8_t PromptInk() const { return focused ? colors.FocusedPrompt : colors.Prompt; }
  uint8_t FocusedAttribute() const { return colors.FocusedBackground | colors.FocusedForeground; }
  size_t ValueColumn() const { return column + label_column; }

  // On one row the text is cut; a taller control wraps it.
  void DrawText(size_t left, size_t room, std::u16string_view text, uint8_t attribute) const;
  // Left of the value.
  void DrawPrompt(std::u16string_view prompt, uint8_t attribute) const;
  // The rows of a prompt left of the value, and of the value beside it. At least 1.
  size_t PromptRows(std::u16string_view prompt, const TextFrameColumns& frame) const;
  size_t ValueRows(std::u16string_view value, const TextFrameColumns& frame) const;

  bool IsReadOnly() const { return control.Has(kControlReadOnly); }
  bool IsClickInside(const TextActionReader& reader) const;
  // What a key or a select click inside the control means.
  KEY_ACTION OwnAction(const TextActionReader& reader) const;

  // True on every tick that ends a refresh period.
  bool CountRefreshTick();
  // Reads the question again at the end of each period, unless something on the page is being edited.
  EFI_STATUS RefreshOnTick();

  // Hands `value` to the frame's callback, which stores it.
  void ReportValue(ByteSpan value);
  // Stores the value and tells the driver of an interactive question, whose answer it returns.
  EFI_STATUS Commit(ByteSpan value);
  EFI_STATUS CommitNumber(uint64_t value);
  // This control as the current page has it after a driver's callback, or null when it is gone.
  TextControl* FindAgain();

  TextColors colors{};
  size_t label_column = 0;
  uint8_t refresh_countdown = 0;
};

// At least 1.
size_t WrappedRows(std::u16string_view text, size_t width);

// A text wider than `limit` columns keeps `kept` of them and ends in "...".
std::u16string Abbreviate(std::u16string_view text, size_t limit, size_t kept);
