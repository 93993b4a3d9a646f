/*
 * Settles a boarding fight between two sides by tables, without fighting it on the grid. The sides
 * are filled from their boats' scaled crews, plus a town's garrison when a town is involved.
 * AboAuto_Round then runs up to four exchanges of losses from AboTables until one side surrenders.
 * The surrender threshold depends on the kind of leader a side has. AboAuto_Decide names the
 * winner and turns crews back into unscaled men. AboAuto_ApplyTownResult then spreads the
 * survivors over boats and town, moves the spoils, records the hostile acts, captures the town,
 * changes the boats' nation and releases every boat.
 */
#include "boarding/aboauto.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/obj.h"
#include "campaign/reput.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "engine/lang.h"
#include "engine/util.h"
#include "interface/msgwin.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/supply.h"
#include "sound/sndevent.h"

// Zero-initialised here; the round code reads its thresholds, ratios and loss pairs.
AboTablesRecord AboTables = {};

namespace {

// The men a boat brings to its side, scaled for the side's nation; nothing
// from a freed slot or a boat that no longer flies the side's colours.
i64 BoatCrew(i32 slot, i32 nation)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || boat->nation != nation)
        return 0;
    return Nation_ScaleMen(boat->stock[GOODS_MEN], nation);
}

// Clamps a side's boat count to 0..ENGAGEMENT_MAX_BOATS, so its boat list is never read past its
// bound.
i32 Count(i32 count)
{
    return count < 0 ? 0 : count > ENGAGEMENT_MAX_BOATS ? ENGAGEMENT_MAX_BOATS : count;
}

// The side's nation and boats' men; whether one of its boats carries the
// nation's own captain.
i64 GatherBoats(EngagementSide* side, i32 nation, const i32* boats, i32 count)
{
    side->nation = static_cast<u8>(nation);
    side->ledByNamedCaptain = 0;
    i64 crew = 0;
    for (i32 k = 0; k < Count(count); ++k) {
        crew += BoatCrew(boats[k], nation);
        const BoatRecord* boat = Boattab_Boat(boats[k]);
        // A flagship anywhere in the list sets the flag, even when it does not fly the side's
        // nation.
        if (boat && boat->flagship)
            side->ledByNamedCaptain = 1;
    }
    return crew;
}

void SetCrew(EngagementSide* side, i64 crew)
{
    // ledByCaptain is the complement of ledByNamedCaptain.
    side->ledByCaptain = 1 - side->ledByNamedCaptain;
    // Twelve boats' crews may sum past what a save keeps of a side.
    side->crew = SaveCheck_Counter(crew);
    // One man in ten is an officer. For example, a crew of 57 gives 5 officers and 52 sailors.
    side->officers = side->crew / 10;
    side->sailors = side->crew - side->officers;
    side->crewAtStart = side->crew;
}

} // namespace

void AboAuto_FillSides(const EngagementDescription* d, EngagementSide* a, EngagementSide* b)
{
    // One is added to the boats' men, so a ship side with no men still starts with a crew.
    SetCrew(a, 1 + GatherBoats(a, d->nationA, d->boatsA, d->countA));
    SetCrew(b, 1 + GatherBoats(b, d->nationB, d->boatsB, d->countB));
}

void AboAuto_FillTownSides(const EngagementDescription* d, EngagementSide* a, EngagementSide* b)
{
    SetCrew(a, 1 + GatherBoats(a, d->nationA, d->boatsA, d->countA));
    i32 garrison = Town_Garrison(d->town);
    // The town side gets no added one; it is floored at 1 after the garrison is added, scaled for
    // the defender's nation.
    i64 crew = GatherBoats(b, d->nationB, d->boatsB, d->countB);
    if (garrison > 0)
        crew += Nation_ScaleMen(garrison, d->nationB);
    SetCrew(b, crew < 1 ? 1 : crew);
}

// ---------------------------------------------------------------------------
// The fight

AboLeader AboAuto_Leader(const EngagementSide* side)
{
    // Precedence: a named captain, then a captain, then officers, then sailors only.
    if (side->ledByNamedCaptain)
        return ABO_LEADER_NAMED;
    if (side->ledByCaptain)
        return ABO_LEADER_CAPTAIN;
    return side->officers >= 1 ? ABO_LEADER_OFFICERS : ABO_LEADER_SAILORS;
}

i32 AboAuto_Surrenders(const EngagementSide* side, float ratio)
{
    // A side gives up when the enemy-to-own ratio reaches the threshold for its kind of leader.
    return ratio >= AboTables.thresholds[AboAuto_Leader(side)] ? 1 : 0;
}

