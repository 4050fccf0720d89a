// The user's changes on a form set that its driver takes away and publishes again under a new handle, as the network
// stack does at every VLAN change and the RAM disk driver when it makes a disk. Each change goes over to the same
// question of the new form set, or is named as lost; the firmware's own browser lets nobody leave a form set with a
// change pending, so it loses none without asking.
#pragma once

#include "engine/control_info.h"

struct FORM_SET_ITEM;

// While the form set's package is still parsed: its questions that hold a change which the user made and its store
// lacks. Their places are forgotten, since a later form set may take the same variables.
void KeepPendingChanges(const FORM_SET_ITEM& item);
// Onto the same questions, those of the same form set, store and offset, of the form set that the same device
// published again; they count as the user's changes there.
void CarryOverPendingChanges(const FORM_SET_ITEM& item);
// Names the kept changes that found no question in a box, and forgets them.
void ReportLostChanges();

// A removed package list takes its strings with it, so a change's prompt is noted when the change is made.
void RememberChangedPrompt(const CONTROL_INFO& control);
