// Armadas: named squads a mission describes and its objectives bring into
// play; the boats they will bring are held back from the shipyards.
#pragma once

#include "platform/systypes.h"

enum : i32 {
    ARMADA_RECORDS = 16,
    ARMADA_BOATS = 16,
    ARMADA_NAME_SIZE = 32,
    ARMADA_PERCENT_GOODS = 9,   // goods 1 to 9
};

// Fields in order, natural alignment.
struct ArmadaRecord {
    char name[ARMADA_NAME_SIZE];   // "INIT" unused, "DEFAULT" not described
    u8 nation;
    i32 x, y;                      // pixels
    i32 number;                    // boats, -1 none
    char boatNames[ARMADA_BOATS][ARMADA_NAME_SIZE];
    i32 boatTypes[ARMADA_BOATS];   // -1 none
    i32 boatSlots[ARMADA_BOATS];   // -1 none
    i32 boatSerials[ARMADA_BOATS];
    i32 character;                 // -1 none
    i32 item;                      // -1 none
    i32 scenario;                  // -1 none
    u8 seuil;                      // supply threshold
    i32 sailMax;
    u8 percent[ARMADA_PERCENT_GOODS];   // of each goods' capacity, goods 1 to 9
    i32 hullPercent, sailsPercent;      // %PVCOQUE, %PVVOILE
    i32 gold;
    u32 boatFlags[ARMADA_BOATS];        // 1 while the boat belongs to the armada
};
inline constexpr u32 ArmadaSerialisedBytes =
    ARMADA_NAME_SIZE + 1 + 3 * 4 + ARMADA_BOATS * ARMADA_NAME_SIZE + 3 * ARMADA_BOATS * 4 +
    3 * 4 + 1 + 4 + ARMADA_PERCENT_GOODS + 3 * 4 + ARMADA_BOATS * 4;
// A game snapshot keeps each record in 855 bytes.
enum : u32 { ARMADA_SAVED_BYTES = 855 };
static_assert(ArmadaSerialisedBytes == 851);
static_assert(ArmadaSerialisedBytes <= ARMADA_SAVED_BYTES);
static_assert(sizeof(ArmadaRecord) == 860);

extern ArmadaRecord ArmadaTable[ARMADA_RECORDS];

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
// The first armada whose name equals the text ignoring case, -1 none.
i32 Armada_FindByName(const char* name);
// 1 while entry k of the armada still holds its boat (or never had one);
// otherwise the entry and the boat let go of each other and 0.
i32 Armada_CheckBoat(i32 k, i32 armada);
// The armada's stocks, gold, hull, sails and supply threshold given to the
// boat in the slot.
void Armada_FillBoat(i32 armada, i32 slot);

// The 16 armada records of 855 bytes as a saved game keeps them.
void Armada_PackAll(u8* out);
void Armada_UnpackAll(const u8* in);
