// The question with which the flash utility opens on a board that can be updated over the internet.
#pragma once

void ShowUpdateMethodPanel();
