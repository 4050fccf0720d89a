// A text object that shows one control record in a rectangle of the screen: the base of all popups and page controls.
#pragma once

#include "engine/control_info.h"
#include "engine/forms/conditions.h"
#include "text/objects/text_object.h"

struct POINTER_EVENT;
struct TextControl;

enum class TextFrameKind : uint32_t {
  Controls = 0,
  Title = 1,
  Help = 2,  // the only one whose text scrolls
  KeyLegend = 3,
  PageMenu = 4,
  BottomLine = 5,
  Empty = 7,
};

// The columns of the frame in which a control is measured.
struct TextFrameColumns {
  size_t left;
  size_t width;
};

// What Draw returns for a control that it drew greyed out.
inline constexpr EFI_STATUS kDrawnGreyed = static_cast<EFI_STATUS>(ControlCondition::GrayedOut);

template <class T>
struct TextControlTable {
  EFI_STATUS (*Initialize)(T&, const CONTROL_INFO&) = nullptr;
  EFI_STATUS (*Draw)(T&) = nullptr;
  EFI_STATUS (*HandleAction)(T&, TextActionReader&) = nullptr;
  EFI_STATUS (*SetCallback)(T&, void* context, TextCallback) = nullptr;
  EFI_STATUS (*SetFocus)(T&, bool focused) = nullptr;
  EFI_STATUS (*SetPosition)(T&, size_t column, size_t row) = nullptr;
  EFI_STATUS (*SetDimensions)(T&, size_t width, size_t height) = nullptr;
  // A colour of 0 stays as it is.
  EFI_STATUS (*SetAttributes)(T&, uint8_t foreground, uint8_t background) = nullptr;
  EFI_STATUS (*GetControlHeight)(T&, const TextFrameColumns* frame, size_t& height) = nullptr;
};

extern TextControlTable<TextControl> TextControlMethods;

struct TextControl : TextObjectClass<TextControl, TextObject, TextControlMethods> {
  virtual EFI_STATUS Initialize(const CONTROL_INFO& record) { return TextControlMethods.Initialize(*this, record); }
  virtual EFI_STATUS SetFocus(bool focus) { return TextControlMethods.SetFocus(*this, focus); }
  virtual EFI_STATUS SetPosition(size_t x, size_t y) { return TextControlMethods.SetPosition(*this, x, y); }
  virtual EFI_STATUS SetDimensions(size_t w, size_t h) { return TextControlMethods.SetDimensions(*this, w, h); }
  virtual EFI_STATUS SetAttributes(uint8_t fore, uint8_t back) {
    return TextControlMethods.SetAttributes(*this, fore, back);
  }
  virtual EFI_STATUS GetControlHeight(const TextFrameColumns* frame, size_t& rows) {
    return TextControlMethods.GetControlHeight(*this, frame, rows);
  }

  uint8_t Attribute() const { return foreground | background; }
  bool Contains(const POINTER_EVENT& click) const;
  // True for the select key, and for a select click inside the control.
  bool IsChosenBy(const TextActionReader& reader) const;

  CONTROL_INFO control;
  size_t column = 0;
  size_t row = 0;
  size_t width = 0;
  size_t height = 0;
  uint8_t foreground = 0;
  uint8_t background = 0;  // in the high nibble
  bool focused = false;
  bool editing = false;
  TextFrameKind frame_kind = TextFrameKind::Controls;
};

// Derives `Self` from the control class `Base` and ties it to its table.
template <class Self, class Base, TextControlTable<Self>& Table>
struct TextControlClass : TextObjectClass<Self, Base, Table> {
  EFI_STATUS Initialize(const CONTROL_INFO& record) override {
    return Table.Initialize ? Table.Initialize(this->self(), record) : Base::Initialize(record);
  }
  EFI_STATUS SetFocus(bool focus) override {
    return Table.SetFocus ? Table.SetFocus(this->self(), focus) : Base::SetFocus(focus);
  }
  EFI_STATUS SetPosition(size_t x, size_t y) override {
    return Table.SetPosition ? Table.SetPosition(this->self(), x, y) : Base::SetPosition(x, y);
  }
  EFI_STATUS SetDimensions(size_t w, size_t h) override {
    return Table.SetDimensions ? Table.SetDimensions(this->self(), w, h) : Base::SetDimensions(w, h);
  }
  EFI_STATUS SetAttributes(uint8_t fore, uint8_t back) override {
    return Table.SetAttributes ? Table.SetAttributes(this->self(), fore, back) : Base::SetAttributes(fore, back);
  }
  EFI_STATUS GetControlHeight(const TextFrameColumns* frame, size_t& rows) override {
    return Table.GetControlHeight ? Table.GetControlHeight(this->self(), frame, rows)
                                  : Base::GetControlHeight(frame, rows);
  }
};

// The SetFocus of a control that takes the focus unless it is suppressed or greyed out.
template <class T>
EFI_STATUS TextFocusableSetFocus(T& object, bool focused) {
  if (focused && CheckControlCondition(object.control) != ControlCondition::None) return EFI_UNSUPPORTED;
  object.focused = focused;
  return EFI_SUCCESS;
}

// The record of something that no form holds. The statement must outlive the object.
CONTROL_INFO MakeControlRecord(EFI_HII_HANDLE package, const void* statement,
                               ControlType type = ControlType::Placeholder);