i32 AboAuto_CheckSurrender(const EngagementSide* strong, const EngagementSide* weak)
{
    // A side without men ends the fight at once.
    if (strong->crew < 1 || weak->crew < 1)
        return 1;
    float s = static_cast<float>(strong->crew), w = static_cast<float>(weak->crew);
    // The weaker side is tested against s/w, and the stronger against w/s, which is at most 1.
    return AboAuto_Surrenders(weak, s / w) || AboAuto_Surrenders(strong, w / s) ? 1 : 0;
}

i32 AboAuto_Column(float ratio)
{
    // Picks the ratio column nearest to ratio. Ties keep the earlier column, and a distance must
    // beat ABO_FAR_RATIO, else column 0 is used.
    i32 column = 0;
    float best = ABO_FAR_RATIO;
    for (i32 c = 0; c < ABO_RATIOS; ++c) {
        float distance = std::fabs(AboTables.ratios[c] - ratio);
        if (distance < best) {
            best = distance;
            column = c;
        }
    }
    return column;
}

void AboAuto_ApplyLosses(EngagementSide* side, i32 n)
{
    if (n <= 0)
        return;
    // A draw below 2 strips both captains and counts as one loss. A draw from 2 to 12 takes an
    // officer if there is one. All other losses fall on sailors, floored at 0. For example, n 5,
    // draw 7, 3 officers and 20 sailors give 2 officers, 16 sailors and a crew of 18.
    i32 draw = Util_Random(100);
    if (draw < 2) {
        side->ledByNamedCaptain = side->ledByCaptain = 0;
        --n;
    } else if (draw <= 12 && side->officers >= 1) {
        --side->officers;
        --n;
    }
    side->sailors = side->sailors > n ? side->sailors - n : 0;
    side->crew = side->officers + side->sailors;
}

i32 AboAuto_Round(EngagementSide* a, EngagementSide* b)
{
    // On equal crews, a is taken as the stronger side.
    EngagementSide* strong = b->crew > a->crew ? b : a;
    EngagementSide* weak = strong == a ? b : a;
    for (i32 step = 0; step < 4; ++step) {
        if (AboAuto_CheckSurrender(strong, weak))
            return 1;
        // The surrender check just before this guarantees weak->crew >= 1, so the division is
        // defined.
        i32 column = AboAuto_Column(static_cast<float>(strong->crew) / static_cast<float>(weak->crew));
        // A random row of the loss table: pair[0] applies to the stronger side and pair[1] to the
        // weaker.
        const i32* pair = AboTables.losses[Util_Random(ABO_LOSS_ROWS)][column];
        AboAuto_ApplyLosses(strong, pair[0]);
        AboAuto_ApplyLosses(weak, pair[1]);
        // Roles are re-chosen after each step, because losses can make the weaker side the larger
        // one.
        if (strong->crew < weak->crew) {
            EngagementSide* swap = strong;
            strong = weak;
            weak = swap;
        }
    }
    return AboAuto_CheckSurrender(strong, weak);
}

// ---------------------------------------------------------------------------
// The survivors

namespace {

struct CrewSlots {
    // Room for both sides' lists, each clamped by Count; slots with no boat are skipped.
    BoatRecord* boats[2 * ENGAGEMENT_MAX_BOATS];
    i32 count;
};

CrewSlots BoatsOf(const EngagementDescription* d)
{
    CrewSlots out = {};
    for (i32 k = 0; k < Count(d->countA); ++k)
        if (BoatRecord* boat = Boattab_Boat(d->boatsA[k]))
            out.boats[out.count++] = boat;
    for (i32 k = 0; k < Count(d->countB); ++k)
        if (BoatRecord* boat = Boattab_Boat(d->boatsB[k]))
            out.boats[out.count++] = boat;
    return out;
}

i32 CrewCapacity(const BoatRecord* boat)
{
    // A boat of an invalid type has no room for men.
    return BoatType_IsValid(boat->type) ? BoatTypes[boat->type].capacity[GOODS_MEN] : 0;
}

// What a boat takes of a share: no more than its room, and at first no more
// than a tenth of its capacity, so that every boat gets men.
i32 PortionFor(const BoatRecord* boat, i32 share)
{
    // For example, capacity 100, 4 men and a share of 30 give room 96, then a tenth-cap of 10 - 4
    // = 6, so 6 men. Once a boat holds a tenth of its capacity, only its room limits the share.
    i32 capacity = CrewCapacity(boat);
    i32 men = boat->stock[GOODS_MEN];
    i32 amount = share;
    i32 room = capacity - men;
    if (room >= 0 && room < amount)
        amount = room;
    i32 tenth = capacity / 10 - men;
    if (tenth > 0 && tenth < amount)
        amount = tenth;
    return amount;
}

} // namespace

