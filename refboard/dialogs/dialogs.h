// Variants for the text dialogs, most of which nothing else on the board calls.
#pragma once

namespace refboard {

// Shows each dialog of the service protocol when the first boot is about to start, and logs the answers.
void InstallDialogTour();

// Takes over the dialogs and the password prompt with plain lines on the console. The option's value is its password.
void InstallDialogOverride();

void ShrinkConsole();

}  // namespace refboard
