/*
 * Checks objective conditions and runs objective rewards through five tables of functions, one
 * table per question: activation, realization, failure, reward, pursuit and target mark. Each
 * ObjCond_ entry point indexes its table with a code from the ObjectiveRecord and passes the
 * record and the nation. Parameters are range-checked first, and an out-of-range one makes a test
 * false or a reward, pursuit or mark a no-op. Some tests write to shared state as they run:
 * ARMADA_IN_TOWN marks entries in the armada's boatTypes, TIME_OUT counts down its first
 * parameter, and F1_PRESSED clears ObjF1Pressed. CREATE_ARMADA builds boats and rewrites
 * BOATNAME_IN_TOWN parameters to the new slots.
 */
#include "campaign/objcond.h"

#include <cmath>

#include "boarding/aboengage.h"
#include "campaign/character.h"
#include "campaign/holder.h"
#include "campaign/item.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/obj.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "interface/msgwin.h"
#include "sea/armada.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/heading.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/sighting.h"
#include "sea/supply.h"
#include "sea/world.h"

// ---------------------------------------------------------------------------
// What a parameter may name. Anything else makes a test false and a reward,
// pursuit or mark do nothing.

static bool IsSlot(i32 s) { return s >= 0 && s < BOAT_SLOTS; }
// Bounded both by the mission's town count and by the table's room, so neither a short mission nor
// a corrupt count reaches past TownTable.
static bool IsTown(i32 t) { return t >= 0 && t < MissionTownCount && t < TOWN_SLOTS; }
// Nation 0 is excluded: only nations 1 to BOAT_NATIONS have a boat list walked here.
static bool IsFleetNation(i32 n) { return n >= 1 && n <= BOAT_NATIONS; }
static bool IsRecordNation(i32 n) { return n >= 0 && n < OBJ_NATIONS; }
static bool IsCharacter(i32 c) { return c >= 0 && c < CHARACTER_RECORDS; }
static bool IsItem(i32 i) { return i >= 0 && i < ITEM_RECORDS; }
static bool IsArmada(i32 a) { return a >= 0 && a < ARMADA_RECORDS; }
static bool IsObjective(i32 o) { return o >= 0 && o < OBJ_PER_NATION; }

// The armada's entries that count: its NUMBER within the table's room.
static i32 Entries(i32 a)
{
    // A saved or badly set NUMBER is clamped, e.g. -3 gives 0 and ARMADA_BOATS + 5 gives
    // ARMADA_BOATS, so every loop over entries stays inside boatSlots and boatTypes.
    i32 n = ArmadaTable[a].number;
    return n < 0 ? 0 : n > ARMADA_BOATS ? ARMADA_BOATS : n;
}

static i32 TownOwner(i32 t) { return TownTable[t].owner; }
static bool OpenTo(i32 t, i32 n) { return TownOwner(t) == n || TownOwner(t) == 6; }

// The next boat of a nation's list, with a bound on the steps.
template <typename Fn>
static void ForEachBoatOf(i32 nation, Fn fn)
{
    // A callback returning true stops the walk. The step bound ends the loop even if the
    // nationNext links form a cycle.
    if (!IsFleetNation(nation))
        return;
    i32 s = BoatListHead[nation];
    for (i32 steps = 0; IsSlot(s) && steps < BOAT_SLOTS; ++steps) {
        // The next link is read before the callback runs, so a callback that relinks s cannot
        // redirect the rest of the walk. Slots that Boattab_Boat rejects are skipped but still
        // followed.
        i32 next = BoatTable[s].nationNext;
        if (Boattab_Boat(s) && fn(s))
            return;
        s = next;
    }
}

static i32 FirstBigChief(i32 nation)
{
    // The first boat of the nation's list with the flagship flag, or -1 when the list has none.
    i32 found = -1;
    ForEachBoatOf(nation, [&](i32 s) {
        if (!BoatTable[s].flagship)
            return false;
        found = s;
        return true;
    });
    return found;
}

static bool HasBoat(i32 nation)
{
    bool any = false;
    // The assignment yields true, so the walk stops at the first live boat.
    ForEachBoatOf(nation, [&](i32) { return any = true; });
    return any;
}

static bool OwnsTown(i32 nation)
{
    // Scans the map's towns rather than the mission's, still bounded by TOWN_SLOTS.
    for (i32 t = 0; t < MapTownCount && t < TOWN_SLOTS; ++t)
        if (TownOwner(t) == nation)
            return true;
    return false;
}

static bool Carries(i32 slot, i32 character, i32 item)
{
    // OBJ_NONE for the character or the item skips that check, so with both OBJ_NONE any live boat
    // carries.
    BoatRecord* b = Boattab_Boat(slot);
    if (!b)
        return false;
    if (character != OBJ_NONE && !Character_IsInList(character, &b->characterHead))
        return false;
    if (item != OBJ_NONE && !Item_IsInList(item, &b->itemHead))
        return false;
    return true;
}

// The boat whose list holds the record, -1 for a town or nobody.
static i32 HolderBoat(u32 code)
{
    // A holder code is a kind in the bits outside HOLDER_INDEX plus an index inside them. Only the
    // boat kind yields a slot, and only when that slot holds a live boat.
    if ((code & ~HOLDER_INDEX) != HOLDER_BOAT)
        return -1;
    i32 s = static_cast<i32>(code & HOLDER_INDEX);
    return Boattab_Boat(s) ? s : -1;
}

static bool Alive(i32 slot, u32 serial)
{
    // The boat counts as the same one only while its head owner still equals the serial given.
    BoatRecord* b = Boattab_Boat(slot);
    return b && b->head.owner == serial;
}

i32 ObjCond_BoatAtTown(i32 boat, i32 town, i32 outsideEngagements)
{
    BoatRecord* b = Boattab_Boat(boat);
    // The boat must be placed at a town-like place (kinds PLACE_TOWN to PLACE_LAIR) with this
    // index and be idle; a boat still moving is not at the town.
    if (!b || b->placeKind < PLACE_TOWN || b->placeKind > PLACE_LAIR || b->placeIndex != town ||
        b->motionState != MOTION_IDLE)
        return 0;
    // With outsideEngagements, a boat in a boat or town engagement does not count as arrived.
    return !outsideEngagements || (b->boatEngagement == 0 && b->townEngagement == 0);
}

