// Which screen is shown, and where dialogs return to.
#pragma once

#include "app/layout/layout_node.h"

inline NodePtr gShownPage;
inline NodePtr gMainPage;
inline ItemPtr gMainPageFocus;

inline NodePtr gAdvancedFrame;
inline NodePtr gBlankPage;
inline NodePtr gFrontPage;
inline NodePtr gMessageBoxPage;
inline NodePtr gQvModePage;

inline bool IsQvModeMainPage() { return gQvModePage && gMainPage == gQvModePage; }

// While it is set, ProcessLayoutUpdates also puts unchanged controls back into the focus chain.
inline bool gPageChanged = false;

// Brings the page to the front, carries out its pending updates and focuses the item, or else its first control. A page
// whose root is no dialog hides all others. Null does nothing.
void ShowLayoutPage(LayoutNode* page, LayoutItem* focus = nullptr);
void ReturnToMainPage();
// As ReturnToMainPage, but the advanced mode is focused on the tab that was selected last.
void ReturnToSelectedTab();

// Has the main loop show the advanced mode again once the current event is over.
void RequestShowPage(LayoutItem* focus);

// Runs the nested loop of a dialog that is shown, with gModalDialogActive set, until EndModalDialog.
void RunModalDialog();
void EndModalDialog();
// Draws what has changed, in the middle of long work. At the application's priority it also takes keys and ticks.
void RepaintNow();
// Ends the graphical setup when the main loop's pass is over.
void EndMainLoop();

// For a panel that a button shows while the pointer rests on it. Takes the button's event.
void ShowHoverPanel(LayoutNode* panel, LayoutItem& button, ItemEvent event);

// Shows the text near the pointer when it enters a button, and hides it when it leaves. False for other events:
//
//   if (UpdateTooltip(event, Str::FanTooltip)) return;
// The text starts this far below the pointer, unless the screen ends first.
inline constexpr int32_t kTooltipBelowPointer = 32;
bool UpdateTooltip(ItemEvent event, EFI_STRING_ID text, int32_t below_pointer = kTooltipBelowPointer);
void HideTooltip();

// For the end of a setup run.
void ForgetShownPages();
