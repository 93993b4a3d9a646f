// Armadas: fleets of a mission kept together.
#pragma once

#include "platform/systypes.h"

// The member's flag word in its armada cleared.
void Armada_ClearMemberFlag(i32 armada, i32 index);

// The boats the mission's armadas will bring (the sum of their NUMBER
// values); shipyards keep the fleet 63 minus this.
extern i32 ArmadaBoatReserve;

struct IniHandle;
// The first n armada records to their empty state.
void Armada_ResetAll(i32 n);
// Section ARMADA_nn of the mission file into armada i.
void Armada_Load(const IniHandle* ini, i32 i);

// The 16 armada records of 855 bytes as a saved game keeps them.
void Armada_PackAll(u8* out);
void Armada_UnpackAll(const u8* in);
