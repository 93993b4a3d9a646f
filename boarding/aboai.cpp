/*
 * Runs the computer's groups in the boarding battle. Each entry of BattleGroups has a behaviour
 * (attack, hold or raid) that indexes GroupBehaviourTable. AboAi_GroupTick runs every group's
 * group think once a tick, and AboAi_MemberThink runs the member think for a single fighter. The
 * thinks share each group's target, destination and engaged fields, and turn decisions into
 * fighter orders through GroupAttack, GroupMove and GroupToJumpPoint. After all groups have
 * thought, the tick sends one more group to the attack when no attack is going on, and sometimes
 * turns a holding group to raiding. AboAi_Init and AboAi_SetupRegion must run before holding
 * groups use the table, the loss ratio and GatherRegion.
 */
#include "boarding/aboai.h"

#include "boarding/abobattle.h"
#include "boarding/abofighter.h"
#include "boarding/abofighterstate.h"
#include "boarding/abohex.h"
#include "boarding/abojump.h"
#include "campaign/reput.h"
#include "engine/ini.h"
#include "engine/util.h"

// Only the first BattleGroupCount entries are read, capped at BATTLE_GROUPS_MAX.
BattleGroup BattleGroups[BATTLE_GROUPS_MAX] = {};
i32 BattleGroupCount = 0;
i32 ATTACK_LOSS_RATIO = ATTACK_LOSS_RATIO_DEFAULT;
// Matches the fallback AboAi_SetupRegion uses when the player does not defend and no gangplank
// zone has cells.
Region GatherRegion = {33, 47, 12, 16};

namespace {
// ROLE_OFFICER is compared with Fighter::role when picking a local target; RAID_ROWS is how many
// rows past a rope a raid aims.
enum : i32 { ROLE_OFFICER = 1, RAID_ROWS = 2 };
}

// Cells are row-major (row * HEX_COLUMNS + column, as CellOf builds them). A negative or
// out-of-grid cell is in neither half, so it gives false.
bool AboAi_InPlayerHalf(i32 cell)
{
    if (AboBattle_PlayerDefends())
        return cell >= 0 && cell < HEX_UPPER_CELLS;
    return cell > HEX_UPPER_CELLS && cell < HEX_CELLS;
}

// Returns null for any index outside both the live count and the array, so callers can pass a
// fighter's group field unchecked.
static BattleGroup* Group(i32 g)
{
    return g >= 0 && g < BattleGroupCount && g < BATTLE_GROUPS_MAX ? &BattleGroups[g] : nullptr;
}

// Clamps memberCount to 0..BATTLE_GROUP_MEMBERS so no loop over members[] reads past its nine
// slots.
static i32 Members(const BattleGroup& group)
{
    return group.memberCount < 0 ? 0
           : group.memberCount > BATTLE_GROUP_MEMBERS ? BATTLE_GROUP_MEMBERS
                                                      : group.memberCount;
}

// k must lie within Members(group). Returns null both for an id with no fighter and for a dead
// one.
static Fighter* LivingMember(const BattleGroup& group, i32 k)
{
    Fighter* f = AboFighter_Get(group.members[k]);
    return f && f->state != FIGHTER_DEAD ? f : nullptr;
}

// Searches in member-slot order, not fighter order. Callers use this man to stand for the whole
// group's position and state. Returns -1 for an invalid group or when every member is dead.
i32 AboAi_FirstLiving(i32 g)
{
    const BattleGroup* group = Group(g);
    for (i32 k = 0; group && k < Members(*group); ++k)
        if (LivingMember(*group, k))
            return group->members[k];
    return -1;
}

// The wipedOut flag is sticky: the first call that finds no living member sets it, and every later
// call returns 1 without scanning. An invalid group index also counts as wiped out.
i32 AboAi_IsWipedOut(i32 g)
{
    BattleGroup* group = Group(g);
    if (!group)
        return 1;
    if (group->wipedOut || Members(*group) == 0)
        return 1;
    if (AboAi_FirstLiving(g) >= 0)
        return 0;
    group->wipedOut = 1;
    return 1;
}

