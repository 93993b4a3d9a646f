// The engagement panel pictures shown while the player's boats board.
#pragma once

#include "platform/systypes.h"

void AboPanel_ClearPictures();
void AboPanel_LoadPictures();
void AboPanel_FreePictures();
