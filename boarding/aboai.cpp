#include "boarding/aboai.h"

#include "boarding/abobattle.h"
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

void AboAi_AllAttack()
{
    // not yet built
}

void AboAi_GroupAttack(i32, i32)
{
    // not yet built
}
