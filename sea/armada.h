// Armadas: fleets of a mission kept together.
#pragma once

#include "platform/systypes.h"

// The member's flag word in its armada cleared.
void Armada_ClearMemberFlag(i32 armada, i32 index);
