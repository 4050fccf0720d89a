// Every handler of every hook. A board adds its behaviour to the engine here and nowhere else.
#include <algorithm>

#include "app/save/save_changes.h"
#include "app/system_info.h"
#include "board/service/setup_service.h"
#include "engine/boot/boot_menu.h"
#include "engine/boot/names.h"
#include "engine/hook_invokers.h"
#include "engine/power_on/boot_flow.h"
#include "engine/power_on/hot_keys.h"
#include "engine/power_on/logo.h"
#include "engine/power_on/video.h"
#include "engine/security/drive_security.h"
#include "engine/security/passwords.h"
#include "engine/startup.h"

namespace {

constexpr HOOK_ENTRY kHooks[] = {
    {HOOK_SHOW_POST_LOGO, PlainHook<ShowPostLogo>},
    // TODO(#9): BlankPostPromptHook, ResetOnRequestHook
    {HOOK_SHOW_POST_LOGO, PlainHook<DrawUhdPostPicture>},
    // TODO(#9): SignalConInReadyGroup, BlankPostPromptPictureHook

    {HOOK_CHECK_POST_PASSWORD, ResultHook<CheckUserPasswordAtPost>},
    {HOOK_CHECK_POST_PASSWORD, ResultHook<UnlockDrivesAtPost>},

    {HOOK_BEFORE_SETUP, PlainHook<CheckSetupPassword>},
    {HOOK_BEFORE_SETUP, PlainHook<LabelDriveBootOptions>},
    // TODO(#9): SetupEntryBoardHook

    {HOOK_BEFORE_BOOT, NoOpHook},

    {HOOK_DRIVER_ENTRY, PlainHook<ResetPostMessageArea>},
    {HOOK_DRIVER_ENTRY, PlainHook<InstallPostHotKeyProtocol>},

    {HOOK_BOOT_FLOW_START, NoOpHook},

    {HOOK_MAP_KEY_TO_ACTION, MapKeyHandler},

    {HOOK_CHECK_POST_KEYS, PollPostHotKeys},
    // TODO(#9): PostHotKeyBoardHook

    {HOOK_BEFORE_LEGACY_BOOT, PlainHook<SetNativeVideoMode>},
    // TODO(#9): ClearLegacyTableCopyHook

    {HOOK_AFTER_LEGACY_BOOT, PlainHook<DeleteLastBootVariable>},
    // TODO(#9): BootCurrentLegacyHook

    {HOOK_BEFORE_EFI_BOOT, PlainHook<CancelPostKeyTimer>},
    {HOOK_BEFORE_EFI_BOOT, PlainHook<SetNativeVideoMode>},
    // TODO(#9): CopyBootTablesToLegacyRegion, EfiBootStartBoardHook, StartBootmgfwFromFixedDisk

    {HOOK_AFTER_EFI_BOOT, NoOpHook},
    // TODO(#9): EfiBootReturnBoardHook

    {HOOK_AFTER_SAVE, NoOpHook},
    // TODO(#9): IncrementSetUpdateCount

    {HOOK_AFTER_LOAD_VALUES, NoOpHook},
    // TODO(#9): UpdateSecureVarPresent, SyncTpmSetupFields

    {HOOK_POST_IDLE, NoOpHook},
    {HOOK_RESERVED_10, NoOpHook},
    {HOOK_RESERVED_11, NoOpHook},
    {HOOK_RESERVED_12, NoOpHook},
    {HOOK_RESERVED_13, NoOpHook},
    {HOOK_ENCODE_PASSWORD, EncodePassword},
    {HOOK_GET_COLORS, GetEngineColors},
    {HOOK_UNHANDLED_KEY, NoOpHook},
    {HOOK_AFTER_RESTORE_USER_DEFAULTS, PlainHook<SnapshotOcmrSettings>},
    {HOOK_AFTER_INIT_DEFAULTS, NoOpHook},

    {HOOK_AFTER_DISCARD, PlainHook<SnapshotOcmrSettings>},
    // TODO(#9): UpdateSecureVarPresent

    {HOOK_AFTER_VALUE_CHANGE, NoOpHook},
    {HOOK_SHOW_BBS_POPUP, PlainHook<BootPopupMenuHook>},
    {HOOK_BOOT_BBS_POPUP, PlainHook<MarkBootMenuCalled>},
    {HOOK_LOAD_OPTIMAL_DEFAULTS, LoadOptimalDefaults},

    // TODO(#9): ClearExtendedCmosBitHook
    {HOOK_BEFORE_RESET, PlainHook<SetDriveFeaturesBeforeReset>},

    {HOOK_MAP_POINTER_TO_ACTION, MapPointerHandler},
    {HOOK_BEFORE_BOOT_MENU_BOOT, NoOpHook},
    {HOOK_POST_SCREEN_START, NoOpHook},

    {HOOK_SETUP_ENTRY, PlainHook<ApplyBootFlowAtSetupEntry>},
    {HOOK_SETUP_ENTRY, PlainHook<InstallGuiEditOverrides>},

    {HOOK_TEXT_POST_SCREEN, NoOpHook},
    // TODO(#9): SignalConInReadyGroup

    {HOOK_RESERVED_24, NoOpHook},
    {HOOK_QUIET_BOOT_OFF, NoOpHook},

    {HOOK_SETUP_ENTRY_LATE, NoOpHook},
    // TODO(#9): InitCsmPolicyHook
    {HOOK_SETUP_ENTRY_LATE, PlainHook<InstallSetupServiceProtocol>},
    {HOOK_SETUP_ENTRY_LATE, PlainHook<SnapshotOcmrSettings>},

    {HOOK_RESERVED_27, NoOpHook},
};

// A row apart from the others of its id would never run.
static_assert(std::ranges::is_sorted(kHooks, {}, &HOOK_ENTRY::Id));

}  // namespace

constinit std::span<const HOOK_ENTRY> HOOK_TABLE = kHooks;
