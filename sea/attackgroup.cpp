/*
 * Runs each nation's attack groups: squads of boats that meet at a gathering town and then sail on
 * a target town. Groups live in the nation's record pool, and each group has its own pool of
 * members; a member holds a boat slot and the boat holds its group and member indices back.
 * AttackGroup_UpdateNation walks a nation's groups, disbanding those whose target is no longer
 * worth attacking and launching the rest once gathered. Each walk of a pool's used chain stops
 * after capacity steps, so a chain that loops cannot hang it.
 */
#include "sea/attackgroup.h"

#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "engine/pool.h"
#include "engine/util.h"
#include "sea/boatai.h"
#include "sea/boattab.h"
#include "sea/order.h"

// Nation 0 has no attack groups.
static bool IsGroupNation(i32 n) { return n >= 1 && n < NATION_COUNT; }

static RecordPool* GroupPool(i32 nation)
{
    return IsGroupNation(nation) ? Nation_AttackGroupPool(NationTable[nation].attackGroupPool)
                                 : nullptr;
}

// Walked, not trusted: only a record of the used chain is in use.
static bool InUse(const RecordPool* pool, i32 index)
{
    // Each check walks the chain; an index out of range or missing from the chain is not in use.
    if (!pool || index < 0 || index >= pool->capacity)
        return false;
    i32 at = pool->usedHead;
    for (i32 steps = 0; at >= 0 && at < pool->capacity && steps < pool->capacity; ++steps) {
        if (at == index)
            return true;
        at = Pool_GetLink(pool, at).next;
    }
    return false;
}

static i32 NextUsed(const RecordPool* pool, i32 index)
{
    return Pool_GetLink(pool, index).next;
}

AttackGroupRecord* AttackGroup_Record(i32 nation, i32 group)
{
    RecordPool* pool = GroupPool(nation);
    if (!InUse(pool, group))
        return nullptr;
    return static_cast<AttackGroupRecord*>(Pool_Record(pool, group));
}

static RecordPool* MemberPool(i32 nation, i32 group)
{
    AttackGroupRecord* g = AttackGroup_Record(nation, group);
    return g ? Nation_AttackMemberPool(g->memberPool) : nullptr;
}

static AttackMemberRecord* Member(RecordPool* members, i32 member)
{
    return InUse(members, member) ? static_cast<AttackMemberRecord*>(Pool_Record(members, member))
                                  : nullptr;
}

i32 AttackGroup_Members(i32 nation, i32 group, i32* slots, i32 max)
{
    RecordPool* members = MemberPool(nation, group);
    if (!members)
        return 0;
    i32 count = 0;
    i32 at = members->usedHead;
    for (i32 steps = 0; at >= 0 && at < members->capacity && steps < members->capacity;
         ++steps, at = NextUsed(members, at)) {
        if (slots && count < max)
            slots[count] = static_cast<i32>(Member(members, at)->boat);
        ++count;
    }
    // Every member is counted, but with a buffer the result is capped at max: five members and max
    // 3 write three slots and return 3. Without a buffer the full count comes back.
    return count < max || !slots ? count : max;
}

i32 AttackGroup_Create(i32 nation, i32 gatheringTown, i32 targetTown)
{
    RecordPool* pool = GroupPool(nation);
    i32 group = Pool_Alloc(pool);
    if (group < 0)
        return -1;
    auto* g = static_cast<AttackGroupRecord*>(Pool_Record(pool, group));
    g->gatheringTown = static_cast<u32>(gatheringTown);
    g->targetTown = static_cast<u32>(targetTown);
    // The member pool may still hold members from the record's previous group, so it is emptied.
    Pool_Reset(Nation_AttackMemberPool(g->memberPool));
    if (RecordPool* members = Nation_AttackMemberPool(g->memberPool))
        members->usedCount = 0;
    return group;
}

