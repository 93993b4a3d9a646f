// Town forts: scanning for targets and their shots.
#pragma once

#include "platform/systypes.h"

void Fort_ScanUpdate();
void Fort_UpdateShots();