i32 AboAi_LossPercent(i32 g)
{
    const BattleGroup* group = Group(g);
    // A group without members counts as wholly lost.
    if (!group || Members(*group) == 0)
        return 100;
    // Slots whose fighter id no longer resolves count as dead, the same as fallen men.
    i32 dead = 0;
    for (i32 k = 0; k < Members(*group); ++k)
        if (!LivingMember(*group, k))
            dead += 1;
    // Integer division truncates: 1 dead of 3 gives 33, not 34.
    return dead * 100 / Members(*group);
}

// Only group state changes here; members keep their current orders until the next AttackGroupThink
// picks a target for the group.
void AboAi_AllAttack()
{
    for (i32 g = 0; g < BattleGroupCount && g < BATTLE_GROUPS_MAX; ++g) {
        if (AboAi_IsWipedOut(g))
            continue;
        BattleGroup& group = BattleGroups[g];
        group.behaviour = GROUP_ATTACK;
        group.engaged = 0;
        group.target = -1;
        group.destination = -1;
    }
}

// ---------------------------------------------------------------------------
// Orders

static void MoveOrder(Fighter* m, i32 cell, i32 jump)
{
    // Converts the row-major cell back to a column and row. For example, cell 2 * HEX_COLUMNS + 5
    // gives column 5, row 2.
    m->orderColumn = cell % HEX_COLUMNS;
    m->orderRow = cell / HEX_COLUMNS;
    m->order = ORDER_MOVE;
    m->savedOrder = ORDER_NONE;
    // The path state is reset (replanMove set, pathLength 0) so the move is planned afresh from
    // the fighter's current position.
    m->replanMove = 1;
    m->targetJump = jump;
    m->retries = -1;
    m->pathLength = 0;
    m->autoOrder = 0;
}

static void AttackOrder(Fighter* m, i32 target)
{
    // The target's current column and row go with the order.
    const Fighter* t = AboFighter_Get(target);
    AboFighter_OrderAttack(m, target, t->column, t->row);
}

// Sets the group's target and drops its destination, but leaves engaged alone; callers set or
// clear it themselves.
void AboAi_GroupAttack(i32 g, i32 target)
{
    BattleGroup* group = Group(g);
    if (!group || !AboFighter_Get(target))
        return;
    group->target = target;
    group->destination = -1;
    for (i32 k = 0; k < Members(*group); ++k) {
        Fighter* m = LivingMember(*group, k);
        // Members already heading for a jump point (targetJump >= 0) keep their swing and get no
        // attack order.
        if (m && m->targetJump < 0)
            AttackOrder(m, target);
    }
}

void AboAi_GroupMove(i32 g, i32 cell)
{
    BattleGroup* group = Group(g);
    // An out-of-range cell, such as the -1 returned when a random pick fails, leaves the group
    // untouched. HoldGroupThink has already cleared the destination by then, so it simply tries
    // again next tick.
    if (!group || cell < 0 || cell >= HEX_CELLS)
        return;
    group->destination = cell;
    group->engaged = 0;
    group->target = -1;
    for (i32 k = 0; k < Members(*group); ++k)
        if (Fighter* m = LivingMember(*group, k))
            MoveOrder(m, cell, -1);
}

// ---------------------------------------------------------------------------
// Queries

static bool OrderedTo(const Fighter* m, i32 order)
{
    // An order held in savedOrder counts as much as the current one.
    return m->order == order || m->savedOrder == order;
}

static i32 CellOf(const Fighter* f)
{
    return f->row * HEX_COLUMNS + f->column;
}

static i32 FirstInUse()
{
    // Walks FighterPool's list of used entries; -1 means no pool and also ends the walk.
    return FighterPool ? FighterPool->usedHead : -1;
}

