#include "engine/boot/special_controls.h"

#include <algorithm>

#include "engine/boot/driver_health.h"
#include "engine/boot/launch.h"
#include "engine/boot/legacy_order.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_access.h"
#include "engine/message_templates.h"
#include "engine/power_on/boot_flow.h"
#include "engine/security/drive_security.h"
#include "engine/settings/save.h"
#include "engine/setup_data.h"
#include "engine/setup_ui.h"
#include "engine/text_ui.h"
#include "platform/base/strings.h"

namespace {

// Changes that need a reset must not be left behind by a boot, so the user is asked to save in its place.
bool OfferSaveInsteadOfBoot() {
  if (!gSettingsModified) return false;
  const bool saved = SaveAndRequestReset();
  if (gTextApplication) gTextApplication->exit = saved;
  return true;
}

void HandConsoleToBoot() {
  if (gTextApplication) gTextApplication->special_control_ran = true;
  ClearConsole(kWhiteOnBlack);
}

void BootEntryFromTextSetup(uint16_t entry) {
  if (OfferSaveInsteadOfBoot() || gBootFlowBlocked) return;
  HandConsoleToBoot();
  LaunchBootMenuEntry(entry);
  ApplyScreenLayout();
}

bool BootFileFromTextSetup(const SPECIAL_GUID_INFO& special) {
  if (OfferSaveInsteadOfBoot()) return true;
  if (gBootFlowBlocked) return false;

  TextScreenBuffer* screen = SaveTextScreen();
  HandConsoleToBoot();
  const bool booted = BootSpecialFile(special);
  ApplyScreenLayout();
  RestoreTextScreen(screen);
  if (!booted) ShowTemplateMessageBox(Messages::kShellBlockedBySecureBoot, kBoxOk);
  return booted;
}

void SelectLegacyGroup(uint16_t group) {
  SelectLegacyBootOption(group);
  if (!gCurrentBootOption) return;
  const uint16_t count = gCurrentBootOption->LegacyDeviceCount();
  CacheWriteValue(VARIABLE_ID_LEGACY_GROUP_COUNT, 0, sizeof(count), &count);
}

}  // namespace

bool ProcessSpecialControl(CONTROL_INFO* control) {
  const SPECIAL_GUID_INFO* special = nullptr;
  const uint16_t value = GetControlConditionValue(*control, &special);
  if (value == kNotSpecial || !special) return false;
  if (!(special->Flags & kSpecialItem)) {
    return (special->Flags & (kSpecialBootFile | kSpecialBootPaths)) && BootFileFromTextSetup(*special);
  }

  switch (special->Kind) {
    case SpecialKind::BootOptions:
      BootEntryFromTextSetup(value);
      return true;
    case SpecialKind::Command:
      RunSetupCommand(value);
      return true;
    default:
      PrepareSpecialPage(control, *special, value);
      return false;
  }
}

void PrepareSpecialPage(CONTROL_INFO* control, const SPECIAL_GUID_INFO& special, uint16_t value) {
  switch (special.Kind) {
    case SpecialKind::ExtraPageEntries:
      CallQuestionCallback(control->Handle, value, reinterpret_cast<uintptr_t>(&special));
      break;
    case SpecialKind::LegacyGroups:
      SelectLegacyGroup(value);
      break;
    case SpecialKind::DrivePasswords:
      SelectSecuredDrive(value);
      break;
    case SpecialKind::DriverHealth:
      ResetDriverHealthList(value);
      break;
    case SpecialKind::DriverHealthControllers:
      RepairDriverHealth(control, value);
      break;
    default:
      break;
  }
}

bool BootSpecialFile(const SPECIAL_GUID_INFO& special) {
  if ((special.Flags & kSpecialBootFile) && !EFI_ERROR(BootFvFileByGuid(special.Guid))) return true;
  if (!(special.Flags & kSpecialBootPaths)) return false;

  const std::u16string paths = Ucs2FieldText(BytesOf(special.Name));
  for (size_t start = 0, end; start < paths.size(); start = end + 1) {
    end = std::min(paths.find(u'|', start), paths.size());
    if (end > start && !EFI_ERROR(BootFileOnAnyFileSystem(paths.substr(start, end - start)))) return true;
  }
  return false;
}
