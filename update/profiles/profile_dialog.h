// The dialog in which another driver's profiles are stored on USB drives and loaded from them.
#pragma once

#include "platform/uefi/setup_service.h"

// Returns when the user leaves it. EFI_LOAD_ERROR, after a message, when there is no USB drive.
EFI_STATUS ShowProfileFileDialog(ProfileCallback callback);