void AboAuto_SpreadMen(const EngagementDescription* d, i32 men)
{
    CrewSlots crews = BoatsOf(d);
    i32 n = crews.count;
    // Every boat is emptied first; the men passed in are its whole new crew.
    for (i32 k = 0; k < n; ++k)
        crews.boats[k]->stock[GOODS_MEN] = 0;
    if (n == 0)
        return;
    i32 left = men > 0 ? men : 0;
    bool progress = true;
    // Rounds of equal shares run while more men remain than boats and the last round placed
    // someone. For example, 25 men on two boats of capacity 100: share 12 gives 10 each (the tenth
    // cap), leaving 5; share 2 gives 2 each, leaving 1. That man goes to the first boat, so the
    // boats end with 13 and 12.
    while (left > n && progress) {
        i32 share = left / n;
        progress = false;
        for (i32 k = 0; k < n; ++k) {
            i32 amount = PortionFor(crews.boats[k], share);
            if (amount <= 0)
                continue;
            crews.boats[k]->stock[GOODS_MEN] += amount;
            left -= amount;
            progress = true;
        }
    }
    // When a full round placed nobody, every boat refused its share, and the remaining men are not
    // placed at all.
    if (!progress)
        return;
    // The last few, one at a time; a man with no room aboard is lost.
    for (i32 k = 0; k < left; ++k) {
        BoatRecord* boat = crews.boats[k % n];
        if (boat->stock[GOODS_MEN] < CrewCapacity(boat))
            ++boat->stock[GOODS_MEN];
    }
}

void AboAuto_TownMen(const EngagementDescription* d, i32 town, const EngagementSide* winner,
                     const EngagementSide* loser)
{
    (void)loser;
    if (!Town_IsMapTown(town))
        return;
    TownRecord& t = TownTable[town];
    BuildingRecord& house = t.buildings[BUILDING_HOUSE];
    // Crews here are already unscaled men, as AboAuto_Decide leaves them.
    i32 men = winner->crew > 0 ? winner->crew : 0;
    bool lair = t.kind == TOWN_KIND_LAIR;
    // A new owner's survivors all go aboard, and the town is left empty: a lair loses its men, and
    // any other town's house is reset to Building_HouseMen(0), with stat1 a tenth of that.
    if (winner->nation != t.owner) {
        AboAuto_SpreadMen(d, men);
        if (lair) {
            t.stock[GOODS_MEN] = 0;
        } else {
            house.health = Building_HouseMen(0);
            house.stat1 = house.health / 10;
        }
        return;
    }
    // The defending owner's boats are emptied first. A lair keeps every survivor. A town keeps its
    // house's count and sends only the excess aboard, or else lowers the house to the survivors.
    AboAuto_SpreadMen(d, 0);
    if (lair) {
        t.stock[GOODS_MEN] = men;
    } else if (men > house.health) {
        AboAuto_SpreadMen(d, men - house.health);
    } else {
        house.health = men;
        house.stat1 = men / 10;
    }
}

// ---------------------------------------------------------------------------
// Outcomes

void AboAuto_Decide(EngagementSide* a, EngagementSide* b, EngagementSide** winner,
                    EngagementSide** loser)
{
    *winner = b->crew > a->crew ? b : a;
    *loser = *winner == a ? b : a;
    // The winner is chosen on the scaled crews; only afterwards is each crew turned back into men,
    // zero or clamped for the save.
    for (EngagementSide* side : {a, b}) {
        i32 men = Nation_UnscaleMen(side->crew, side->nation);
        side->crew = men > 0 ? SaveCheck_Counter(men) : 0;
    }
}

