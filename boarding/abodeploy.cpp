/*
 * Lays out both crews of a boarding battle on the hex grid, then judges and records how the battle
 * ends. AboBattle_Deploy resets the two BattleSide tallies and sizes the fighter pool. It deploys
 * the top side before the bottom one: each side's men go out in groups of up to GROUP_SIZE_MAX
 * round an officer, from the side's own edge inward, spread over hex zones, with the leader placed
 * last. Record recounts fielded and alive men as fighters are created, and only the computer's
 * side gets BattleGroups. AboBattle_CheckEnd decides the end from those counts, and
 * AboBattle_WriteSurvivors scales them back onto the engagement's crews.
 */
#include "boarding/abodeploy.h"

#include <vector>

#include "boarding/aboai.h"
#include "boarding/aboauto.h"
#include "boarding/abobattle.h"
#include "boarding/aboengage.h"
#include "boarding/abofighter.h"
#include "boarding/abofighterstate.h"
#include "boarding/abohex.h"
#include "boarding/abopath.h"
#include "campaign/character.h"
#include "campaign/mission.h"
#include "engine/util.h"

// Role codes handed to AboFighter_Create for the three kinds of men a side fields.
enum : i32 { ROLE_SAILOR = 0, ROLE_OFFICER = 1, ROLE_LEADER = 2 };

// Any side number other than SIDE_LOCAL selects the opponent's tallies.
static BattleSide& Side(i32 side)
{
    return side == SIDE_LOCAL ? SideLocal : SideOpp;
}

// Returns null while BattleEngIdx names no active engagement, so callers must check before writing
// crews.
EngagementSide* AboBattle_EngagementSide(i32 side)
{
    if (!AboEngage_IsActive(BattleEngIdx))
        return nullptr;
    BoardingEngagement& e = EngagementTable[BattleEngIdx];
    // The same rule as the sides of the battle: side A is the local one
    // unless only side B is the player's.
    bool aIsLocal = e.sideA.nation == PlayerNation || e.sideB.nation != PlayerNation;
    bool wantA = side == SIDE_LOCAL ? aIsLocal : !aIsLocal;
    return wantA ? &e.sideA : &e.sideB;
}

// ---------------------------------------------------------------------------
// Deployment

// The top side starts from row 0, the bottom side from row 37. A local side
// holding a town or lair is the top one.
static i32 TopSide()
{
    return SideLocal.kind != SIDE_BOAT ? SIDE_LOCAL : SIDE_OPP;
}

// Counts neighbour cells that exist (index not negative) and are free; visited cells still count,
// so this scores open space round a cell, not unexplored space.
static i32 FreeNeighbours(i32 cell)
{
    i32 n = 0;
    for (i32 d = 0; d < HEX_DIRECTIONS; ++d) {
        i32 c = HexCells[cell].neighbour[d];
        if (c >= 0 && AboHex_IsFreeCell(c))
            ++n;
    }
    return n;
}

// Tests, without creating anyone, whether size men could stand from cell the way
// AboBattle_PlaceGroup lays them out: each step counts every free, unvisited neighbour of the
// current cell and moves on to the one with the most free neighbours. For size 9 in open ground
// the first step already counts 1 + 6 = 7 cells and the second reaches 9. Returns 0 for a missing
// grid, a cell out of range or taken, or a walk that runs out of new cells first.
i32 AboBattle_GroupFits(i32 size, i32 cell)
{
    if (!HexCells || cell < 0 || cell >= HEX_CELLS || !AboHex_IsFreeCell(cell))
        return 0;
    // A fresh visit stamp keeps marks from earlier tests from hiding cells in this one.
    AboHex_NewVisitStamp();
    AboHex_MarkVisited(cell);
    i32 count = 1, at = cell;
    while (count < size) {
        i32 best = -1, bestFree = -1;
        for (i32 d = 0; d < HEX_DIRECTIONS; ++d) {
            i32 c = HexCells[at].neighbour[d];
            if (c < 0 || !AboHex_IsFreeCell(c) || AboHex_Visited(c))
                continue;
            AboHex_MarkVisited(c);
            ++count;
            i32 free = FreeNeighbours(c);
            if (free > bestFree) {
                bestFree = free;
                best = c;
            }
        }
        if (best < 0)
            return 0;
        at = best;
    }
    return 1;
}