i32 AttackGroup_AddMember(i32 nation, i32 group, i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    RecordPool* members = MemberPool(nation, group);
    // A boat already in a group, with attackGroup other than -1, is refused.
    if (!boat || !members || boat->attackGroup != -1)
        return -1;
    i32 member = Pool_Alloc(members);
    if (member < 0)
        return -1;
    Member(members, member)->boat = static_cast<u32>(slot);
    boat->attackGroup = group;
    boat->attackMember = member;
    return member;
}

void AttackGroup_RemoveMember(i32 nation, i32 group, i32 member)
{
    RecordPool* members = MemberPool(nation, group);
    AttackMemberRecord* m = Member(members, member);
    if (!m)
        return;
    i32 slot = static_cast<i32>(m->boat);
    // The boat's links are cleared only while they still name this member; the table is read
    // directly because the boat may already be deleted.
    if (slot >= 0 && slot < BOAT_SLOTS) {
        BoatRecord& boat = BoatTable[slot];
        if (boat.attackGroup == group && boat.attackMember == member) {
            boat.attackGroup = boat.attackMember = -1;
            // A deleted boat's slot is already free: no route for it.
            if (Boattab_Boat(slot)) {
                Order_RemoveBehaviour(slot, BEHAVIOUR_ATTACK_TOWN);
                // Computer boats still afloat go back to trading.
                if (boat.nation != PlayerNation && boat.hull > 0)
                    Order_PlanTradeRoute(slot, -1);
            }
        }
    }
    // The member record is freed whatever the boat's state.
    Pool_Free(members, member);
}

void AttackGroup_Disband(i32 nation, i32 group)
{
    if (!AttackGroup_Record(nation, group))
        return;
    RecordPool* members = MemberPool(nation, group);
    // Removing the head each pass empties the chain; the step bound ends a chain that does not
    // shrink.
    for (i32 steps = 0; members && members->usedHead >= 0 && steps < members->capacity; ++steps)
        AttackGroup_RemoveMember(nation, group, members->usedHead);
    Pool_Free(GroupPool(nation), group);
}

void AttackGroup_DisbandAll()
{
    for (i32 n = 1; n < NATION_COUNT; ++n) {
        RecordPool* pool = GroupPool(n);
        for (i32 steps = 0; pool && pool->usedHead >= 0 && steps < pool->capacity; ++steps)
            AttackGroup_Disband(n, pool->usedHead);
    }
}

static bool HasDefences(const TownRecord& t)
{
    // A building counts as present at level 0 or above.
    return t.buildings[BUILDING_FORTRESS].level >= 0 || t.buildings[BUILDING_DRYDOCK].level >= 0 ||
           t.buildings[BUILDING_LIGHTHOUSE].level >= 0;
}

i32 AttackGroup_ShouldDisband(i32 nation, i32 group)
{
    AttackGroupRecord* g = AttackGroup_Record(nation, group);
    if (!g)
        return 0;
    i32 town = static_cast<i32>(g->targetTown);
    // The group is disbanded when its target is not a map town, the nations are not at war, or no
    // member is left; any defence then keeps it.
    if (!Town_IsMapTown(town))
        return 1;
    const TownRecord& t = TownTable[town];
    i32 slots[NATION_ATTACK_MEMBERS];
    i32 count = AttackGroup_Members(nation, group, slots, NATION_ATTACK_MEMBERS);
    if (!Reput_AtWar(nation, t.owner) || count == 0)
        return 1;
    if (HasDefences(t))
        return 0;
    // Against an undefended town the group stays only while its boats' scaled men beat the scaled
    // garrison; the sum is saturated to the i32 range.
    i64 men = 0;
    for (i32 i = 0; i < count; ++i)
        if (const BoatRecord* boat = Boattab_Boat(slots[i]))
            men += Nation_ScaleMen(boat->stock[GOODS_MEN], nation);
    i32 garrison = Nation_ScaleMen(Town_Garrison(town), t.owner);
    return !BoatAi_StrengthWins(Util_SaturateI32(men), garrison, nation, t.owner);
}

