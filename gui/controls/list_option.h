// A row of a popup list.
#pragma once

#include "gui/controls/text_item.h"

// What a row does when it is activated.
class CControlCommand {
 public:
  virtual void Run(uint32_t tag) = 0;

 protected:
  ~CControlCommand() = default;
};

class CListOption : public CTextItem {
 public:
  CListOption(CView* parent, int32_t width);

  // The command must live as long as the row is in the tree.
  void SetCommand(CControlCommand* command, uint32_t tag);

  void Activate() override;
  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return nullptr; }

  void OnClick(const PointerEvent& event) override;
  // Only the look changes: the list keeps the real focus.
  void OnPress() override;

 private:
  CControlCommand* command_ = nullptr;
  uint32_t tag_ = 0;
};
