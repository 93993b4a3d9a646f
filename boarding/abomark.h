// Markers over the computer's fighters in the boarding battle: the inspected
// enemy and the men just hit.
#pragma once

#include "platform/systypes.h"

struct Fighter;

enum : i32 { HIT_MARKERS_MAX = 200, HIT_MARKER_MS = 2500 };

struct HitMarker {
    i32 fighter;
    u32 time;   // millisecond clock of the hit
};
extern HitMarker HitMarkers[HIT_MARKERS_MAX];
extern i32 HitMarkerCount;
// The enemy shown on request, -1 none.
extern i32 InspectedEnemy;

void AboMark_Init();
void AboMark_Free();
// hit 0 inspects the fighter; 1 marks a hit (not on the inspected enemy, a
// man already marked or a selected one; a 201st is refused).
void AboMark_Enemy(Fighter* fighter, i32 hit);
// The inspection or the hit mark of the fighter; null does nothing.
void AboMark_Remove(Fighter* fighter);
i32 AboMark_HasHit(const Fighter* fighter);
// Hit marks older than 2500 ms at now are removed.
void AboMark_Expire(u32 now);
// The inspected and the hit enemies' markers and health bars; old hit marks
// go.
void AboMark_DrawOverlays();
