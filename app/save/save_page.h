// The page that lists the changed settings before they are saved, and the page that shows the last such list.
#pragma once

void ShowSaveChangesPage();
void OpenLastModifiedPage();