// Each created fighter counts as both fielded and alive and starts outside any group until
// JoinGroup sets one; a null fighter is not counted.
static void Record(i32 side, i32 fighter)
{
    BattleSide& s = Side(side);
    if (Fighter* f = AboFighter_Get(fighter)) {
        s.alive += 1;
        s.fielded += 1;
        f->group = -1;
    }
}

// A full group silently drops the fighter, who then keeps group -1.
static void JoinGroup(i32 group, i32 fighter)
{
    BattleGroup& g = BattleGroups[group];
    if (g.memberCount >= BATTLE_GROUP_MEMBERS)
        return;
    g.members[g.memberCount++] = fighter;
    AboFighter_Get(fighter)->group = group;
}

// Returns -1 once BATTLE_GROUPS_MAX groups exist; a new group holds position with no target and no
// destination.
static i32 NewGroup()
{
    if (BattleGroupCount >= BATTLE_GROUPS_MAX)
        return -1;
    BattleGroup& g = BattleGroups[BattleGroupCount];
    g = {};
    g.behaviour = GROUP_HOLD;
    g.target = -1;
    g.destination = -1;
    return BattleGroupCount++;
}

// Creates an officer at cell, then fills the group with sailors on the free neighbours of the
// current cell, stepping each time to the neighbour with the most free cells round it. Cell
// numbers are row * HEX_COLUMNS + column, and each man faces one of the three given facings at
// random.
void AboBattle_PlaceGroup(i32 size, i32 side, i32 cell, const i32 facings[3])
{
    BattleSide& s = Side(side);
    i32 officer = AboFighter_Create(cell % HEX_COLUMNS, cell / HEX_COLUMNS, s.officerKind,
                                    s.nation, facings[Util_Random(3)], ROLE_OFFICER);
    if (officer < 0)
        return;
    Record(side, officer);
    s.officers += 1;
    // Only the computer's side gets a group; when none is left its men are still placed,
    // ungrouped.
    i32 group = side == SIDE_OPP ? NewGroup() : -1;
    if (group >= 0)
        JoinGroup(group, officer);
    i32 placed = 1, at = cell;
    while (placed < size) {
        // The best neighbour is chosen before sailors go onto the collected cells, so the walk
        // carries on from a cell that has just been filled.
        i32 collected[HEX_DIRECTIONS], n = 0, best = -1, bestFree = -1;
        for (i32 d = 0; d < HEX_DIRECTIONS; ++d) {
            i32 c = HexCells[at].neighbour[d];
            if (c < 0 || !AboHex_IsFreeCell(c))
                continue;
            collected[n++] = c;
            i32 free = FreeNeighbours(c);
            if (free > bestFree) {
                bestFree = free;
                best = c;
            }
        }
        if (n == 0)
            break;   // boxed in: the group stays smaller
        for (i32 k = 0; k < n && placed < size; ++k) {
            i32 sailor = AboFighter_Create(collected[k] % HEX_COLUMNS, collected[k] / HEX_COLUMNS,
                                           s.sailorKind, s.nation, facings[Util_Random(3)],
                                           ROLE_SAILOR);
            if (sailor < 0)
                return;   // the pool or the sprite list is full
            Record(side, sailor);
            s.sailors += 1;
            ++placed;
            if (group >= 0)
                JoinGroup(group, sailor);
        }
        at = best;
    }
}

// Rows from the side's edge inward.
static i32 RowFromEdge(i32 side, i32 k)
{
    // For the top side row k counts from row 0, for the other from the last row: k = 2 gives row 2
    // or row HEX_ROWS - 3.
    return side == TopSide() ? k : HEX_ROWS - 1 - k;
}

static void FreeCellsOfRow(i32 row, std::vector<i32>& cells)
{
    cells.clear();
    for (i32 c = 0; c < HEX_COLUMNS; ++c)
        if (AboHex_IsFreeCell(row * HEX_COLUMNS + c))
            cells.push_back(row * HEX_COLUMNS + c);
}