static i32 NextInUse(i32 index)
{
    return Pool_GetLink(FighterPool, index).next;
}

static const Fighter* LivingLocal(i32 index)
{
    const Fighter* f = AboFighter_Get(index);
    // Returns only fighters that exist, are alive and belong to the local side.
    return f && AboFighter_IsAlive(index) && AboFighter_IsLocal(f) ? f : nullptr;
}

// Preference order: the local side's leader; else the first officer in pool order; else the last
// living local man met in the walk.
i32 AboAi_PickLocalTarget()
{
    if (LivingLocal(SideLocal.leader))
        return SideLocal.leader;
    i32 last = -1;
    for (i32 i = FirstInUse(); i >= 0; i = NextInUse(i)) {
        const Fighter* f = LivingLocal(i);
        if (!f)
            continue;
        if (f->role == ROLE_OFFICER)
            return i;
        last = i;
    }
    return last;
}

static i32 Sighted(const Fighter* m, bool intrudersOnly)
{
    if (!m)
        return -1;
    // AboHex_FightersAround fills the shared FightersAroundList within the member's detect range
    // and returns how many entries it wrote. The first qualifying entry in that list decides the
    // result.
    i32 count = AboHex_FightersAround(m->column, m->row, m->detect);
    for (i32 k = 0; k < count; ++k) {
        i32 other = FightersAroundList[k];
        const Fighter* f = AboFighter_Get(other);
        if (!f || f->nation == m->nation || !AboFighter_IsAlive(other))
            continue;
        // When looking for intruders, enemies standing in the player's own half are ignored.
        if (intrudersOnly && AboAi_InPlayerHalf(CellOf(f)))
            continue;
        // When the first enemy found is the one this man already has an attack order on, the
        // search stops with -1 rather than looking further, so nothing new is reported.
        if (other == m->target && OrderedTo(m, ORDER_ATTACK))
            return -1;
        return other;
    }
    return -1;
}

i32 AboAi_SightedEnemy(const Fighter* m)
{
    return Sighted(m, false);
}

i32 AboAi_SightedIntruder(const Fighter* m)
{
    return Sighted(m, true);
}

i32 AboAi_RandomRegionCell()
{
    const Region& r = GatherRegion;
    // The number of draws is capped at REGION_CELL_TRIES, so a region with no free cell gives -1
    // instead of looping forever.
    for (i32 k = 0; k < REGION_CELL_TRIES; ++k) {
        i32 column = r.xmin + Util_Random(r.xmax - r.xmin);
        i32 row = r.ymin + Util_Random(r.ymax - r.ymin);
        i32 cell = AboHex_CellIndex(column, row);
        // A rope's cell would send the group swinging across.
        if (AboHex_IsFreeCell(cell))
            return cell;
    }
    return -1;
}

// A zone with cells (zone 0 and empty zones have none, so no first cell).
static const BattleZone* ZoneWithCells(i32 z)
{
    // A missing zone table or an index outside 1..ZoneCount-1 also gives null.
    if (!BattleZones || z <= 0 || z >= ZoneCount)
        return nullptr;
    const BattleZone& zone = BattleZones[z];
    return zone.cellCount > 0 && zone.cells ? &zone : nullptr;
}

// A zone of the computer's half without gangplank.
static const BattleZone* OwnFreeZone(i32 z)
{
    const BattleZone* zone = ZoneWithCells(z);
    // The half is judged by the zone's first cell only.
    if (!zone || AboAi_InPlayerHalf(zone->cells[0]) || zone->gangplank >= 0)
        return nullptr;
    return zone;
}

static i32 RandomCellOf(const BattleZone& zone)
{
    // Needs cellCount > 0, which every zone returned by ZoneWithCells has.
    return zone.cells[Util_Random(zone.cellCount)];
}

