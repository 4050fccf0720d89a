// What the two buttons of a message box do that was shown as a page.
#pragma once

#include "app/dialogs/message_box.h"

void CarryOutMessageBoxAction(MessageBoxAction action);
// Goes back to where the question came from.
void DeclineMessageBoxAction(MessageBoxAction action);
