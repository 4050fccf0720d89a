// Every handler of every hook. A board adds its behaviour to the engine here and nowhere else.
#include <algorithm>

#include "app/save/save_changes.h"
#include "app/system_info.h"
#include "board/hooks/boot_hooks.h"
#include "board/hooks/power_on_hooks.h"
#include "board/hooks/secure_boot_state.h"
#include "board/hooks/setup_hooks.h"
#include "board/service/setup_service.h"
#include "board/slots/slot_probe.h"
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
    {HOOK_SHOW_POST_LOGO, PlainHook<BlankPostPromptHook>},
    {HOOK_SHOW_POST_LOGO, PlainHook<ResetOnRequestHook>},
    {HOOK_SHOW_POST_LOGO, PlainHook<DrawUhdPostPicture>},
    {HOOK_SHOW_POST_LOGO, PlainHook<SignalConInReadyGroup>},
    {HOOK_SHOW_POST_LOGO, PlainHook<BlankPostPromptPictureHook>},

    {HOOK_CHECK_POST_PASSWORD, ResultHook<CheckUserPasswordAtPost>},
    {HOOK_CHECK_POST_PASSWORD, ResultHook<UnlockDrivesAtPost>},

    {HOOK_BEFORE_SETUP, PlainHook<CheckSetupPassword>},
    {HOOK_BEFORE_SETUP, PlainHook<LabelDriveBootOptions>},
    {HOOK_BEFORE_SETUP, PlainHook<SetupEntryBoardHook>},

    {HOOK_BEFORE_BOOT, NoOpHook},

    {HOOK_DRIVER_ENTRY, PlainHook<ResetPostMessageArea>},
    {HOOK_DRIVER_ENTRY, PlainHook<InstallPostHotKeyProtocol>},

    {HOOK_BOOT_FLOW_START, NoOpHook},

    {HOOK_MAP_KEY_TO_ACTION, MapKeyHandler},

    {HOOK_CHECK_POST_KEYS, PollPostHotKeys},
    {HOOK_CHECK_POST_KEYS, PlainHook<PostHotKeyBoardHook>},

    {HOOK_BEFORE_LEGACY_BOOT, PlainHook<SetNativeVideoMode>},
    {HOOK_BEFORE_LEGACY_BOOT, PlainHook<ClearLegacyTableCopyHook>},

    {HOOK_AFTER_LEGACY_BOOT, PlainHook<DeleteLastBootVariable>},
    {HOOK_AFTER_LEGACY_BOOT, PlainHook<BootCurrentLegacyHook>},

    {HOOK_BEFORE_EFI_BOOT, PlainHook<CancelPostKeyTimer>},
    {HOOK_BEFORE_EFI_BOOT, PlainHook<SetNativeVideoMode>},
    {HOOK_BEFORE_EFI_BOOT, PlainHook<CopyBootTablesToLegacyRegion>},
    {HOOK_BEFORE_EFI_BOOT, PlainHook<EfiBootStartBoardHook>},
    {HOOK_BEFORE_EFI_BOOT, PlainHook<StartBootmgfwFromFixedDisk>},

    {HOOK_AFTER_EFI_BOOT, PlainHook<EfiBootReturnBoardHook>},

    {HOOK_AFTER_SAVE, PlainHook<IncrementSetUpdateCount>},

    {HOOK_AFTER_LOAD_VALUES, PlainHook<UpdateSecureVarPresent>},
    {HOOK_AFTER_LOAD_VALUES, PlainHook<SyncTpmSetupFields>},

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
    {HOOK_AFTER_DISCARD, PlainHook<UpdateSecureVarPresent>},

    {HOOK_AFTER_VALUE_CHANGE, NoOpHook},
    {HOOK_SHOW_BBS_POPUP, PlainHook<BootPopupMenuHook>},
    {HOOK_BOOT_BBS_POPUP, PlainHook<MarkBootMenuCalled>},
    {HOOK_LOAD_OPTIMAL_DEFAULTS, LoadOptimalDefaults},

    {HOOK_BEFORE_RESET, PlainHook<ClearExtendedCmosBitHook>},
    {HOOK_BEFORE_RESET, PlainHook<SetDriveFeaturesBeforeReset>},

    {HOOK_MAP_POINTER_TO_ACTION, MapPointerHandler},
    {HOOK_BEFORE_BOOT_MENU_BOOT, NoOpHook},
    {HOOK_POST_SCREEN_START, NoOpHook},

    {HOOK_SETUP_ENTRY, PlainHook<ApplyBootFlowAtSetupEntry>},
    {HOOK_SETUP_ENTRY, PlainHook<InstallGuiEditOverrides>},

    {HOOK_TEXT_POST_SCREEN, PlainHook<SignalConInReadyGroup>},

    {HOOK_RESERVED_24, NoOpHook},
    {HOOK_QUIET_BOOT_OFF, NoOpHook},

    {HOOK_SETUP_ENTRY_LATE, PlainHook<InitCsmPolicyHook>},
    {HOOK_SETUP_ENTRY_LATE, PlainHook<InstallSetupServiceProtocol>},
    {HOOK_SETUP_ENTRY_LATE, PlainHook<SnapshotOcmrSettings>},
    {HOOK_SETUP_ENTRY_LATE, PlainHook<ForgetPcieSlots>},

    {HOOK_RESERVED_27, NoOpHook},
};

// A row apart from the others of its id would never run.
static_assert(std::ranges::is_sorted(kHooks, {}, &HOOK_ENTRY::Id));

}  // namespace

constinit std::span<const HOOK_ENTRY> HOOK_TABLE = kHooks;
