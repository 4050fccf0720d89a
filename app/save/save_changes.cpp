#include "app/save/save_changes.h"

#include "app/easy/qv_mode_page.h"
#include "app/features.h"
#include "app/layout/pages.h"
#include "app/save/change_log.h"
#include "engine/forms/conditions.h"
#include "engine/settings/save.h"

bool MaySaveChanges() { return !CheckNoSubmitIf(); }

void CommitQvModeChoices() {
  if (!IsQvModeMainPage()) return;
  SetTuningMode(gQvTuningMode);
  CommitPendingBootOrder();
}

bool GuiSaveChanges(UnsavedVariables unsaved) {
  if (!MaySaveChanges()) return false;
  LogSaveBegins(ListChanges());
  UnkeptSettings unkept = SaveAllSettings();
  unkept.variables.insert(unkept.variables.begin(), unsaved.begin(), unsaved.end());
  ReportUnkeptSettings(unkept);
  return true;
}
