// The wizard's frame, which lies over the main page, and the parts that its pages are made of. Only the page in view
// has nodes: each is put together anew from the wizard's state when it is shown.
#pragma once

#include <span>
#include <vector>

#include "app/layout/template.h"
#include "app/pictures.h"

enum class WizardPane : uint8_t { Tuning, Raid };

// One of the cards from which a page lets the user choose.
struct WizardChoice {
  uint8_t value;
  EFI_STRING_ID text;
  PictureId picture;
  bool enabled = true;
};

class WizardPage {
 public:
  // The column that all pages share, and where their panes begin.
  static constexpr int32_t kLeft = 195;
  static constexpr int32_t kWidth = 634;
  static constexpr int32_t kTop = 263;

  // Takes the place of the page before it. `steps` are the pane's, and `step` is this page's among them.
  WizardPage(WizardPane pane, std::span<const EFI_STRING_ID> steps, size_t step, EFI_STRING_ID title,
             EFI_STRING_ID prompt = 0);

  LayoutNode& Add(const LayoutTemplateEntry& row, std::span<const StyleEntry> style);
  LayoutNode& AddText(EFI_STRING_ID text, std::span<const StyleEntry> style);
  // A remark behind an icon, which takes the rest of the column.
  void AddNote(PictureId icon, std::u16string_view text, int32_t y);
  // `chosen` follows the user's choice for as long as the page is there.
  void AddChoices(std::span<const WizardChoice> choices, uint8_t& chosen);

  // The buttons, in the order in which the focus visits them. Finish adds Cancel and shows the page.
  void AddSideButton(EFI_STRING_ID text, ItemHandler handler);
  void AddBack(ItemHandler handler);
  void AddNext(EFI_STRING_ID text, ItemHandler handler, bool enabled = true);
  void Finish();

 private:
  void AddSteps(std::span<const EFI_STRING_ID> steps, size_t current);
  void AddCard(const WizardChoice& choice, int32_t x, int32_t width);
  void AddButton(const LayoutTemplateEntry& row, std::span<const StyleEntry> style, bool enabled = true);

  LayoutItem* first_focus_ = nullptr;
  LayoutItem* chosen_card_ = nullptr;
  std::vector<LayoutNode*> disabled_;
};

// `on_tab` is the handler of the "OC" tab.
void BuildWizardFrame(ItemHandler on_tab);
// Brings back the page that a dialog has covered.
void ReturnToWizard(LayoutItem& focus);

// Has setup end with a reset.
void EndSetupWithReset();

// Appends a node with a style of its own.
LayoutNode& AppendStyledNode(LayoutNode& parent, const LayoutTemplateEntry& row, std::span<const StyleEntry> style);
