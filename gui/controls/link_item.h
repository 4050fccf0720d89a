// A text row that takes the focus and is activated by a click or Enter.
#pragma once

#include "gui/controls/list_option.h"

class CLinkItem : public CListOption, private CControlCommand {
 public:
  explicit CLinkItem(CView* parent);

  bool OnKeyAction(KEY_ACTION action) override;
  void OnPress() override;

 private:
  void Run(uint32_t tag) override;
};
