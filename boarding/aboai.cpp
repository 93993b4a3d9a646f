#include "boarding/aboai.h"

#include "boarding/abobattle.h"
#include "boarding/abofighter.h"
#include "boarding/abohex.h"

BattleGroup BattleGroups[BATTLE_GROUPS_MAX] = {};
i32 BattleGroupCount = 0;

bool AboAi_InPlayerHalf(i32 cell)
{
    if (AboBattle_PlayerDefends())
        return cell >= 0 && cell < HEX_UPPER_CELLS;
    return cell > HEX_UPPER_CELLS && cell < HEX_CELLS;
}

void AboAi_Init()
{
    // not yet built
}

void AboAi_SetupRegion()
{
    // not yet built
}

void AboAi_OpeningMoves()
{
    // not yet built
}

void AboAi_MemberThink(Fighter*)
{
    // not yet built
}

void AboAi_GroupTick()
{
    // not yet built
}

static BattleGroup* Group(i32 g)
{
    return g >= 0 && g < BattleGroupCount && g < BATTLE_GROUPS_MAX ? &BattleGroups[g] : nullptr;
}

static i32 Members(const BattleGroup& group)
{
    return group.memberCount < 0 ? 0
           : group.memberCount > BATTLE_GROUP_MEMBERS ? BATTLE_GROUP_MEMBERS
                                                      : group.memberCount;
}

static Fighter* LivingMember(const BattleGroup& group, i32 k)
{
    Fighter* f = AboFighter_Get(group.members[k]);
    return f && f->state != FIGHTER_DEAD ? f : nullptr;
}

i32 AboAi_FirstLiving(i32 g)
{
    const BattleGroup* group = Group(g);
    for (i32 k = 0; group && k < Members(*group); ++k)
        if (LivingMember(*group, k))
            return group->members[k];
    return -1;
}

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
    i32 dead = 0;
    for (i32 k = 0; k < Members(*group); ++k)
        if (!LivingMember(*group, k))
            dead += 1;
    return dead * 100 / Members(*group);
}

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

void AboAi_GroupAttack(i32 g, i32 target)
{
    BattleGroup* group = Group(g);
    const Fighter* t = AboFighter_Get(target);
    if (!group || !t)
        return;
    group->target = target;
    group->destination = -1;
    for (i32 k = 0; k < Members(*group); ++k) {
        Fighter* m = LivingMember(*group, k);
        if (!m || m->targetJump >= 0)
            continue;
        m->target = target;
        m->targetColumn = t->column;
        m->targetRow = t->row;
        m->order = ORDER_ATTACK;
        m->savedOrder = ORDER_NONE;
        m->replanAttack = 1;
        m->targetJump = -1;
        m->retries = -1;
        m->pathLength = 0;
        m->autoOrder = 0;
    }
}

void AboAi_GroupMove(i32 g, i32 cell)
{
    BattleGroup* group = Group(g);
    if (!group || cell < 0 || cell >= HEX_CELLS)
        return;
    group->destination = cell;
    group->engaged = 0;
    group->target = -1;
    for (i32 k = 0; k < Members(*group); ++k) {
        Fighter* m = LivingMember(*group, k);
        if (!m)
            continue;
        m->orderColumn = cell % HEX_COLUMNS;
        m->orderRow = cell / HEX_COLUMNS;
        m->order = ORDER_MOVE;
        m->savedOrder = ORDER_NONE;
        m->replanMove = 1;
        m->targetJump = -1;
        m->retries = -1;
        m->pathLength = 0;
        m->autoOrder = 0;
    }
}