// Lists the distinct zones of the cells in the order first met; its size is how many groups can
// start in separate zones.
static void ZonesOf(const std::vector<i32>& cells, std::vector<i32>& zones)
{
    zones.clear();
    for (i32 c : cells) {
        i32 z = HexCells[c].zone;
        bool seen = false;
        for (i32 y : zones)
            seen = seen || y == z;
        if (!seen)
            zones.push_back(z);
    }
}

// The first row from the edge whose free cells span as many zones as the
// side has groups; without one, the first row that has free cells, whose
// zones the groups then share.
static void CandidateRow(i32 side, i32 groups, std::vector<i32>& cells, std::vector<i32>& zones)
{
    // Keeps the first non-empty row as the fallback; when no row has a free cell both outputs come
    // back empty.
    std::vector<i32> first;
    for (i32 k = 0; k < HEX_ROWS; ++k) {
        FreeCellsOfRow(RowFromEdge(side, k), cells);
        if (cells.empty())
            continue;
        if (first.empty())
            first = cells;
        ZonesOf(cells, zones);
        if (static_cast<i32>(zones.size()) >= groups)
            return;
    }
    cells = first;
    ZonesOf(cells, zones);
}

// Any cell of the side's own half, from its edge, that holds the group; -1
// when none does (the crew never spills into the other side's half).
static i32 AnyFittingCell(i32 side, i32 size)
{
    // Only the rows from the side's edge up to the grid's middle are searched, column by column.
    for (i32 k = 0; k < HEX_ROWS / 2; ++k)
        for (i32 c = 0; c < HEX_COLUMNS; ++c) {
            i32 cell = RowFromEdge(side, k) * HEX_COLUMNS + c;
            if (AboBattle_GroupFits(size, cell))
                return cell;
        }
    return -1;
}

// Draws random cells of the candidate row up to DEPLOY_PICKS_MAX times. During the first
// DEPLOY_ZONE_PICKS draws a fitting cell is taken only when its zone has no group yet, and that
// zone is then marked, so groups spread over zones; later draws take any fitting cell. marked runs
// parallel to zones.
static i32 PickGroupCell(i32 side, i32 size, const std::vector<i32>& cells,
                         const std::vector<i32>& zones, std::vector<bool>& marked)
{
    if (!cells.empty())
        for (i32 pick = 0; pick < DEPLOY_PICKS_MAX; ++pick) {
            i32 cell = cells[Util_Random(static_cast<i32>(cells.size()))];
            if (!AboBattle_GroupFits(size, cell))
                continue;
            if (pick >= DEPLOY_ZONE_PICKS)
                return cell;
            for (size_t z = 0; z < zones.size(); ++z)
                if (zones[z] == HexCells[cell].zone && !marked[z]) {
                    marked[z] = true;
                    return cell;
                }
        }
    // An empty row, or DEPLOY_PICKS_MAX misses, falls back to scanning the side's half in order.
    return AnyFittingCell(side, size);
}

// Puts the side's leader on a random free cell of the first row from its edge that has one;
// s.leader stays -1 when no row has room or creation fails.
static void PlaceLeader(i32 side, const i32 facings[3])
{
    BattleSide& s = Side(side);
    s.leader = -1;
    std::vector<i32> cells;
    for (i32 k = 0; k < HEX_ROWS && cells.empty(); ++k)
        FreeCellsOfRow(RowFromEdge(side, k), cells);
    if (cells.empty())
        return;
    i32 cell = cells[Util_Random(static_cast<i32>(cells.size()))];
    i32 leader = AboFighter_Create(cell % HEX_COLUMNS, cell / HEX_COLUMNS, s.leaderKind, s.nation,
                                   facings[Util_Random(3)], ROLE_LEADER);
    if (leader < 0)
        return;
    Record(side, leader);
    s.leader = leader;
    if (side != SIDE_OPP)
        return;
    // The computer's leader leads the last group when it has room.
    i32 last = BattleGroupCount - 1;
    if (last >= 0 && BattleGroups[last].memberCount < BATTLE_GROUP_MEMBERS) {
        BattleGroup& g = BattleGroups[last];
        // The leader takes slot 0 and the former first member, the group's officer, moves to the
        // new last slot.
        g.members[g.memberCount++] = g.members[0];
        g.members[0] = leader;
        AboFighter_Get(leader)->group = last;
        return;
    }
    i32 group = NewGroup();
    if (group >= 0)
        JoinGroup(group, leader);
}

