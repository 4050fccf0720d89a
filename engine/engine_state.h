// State that all parts of the engine share. One instance, for as long as boot services last.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

struct EFI_GRAPHICS_OUTPUT_PROTOCOL;
struct EFI_CONSOLE_CONTROL_PROTOCOL;

// Other drivers see these values, and get a pointer to the 64-bit variable.
enum POST_STATE : uint64_t {
  POST_STATE_START = 0,
  POST_STATE_TEXT_POST = 1,
  POST_STATE_QUIET_BOOT = 2,
  POST_STATE_POST = 3,
  POST_STATE_SETUP = 4,
  POST_STATE_GUI_SETUP = 5,
  POST_STATE_BOOT_MENU = 6,
  POST_STATE_BOOT = 7,
};

enum class AccessLevel : uint32_t {
  None = 0,
  User = 1,
  Administrator = 2,  // also when no administrator password is installed
};

inline POST_STATE gPostState = POST_STATE_START;
inline uint64_t gPostNesting = 0;  // calls of ProcessPostAndBoot that have not returned
inline bool gEnterSetupRequested = false;
inline bool gSetupGuiRunning = false;
// The stored mode (0 off, 1 on, 2 on with the scaled logo), which the dialog override reads as it is.
inline uint8_t gQuietBoot = 0;
inline bool gPostScreenStarted = false;
inline uint32_t gPendingBootFlow = 0;  // requested during the power-on wait, not yet written to BootFlow
inline AccessLevel gAccessLevel = AccessLevel::None;

inline EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput = nullptr;  // null without one
inline EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl = nullptr;  // null without one
inline EFI_EVENT gPostKeyTimer = nullptr;

inline EFI_HII_HANDLE gEngineHiiHandle = nullptr;  // the driver's own package list
inline EFI_HANDLE gEngineServiceHandle = nullptr;
