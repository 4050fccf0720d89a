// A one-of or check-box question: its choice in brackets, changed with '+' and '-' or from a popup list.
#pragma once

#include "engine/forms/ifr_access.h"
#include "text/controls/page_control.h"
#include "text/dialogs/list_popup.h"

struct TextSelection;
extern TextControlTable<TextSelection> TextSelectionMethods;

struct TextSelection : TextControlClass<TextSelection, TextPageControl, TextSelectionMethods> {
  enum class PopupState { Open, Chosen, Cancelled };

  void ReadOptions();
  // Empty for an option that does not exist.
  std::u16string OptionText(size_t index) const;
  uint8_t ValueAttribute(const Appearance& appearance) const;
  void DrawChoicePrompt(const Appearance& appearance) const;

  // The popup lists `entries` with `current` selected. While it is open the control counts as being edited.
  void OpenPopup();
  void ListEntriesInPopup();
  void ClosePopup();

  EFI_HII_HANDLE option_package = nullptr;
  std::vector<IfrOption> entries;
  size_t current = 0;
  std::unique_ptr<TextListPopup> popup;
  PopupState popup_state = PopupState::Open;
};
