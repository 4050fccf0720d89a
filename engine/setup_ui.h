// What the engine needs of the layers above it. The graphical setup defines these functions, except
// ReadSecureEraseRequest, which belongs to the board's secure erase.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

struct PAGE_INFO;

// Runs the graphical setup until it ends. When it cannot open, or runs out of memory, a text box says why first.
EFI_STATUS EnterSetupGui();

// Runs HOOK_BEFORE_SETUP and selects the video mode, once in a boot.
void BeforeEnterSetup();

// Asks for setup through gPendingBootFlow when a wizard or the flash utility wants to go on after a reset.
EFI_STATUS ReadPostEntryFlags();

// Notes a secure erase that was asked for before the last reset, so that setup opens its page.
void ReadSecureEraseRequest();

// Runs the row of SetupCommandTable with this id; false when there is none.
bool RunSetupCommand(uint16_t command);

// Carries out the action request that a form owner's callback returned.
EFI_STATUS HandleBrowserActionRequest(uint64_t request);

// Builds the form pages of the engine pages from `first_page` up to, and without, `end_page`.
void BuildFormPages(uint32_t first_page, uint32_t end_page);
void OpenFormPage(uint32_t page_index);

// A form set was parsed into the live tables: built form pages must look their page and control records up again.
void RebindLayoutTrees();

// A form set published while setup is open gave this variable its value: the change list starts from there.
void AdoptPublishedStore(uint32_t variable_id);

// The page is about to be removed: the form page built for it, if any, goes on the stale list.
void MarkFormPageStale(const PAGE_INFO& page);

// Another driver's code has returned, and may have drawn on the screen meanwhile. While the graphical setup is shown,
// this hides the text cursor, sets setup's video mode again if need be and shows the whole frame again.
void TakeBackScreen();

inline uint32_t gCurrentPageIndex = 0;   // the engine page that the graphical setup shows
inline uint16_t gDynamicParentPage = 0;  // the page under which it lists other drivers' form sets