// Deploys one side: one man is kept back as leader and the rest form groups of at most
// GROUP_SIZE_MAX, each counting its officer.
static void DeploySide(i32 side, i32 fielded)
{
    static const i32 topFacings[3] = {HEX_SE, HEX_S, HEX_SW};
    static const i32 bottomFacings[3] = {HEX_NE, HEX_N, HEX_NW};
    const i32* facings = side == TopSide() ? topFacings : bottomFacings;
    // Ceiling of (fielded - 1) / GROUP_SIZE_MAX: 20 men give (19 + 8) / 9 = 3 groups, of 9, 9 and
    // 1.
    i32 groups = fielded > 1 ? (fielded - 1 + GROUP_SIZE_MAX - 1) / GROUP_SIZE_MAX : 0;
    std::vector<i32> cells, zones;
    CandidateRow(side, groups, cells, zones);
    std::vector<bool> marked(zones.size(), false);
    // A group that finds no cell ends the groups, but the leader is still placed.
    for (i32 remaining = fielded - 1; remaining > 0; remaining -= GROUP_SIZE_MAX) {
        i32 size = remaining < GROUP_SIZE_MAX ? remaining : GROUP_SIZE_MAX;
        i32 cell = PickGroupCell(side, size, cells, zones, marked);
        if (cell < 0)
            break;   // no room left on the grid for this side
        AboBattle_PlaceGroup(size, side, cell, facings);
    }
    PlaceLeader(side, facings);
}

void AboBattle_Deploy()
{
    // The planned numbers are read before the reset below, which zeroes fielded so Record can
    // count the men actually created; negative numbers count as none.
    i32 fieldedLocal = SideLocal.fielded > 0 ? SideLocal.fielded : 0;
    i32 fieldedOpp = SideOpp.fielded > 0 ? SideOpp.fielded : 0;
    BattleGroupCount = 0;
    for (BattleSide* s : {&SideLocal, &SideOpp}) {
        s->sailors = s->officers = 0;
        s->fielded = s->alive = 0;   // counted as the men are created
        s->leader = -1;
    }
    // Without a grid, men or a pool for both crews, the side tallies stay at zero.
    if (!HexCells || fieldedLocal + fieldedOpp <= 0 ||
        !AboFighter_CreatePool(fieldedLocal + fieldedOpp))
        return;
    // The top side deploys first and so takes its cells before the other side looks for room.
    i32 top = TopSide();
    DeploySide(top, top == SIDE_LOCAL ? fieldedLocal : fieldedOpp);
    DeploySide(1 - top, top == SIDE_LOCAL ? fieldedOpp : fieldedLocal);
    PathStartFighter = FighterPool->usedHead;
}

// ---------------------------------------------------------------------------
// The end of the battle

i32 AboBattle_LocalCaptainDead()
{
    // Only a leader of kind 0 that was created and is no longer alive counts; a side without a
    // leader never reports this.
    return SideLocal.leaderKind == 0 && SideLocal.leader >= 0 &&
                   !AboFighter_IsAlive(SideLocal.leader)
               ? 1
               : 0;
}

// The side surrenders when ratio, the enemy's living men over its own, reaches a threshold from
// AboTables; pirates never do. A living leader picks the captain or named threshold by leaderKind;
// without one, a side with no officers uses the sailors' threshold, otherwise the officers'. With
// the default tables, 5 men with officers but no leader facing 30 give 30 / 5 = 6, meeting the
// officers' 6.0.
i32 AboBattle_SideSurrenders(i32 side, double ratio)
{
    const BattleSide& s = Side(side);
    if (s.nation == NATION_INDEX_PIRATE)
        return 0;
    const float* t = AboTables.thresholds;
    double threshold;
    if (s.leader >= 0 && AboFighter_IsAlive(s.leader))
        threshold = s.leaderKind != 0 ? t[ABO_LEADER_CAPTAIN] : t[ABO_LEADER_NAMED];
    else
        threshold = s.officers <= 0 ? t[ABO_LEADER_SAILORS] : t[ABO_LEADER_OFFICERS];
    return ratio >= threshold ? 1 : 0;
}

