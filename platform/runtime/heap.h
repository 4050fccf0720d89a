// The runtime's own hold on the firmware's pool, for the end of an image.
#pragma once

// Gives the slabs of the small blocks back to the pool, and every small block with them. Only for an image that is
// being unloaded, after its static destructors.
void ReleaseHeap();
