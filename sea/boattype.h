// Boat types read from the boat-type data file, and boat sprites.
#pragma once

#include "platform/systypes.h"

void BoatType_LoadAll();
void BoatType_FreeAll();
void BoatSprite_LoadAnims();
void BoatSprite_FreeAnims();
i32 BoatType_SightRadius(i32 type);