static i32 Ends(BattleSide& winner, BattleSide& loser)
{
    winner.result = SIDE_WON;
    loser.result = SIDE_LOST;
    return 1;
}

i32 AboBattle_CheckEnd()
{
    // The local captain's death ends the battle at once without setting either side's result.
    if (AboBattle_LocalCaptainDead())
        return 1;
    // The opponent's wipe-out is checked first, so when both sides are down to nobody the local
    // side wins.
    if (SideOpp.alive <= 0)
        return Ends(SideLocal, SideOpp);
    if (SideLocal.alive <= 0)
        return Ends(SideOpp, SideLocal);
    // Both counts are above zero from here, so neither division is by zero; the opponent's
    // surrender is tried before the local side's.
    double local = SideLocal.alive, opp = SideOpp.alive;
    if (OppMaySurrender && AboBattle_SideSurrenders(SIDE_OPP, local / opp))
        return Ends(SideLocal, SideOpp);
    if (LocalMaySurrender && AboBattle_SideSurrenders(SIDE_LOCAL, opp / local))
        return Ends(SideOpp, SideLocal);
    return 0;
}

// Scales each engagement side's starting crew by the share of its fielded men still alive, and
// does nothing at all while LeaderKilled is set. 7 alive of 10 fielded with 45 at the start gives
// 31.5, written as 31.
void AboBattle_WriteSurvivors()
{
    if (LeaderKilled)
        return;
    for (i32 side : {SIDE_LOCAL, SIDE_OPP}) {
        EngagementSide* e = AboBattle_EngagementSide(side);
        const BattleSide& s = Side(side);
        if (!e)
            continue;
        // A side that fielded nobody gets zero crew, which also keeps the division below from
        // dividing by zero.
        if (s.fielded <= 0) {
            e->crew = 0;
            continue;
        }
        double men = static_cast<double>(s.alive) / s.fielded * e->crewAtStart;
        // Values from 2,000,000,000 up are clamped before the conversion to i32, and non-positive
        // ones become 0.
        i32 crew = men >= 2.0e9 ? 2000000000 : men > 0.0 ? static_cast<i32>(men) : 0;
        // A side with men standing keeps at least one, so the sea never
        // hands its ships to a crew of nobody.
        e->crew = s.alive > 0 && crew < 1 ? 1 : crew;
    }
}

// Writes fixed crews: none for the local side and LEADER_KILLED_OPP_CREW for the opponent, each
// only while the engagement is active.
void AboBattle_LeaderKilledOutcome()
{
    if (EngagementSide* local = AboBattle_EngagementSide(SIDE_LOCAL))
        local->crew = 0;
    if (EngagementSide* opp = AboBattle_EngagementSide(SIDE_OPP))
        opp->crew = LEADER_KILLED_OPP_CREW;
}

// ---------------------------------------------------------------------------
// The famous pirate leaders

// The famous leader aboard the first of the side's boats that carries one.
static i32 SpecialAboardAny(const i32* boats, i32 count)
{
    // No more than ENGAGEMENT_MAX_BOATS entries are read even when count is larger; 0 means no
    // such leader.
    for (i32 k = 0; k < count && k < ENGAGEMENT_MAX_BOATS; ++k)
        if (i32 who = Character_SpecialAboard(boats[k]))
            return who;
    return 0;
}

// Side A's boats are searched first; side B's only when the engagement is not against a town.
i32 AboBattle_SpecialCharacter()
{
    if (!AboEngage_IsActive(BattleEngIdx))
        return 0;
    const EngagementDescription& d = EngagementTable[BattleEngIdx].description;
    if (i32 who = SpecialAboardAny(d.boatsA, d.countA))
        return who;
    if (d.town < 0)
        return SpecialAboardAny(d.boatsB, d.countB);
    return 0;
}

// When a famous leader takes part, sets the group of the pirate nation's entry in the first row of
// PersoLooks to 11.
void AboBattle_SpecialLeaderLook()
{
    if (AboBattle_SpecialCharacter())
        PersoLooks[0 * 7 + NATION_INDEX_PIRATE].group = 11;
}