static i32 ZoneOfCell(i32 cell)
{
    // An off-grid cell maps to zone 0, which ZoneWithCells never accepts.
    return HexCells && cell >= 0 && cell < HEX_CELLS ? HexCells[cell].zone : 0;
}

i32 AboAi_RandomOwnZoneCell(i32 g)
{
    const Fighter* first = AboFighter_Get(AboAi_FirstLiving(g));
    // With no living member, own is -1, so any free zone of the computer's half is accepted.
    i32 own = first ? ZoneOfCell(CellOf(first)) : -1;
    for (i32 k = 0; k < OWN_ZONE_TRIES; ++k) {
        // Draws may repeat the same zone; after OWN_ZONE_TRIES misses the caller gets -1.
        i32 z = Util_Random(ZoneCount);
        const BattleZone* zone = OwnFreeZone(z);
        if (zone && z != own)
            return RandomCellOf(*zone);
    }
    return -1;
}

bool AboAi_IdleMoment(const Fighter* m)
{
    if (!m || (m->state != FS_IDLE1 && m->state != FS_IDLE2))
        return false;
    i32 slot = m->state == FS_IDLE1 ? ANIM_ATTENTE1 : ANIM_ATTENTE2;
    // Two frames before the end of the loop; a loop that short has its
    // moment at its first frame, or the man would never settle.
    i32 moment = AboFighter_FramesPerDirection(m, slot) - 2;
    // For example, a loop of 8 frames per direction has its moment at frame 6, and a loop of 2
    // frames has it at frame 0.
    return m->frame == (moment > 0 ? moment : 0);
}

void AboAi_GroupToJumpPoint(i32 g, i32 cell)
{
    // Unlike GroupMove, this also needs the HexCells table, because it reads the cell's jumpPoint.
    BattleGroup* group = Group(g);
    if (!group || !HexCells || cell < 0 || cell >= HEX_CELLS)
        return;
    // The destination is recorded even when every living member is already on a swing and gets no
    // new order.
    group->destination = cell;
    group->engaged = 0;
    group->target = -1;
    for (i32 k = 0; k < Members(*group); ++k) {
        Fighter* m = LivingMember(*group, k);
        if (m && m->targetJump < 0)
            MoveOrder(m, cell, HexCells[cell].jumpPoint);
    }
}

// ---------------------------------------------------------------------------
// Hold: patrol the computer's half and fall on intruders.

static bool Alive(i32 fighter)
{
    return AboFighter_IsAlive(fighter);
}

// Finds the first local living man outside the player's half, in pool order. Holding groups go for
// him even if none of their members has sighted him.
static i32 FirstIntruder()
{
    for (i32 i = FirstInUse(); i >= 0; i = NextInUse(i)) {
        const Fighter* f = LivingLocal(i);
        if (f && !AboAi_InPlayerHalf(CellOf(f)))
            return i;
    }
    return -1;
}

// Looks at each living member's last ordered cell (orderColumn, orderRow), not where he stands.
// This is how HoldGroupThink knows which leg of its patrol comes next.
static bool SomeOrderInRegion(const BattleGroup& group)
{
    for (i32 k = 0; k < Members(group); ++k) {
        const Fighter* m = LivingMember(group, k);
        if (m && Region_Contains(m->orderColumn, m->orderRow, &GatherRegion))
            return true;
    }
    return false;
}