static bool AtTown(const BoatRecord& boat, i32 town)
{
    // Any place kind from PLACE_TOWN to PLACE_LAIR counts when its index is the town.
    return boat.placeKind >= PLACE_TOWN && boat.placeKind <= PLACE_LAIR &&
           boat.placeIndex == town;
}

static bool Launched(i32 slot)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return false;
    for (i32 i = 0; i < boat->behaviourCount && i < BOAT_BEHAVIOURS; ++i) {
        const BoatBehaviour& b = boat->behaviours[i];
        // A two-order attack behaviour is what AttackGroup_LaunchMember pushes, so finding one
        // marks the boat as launched.
        if (b.kind == BEHAVIOUR_ATTACK_TOWN && b.orderCount == 2)
            return true;
    }
    return false;
}

static bool Seen(u32 mask[2], i32 slot)
{
    // Two 32-bit words hold one bit per slot: slot 37 is bit 5 of word 1.
    return slot >= 0 && slot < BOAT_SLOTS && (mask[slot / 32] >> (slot % 32) & 1u);
}

void AttackGroup_CheckReady(i32 nation, i32 group)
{
    AttackGroupRecord* g = AttackGroup_Record(nation, group);
    i32 slots[NATION_ATTACK_MEMBERS];
    i32 count = AttackGroup_Members(nation, group, slots, NATION_ATTACK_MEMBERS);
    // Only the first member is checked for an earlier launch.
    if (!g || count == 0 || Launched(slots[0]))
        return;
    i32 gathering = static_cast<i32>(g->gatheringTown);
    bool anyAtTown = false;
    u32 seen[2] = {0, 0};
    for (i32 i = 0; i < count; ++i) {
        const BoatRecord* boat = Boattab_Boat(slots[i]);
        // A member whose boat is gone ends the check for this round.
        if (!boat)
            return;
        anyAtTown = anyAtTown || AtTown(*boat, gathering);
        seen[0] |= boat->seenBoats[0];
        seen[1] |= boat->seenBoats[1];
    }
    if (!anyAtTown)
        return;
    // A lone member needs only to be at the gathering town; otherwise each member's slot must
    // appear in the members' combined sight masks.
    if (count > 1)
        for (i32 i = 0; i < count; ++i)
            if (!Seen(seen, slots[i]))
                return;   // not yet gathered within sight of each other
    for (i32 i = 0; i < count; ++i)
        AttackGroup_LaunchMember(slots[i]);
}

void AttackGroup_LaunchMember(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    AttackGroupRecord* g = AttackGroup_Record(boat->nation, boat->attackGroup);
    if (!g)
        return;
    // If the behaviour cannot be pushed, no orders are added.
    if (!Order_PushBehaviour(slot, BEHAVIOUR_ATTACK_TOWN, PRIORITY_ATTACK, 2))
        return;
    // The boat first returns to the gathering town, then sails on the target.
    Order_AppendSimple(slot, ORDER_GOTOTOWN, ORDER_UNTIL_FINISHED, static_cast<i32>(g->gatheringTown));
    Order_AppendSimple(slot, ORDER_GOTOTOWN, ORDER_UNTIL_FINISHED, static_cast<i32>(g->targetTown));
}

void AttackGroup_UpdateNation(i32 nation)
{
    RecordPool* pool = GroupPool(nation);
    // Groups of these nations are neither disbanded nor launched here.
    if (!pool || nation == PlayerNation || nation == 6)
        return;
    i32 group = pool->usedHead;
    for (i32 steps = 0; group >= 0 && group < pool->capacity && steps < pool->capacity; ++steps) {
        i32 next = NextUsed(pool, group);   // read before the group may be freed
        if (AttackGroup_ShouldDisband(nation, group))
            AttackGroup_Disband(nation, group);
        else
            AttackGroup_CheckReady(nation, group);
        group = next;
    }
}
