#include "boarding/abopanel.h"

void AboPanel_ClearPictures()
{
    // not yet built
}

void AboPanel_LoadPictures()
{
    // not yet built
}

void AboPanel_FreePictures()
{
    // not yet built
}

// not yet built: its loader fills it
EngagementPanelPicture EngagementPanelPictures[ENGAGEMENT_PANEL_PICTURES] = {};

void AboPanel_DrawSide(i32, i32, i32, i32, i32, i32, u16*, i32, i32, const char*)
{
    // not yet built
}

i32 AboPanel_HitAuto(i32, i32, i32)
{
    // not yet built
    return 0;
}

i32 AboPanel_HitTactical(i32, i32, i32)
{
    // not yet built
    return 0;
}

void AboPanel_Draw()
{
    // not yet built
}

BattlePicture BattlePictureSlots[BATTLE_PICTURE_SLOTS] = {};

void AboPanel_ClearSlots()
{
    // not yet built
}

void AboPanel_FreeSlots()
{
    // not yet built
}

void AboPanel_LoadSidePictures()
{
    // not yet built
}

void AboPanel_SideTexts()
{
    // not yet built
}

void AboPanel_LoadMessagePictures()
{
    // not yet built
}

void AboPanel_FreeMessagePictures()
{
    // not yet built
}

void AboPanel_ComputeBalanceOffset()
{
    // not yet built
}
