// Wrecks and the smoke of damaged boats.
#pragma once

#include "platform/systypes.h"

void Debris_AttachSmoke(i32 slot, i32 state);

// Mission start and end.
void Debris_LoadAnims();
void Debris_FreeAnims();

// The wreck of a boat that sinks.
void Debris_SpawnWreck(i32 slot);