static void HoldGroupThink(i32 g)
{
    if (AboAi_IsWipedOut(g))
        return;
    BattleGroup& group = BattleGroups[g];
    // A target is kept until it dies or retreats into the player's half; then it is cleared.
    // Either way the think ends here, and a new decision comes next tick.
    if (group.target >= 0) {
        const Fighter* t = AboFighter_Get(group.target);
        if (!Alive(group.target) || !t || AboAi_InPlayerHalf(CellOf(t))) {
            group.target = -1;
            group.engaged = 0;
        }
        return;
    }
    i32 intruder = FirstIntruder();
    // Any intruder anywhere outside the player's half draws the group, and engaged is reset so
    // members may re-engage later.
    if (intruder >= 0) {
        group.engaged = 0;
        AboAi_GroupAttack(g, intruder);
        return;
    }
    if (group.destination >= 0) {
        // Cleared once the group has arrived and settled.
        if (!AboAi_IdleMoment(AboFighter_Get(AboAi_FirstLiving(g))))
            return;
        group.destination = -1;
    }
    // The group goes between the gathering region and the zones of its half.
    i32 cell = SomeOrderInRegion(group) ? AboAi_RandomOwnZoneCell(g) : AboAi_RandomRegionCell();
    AboAi_GroupMove(g, cell);
}

static void HoldMemberThink(i32 g, Fighter* m)
{
    BattleGroup& group = BattleGroups[g];
    // engaged ensures that only the first member to sight an intruder redirects the group.
    // HoldGroupThink resets it when the target is lost.
    if (group.engaged)
        return;
    i32 intruder = AboAi_SightedIntruder(m);
    if (intruder < 0)
        return;
    group.engaged = 1;
    AboAi_GroupAttack(g, intruder);
}

// ---------------------------------------------------------------------------
// Attack: go for the local leader and his men.

// A random active rope on the player's side (inside) or the computer's.
static i32 RandomActiveJumpCell(bool inside)
{
    // Only ropes with a sprite (sprite >= 0) are candidates; the list is capped at
    // JUMP_POINTS_MAX.
    i32 cells[JUMP_POINTS_MAX];
    i32 count = 0;
    for (i32 k = 0; k < JumpPointCount && k < JUMP_POINTS_MAX; ++k)
        if (JumpPoints[k].sprite >= 0 && AboAi_InPlayerHalf(JumpPoints[k].cell) == inside)
            cells[count++] = JumpPoints[k].cell;
    return count ? cells[Util_Random(count)] : -1;
}

// Dead members are ignored, so a group with no living members passes.
static bool AllJumpCapable(const BattleGroup& group)
{
    for (i32 k = 0; k < Members(group); ++k) {
        const Fighter* m = LivingMember(group, k);
        if (m && !m->jumpCapable)
            return false;
    }
    return true;
}

// Now and then a fresh attack swings across to where its target stands.
static void MaybeJumpAcross(i32 g)
{
    BattleGroup& group = BattleGroups[g];
    // The jump is tried only when every living member can swing and Util_Random(3) draws 0.
    if (!AllJumpCapable(group) || Util_Random(3) != 0)
        return;
    // Reads the first living member's own target. This is why it runs only after the group's
    // attack orders are given.
    const Fighter* m = AboFighter_Get(AboAi_FirstLiving(g));
    const Fighter* t = m ? AboFighter_Get(m->target) : nullptr;
    if (!t)
        return;
    bool mInside = AboAi_InPlayerHalf(CellOf(m)), tInside = AboAi_InPlayerHalf(CellOf(t));
    i32 cell = -1;
    // A swing is needed only when the man and his target stand in different halves; the rope is
    // chosen on the man's own side.
    if (mInside && !tInside)
        cell = RandomActiveJumpCell(true);
    else if (!mInside && tInside)
        cell = RandomActiveJumpCell(false);
    if (cell >= 0)
        AboAi_GroupToJumpPoint(g, cell);
}

