/*
 * Converts between holder codes and the item and character list heads inside boat and town
 * records, finds a mission's container by name, and checks mission and picture names. Codes come
 * from matching a head's address against every record; heads come from splitting a code into kind
 * and index.
 */
#include "campaign/holder.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "campaign/town.h"
#include "sea/boattab.h"

u32 Holder_FromHead(const u32* head)
{
    if (!head)
        return HOLDER_NONE;
    for (i32 s = 0; s < BOAT_SLOTS; ++s) {
        const BoatRecord& boat = BoatTable[s];
        // Matched by address, so only a pointer to the field itself counts; a slot holding no boat
        // gives 0.
        if (head == &boat.itemHead || head == &boat.characterHead)
            return Boattab_Boat(s) ? HOLDER_BOAT + static_cast<u32>(s) : HOLDER_NONE;
    }
    for (i32 t = 0; t < TOWN_SLOTS; ++t) {
        const TownRecord& town = TownTable[t];
        if (head == &town.itemHead || head == &town.characterHead)
            return Town_IsMapTown(t) ? HOLDER_TOWN + static_cast<u32>(t) : HOLDER_NONE;
    }
    return HOLDER_NONE;
}

u32* Holder_Head(u32 code, i32 characters)
{
    // The low 16 bits are the index and the rest the kind: 0x20003 is town 3; any other kind gives
    // null.
    i32 index = static_cast<i32>(code & HOLDER_INDEX);
    switch (code & ~HOLDER_INDEX) {
    case HOLDER_BOAT: {
        BoatRecord* boat = Boattab_Boat(index);
        if (!boat)
            return nullptr;
        return characters ? &boat->characterHead : &boat->itemHead;
    }
    case HOLDER_TOWN:
        if (!Town_IsMapTown(index))
            return nullptr;
        return characters ? &TownTable[index].characterHead : &TownTable[index].itemHead;
    default:
        return nullptr;
    }
}

u32* Holder_FindContainer(const char* name, i32 characters)
{
    // Towns are tried before boats, so a name both bear finds the town.
    i32 town = Town_FindByName(name);
    if (town >= 0)
        return Holder_Head(HOLDER_TOWN + static_cast<u32>(town), characters);
    i32 boat = Boattab_FindByName(name);
    if (boat >= 0)
        return Holder_Head(HOLDER_BOAT + static_cast<u32>(boat), characters);
    return nullptr;
}

void Holder_SafeStamp(const char* text, const char* fallback, char* out, u32 size)
{
    if (!out || size == 0)
        return;
    bool unsafe = !text || !*text || std::strpbrk(text, "\\/:") || std::strstr(text, "..");
    std::snprintf(out, size, "%s", unsafe ? fallback : text);
}

i32 Holder_NamesNobody(const char* name)
{
    return !name || !*name || std::strcmp(name, "-1") == 0 || strcasecmp(name, "ANY") == 0 ||
           strcasecmp(name, "ALL") == 0;
}

i32 Holder_SameName(const char* a, const char* b)
{
    // Names differing only from the 15th character on compare equal.
    return a && b && strncasecmp(a, b, 14) == 0;
}