// The first boat of n stopped at town t (t open to n), or -1.
static i32 FirstBoatAt(i32 nation, i32 t)
{
    if (!IsTown(t) || !OpenTo(t, nation))
        return -1;
    i32 found = -1;
    ForEachBoatOf(nation, [&](i32 s) {
        if (!ObjCond_BoatAtTown(s, t, 0))
            return false;
        found = s;
        return true;
    });
    return found;
}

void ObjCond_SendBoat(i32 slot, u32 kind, i32 target, i32 targetY)
{
    // The IA behaviour at attack priority is pushed first. When the push fails no order is
    // appended, so the boat keeps what it was doing.
    if (!Boattab_Boat(slot) || !Order_PushBehaviour(slot, BEHAVIOUR_IA, PRIORITY_ATTACK, 1))
        return;
    BoatOrder order = {};
    order.kind = kind;
    order.duration = ORDER_UNTIL_FINISHED;
    order.status = 0;
    order.target = target;
    order.targetY = targetY;
    Order_Append(slot, &order);
}

static void SendToPoint(i32 slot, i32 toward)
{
    // The target boat's current position is copied once, so the chaser sails to where the target
    // was, not after it.
    const BoatRecord& t = BoatTable[toward];
    ObjCond_SendBoat(slot, ORDER_GOTOPOINT, static_cast<i32>(t.position.x),
                     static_cast<i32>(t.position.y));
}

// ---------------------------------------------------------------------------
// Activation tests.

static i32 OwnSucceeded(i32 nation, i32 o) { return IsObjective(o) && ObjectiveTable[nation][o].succeeded; }

// Listed entries of -1 are skipped; an out-of-range objective counts as not succeeded. All three
// at -1 gives 0.
static i32 ActOneOfFinished(ObjectiveRecord* r, i32 n)
{
    for (i32 k = 0; k < 3; ++k)
        if (r->activation[k] != OBJ_NONE && OwnSucceeded(n, r->activation[k]))
            return 1;
    return 0;
}

static i32 OtherSucceeded(const ObjectiveRecord* r, i32* known)
{
    // activation[0] names another nation and activation[1] its objective; known tells whether both
    // are in range.
    i32 nation = r->activation[0], o = r->activation[1];
    *known = IsRecordNation(nation) && IsObjective(o);
    return *known && ObjectiveTable[nation][o].succeeded;
}

// An invalid reference makes this false, just as it makes OTHER_FINISHED false.
static i32 ActOtherNotFinished(ObjectiveRecord* r, i32)
{
    i32 known = 0;
    i32 done = OtherSucceeded(r, &known);
    return known && !done;
}

static i32 ActNotFinished(ObjectiveRecord* r, i32 n)
{
    // Tests the succeeded flag, not finished: a failed objective also counts as not finished here.
    return IsObjective(r->activation[0]) && !ObjectiveTable[n][r->activation[0]].succeeded;
}

static i32 ActOtherFinished(ObjectiveRecord* r, i32)
{
    i32 known = 0;
    return OtherSucceeded(r, &known);
}

static i32 ActAllFinished(ObjectiveRecord* r, i32 n)
{
    // Entries of -1 are skipped, so a record with all three at -1 is always true.
    for (i32 k = 0; k < 3; ++k)
        if (r->activation[k] != OBJ_NONE && !OwnSucceeded(n, r->activation[k]))
            return 0;
    return 1;
}

static i32 Always(ObjectiveRecord*, i32) { return 1; }
static i32 Never(ObjectiveRecord*, i32) { return 0; }

// ---------------------------------------------------------------------------
// Realization tests.

static i32 RealVesparoKilled(ObjectiveRecord* r, i32)
{
    // True once the nation in P1 has no flagship left in its list; an out-of-range nation never
    // realizes.
    return IsFleetNation(r->realization[0]) && FirstBigChief(r->realization[0]) < 0;
}

static i32 RealBoatInTown(ObjectiveRecord* r, i32 n)
{
    // P1 is a town or OBJ_ANY, P2 an optional character and P3 an optional item, which a boat of n
    // must carry into a town open to n.
    i32 t = r->realization[0], c = r->realization[1], item = r->realization[2];
    if ((t != OBJ_ANY && !IsTown(t)) || (c != OBJ_NONE && !IsCharacter(c)) ||
        (item != OBJ_NONE && !IsItem(item)))
        return 0;
    bool found = false;
    ForEachBoatOf(n, [&](i32 s) {
        const BoatRecord& b = BoatTable[s];
        // With OBJ_ANY the boat's own place index is tested, so any town it is stopped at counts.
        i32 at = t == OBJ_ANY ? b.placeIndex : t;
        // found is rewritten for each boat and the walk stops as soon as it is true, so it ends
        // true only when some boat passed.
        found = IsTown(at) && OpenTo(at, n) && ObjCond_BoatAtTown(s, at, 1) && Carries(s, c, item);
        return found;
    });
    return found;
}

static i32 RealBoatNameInTown(ObjectiveRecord* r, i32 n)
{
    // P2 names one boat slot directly. CREATE_ARMADA may have rewritten it from an armada entry
    // code to the slot it built.
    i32 t = r->realization[0], s = r->realization[1];
    if (!IsSlot(s) || (t != OBJ_ANY && !IsTown(t)) || !Boattab_Boat(s))
        return 0;
    i32 at = t == OBJ_ANY ? BoatTable[s].placeIndex : t;
    return IsTown(at) && OpenTo(at, n) && ObjCond_BoatAtTown(s, at, 1);
}

static i32 RealBuildingUpgraded(ObjectiveRecord* r, i32 n)
{
    i32 t = r->realization[0], kind = r->realization[1], level = r->realization[2];
    // The building must sit at exactly the level given, not above it, and the town must belong to
    // n.
    if (!IsTown(t) || kind < 0 || kind >= BUILDING_KINDS || level < 0)
        return 0;
    return TownTable[t].buildings[kind].level == level && TownOwner(t) == n;
}

static i32 RealArmadaDestroyed(ObjectiveRecord* r, i32)
{
    i32 a = r->realization[0];
    if (!IsArmada(a))
        return 0;
    // Any entry that Armada_CheckBoat still accepts keeps the armada alive; an armada with no
    // entries counts as destroyed.
    for (i32 e = 0; e < Entries(a); ++e)
        if (Armada_CheckBoat(e, a))
            return 0;
    return 1;
}