static void AttackGroupThink(i32 g)
{
    // A group that is already engaged is left to its members' own fighting.
    if (AboAi_IsWipedOut(g) || BattleGroups[g].engaged)
        return;
    BattleGroup& group = BattleGroups[g];
    i32 living = 0, attacking = 0;
    for (i32 k = 0; k < Members(group); ++k) {
        const Fighter* m = LivingMember(group, k);
        if (!m)
            continue;
        // If any member is mid-swing, the whole group waits, so no new orders cut across the jump.
        if (m->targetJump >= 0)
            return;   // wait until the swing is done
        living += 1;
        if (OrderedTo(m, ORDER_ATTACK))
            attacking += 1;
    }
    if (attacking > 0) {
        // When every living member is attacking, there is nothing to add.
        if (attacking == living)
            return;
        // A target that has fallen is replaced, as an unset one is.
        if (!Alive(group.target))
            group.target = AboAi_PickLocalTarget();
        if (group.target < 0)
            return;
        // Only the members without an attack order are sent after the group's target, so members
        // fighting other men keep their fights.
        for (i32 k = 0; k < Members(group); ++k) {
            Fighter* m = LivingMember(group, k);
            if (m && !OrderedTo(m, ORDER_ATTACK))
                AttackOrder(m, group.target);
        }
        return;
    }
    // No member is attacking, so the group picks a fresh target, gives the orders, and only then
    // may try a jump.
    group.engaged = 0;
    i32 target = AboAi_PickLocalTarget();
    if (target < 0)
        return;
    AboAi_GroupAttack(g, target);
    MaybeJumpAcross(g);
}

static void AttackMemberThink(i32 g, Fighter* m)
{
    BattleGroup& group = BattleGroups[g];
    // Any member without an attack order clears engaged, so the group can be redirected by the
    // next sighting.
    if (!OrderedTo(m, ORDER_ATTACK))
        group.engaged = 0;
    // A member mid-swing does not look for enemies.
    if (group.engaged || m->targetJump >= 0)
        return;
    i32 enemy = AboAi_SightedEnemy(m);
    if (enemy < 0)
        return;
    group.engaged = 1;
    AboAi_GroupAttack(g, enemy);
}

// ---------------------------------------------------------------------------
// Raid: make for a rope on the player's side.

static i32 RandomJumpCellInPlayerHalf()
{
    // Unlike RandomActiveJumpCell, every rope in the player's half counts, whether or not it has a
    // sprite.
    i32 cells[JUMP_POINTS_MAX];
    i32 count = 0;
    for (i32 k = 0; k < JumpPointCount && k < JUMP_POINTS_MAX; ++k)
        if (AboAi_InPlayerHalf(JumpPoints[k].cell))
            cells[count++] = JumpPoints[k].cell;
    return count ? cells[Util_Random(count)] : -1;
}

static void RaidGroupThink(i32 g)
{
    if (AboAi_IsWipedOut(g))
        return;
    BattleGroup& group = BattleGroups[g];
    // A new raid move starts only when the group has no destination, is not engaged, and its first
    // living man has settled.
    if (group.destination >= 0 || group.engaged ||
        !AboAi_IdleMoment(AboFighter_Get(AboAi_FirstLiving(g))))
        return;
    i32 rope = RandomJumpCellInPlayerHalf();
    if (rope < 0)
        return;
    // Two rows past the rope, further into the player's half.
    i32 cell = rope + (AboBattle_PlayerDefends() ? -RAID_ROWS : RAID_ROWS) * HEX_COLUMNS;
    if (cell >= 0 && cell < HEX_CELLS)
        AboAi_GroupMove(g, cell);
}

static void RaidMemberThink(i32 g, Fighter* m)
{
    BattleGroup& group = BattleGroups[g];
    // Once any member is no longer under a move order, the destination is dropped so the next
    // RaidGroupThink plans another raid.
    if (!OrderedTo(m, ORDER_MOVE))
        group.destination = -1;
    if (!OrderedTo(m, ORDER_ATTACK))
        group.engaged = 0;
}

// ---------------------------------------------------------------------------
// The table and the tick

GroupBehaviour GroupBehaviourTable[3] = {
    {AttackGroupThink, AttackMemberThink},
    {HoldGroupThink, HoldMemberThink},
    {RaidGroupThink, RaidMemberThink},
};

