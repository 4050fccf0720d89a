// The chosen option of a list, with a button that opens the whole list below it, or above it when there is no room.
// A choice is reported as ITEM_EVENT_ACTIVATE with the option's index; the value changes only when it is set.
#pragma once

#include <array>

#include "gui/controls/button.h"
#include "gui/controls/popup_list.h"
#include "gui/controls/value_field.h"

class CComboBox final : public CValueField {
 public:
  explicit CComboBox(CView* parent);

  CButton& GetButton() const { return *button_; }
  // It holds the options and the value.
  CPopupList& GetPopup() const { return *popup_; }

  bool IsOpen() const { return open_; }
  void Open();
  void Close();

  void ApplyProperties(PropertyList properties) override;
  void SetValueKind(ValueKind kind) override;
  void SetConstraintKind(ConstraintKind kind) override;
  void SetConstraints(Constraints constraints) override { popup_->SetConstraints(std::move(constraints)); }
  void SetValueData(ValueData value) override;
  void SetState(ControlState state) override;
  void UpdateStateColors() override;

  void OnClick(const PointerEvent& event) override;
  void OnPointerUpElsewhere(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnRelease() override;
  void OnMessage(ViewMessage) override {}
  void OnViewDestroyed() override;

 private:
  // How the style wants the box to look, kept while a marker overrides it.
  struct PlainLook {
    PerLook<uint32_t> text;
    PerLook<uint32_t> fill;
    bool border = true;
    bool shadow = true;
  };

  // A view that was brought to the front for the open list, and the sibling that it lay behind.
  struct RaisedView {
    WeakView view;
    WeakView behind;
  };

  void OnPartEvent(CControl& part, ItemEvent event, const ItemArgument& argument) override;

  void ReadProperty(const PropertyRecord& record);
  void PlaceParts();
  std::u16string_view ApplyMarkers(const OptionList& list, const OptionEntry& chosen);
  void ShowFrameAndButton();

  void Toggle();
  void SetPopupShown(bool shown);
  void PlacePopup();
  static RaisedView Raise(CView* view);
  static void Lower(const RaisedView& raised);

  CButton* const button_;
  CPopupList* const popup_;
  PlainLook plain_;
  std::array<RaisedView, 2> raised_;
  bool open_ = false;
  bool status_shown_ = false;
  bool may_open_upward_ = true;
};