// An entry's boat has reached the town: its type word carries the mark.
enum : i32 { ARMADA_ARRIVED = -1 };

static i32 RealArmadaInTown(ObjectiveRecord* r, i32)
{
    // P1 is the town, P2 the armada and P3 how many of its boats must have arrived.
    i32 t = r->realization[0], a = r->realization[1], count = r->realization[2];
    if (!IsArmada(a) || !IsTown(t))
        return 0;
    ArmadaRecord& A = ArmadaTable[a];
    if (A.number == 0)
        return 1;   // nobody to wait for
    i32 arrived = 0;
    for (i32 e = 0; e < Entries(a); ++e) {
        i32 s = A.boatSlots[e];
        // An entry never built stops the test: the armada is not complete yet.
        if (s == -1)
            return 0;
        // The arrival mark is kept in boatTypes across evaluations, so a boat that arrived and
        // left again still counts.
        if (A.boatTypes[e] != ARMADA_ARRIVED && Boattab_Boat(s) && ObjCond_BoatAtTown(s, t, 1) &&
            (TownOwner(t) == BoatTable[s].nation || TownOwner(t) == 6) && Armada_CheckBoat(e, a))
            A.boatTypes[e] = ARMADA_ARRIVED;
        if (A.boatTypes[e] == ARMADA_ARRIVED)
            ++arrived;
    }
    if (arrived < count)
        return 0;
    // On success every entry's boatTypes word is set to 0, which clears the marks before any later
    // use of the armada.
    for (i32 e = 0; e < Entries(a); ++e)
        A.boatTypes[e] = 0;
    return 1;
}

// True when the recorded frame lies within the last ObjTime frames, i.e. the capture happened
// since about the previous evaluation. The i64 subtraction cannot overflow.
static bool TakenLately(i32 frame) { return static_cast<i64>(FrameCounter) - frame < ObjTime; }

static i32 RealBoatCaptured(ObjectiveRecord* r, i32 n)
{
    // With P1 OBJ_ANY, any boat taken from nation P2 lately counts. Otherwise P1 is a slot whose
    // boat must now belong to n.
    i32 p1 = r->realization[0], from = r->realization[1];
    if (p1 == OBJ_ANY)
        return IsRecordNation(from) && IsRecordNation(n) &&
               TakenLately(NationTable[n].boatTakenTime[from]);
    if (!IsSlot(p1) || !Boattab_Boat(p1))
        return 0;
    return BoatTable[p1].nation == n;
}

static i32 RealTownCaptured(ObjectiveRecord* r, i32 n)
{
    i32 p1 = r->realization[0], from = r->realization[1];
    if (p1 == OBJ_ANY)
        return IsRecordNation(from) && IsRecordNation(n) &&
               TakenLately(NationTable[n].townTakenTime[from]);
    // OBJ_ALL means nation P2 must be left without any town.
    if (p1 == OBJ_ALL)
        return IsFleetNation(from) && !OwnsTown(from);
    return IsTown(p1) && TownOwner(p1) == n;
}

static i32 RealArmadaCaptured(ObjectiveRecord* r, i32 n)
{
    // P2 is how many of the armada's boats n must hold; below 1 the objective can never realize.
    i32 a = r->realization[0], wanted = r->realization[1];
    if (!IsArmada(a) || wanted < 1)
        return 0;
    i32 held = 0;
    for (i32 e = 0; e < Entries(a); ++e) {
        i32 s = ArmadaTable[a].boatSlots[e];
        // An entry never built makes the test false.
        if (s == -1)
            return 0;
        if (Boattab_Boat(s) && BoatTable[s].nation == n)
            ++held;
    }
    return held >= wanted;
}

static i32 RealCharacterKilled(ObjectiveRecord* r, i32)
{
    // Any character state other than 0 counts as killed.
    return IsCharacter(r->realization[0]) && CharacterTable[r->realization[0]].state != 0;
}

static i32 RealCharacterCaptured(ObjectiveRecord* r, i32 n)
{
    i32 c = r->realization[0];
    if (!IsCharacter(c))
        return 0;
    bool found = false;
    // Any boat of n carrying the character realizes it; where the character was taken does not
    // matter.
    ForEachBoatOf(n, [&](i32 s) { return found = Carries(s, c, OBJ_NONE); });
    return found;
}

static i32 RealDefaultCharacterCaptured(ObjectiveRecord* r, i32 n)
{
    i32 of = r->realization[0];
    if (!IsFleetNation(of))
        return 0;
    bool found = false;
    ForEachBoatOf(n, [&](i32 s) {
        // Looks for a type-0 character of nation P1 aboard each boat of n; the inner loop stops at
        // the first match.
        for (i32 c = 0; c < CHARACTER_RECORDS && !found; ++c)
            found = CharacterTable[c].nation == of && CharacterTable[c].type == 0 &&
                    Carries(s, c, OBJ_NONE);
        return found;
    });
    return found;
}

static i32 RealTimeOut(ObjectiveRecord* r, i32)
{
    // P1 is a countdown in frames, lowered by ObjTime at each evaluation. E.g. 150 with ObjTime 63
    // becomes 87, 24 and then -39, and the fourth evaluation realizes.
    if (r->realization[0] < 0)
        return 1;
    r->realization[0] -= ObjTime;
    return 0;
}

static i32 RealObjectCaptured(ObjectiveRecord* r, i32 n)
{
    i32 item = r->realization[0];
    if (!IsItem(item))
        return 0;
    bool found = false;
    ForEachBoatOf(n, [&](i32 s) { return found = Carries(s, OBJ_NONE, item); });
    return found;
}

static i32 RealFleetDestroyed(ObjectiveRecord* r, i32)
{
    // Uses the nation's boat count rather than walking its list.
    return IsFleetNation(r->realization[0]) && NationTable[r->realization[0]].boatCount < 1;
}

static i32 RealF1Pressed(ObjectiveRecord*, i32)
{
    // The press is consumed here, so one F1 press realizes at most one objective.
    if (!ObjF1Pressed)
        return 0;
    ObjF1Pressed = 0;
    return 1;
}

