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

enum : i32 { ARMADA_RECORDS = 16, ARMADA_BOATS = 16, ARMADA_NAME_SIZE = 32 };
struct ArmadaRecord {
    char name[ARMADA_NAME_SIZE];
    u8 nation;
    i32 x, y;                     // pixels
    i32 number;                   // boats, -1 none
    char boatNames[ARMADA_BOATS][ARMADA_NAME_SIZE];
    i32 boatTypes[ARMADA_BOATS];
    i32 boatSlots[ARMADA_BOATS];  // -1 none
    i32 boatSerials[ARMADA_BOATS];
    i32 character, item, scenario;
    u8 seuil;
    i32 sailMax;
    u8 percent[9];                // goods 1 to 9
    i32 hullPercent, sailPercent;
    i32 gold;
    u32 boatFlags[ARMADA_BOATS];  // 1 while the boat belongs to the armada
};
extern ArmadaRecord ArmadaTable[ARMADA_RECORDS];
// The first armada of that name (case-blind), -1 none.
i32 Armada_FindByName(const char* name);
// 1 for an entry without a boat or whose boat still belongs to the armada.
i32 Armada_CheckBoat(i32 entry, i32 armada);
// The boat's stocks, gold, hull and sails from the armada's settings.
void Armada_FillBoat(i32 armada, i32 slot);
