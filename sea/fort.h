// Town forts: scanning for targets and their shots.
#pragma once

#include "platform/systypes.h"

void Fort_ScanUpdate();
void Fort_UpdateShots();

// The fort range of a town of the player lit, or covered again.
void Fort_RevealRange(i32 town);
void Fort_HideRange(i32 town);

// Mission start and end.
void Fort_Init();
void Fort_ScanInit();
void Fort_ScanFree();
void Fort_Free();
