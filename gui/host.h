// What the toolkit needs of the application that runs on it. The application defines all of this.
#pragma once

// Once in every pass of the main loop, never in a modal one. No handler is running, so this is where pages
// follow the changes of the HII database.
void OnMainLoopPass();

struct LayoutItem;

// Tells the user in a message box that a typed number was refused. Afterwards the page that was shown before the box
// is shown again, with the focus on the item.
void ShowInvalidInputMessage(LayoutItem* item);

// Whether Enter in the item's password field reports what was typed. Other password fields only report each key.
bool ReportsTypedPassword(const LayoutItem* item);