namespace {

void Status(i32 text, i32 withSound)
{
    // A missing text is skipped silently.
    if (TextTable[text])
        MsgWin_SetStatus(TextTable[text], withSound);
}

// The name as the status line shows it: in capitals, accented ones too.
void UpperCase(const char* from, char* to, size_t size)
{
    size_t k = 0;
    for (; from[k] && k + 1 < size; ++k) {
        u8 c = static_cast<u8>(from[k]);
        // Shifts ASCII a-z and the Latin-1 lower-case range 0xE0-0xFE, except 0xF7, down by 0x20.
        // The output is cut to size - 1 characters and always terminated.
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c = static_cast<u8>(c - 0x20);
        to[k] = static_cast<char>(c);
    }
    to[k] = 0;
}

// The spoils of a town the player's boat took: gold, characters, items.
void PlunderTown(TownRecord& t, BoatRecord* to, i32 gold)
{
    char amount[16];
    // Sixteen characters hold any i32 in decimal.
    std::snprintf(amount, sizeof amount, "%i", gold);
    const char* values[1] = {amount};
    char text[LANG_TEXT_SIZE];
    // The gold message shows only when its text exists; characters and items are moved regardless.
    if (TextTable[VS_TOWNPILLED]) {
        Lang_FillText(text, sizeof text, TextTable[VS_TOWNPILLED], "i", values);
        MsgWin_SetStatus(text, 0);
    }
    if (Boat_MoveCharacters(&t.characterHead, &to->characterHead))
        Status(VS_CHARACTERCAPTURED, 1);
    if (Boat_MoveItems(&t.itemHead, &to->itemHead))
        Status(VS_ITEMFOUND, 1);
}

void TellTownTaken(const TownRecord& t, i32 nation)
{
    if (t.notKnown != 0 || !TextTable[VS_TOWNCAPTURED])
        return;
    // The pirates 8 to 10 share the first pirates' word.
    i32 adjective = nation >= 1 && nation <= 7 ? VS_ADJRED - 1 + nation : VS_ADJBLACK1;
    char name[TOWN_LOCAL_NAME_SIZE + 1];
    // localName is copied into a zeroed buffer one byte longer, so it is terminated even when it
    // fills its field.
    char local[TOWN_LOCAL_NAME_SIZE + 1] = {};
    std::memcpy(local, t.localName, TOWN_LOCAL_NAME_SIZE);
    UpperCase(local, name, sizeof name);
    const char* values[2] = {name, TextTable[adjective] ? TextTable[adjective] : ""};
    char text[LANG_TEXT_SIZE];
    Lang_FillText(text, sizeof text, TextTable[VS_TOWNCAPTURED], "ss", values);
    MsgWin_SetStatus(text, 0);
}

void TownAlert(const TownRecord& t, i32 sample)
{
    SndEvent_PlayAlert(8, sample, 0, t.x * 32, t.y * 32, -1);
}

} // namespace

void AboAuto_ApplyTownResult(const EngagementDescription* d, EngagementSide* a, EngagementSide* b)
{
    i32 town = d->town;
    if (!Town_IsMapTown(town))
        return;
    TownRecord& t = TownTable[town];
    EngagementSide* winner = nullptr;
    EngagementSide* loser = nullptr;
    // The order matters: Decide turns crews into men before TownMen spreads them, and both run
    // before Town_Capture, so TownMen compares the winner with the old owner.
    AboAuto_Decide(a, b, &winner, &loser);
    AboAuto_TownMen(d, town, winner, loser);
    i32 nation = winner->nation;
    bool lair = t.kind == TOWN_KIND_LAIR;
    if (nation != t.owner) {
        // Gold, plunder and the capture hook need a capturing boat; without one, only the
        // reputation act, the capture and the alert happen.
        i32 capturer = AboEngage_CapturingBoat(nation, d);
        BoatRecord* c = Boattab_Boat(capturer);
        // The old owner is saved before Town_Capture replaces it.
        i32 owner = t.owner;
        if (c && c->nation == PlayerNation)
            Obj_OnCaptureByPlayer(owner, capturer);
        if (c) {
            i32 gold = t.stock[GOODS_GOLD];
            Supply_AddGold(capturer, gold);
            t.stock[GOODS_GOLD] = 0;
            if (c->nation == PlayerNation)
                PlunderTown(t, c, gold);
            else
                TellTownTaken(t, c->nation);
        }
        Reput_RecordHostileAct(ACT_TOWN_CAPTURED, owner, c ? c->nation : nation,
                               static_cast<i32>(winner->ledByNamedCaptain));
        Town_Capture(town, nation);
        if (nation == PlayerNation)
            TownAlert(t, lair ? 43 : 33);
        else if (loser->nation == PlayerNation)
            TownAlert(t, lair ? 35 : 5);
    } else if (loser->nation == PlayerNation) {
        TownAlert(t, 13);
    }
    const i32 counts[2] = {d->countA, d->countB};
    const i32* lists[2] = {d->boatsA, d->boatsB};
    // Tracks which boats were captured, so every listed boat gets exactly one release: captured
    // ones with 0, all others with 1, including slots with no boat.
    bool captured[2][ENGAGEMENT_MAX_BOATS] = {};
    for (i32 s = 0; s < 2; ++s)
        for (i32 k = 0; k < Count(counts[s]); ++k) {
            const BoatRecord* boat = Boattab_Boat(lists[s][k]);
            // Boats already of the winner's nation are not captured.
            if (!boat || boat->nation == nation)
                continue;
            captured[s][k] = true;
            Reput_RecordHostileAct(ACT_BOAT_CAPTURED, boat->nation, nation, 0);
            Boattab_ChangeNation(lists[s][k], nation);
            AboEngage_ReleaseBoat(lists[s][k], 0);
        }
    for (i32 s = 0; s < 2; ++s)
        for (i32 k = 0; k < Count(counts[s]); ++k)
            if (!captured[s][k])
                AboEngage_ReleaseBoat(lists[s][k], 1);
}
