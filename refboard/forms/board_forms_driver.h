// The driver behind the reference board's own setup pages.
#pragma once

#include "refboard/forms/forms_driver.h"

namespace refboard {

// Gives missing variables their factory values and publishes all of the board's form sets.
void InstallBoardForms();
// Leaves only the forms that InstallBoardForms published.
void RemoveFirmwareForms();

// The driver of the main form set.
FormsDriver& BoardForms();

// Variants of the board.
void RemoveSetupData();
void DamageSetupData();

}  // namespace refboard
