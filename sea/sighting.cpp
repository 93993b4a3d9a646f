/*
 * Keeps, for each boat, a bitmask of the nations that see it and a count of them. Set and Clear
 * change one nation's bit. For the player's nation they also update the boat's shown flag, its
 * markers and the fog discs. ClearAll and Restore end and re-apply a whole mask. SetFromTown
 * records a sighting reported from a town and spends a spy.
 */
#include "sea/sighting.h"

#include "campaign/mission.h"
#include "campaign/trade.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/fow.h"
#include "sea/select.h"

static bool IsSightingTarget(i32 slot, i32 nation)
{
    // Acts only on a boat slot and on nations in the sighting range.
    return Boattab_Boat(slot) && nation >= SIGHTING_NATION_FIRST && nation <= SIGHTING_NATION_LAST;
}

// A bit already set (an objective's spy, the console) is not counted or
// revealed twice, and a clear one is not cleared twice: every reveal keeps
// its one matching hide.
void Sighting_Set(i32 slot, i32 nation)
{
    if (!IsSightingTarget(slot, nation))
        return;
    BoatRecord& boat = BoatTable[slot];
    u32 bit = 1u << nation;
    if (boat.sightingMask & bit)
        return;
    boat.sightingMask |= bit;
    ++boat.sightingCount;
    // The player's own boats are neither flagged as shown nor given a seen marker.
    if (nation == PlayerNation && boat.nation != PlayerNation) {
        boat.shown = 1;
        Select_AddSeenMarker(&boat);
        Fow_RevealBoatDisc(slot);
    }
}

void Sighting_Clear(i32 slot, i32 nation)
{
    if (!IsSightingTarget(slot, nation))
        return;
    BoatRecord& boat = BoatTable[slot];
    u32 bit = 1u << nation;
    if (!(boat.sightingMask & bit))
        return;
    --boat.sightingCount;
    boat.sightingMask &= ~bit;
    if (nation != PlayerNation)
        return;
    if (boat.nation != PlayerNation) {
        boat.shown = 0;
        // Hides the fog disc at the boat's cell (32-pixel cells) with its type's radius.
        Fow_HideDisc(boat.head.x / 32, boat.head.y / 32, Fow_BoatRadius(boat.type));
    }
    // The marker is removed for the player's own boats too.
    Select_RemoveMarker(&boat);
}

u32 Sighting_ClearAll(i32 slot)
{
    if (slot < 0 || slot >= BOAT_SLOTS)
        return 0;
    u32 mask = BoatTable[slot].sightingMask;
    for (i32 n = SIGHTING_NATION_FIRST; n <= SIGHTING_NATION_LAST; ++n)
        if (mask & (1u << n))
            Sighting_Clear(slot, n);
    // Returns the mask as it was before clearing.
    return mask;
}

void Sighting_Restore(i32 slot, u32 mask)
{
    if (slot < 0 || slot >= BOAT_SLOTS)
        return;
    for (i32 n = SIGHTING_NATION_FIRST; n <= SIGHTING_NATION_LAST; ++n)
        if ((mask & (1u << n)) && n != BoatTable[slot].nation)
            Sighting_Set(slot, n);
}

i32 Sighting_IsSeenBy(i32 slot, i32 nation)
{
    if (!IsSightingTarget(slot, nation))
        return 0;
    return (BoatTable[slot].sightingMask >> nation) & 1;
}

void Sighting_SetFromTown(i32 slot, i32 town, i32 nation)
{
    if (!IsSightingTarget(slot, nation))
        return;
    // The reporting spy watched the boat's nation, or any nation.
    i32 watched = BoatTable[slot].nation;
    // Spends a spy watching the boat's nation when one is there; otherwise a spy watching any
    // nation (0).
    Trade_RemoveSpy(town, nation, Trade_SpiesAt(town, nation, watched) > 0 ? watched : 0);
    Sighting_Set(slot, nation);
}
