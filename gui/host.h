// What the toolkit needs of the application that runs on it. The application defines all of this.
#pragma once

// Once in every pass of the main loop, never in a modal one. No handler is running.
void OnMainLoopPass();
