// References in a form that stand for something else: a boot option, a command, or a page that must be prepared.
#pragma once

#include "app/layout/layout_node.h"

// True when the reference's target page is not to be opened.
bool HandleSpecialControl(CONTROL_INFO& control, LayoutItem& item);

// Binds the popup list dialog to the item, in case the control's owner asks for a popup menu.
void OfferControlInPopupList(LayoutItem& item);