void AboAi_Init(const IniHandle* abo)
{
    // Entries are stored at their GROUP_ constants, so each behaviour value selects its own pair
    // of thinks.
    GroupBehaviourTable[GROUP_ATTACK] = {AttackGroupThink, AttackMemberThink};
    GroupBehaviourTable[GROUP_HOLD] = {HoldGroupThink, HoldMemberThink};
    GroupBehaviourTable[GROUP_RAID] = {RaidGroupThink, RaidMemberThink};
    ATTACK_LOSS_RATIO = abo ? Ini_GetInt("ABOSIA", "ATTACK_LOSS_RATIO", ATTACK_LOSS_RATIO_DEFAULT, abo)
                            : ATTACK_LOSS_RATIO_DEFAULT;
}

static const GroupBehaviour* BehaviourOf(const BattleGroup& group)
{
    // Any behaviour outside GROUP_ATTACK..GROUP_RAID gives null, and both thinks are then skipped.
    return group.behaviour >= GROUP_ATTACK && group.behaviour <= GROUP_RAID
               ? &GroupBehaviourTable[group.behaviour]
               : nullptr;
}

void AboAi_MemberThink(Fighter* f)
{
    // Fighters without a valid group, or in a wiped-out group, do nothing here.
    if (!f || !Group(f->group) || AboAi_IsWipedOut(f->group))
        return;
    if (const GroupBehaviour* b = BehaviourOf(BattleGroups[f->group]))
        b->memberThink(f->group, f);
}

static void Switch(BattleGroup& group, i32 behaviour)
{
    // All group state is reset so the new behaviour starts fresh; members keep their orders until
    // its first think.
    group.behaviour = behaviour;
    group.engaged = 0;
    group.target = -1;
    group.destination = -1;
}

static i32 GroupTotal()
{
    return BattleGroupCount < BATTLE_GROUPS_MAX ? BattleGroupCount : BATTLE_GROUPS_MAX;
}

// Two groups at the attack, or one that has not yet lost its share.
static bool AttackGoingOn()
{
    i32 attacking = 0, last = -1;
    // For example, with ATTACK_LOSS_RATIO at 50, a lone attacking group of 9 with 4 dead (44%)
    // keeps the attack going; with 5 dead (55%) it does not. At the default of 100, a lone group
    // holds until wiped out, and a wiped-out group no longer counts.
    for (i32 g = 0; g < GroupTotal(); ++g)
        if (!AboAi_IsWipedOut(g) && BattleGroups[g].behaviour == GROUP_ATTACK) {
            attacking += 1;
            last = g;
        }
    return attacking >= 2 || (attacking == 1 && AboAi_LossPercent(last) < ATTACK_LOSS_RATIO);
}

// Takes a capture-free lambda as a plain function pointer and returns the first standing group it
// accepts.
static i32 FirstStanding(bool (*fits)(const BattleGroup&))
{
    for (i32 g = 0; g < GroupTotal(); ++g)
        if (!AboAi_IsWipedOut(g) && fits(BattleGroups[g]))
            return g;
    return -1;
}

void AboAi_GroupTick()
{
    i32 standing = 0;
    for (i32 g = 0; g < GroupTotal(); ++g) {
        if (const GroupBehaviour* b = BehaviourOf(BattleGroups[g]))
            b->groupThink(g);
        // The count is taken after the thinks, so a group found wiped out during its own think is
        // not counted.
        if (!AboAi_IsWipedOut(g))
            standing += 1;
    }
    if (standing == 0 || AttackGoingOn())
        return;
    // Any standing group not already attacking is switched in, including one in an unknown
    // behaviour. AttackGoingOn is not checked again after this switch.
    i32 next = FirstStanding([](const BattleGroup& group) { return group.behaviour != GROUP_ATTACK; });
    if (next >= 0)
        Switch(BattleGroups[next], GROUP_ATTACK);
    // A raider is added only when Util_Random(ReputSettings.chanceFor2Groups) draws 0, and only
    // while no attack is going on.
    if (Util_Random(ReputSettings.chanceFor2Groups) != 0)
        return;
    i32 raider = FirstStanding([](const BattleGroup& group) { return group.behaviour == GROUP_HOLD; });
    if (raider >= 0)
        Switch(BattleGroups[raider], GROUP_RAID);
}

