// The date, time and weekday of the real-time clock. A click on it, or on its small button, activates it.
#pragma once

#include "gui/controls/responsive_control.h"
#include "gui/timer_manager.h"

class CButton;

class CClock : public CResponsiveControl, private CTickClient {
 public:
  explicit CClock(CView* parent);

  CTextLabel& GetDateLabel() const { return *date_label_; }
  CTextLabel& GetTimeLabel() const { return *time_label_; }
  CTextLabel& GetWeekdayLabel() const { return *weekday_label_; }

  void Activate() override;
  void ApplyProperties(PropertyList properties) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override;
  void UpdateStateColors() override;

  void OnViewDestroyed() override;
  void OnClick(const PointerEvent& event) override;
  void OnHighlightOn(const PointerEvent& event) override;
  void OnHighlightOff(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override { return ActivateOnEnter(action); }

 private:
  void Tick() override { OnTick(); }
  void OnTick();
  void OnPartEvent(CControl& part, ItemEvent event, const ItemArgument& argument) override;
  CTextLabel* CreateLabel(int32_t size);
  void PlaceLabels();

  CTextLabel* time_label_;
  CTextLabel* date_label_;
  CTextLabel* weekday_label_;
  CButton* button_;
  TimerId timer_;
};
