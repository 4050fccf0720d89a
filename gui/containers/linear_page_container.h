// A page whose focus cycles through its children with the arrows and Tab, and never leaves. It ticks twice a period.
#pragma once

#include "gui/containers/page_container.h"

class CLinearPageContainer final : public CPageContainer {
 public:
  using CPageContainer::CPageContainer;
  ~CLinearPageContainer() override { StopTimer(second_timer_); }

  void ApplyProperties(PropertyList properties) override;
  void OnMessage(ViewMessage message) override;
  void OnViewDestroyed() override;

 private:
  TimerId second_timer_ = kNoTimer;
};
