#include "app/events/setup_commands.h"

#include <algorithm>

#include "app/binding/refresh.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/popup_list.h"
#include "app/entry/boot_attempt.h"
#include "app/features.h"
#include "app/save/save_page.h"
#include "engine/boot/launch.h"
#include "engine/boot/special_controls.h"
#include "engine/forms/ifr_access.h"
#include "engine/message_templates.h"
#include "engine/power_on/boot_flow.h"
#include "engine/settings/save.h"
#include "engine/setup_data.h"
#include "engine/setup_ui.h"

namespace {

struct SetupCommand {
  uint16_t id;
  void (*handler)();
};

constexpr SetupCommand SetupCommandTable[] = {
    {0x27, OnFlashUtilityCommand},     {0x01, ConfirmSaveAndExit},
    {0x02, ConfirmExitWithoutSaving},  {0x09, ShowSaveChangesPage},
    {0x0A, ConfirmResetWithoutSaving}, {0x03, ConfirmSaveValues},
    {0x04, ConfirmLoadPreviousValues}, {0x05, ConfirmLoadOptimizedDefaults},
    {0x06, ConfirmSaveUserDefaults},   {0x07, ConfirmRestoreUserDefaults},
    {0x28, OpenSecureErase},
};

// The two commands that let the user pick a file.
constexpr uint16_t kCommandAddBootOption = 12;
constexpr uint16_t kCommandAddDriverOption = 13;

constexpr uint32_t kBootsFile = kSpecialBootFile | kSpecialBootPaths;

// `boot` tells whether anything was started.
template <typename Boot>
bool BootFromSetup(Boot boot) {
  if (gSettingsModified) {
    AskToConfirm(Messages::kSaveAndReset, MessageBoxAction::SaveAndReset);
    return true;
  }
  if (gBootFlowBlocked) return false;
  bool started = false;
  {
    const BootAttempt attempt;
    started = boot();
  }
  RefreshAndShow(gMainPage);
  ReturnToMainPage();
  if (!started) AskToConfirm(Messages::kShellBlockedBySecureBoot, MessageBoxAction::Help);
  return true;
}

}  // namespace

bool RunSetupCommand(uint16_t command) {
  const auto row = std::ranges::find(SetupCommandTable, command, &SetupCommand::id);
  if (row == std::end(SetupCommandTable)) return false;
  row->handler();
  return true;
}

void OfferControlInPopupList(LayoutItem& item) {
  BuildPopupListPage();
  BindPopupListToItem(gPopupListPage, &item);
}

bool HandleSpecialControl(CONTROL_INFO& control, LayoutItem& item) {
  const SPECIAL_GUID_INFO* special = nullptr;
  const uint16_t value = GetControlConditionValue(control, &special);
  if (value == kNotSpecial || !special) return false;
  if (!(special->Flags & kSpecialItem)) {
    return (special->Flags & kBootsFile) && BootFromSetup([special] { return BootSpecialFile(*special); });
  }
  switch (special->Kind) {
    case SpecialKind::BootOptions:
      BootFromSetup([value] {
        LaunchBootMenuEntry(value);
        return true;
      });
      return true;
    case SpecialKind::Command:
      if (value == kCommandAddBootOption || value == kCommandAddDriverOption) OfferControlInPopupList(item);
      RunSetupCommand(value);
      return true;
    default:
      PrepareSpecialPage(&control, *special, value);
      return false;
  }
}