// ---------------------------------------------------------------------------
// Battle entry

// Nothing past the grid.
static i32 Clip(i32 value, i32 last)
{
    return value < 0 ? 0 : value > last ? last : value;
}

void AboAi_SetupRegion()
{
    bool defends = AboBattle_PlayerDefends() != 0;
    // smallest starts past the last column and largest before the first, so the first usable zone
    // sets both. row -1 marks that none was found.
    i32 smallest = HEX_COLUMNS, largest = -1, row = -1;
    for (i32 k = 0; k < GangplankCount && k < GANGPLANKS_MAX; ++k) {
        // A gangplank on a zone without cells adds nothing.
        const BattleZone* zone = ZoneWithCells(GangplankZones[k]);
        if (!zone)
            continue;
        i32 first = zone->cells[0];
        i32 column = first % HEX_COLUMNS;
        smallest = column < smallest ? column : smallest;
        largest = column > largest ? column : largest;
        // The row comes from the last usable gangplank zone in the list.
        row = first / HEX_COLUMNS;
    }
    Region r;
    if (row < 0) {
        r = {33, 47, defends ? 22 : 12, defends ? 26 : 16};
    } else {
        i32 w = largest - smallest + 1;
        i32 n = SideOpp.alive;
        i32 rows = 1, width = w;
        // Up to 3 rows, enough that rows * w reaches the number of living computer men. The width
        // grows until 3 * width reaches it. For example, w 5 and 12 men give 3 rows and width 5,
        // so the region runs from column smallest to smallest + 4. It spans rows row+7..row+9 when
        // the player defends, else rows row-6..row-4.
        while (rows < 3 && rows * w < n)
            rows += 1;
        while (3 * width < n && width < HEX_COLUMNS)
            width += 1;
        i32 centre = w / 2 + smallest;
        r.xmin = centre - width / 2;
        r.xmax = centre + width / 2;
        r.ymin = defends ? row + 7 : row - 4 - (rows - 1);
        r.ymax = defends ? row + 7 + rows - 1 : row - 4;
    }
    // Every bound is clipped to the grid, so an oversized width or a gangplank near an edge cannot
    // put the region off the grid.
    GatherRegion = {Clip(r.xmin, HEX_COLUMNS - 1), Clip(r.xmax, HEX_COLUMNS - 1),
                    Clip(r.ymin, HEX_ROWS - 1), Clip(r.ymax, HEX_ROWS - 1)};
}

void AboAi_OpeningMoves()
{
    // Source zones are judged by their first cell and may have a gangplank; only the destination
    // must be a free zone of the computer's half.
    for (i32 z = 0; z < ZoneCount; ++z) {
        const BattleZone* from = ZoneWithCells(z);
        if (!from || AboAi_InPlayerHalf(from->cells[0]))
            continue;
        const BattleZone* to = nullptr;
        for (i32 k = 0; k < OPENING_ZONE_TRIES && !to; ++k) {
            // Up to OPENING_ZONE_TRIES draws; a zone with no destination found stays put.
            i32 other = Util_Random(ZoneCount);
            if (other != z)
                to = OwnFreeZone(other);
        }
        if (!to)
            continue;
        // All the zone's men are sent to the same single cell.
        i32 cell = RandomCellOf(*to);
        for (i32 k = 0; k < from->cellCount; ++k) {
            Fighter* f = AboFighter_Get(HexCells[from->cells[k]].occupant);
            if (f && Alive(HexCells[from->cells[k]].occupant) && !AboFighter_IsLocal(f))
                MoveOrder(f, cell, -1);
        }
    }
}
