// Another driver as setup sees one: it has a form, and its buttons call the engine's dialogs and every member of the
// setup service. Each call's outcome is logged behind "client: ".
#pragma once

namespace refboard {

void InstallServiceClient();

// Shows that form alone, through the form browser, twice in a row.
void SendClientForm();

}  // namespace refboard
