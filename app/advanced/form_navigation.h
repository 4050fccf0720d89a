// Moving between the form pages of the advanced mode. OpenFormPage is declared in engine/setup_ui.h.
#pragma once

#include "app/layout/layout_node.h"

struct PAGE_INFO;

inline NodePtr gCurrentFormPage;
inline NodePtr gPreviousFormPage;
inline uint16_t gCurrentPageKey = 0;  // 0 on another driver's page
inline ItemPtr gLastSelectedTab;
// Set while FocusMenuTab runs: the user did not ask for the tab, so nothing slides.
inline bool gFocusingMenuTab = false;

// Pages that were reached from the favourites tab lead back to it instead of to their parents.
enum class NavigationDirection : uint8_t { Forward, Back, Neither };
inline bool gFavoritesMode = false;
inline uint8_t gFavoritesDepth = 0;
inline NavigationDirection gFavoritesDirection = NavigationDirection::Forward;  // of the next OpenFormPage

void ResetFormNavigation();

// A tab's item has its page's index and form id; its `parameter` is the page that it opens, which may be a sub-page.
void SelectMenuTab(LayoutItem& tab);
void FocusMenuTab(uint16_t key);
void MarkOwningTab(uint32_t page_index);

// False on a top-level page.
bool OpenParentFormPage();
void FormHeaderBack();
// What a form's owner gets when it asks to leave its form: the parent page, or on a top-level page the question
// whether to leave setup, and only then EFI_SUCCESS.
EFI_STATUS LeaveCurrentForm();

void HideAllFormPages();
// Builds the dynamic lists and reads the values of the current page again, and keeps the focus on its row.
void RefreshCurrentFormPage();
void FocusCurrentFormPage();
LayoutNode* FindRememberedRow(const LayoutNode& page);
// The current page's form set is being removed. It may come back, so the user's place is kept.
void NoteCurrentFormPageLost(const PAGE_INFO& record);
// Form sets came, went or changed.
void OnFormsChanged();

bool IsPageSlideEnabled();
void StopFormPageSlides();
void SlideFormPages();