// ---------------------------------------------------------------------------
// Failure tests.

static i32 FailBoatInTown(ObjectiveRecord* r, i32)
{
    // The character or item that had to be brought fails the objective once its state is no longer
    // 0.
    i32 c = r->realization[1], item = r->realization[2];
    return (IsCharacter(c) && CharacterTable[c].state != 0) ||
           (IsItem(item) && ItemTable[item].state != 0);
}

static i32 FailBoatNameInTown(ObjectiveRecord* r, i32)
{
    i32 s = r->realization[1];
    // The named slot has been freed, so that boat can never reach the town.
    return IsSlot(s) && BoatTable[s].type == BOAT_FREE_TYPE;
}

static i32 FailArmadaInTown(ObjectiveRecord* r, i32)
{
    i32 a = r->realization[1], count = r->realization[2];
    if (!IsArmada(a))
        return 0;
    i32 number = ArmadaTable[a].number;
    // With no entries, any positive count of arrivals can no longer be met.
    if (number < 1)
        return count > number;
    i32 marked = 0, lost = 0;
    for (i32 e = 0; e < Entries(a); ++e) {
        if (ArmadaTable[a].boatTypes[e] == ARMADA_ARRIVED)
            ++marked;
        else if (!Armada_CheckBoat(e, a))
            ++lost;
    }
    // The arrivals still wanted against every entry not lost, the arrived ones
    // included: a strict count would fail as soon as the boats still at sea are
    // too few, but the missions are tuned to this later failure.
    return count - marked > Entries(a) - lost;
}

static i32 FailBoatCaptured(ObjectiveRecord* r, i32 n)
{
    // Only the OBJ_ANY form fails, and only once n has neither a boat nor a town left.
    return r->realization[0] == OBJ_ANY && !HasBoat(n) && !OwnsTown(n);
}

static i32 FailTownCaptured(ObjectiveRecord* r, i32)
{
    // Fails once nation P2 owns no town, so nothing more can be taken from it.
    return r->realization[0] == OBJ_ANY && IsFleetNation(r->realization[1]) &&
           !OwnsTown(r->realization[1]);
}

static i32 FailArmadaCaptured(ObjectiveRecord* r, i32 n)
{
    i32 a = r->realization[0], wanted = r->realization[1];
    if (!IsArmada(a))
        return 0;
    // An armada without entries cannot give up any boats, so any positive wanted count fails.
    if (ArmadaTable[a].number < 1)
        return wanted > 0;
    i32 passing = 0, held = 0;
    for (i32 e = 0; e < Entries(a); ++e) {
        i32 s = ArmadaTable[a].boatSlots[e];
        if (s == -1)
            return 0;
        if (Armada_CheckBoat(e, a))
            ++passing;
        if (Boattab_Boat(s) && BoatTable[s].nation == n)
            ++held;
    }
    // Fails when the boats still in the armada are too few to make up what n lacks. E.g. wanted 3,
    // held 1 and passing 1: 1 < 2 fails.
    return passing < wanted - held;
}

static i32 FailCharacterGone(ObjectiveRecord* r, i32)
{
    return IsCharacter(r->realization[0]) && CharacterTable[r->realization[0]].state != 0;
}

static i32 FailDefaultCharacterCaptured(ObjectiveRecord* r, i32)
{
    i32 of = r->realization[0];
    if (!IsFleetNation(of))
        return 0;
    // A nation with no boat and no town is gone, and its default character with it.
    if (!HasBoat(of) && !OwnsTown(of))
        return 1;
    // A nation without a default character has nobody to capture.
    i32 c = Character_FindDefault(of);
    return !IsCharacter(c) || CharacterTable[c].state != 0;
}

static i32 FailObjectGone(ObjectiveRecord* r, i32)
{
    // The item to capture fails the objective once its state is no longer 0.
    return IsItem(r->realization[0]) && ItemTable[r->realization[0]].state != 0;
}

// ---------------------------------------------------------------------------
// Rewards.

static i32 RewardCreateSpy(ObjectiveRecord* r, i32 n)
{
    // P1 is an ObjectiveContainer kind, P2 the armada, boat or town, and P3 the watched nation,
    // used only for a town.
    i32 kind = r->rewardParam[0], what = r->rewardParam[1], watched = r->rewardParam[2];
    if (kind == OBJ_CONTAINER_ARMADA && IsArmada(what)) {
        // Only the first entry still in the armada is tried: the loop breaks after it whether or
        // not its slot holds a live boat.
        for (i32 e = 0; e < Entries(what); ++e) {
            if (!Armada_CheckBoat(e, what))
                continue;
            i32 s = ArmadaTable[what].boatSlots[e];
            if (Boattab_Boat(s))
                Sighting_Set(s, n);
            break;
        }
    } else if (kind == OBJ_CONTAINER_BOAT && IsSlot(what)) {
        if (Alive(what, static_cast<u32>(what)))
            Sighting_Set(what, n);
    } else if (kind == OBJ_CONTAINER_TOWN && IsTown(what) && IsFleetNation(watched)) {
        Trade_AddSpy(what, n, watched);
    }
    return 1;
}

static i32 RewardEndObjective(ObjectiveRecord* r, i32)
{
    // Ends objective P1 of nation P2, which may be another nation's record.
    i32 o = r->rewardParam[0], nation = r->rewardParam[1];
    if (IsObjective(o) && IsRecordNation(nation)) {
        ObjectiveTable[nation][o].finished = 1;
        ObjectiveTable[nation][o].active = 0;
    }
    return 1;
}

// The armada's boats still in it, up to the first entry without a boat.
template <typename Fn>
static void ForEachArmadaBoat(i32 a, Fn fn)
{
    // Stops at the first unbuilt entry, so entries after it are left out even if built.
    for (i32 e = 0; e < Entries(a); ++e) {
        i32 s = ArmadaTable[a].boatSlots[e];
        if (s == -1)
            return;
        if (Armada_CheckBoat(e, a) && Boattab_Boat(s))
            fn(s);
    }
}

