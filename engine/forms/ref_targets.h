// References whose target can only be found among all live pages.
#pragma once

struct CONTROL_INFO;
struct PAGE_INFO;

// Sets the target page and question of a reference that names a form set or a device, or holds its target as a value.
void ResolveRefTarget(const PAGE_INFO& page, CONTROL_INFO& control);
void ResolveAllRefTargets();
