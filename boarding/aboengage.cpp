#include "boarding/aboengage.h"

void AboEngage_LoadTables()
{
    // not yet built
}

void AboEngage_Update()
{
    // not yet built
}

i32 AboEngage_PanelAtMouse()
{
    // not yet built
    return -1;
}

i32 AboEngage_WaitScreenKind()
{
    // not yet built
    return 1;
}

i32 AboEngage_PlayerInvolved()
{
    // not yet built
    return 0;
}

// not yet built: its owner sets it
i32 BoardingStartFlag = 0;

void AboEngage_HoldBoat(i32)
{
    // not yet built
}

void AboEngage_BoatBoardsBoat(i32, i32)
{
    // not yet built
}

void AboEngage_OnMarkerClick()
{
    // not yet built
}

void AboEngage_CentreOnTown()
{
    // not yet built
}

void AboEngage_ResetAll()
{
    // not yet built
}

void AboEngage_BoatAssaultsTown(i32)
{
    // not yet built
}

i32 AboEngage_JoinTownAssault(i32)
{
    // not yet built
    return 0;
}

i32 AboEngage_FindTownAssault(i32)
{
    // not yet built
    return -1;
}

i32 AboEngage_DeselectBoat(i32)
{
    // not yet built
    return 0;
}