static i32 RewardArmadaScenario(ObjectiveRecord* r, i32)
{
    i32 a = r->rewardParam[0], scenario = r->rewardParam[1];
    // A scenario outside the lists leaves the armada's boats untouched.
    if (!IsArmada(a) || scenario < 0 || scenario >= SCENARIO_LISTS)
        return 1;
    ForEachArmadaBoat(a, [&](i32 s) {
        // Each boat is stopped before its scenario is assigned, so the new orders start from rest.
        BoatMove_Stop(&BoatTable[s]);
        Order_AssignScenario(s, scenario);
    });
    return 1;
}

static i32 RewardDeleteCharacter(ObjectiveRecord* r, i32)
{
    // The character is P2. It is unlinked from whatever list its holder code names; a holder with
    // no list leaves it in place.
    i32 c = r->rewardParam[1];
    if (IsCharacter(c))
        if (u32* head = Holder_Head(CharacterTable[c].holder, 1))
            Character_Unlink(c, head);
    return 1;
}

static i32 RewardDeleteObject(ObjectiveRecord* r, i32)
{
    i32 item = r->rewardParam[1];
    if (IsItem(item))
        if (u32* head = Holder_Head(ItemTable[item].holder, 0))
            Item_Unlink(item, head);
    return 1;
}

static i32 RewardGiveGold(ObjectiveRecord* r, i32 n)
{
    // The gold goes to the first boat of n stopped at town P1, the town being open to n. When
    // there is none the reward is lost.
    i32 s = FirstBoatAt(n, r->rewardParam[0]);
    if (s >= 0)
        Supply_AddGold(s, r->rewardParam[1]);
    return 1;
}

static i32 RewardGiveCharacter(ObjectiveRecord* r, i32 n)
{
    i32 t = r->rewardParam[0], c = r->rewardParam[1];
    if (!IsTown(t) || !IsCharacter(c))
        return 1;
    // The character must be in town P1's character list and a boat of n must be stopped there, or
    // nothing moves.
    u32* townHead = Holder_Head(HOLDER_TOWN + static_cast<u32>(t), 1);
    i32 s = FirstBoatAt(n, t);
    if (townHead && s >= 0 && Character_IsInList(c, townHead))
        Character_PushFront(c, &BoatTable[s].characterHead);
    return 1;
}

static i32 RewardGiveObject(ObjectiveRecord* r, i32 n)
{
    i32 t = r->rewardParam[0], item = r->rewardParam[1];
    if (!IsTown(t) || !IsItem(item))
        return 1;
    // Same rule as GIVE_CHARACTER, with the town's item list.
    u32* townHead = Holder_Head(HOLDER_TOWN + static_cast<u32>(t), 0);
    i32 s = FirstBoatAt(n, t);
    if (townHead && s >= 0 && Item_IsInList(item, townHead))
        Item_PushFront(item, &BoatTable[s].itemHead);
    return 1;
}

static i32 RewardBuildBoat(ObjectiveRecord* r, i32)
{
    i32 t = r->rewardParam[0], type = r->rewardParam[1];
    // A new boat of type P2 is bought at town P1 with no boat as buyer.
    if (IsTown(t) && type >= 0 && type < BoatTypeCount)
        Supply_BuyNewBoat(nullptr, t, type, 0, 1);
    return 1;
}

static i32 RewardCreateArmada(ObjectiveRecord* r, i32)
{
    ObjCond_CreateArmada(r->rewardParam[0]);
    return 1;
}

// The boat stock a goods word of GIVE_GOODS fills; 0 for none.
static i32 GoodsStock(i32 word)
{
    // Indexed by ObjectiveGoods; an entry of 0 means that word fills no stock, so FOOD and RHUM
    // give nothing here.
    static const i32 Stock[OBJ_GOODS_COUNT] = {0, GOODS_MEN, 0, GOODS_CANNONS, 0, GOODS_CANNONBALLS,
                                               4, 5, 6, 7, 8, 9, GOODS_GOLD};
    return word >= 0 && word < OBJ_GOODS_COUNT ? Stock[word] : 0;
}

static i32 Share(i32 capacity, i32 percent)
{
    // Done in 64 bits and clamped, e.g. capacity 200 at 50 percent gives 100, and a negative
    // percentage gives 0.
    i64 v = static_cast<i64>(capacity) * percent / 100;
    return v < 0 ? 0 : v > INT32_MAX ? INT32_MAX : static_cast<i32>(v);
}

static i32 RewardGiveGoods(ObjectiveRecord* r, i32 n)
{
    // P1 is the town, P2 a goods word or OBJ_ALL, and P3 the percentage of capacity.
    i32 s = FirstBoatAt(n, r->rewardParam[0]);
    BoatRecord* b = Boattab_Boat(s);
    if (!b || b->type >= BoatTypeCount || !BoatTypes)
        return 1;
    const i32* capacity = BoatTypes[b->type].capacity;
    i32 percent = r->rewardParam[2];
    if (r->rewardParam[1] == OBJ_ALL) {
        // OBJ_ALL fills stocks 1 to 9; the stock is set to its share, not added to.
        for (i32 g = 1; g <= 9; ++g)
            b->stock[g] = Share(capacity[g], percent);
    } else if (i32 g = GoodsStock(r->rewardParam[1])) {
        b->stock[g] = Share(capacity[g], percent);
    }
    // Run after the stock change, whatever was changed.
    Boat_AfterDamage(s);
    return 1;
}

static void JoinNation(i32 s, i32 nation)
{
    // The boat is stopped before it changes side, so it carries no course set under its old
    // nation.
    BoatMove_Stop(&BoatTable[s]);
    Boattab_ChangeNation(s, nation);
}

static i32 RewardChangeNation(ObjectiveRecord* r, i32)
{
    i32 kind = r->rewardParam[0], what = r->rewardParam[1], nation = r->rewardParam[2];
    if (!IsFleetNation(nation))
        return 1;
    if (kind == OBJ_CONTAINER_ARMADA && IsArmada(what)) {
        ForEachArmadaBoat(what, [&](i32 s) { JoinNation(s, nation); });
    } else if (kind == OBJ_CONTAINER_BOAT && IsSlot(what)) {
        if (Alive(what, static_cast<u32>(what)))
            JoinNation(what, nation);
    } else if (kind == OBJ_CONTAINER_TOWN && IsTown(what)) {
        Town_Capture(what, nation);
        // Boats left flagged at the captured town are released unless engaged or docked, so they
        // do not stay tied to a town that changed hands.
        for (i32 s = 0; s < BOAT_SLOTS; ++s) {
            BoatRecord* b = Boattab_Boat(s);
            if (b && b->atTown && b->placeIndex == what && b->boatEngagement == 0 &&
                b->townEngagement == 0 && b->motionState != MOTION_DOCKED)
                b->atTown = 0;
        }
    }
    return 1;
}

