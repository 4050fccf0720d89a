// The internet update's steps, from the network settings to the offer of the downloaded image.
#pragma once

#include "update/connection.h"

// The flash page must be the main page.
void StartInternetUpdate();

// What the panels' buttons lead to. Each ends on a panel or on the flash page.
void ConnectAndFetchIndex(const ConnectionRequest& request);
void OnUpdateDownloadOk();
