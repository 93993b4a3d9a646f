// Nations.
#pragma once

#include "platform/systypes.h"

// A crew count as it counts for that nation's strength.
i32 Nation_ScaleMen(i32 men, i32 nation);

// The boat counts of the nation and of record 0.
void Nation_AddBoat(i32 nation);
void Nation_RemoveBoat(i32 nation);
// The nation's flagship changed nation or was deleted.
void Nation_SetFlagshipLost(i32 nation);
// The nation took a boat from nation 'from' at the current frame.
void Nation_NoteBoatTaken(i32 nation, i32 from);