static i32 RewardAggression(ObjectiveRecord* r, i32)
{
    i32 a = r->rewardParam[0], b = r->rewardParam[1], v = r->rewardParam[2];
    // Clamped to 0..255 and set both ways; a nation paired with itself is left alone.
    v = v < 0 ? 0 : v > 255 ? 255 : v;
    if (a != b && IsFleetNation(a) && IsFleetNation(b)) {
        Nation_SetAggression(a, b, v);
        Nation_SetAggression(b, a, v);
    }
    return 1;
}

static i32 RewardTypeBoarding(ObjectiveRecord* r, i32)
{
    i32 mode = r->rewardParam[0];
    // Any mode outside 0 to 2 falls back to 0.
    BoardingMode = mode >= 0 && mode <= 2 ? mode : 0;
    return 1;
}

static i32 RewardEndMission(ObjectiveRecord* r, i32 n)
{
    // P1 of 0 ends the mission as failed, any other value as won.
    i32 failed = r->rewardParam[0] == 0 ? 1 : 0;
    GameOverState.objectivesEnded = 1;
    GameOverState.objectivesFailed = failed;
    // A computer nation's objective has no text of the player's: the free
    // end text shows.
    MsgWin_ShowEndMessage(n == PlayerNation ? r->index : -1, failed);
    return 1;
}

// ---------------------------------------------------------------------------
// CREATE_ARMADA.

enum : i32 { ARMADA_POINT_TRIES = 64, ARMADA_TURNS = 4, ARMADA_TURN_STEP = 4 };

// The boats of the entries the formation's points could take; the patch
// of the objectives that wait for one of them by name.
static void PatchBoatNameObjectives(i32 a, i32 e, i32 slot)
{
    // Entry codes are 100 × (armada + 1) + entry, e.g. armada 2 entry 3 gives 303. Only nations 1
    // to MISSION_COMPUTER_LAST are patched, and each match is rewritten to the real slot.
    i32 code = 100 * (a + 1) + e;
    for (i32 n = 1; n <= MISSION_COMPUTER_LAST; ++n)
        for (auto& r : ObjectiveTable[n])
            if (r.realizationCode == REAL_BOATNAME_IN_TOWN && r.realization[1] == code)
                r.realization[1] = slot;
}

// Within 0 and the points the boat has: a percentage past 100 or below 0,
// as a saved armada may hold, neither mends nor wraps them.
static i32 ScaledPoints(i32 points, i32 percent)
{
    // Done in 64 bits and clamped to 0..points, e.g. 800 at 150 percent stays 800 and at -20
    // percent becomes 0.
    i64 v = static_cast<i64>(points) * percent / 100;
    return static_cast<i32>(v < 0 ? 0 : v > points ? points : v);
}

static void ScaleOnce(BoatRecord* b, const ArmadaRecord& A)
{
    // Scales the points the boat holds after Armada_FillBoat, so this must stay after the fill.
    b->hull = ScaledPoints(b->hull, A.hullPercent);
    b->sails = ScaledPoints(b->sails, A.sailsPercent);
}

// One entry's boat at (x, y); 0 when the reward must stop.
static i32 BuildEntry(i32 a, i32 e, i32 x, i32 y)
{
    // The entry's boatTypes word is read as the boat type, so this runs before any arrival mark
    // overwrites it.
    ArmadaRecord& A = ArmadaTable[a];
    i32 type = A.boatTypes[e];
    // The reserve keeps room for these boats: the fleet limit is not theirs.
    if (!Boattab_CanBuild(type, nullptr, 1))
        return 0;
    // Built at the given point for the armada's nation with the entry's name.
    i32 s = Boattab_BuildBoat(type, A.nation, A.boatNames[e], x, y, -1);
    BoatRecord* b = Boattab_Boat(s);
    if (!b)
        return 0;
    if (ArmadaBoatReserve > 0)
        --ArmadaBoatReserve;
    // Slot, serial and flag tie the entry to this exact boat; Armada_CheckBoat-based tests rely on
    // them.
    A.boatSlots[e] = s;
    A.boatSerials[e] = static_cast<i32>(b->head.owner);
    A.boatFlags[e] = 1;
    b->armada = a;
    b->armadaIndex = e;
    b->supplyThreshold = A.seuil;
    b->sailSetting = A.sailMax < 0 ? 0 : A.sailMax > 2 ? 2 : A.sailMax;
    Armada_FillBoat(a, s);
    ScaleOnce(b, A);
    if (A.scenario >= 0 && A.scenario < SCENARIO_LISTS)
        Order_AssignScenario(s, A.scenario);
    // Only the first entry's boat takes the armada's character and item.
    if (e == 0) {
        if (IsCharacter(A.character))
            Character_PushFront(A.character, &b->characterHead);
        if (IsItem(A.item))
            Item_PushFront(A.item, &b->itemHead);
    }
    b->shown = 0;
    // Runs last, once the slot is final.
    PatchBoatNameObjectives(a, e, s);
    return 1;
}

void ObjCond_CreateArmada(i32 a)
{
    if (!IsArmada(a))
        return;
    const ArmadaRecord& A = ArmadaTable[a];
    i32 number = Entries(a);
    if (number < 1)
        return;
    // About the square root of the entry count plus one, e.g. 5 entries give floor(3.24) = 3
    // columns.
    i32 columns = static_cast<i32>(std::floor(std::sqrt(static_cast<double>(number)) + 1));
    // The formation faces along the vector from the point (MapWidth × 16, MapHeight × 16) to the
    // armada's position, folded into 16 headings.
    Vector2 away = {static_cast<float>(A.x - MapWidth * 16), static_cast<float>(A.y - MapHeight * 16)};
    i32 h = Heading_FromVector(away) & 15;
    i32 k = 0, turns = 0;
    // k is not reset between entries, so each entry takes the next formation point after the last
    // one.
    for (i32 e = 0; e < number; ++e) {
        i32 x = 0, y = 0;
        for (;;) {
            i32 kept = Group_FormationPoint(columns, k, A.x, A.y, h, 1, &x, &y);
            ++k;
            // After 64 points the heading turns by 4 of 16 steps and the points start again. The
            // fourth turn, counted across all entries, ends the reward, leaving later entries
            // unbuilt.
            if (k > ARMADA_POINT_TRIES) {
                h = (h + ARMADA_TURN_STEP) & 15;
                k = 0;
                if (++turns == ARMADA_TURNS)
                    return;
            }
            if (kept)
                break;
        }
        // A build failure also leaves every later entry unbuilt.
        if (!BuildEntry(a, e, x, y))
            return;
    }
}

