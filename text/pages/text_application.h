// Setup in character cells: one page for each of the engine's, with the hot keys and hot clicks that act on all.
//
// Nothing in the driver starts it. An owner would put one into gTextApplication, initialise it, and then, until `exit`
// is set, draw the current page and offer each action first to the application and then to that page.
#pragma once

#include "engine/text_ui.h"
#include "text/objects/action_reader.h"
#include "text/pages/setup_hot_keys.h"
#include "text/pages/text_page.h"

// How the user came to a page that has not been drawn yet.
enum class TextNavigation { None, ByTab, ByReference };

struct TextApplication;
extern TextObjectTable<TextApplication> TextApplicationMethods;

struct TextApplication : TextObjectClass<TextApplication, TextObject, TextApplicationMethods>, TextSetupSession {
  static TextApplication& Running() { return static_cast<TextApplication&>(*gTextApplication); }

  // Both are null for an empty slot.
  TextPage* Page(uint32_t index) const { return index < pages.size() ? pages[index].get() : nullptr; }
  TextPage* CurrentPage() const { return Page(current_page); }

  // Stays, and is false, when there is no such page.
  bool GoToPage(uint32_t index, TextNavigation how);
  // Makes the pages anew whose forms a driver has added, changed or removed.
  void FollowChangedForms();

  TextActionReader& Reader() override { return reader; }
  bool HasPendingEdit() const override;
  void CancelPendingEdit() override;
  void RebuildPage(uint32_t index) override;
  TextControl* FindPageControl(ControlType type, EFI_HII_HANDLE package, uint16_t question) override;

  TextActionReader reader;
  std::vector<std::unique_ptr<TextPage>> pages;  // by the engine's page index
  // A page can be replaced while one of its controls is at work; it lives on until the next action.
  std::vector<std::unique_ptr<TextPage>> replaced_pages;
  std::vector<std::unique_ptr<TextObject>> hot_spots;  // the keys, then the clicks
  TextNavigation navigation = TextNavigation::None;
};

// EFI_OUT_OF_RESOURCES when the engine has no pages.
EFI_STATUS TextApplicationInitialize(TextApplication& application,
                                     std::span<const SetupHotKey> hot_keys = SetupHotKeyTable);
