// A date or a time as one line of text. Enter replaces it by a panel of three fields, each with arrows, and the
// buttons Set and Cancel.
//
// Opening and closing the panel send ITEM_EVENT_TICK with kTickPause and kTickResume. Set and Enter send
// ITEM_EVENT_ACTIVATE with the new value's bytes, Cancel sends it without. The line shows the old value until the
// owner sets a new one.
#pragma once

#include <array>

#include "gui/containers/grid_layout.h"
#include "gui/controls/button.h"
#include "gui/controls/value_field.h"

class CDateTimeEditor : public CValueField {
 public:
  static constexpr size_t kFieldCount = 3;

  struct Field {
    CButton* up = nullptr;
    CTextLabel* label = nullptr;
    CButton* down = nullptr;
  };

  bool IsOpen() const { return open_; }
  const Field& GetField(size_t index) const { return fields_[index]; }
  CButton& GetSetButton() const { return *set_button_; }
  CButton& GetCancelButton() const { return *cancel_button_; }

  void ApplyProperties(PropertyList properties) override;
  void SetValueData(ValueData value) override;
  void UpdateStateColors() override;

  void OnClick(const PointerEvent&) override {}
  void OnHighlightOn(const PointerEvent&) override {}
  void OnHighlightOff(const PointerEvent&) override {}
  void OnPointerUpElsewhere(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnMessage(ViewMessage message) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  using Numbers = std::array<uint32_t, kFieldCount>;

  struct FieldFormat {
    uint32_t minimum;
    uint32_t maximum;
    const char16_t* text;
  };

  CDateTimeEditor(CView* parent, Colour text_colour);

  virtual Numbers ReadNumbers(const EFI_TIME& time) const = 0;
  virtual void WriteNumbers(const Numbers& numbers, EFI_TIME& time) const = 0;
  // A field's range may depend on the other fields.
  virtual FieldFormat GetFormat(size_t field, const Numbers& numbers) const = 0;

 private:
  void OnPartEvent(CControl& part, ItemEvent event, const ItemArgument& argument) override;

  CButton* AddButton();
  std::array<CView*, kFieldCount> GetFieldViews() const;
  void ReadPictures(const PropertyRecord& record);
  void StylePanel();
  void StyleButton(CButton& button, std::u16string_view text, int32_t text_left);

  void OpenPanel();
  void ClosePanel();
  void ShowPanel(bool shown);
  void OnSet();
  bool OnArrowKey(KEY_ACTION action);
  void FocusField(size_t index);
  void StepField(size_t index, bool up);
  void ShowField(size_t index);

  CView* const panel_;
  CGridLayout* const layout_;
  std::array<Field, kFieldCount> fields_;
  CButton* set_button_ = nullptr;
  CButton* cancel_button_ = nullptr;
  Point field_size_ = {60, 30};
  Numbers numbers_ = {};
  size_t current_field_ = 0;
  int32_t closed_height_ = 0;
  bool open_ = false;
};