// ---------------------------------------------------------------------------
// Pursuit.

static i32 PursueVesparo(ObjectiveRecord* r, i32 n)
{
    // Each boat of n is sent toward the flagship's position at the time of the call.
    i32 chief = FirstBigChief(r->realization[0]);
    if (chief < 0)
        chief = 0;   // no flagship: the boat of slot 0 is chased
    if (!Boattab_Boat(chief))
        return 1;
    // A nation at peace with the flagship's cannot fire on it: sent after
    // it, its boats would only hang about it and never sail their own way.
    if (!Reput_AtWar(n, BoatTable[chief].nation))
        return 1;
    ForEachBoatOf(n, [&](i32 s) {
        SendToPoint(s, chief);
        return false;
    });
    return 1;
}

static i32 PursueGotoTown(i32 n, i32 t)
{
    // Every boat of n is sent to the town, not only the nearest.
    if (!IsTown(t))
        return 1;
    ForEachBoatOf(n, [&](i32 s) {
        ObjCond_SendBoat(s, ORDER_GOTOTOWN, t, 0);
        return false;
    });
    return 1;
}

static i32 PursueBoatInTown(ObjectiveRecord* r, i32 n) { return PursueGotoTown(n, r->realization[0]); }

static i32 PursueArmadaInTown(ObjectiveRecord* r, i32)
{
    i32 t = r->realization[0], a = r->realization[1];
    if (!IsArmada(a) || !IsTown(t))
        return 1;
    for (i32 e = 0; e < Entries(a); ++e) {
        i32 s = ArmadaTable[a].boatSlots[e];
        // Returns 0 at the first unbuilt entry, after sending the entries before it.
        if (s == -1)
            return 0;
        if (Armada_CheckBoat(e, a) && Boattab_Boat(s))
            ObjCond_SendBoat(s, ORDER_GOTOTOWN, t, 0);
    }
    return 1;
}

static i32 PursueTownCaptured(ObjectiveRecord* r, i32 n)
{
    i32 t = r->realization[0], from = r->realization[1];
    // OBJ_ALL raises n's aggression toward P2 to at least 254 and halves its attack frequency with
    // a floor of 64, e.g. 200 gives 101 and 100 gives 64.
    if (t == OBJ_ALL) {
        if (from > 0 && IsFleetNation(from) && IsFleetNation(n)) {
            if (Nation_Aggression(n, from) < 254)
                Nation_SetAggression(n, from, 254);
            i32 half = NationTable[n].attackFrequency / 2 + 1;
            NationTable[n].attackFrequency = half > 64 ? half : 64;
        }
        return 1;
    }
    // An unnamed town gives no destination.
    if (t == OBJ_ANY)
        return 1;
    return PursueGotoTown(n, t);
}

static i32 PursueArmadaCaptured(ObjectiveRecord* r, i32 n)
{
    i32 a = r->realization[0];
    if (!IsArmada(a))
        return 1;
    i32 number = Entries(a);
    if (number < 1)
        return 1;
    ForEachBoatOf(n, [&](i32 s) {
        // Spreads chasers over the entries, e.g. with 3 entries slot 7 chases entry 1 and slot 3
        // chases entry 2.
        i32 k = s > number ? s % number : number - 1;
        i32 target = ArmadaTable[a].boatSlots[k];
        if (Armada_CheckBoat(k, a) && Boattab_Boat(target)) {
            SendToPoint(s, target);
            // The target is also kept in orderedTarget after the order is sent.
            BoatTable[s].orderedTarget = target;
        }
        return false;
    });
    return 1;
}

// The first boat of nations 1 to 10 carrying the record; -1 none.
template <typename Test>
static i32 FirstCarrier(Test carries)
{
    // Nations are searched in order 1 to BOAT_NATIONS, so the lowest-numbered nation's carrier is
    // chased.
    for (i32 nation = 1; nation <= BOAT_NATIONS; ++nation) {
        i32 found = -1;
        ForEachBoatOf(nation, [&](i32 s) {
            if (!carries(s))
                return false;
            found = s;
            return true;
        });
        if (found >= 0)
            return found;
    }
    return -1;
}

static i32 ChaseCarrier(i32 n, i32 carrier)
{
    if (carrier < 0 || !IsFleetNation(n))
        return 0;
    // Only the head boat of n's list chases; 1 is returned whenever a carrier exists, even if that
    // head is not a live boat.
    i32 first = BoatListHead[n];
    if (Boattab_Boat(first))
        SendToPoint(first, carrier);
    return 1;
}

static i32 PursueCharacter(ObjectiveRecord* r, i32 n)
{
    i32 c = r->realization[0];
    if (!IsCharacter(c))
        return 0;
    return ChaseCarrier(n, FirstCarrier([&](i32 s) { return Carries(s, c, OBJ_NONE); }));
}

static i32 PursueObject(ObjectiveRecord* r, i32 n)
{
    i32 item = r->realization[0];
    if (!IsItem(item))
        return 0;
    return ChaseCarrier(n, FirstCarrier([&](i32 s) { return Carries(s, OBJ_NONE, item); }));
}

// ---------------------------------------------------------------------------
// Marks.

static void MarkSlot(i32 slot)
{
    // Slot 37, for example, sets bit 5 of word 1.
    if (IsSlot(slot))
        ObjectiveTargetMask[slot >> 5] |= 1u << (slot & 31);
}

static void MarkNation(i32 nation)
{
    ForEachBoatOf(nation, [&](i32 s) {
        MarkSlot(s);
        return false;
    });
}

static i32 MarkVesparo(ObjectiveRecord* r, i32)
{
    MarkSlot(FirstBigChief(r->realization[0]));
    return 1;
}

