// Town forts: scanning for targets and their shots.
#pragma once

#include "platform/systypes.h"

void Fort_ScanUpdate();
void Fort_UpdateShots();

// Mission start and end.
void Fort_Init();
void Fort_ScanInit();
void Fort_ScanFree();
void Fort_Free();
