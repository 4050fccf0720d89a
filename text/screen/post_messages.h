// The power-on message area; WritePostMessage and the area's record are declared in engine/text_ui.h.
#pragma once

#include <cstddef>

// Moves the area's rows up by one, without a flush.
void ScrollPostMessageArea();

// The first call moves the messages so far below the reserved rows; every call shows them.
void StartPostMessageArea(size_t reserved_rows);

// Lays the messages so far out for a narrower screen; the caller then sets the new size.
void RepackScreenColumns(size_t columns);