static i32 MarkBoatInTown(ObjectiveRecord* r, i32)
{
    i32 c = r->realization[1], item = r->realization[2];
    // A default (type 0) character held by nobody marks every boat of its nation; otherwise only
    // the boat holding it is marked, if any.
    if (IsCharacter(c)) {
        const CharacterRecord& C = CharacterTable[c];
        if (C.type == 0 && C.holder == HOLDER_NONE)
            MarkNation(C.nation);
        else
            MarkSlot(HolderBoat(C.holder));
    }
    if (IsItem(item))
        MarkSlot(HolderBoat(ItemTable[item].holder));
    return 1;
}

static i32 MarkArmadaBoats(i32 a, bool skipArrived)
{
    if (!IsArmada(a))
        return 1;
    for (i32 e = 0; e < Entries(a); ++e) {
        i32 s = ArmadaTable[a].boatSlots[e];
        // With skipArrived, entries already marked as at the town are not pointed at again.
        if (s == -1 || (skipArrived && ArmadaTable[a].boatTypes[e] == ARMADA_ARRIVED))
            continue;
        if (Armada_CheckBoat(e, a) && Boattab_Boat(s))
            MarkSlot(s);
    }
    return 1;
}

// P1 names the armada for DESTROYED and CAPTURED; P2 names it for ARMADA_IN_TOWN.
static i32 MarkArmadaP1(ObjectiveRecord* r, i32) { return MarkArmadaBoats(r->realization[0], false); }
static i32 MarkArmadaP2(ObjectiveRecord* r, i32) { return MarkArmadaBoats(r->realization[1], true); }

static i32 MarkBoat(ObjectiveRecord* r, i32)
{
    if (Boattab_Boat(r->realization[0]))
        MarkSlot(r->realization[0]);
    return 1;
}

static i32 MarkCharacterHolder(ObjectiveRecord* r, i32)
{
    if (IsCharacter(r->realization[0]))
        MarkSlot(HolderBoat(CharacterTable[r->realization[0]].holder));
    return 1;
}

static i32 MarkItemHolder(ObjectiveRecord* r, i32)
{
    if (IsItem(r->realization[0]))
        MarkSlot(HolderBoat(ItemTable[r->realization[0]].holder));
    return 1;
}

static i32 MarkFleet(ObjectiveRecord* r, i32)
{
    MarkNation(r->realization[0]);
    return 1;
}

// ---------------------------------------------------------------------------
// The tables.

ObjCondFn ObjActivationTable[6] = {ActOneOfFinished, ActOtherNotFinished, ActNotFinished,
                                   ActOtherFinished, ActAllFinished,      Always};

// Indexed by RealizationCondition. The failure, pursuit and mark tables below share this order and
// are also indexed by realizationCode.
ObjCondFn ObjRealizationTable[18] = {
    RealVesparoKilled,   Always,           RealBoatInTown,        RealBoatNameInTown,
    RealBuildingUpgraded, RealArmadaDestroyed, RealArmadaInTown,  RealBoatCaptured,
    RealTownCaptured,    RealArmadaCaptured, RealCharacterKilled, RealCharacterCaptured,
    RealDefaultCharacterCaptured, RealTimeOut, RealObjectCaptured, RealFleetDestroyed,
    RealF1Pressed,       Never};

// Never marks conditions that cannot fail before they realize.
ObjCondFn ObjFailureTable[18] = {
    Never, Never, FailBoatInTown, FailBoatNameInTown, Never, Never, FailArmadaInTown,
    FailBoatCaptured, FailTownCaptured, FailArmadaCaptured, Never, FailCharacterGone,
    FailDefaultCharacterCaptured, Never, FailObjectGone, Never, Never, Never};

// Indexed by ObjectiveReward; Always stands for a reward with nothing to do here that still
// reports 1.
ObjCondFn ObjRewardTable[18] = {
    RewardCreateSpy,     RewardEndObjective,  RewardArmadaScenario, Always,
    RewardDeleteCharacter, RewardDeleteObject, RewardGiveGold,      RewardGiveCharacter,
    RewardGiveObject,    RewardBuildBoat,     RewardCreateArmada,   Always,
    Always,              RewardGiveGoods,     RewardChangeNation,   RewardAggression,
    RewardTypeBoarding,  RewardEndMission};

// Always here means no pursuit: the nation's boats go on with their own orders.
ObjCondFn ObjPursuitTable[18] = {
    PursueVesparo, Always, PursueBoatInTown, Always, Always, Always, PursueArmadaInTown,
    Always, PursueTownCaptured, PursueArmadaCaptured, Always, PursueCharacter, Always,
    Always, PursueObject, Always, Always, Always};

// Never marks nothing for the player's objectives of that condition.
ObjCondFn ObjMarkTable[18] = {
    MarkVesparo, Never, MarkBoatInTown, Never, Never, MarkArmadaP1, MarkArmadaP2, MarkBoat,
    Never, MarkArmadaP1, MarkCharacterHolder, MarkCharacterHolder, Never, Never,
    MarkItemHolder, MarkFleet, Never, Never};

template <i32 N>
static i32 Run(ObjCondFn (&table)[N], i32 code, ObjectiveRecord* r, i32 nation)
{
    // A code out of range or a null entry yields 0 without calling anything.
    return code >= 0 && code < N && table[code] ? table[code](r, nation) : 0;
}

i32 ObjCond_Activation(ObjectiveRecord* r, i32 n) { return Run(ObjActivationTable, r->activationCode, r, n); }
i32 ObjCond_Realization(ObjectiveRecord* r, i32 n) { return Run(ObjRealizationTable, r->realizationCode, r, n); }
i32 ObjCond_Failure(ObjectiveRecord* r, i32 n) { return Run(ObjFailureTable, r->realizationCode, r, n); }
void ObjCond_Reward(ObjectiveRecord* r, i32 n) { Run(ObjRewardTable, r->reward, r, n); }
i32 ObjCond_Pursue(ObjectiveRecord* r, i32 n) { return Run(ObjPursuitTable, r->realizationCode, r, n); }
void ObjCond_Mark(ObjectiveRecord* r, i32 n) { Run(ObjMarkTable, r->realizationCode, r, n); }
