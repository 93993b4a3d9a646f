// Debris, smoke and wrecks.
#pragma once

#include "platform/systypes.h"

// Smoke (kind 1) or fire (kind 2) attached to the boat.
void Debris_AttachSmoke(i32 slot, i32 kind);
