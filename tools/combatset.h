// The combat animations of the data set: the broadside's muzzle smoke
// "DATA\tir.anm" (16 sequences of 8 frames, sequence k a puff on the side its
// battery fires to at heading k) and the forts' "DATA\TIR_FORT.ANM" (8 x 8,
// sequence s a puff along the muzzle of smoke sequence s).
#pragma once

#include <string>

#include "tools/anmwriter.h"

enum : int { COMBATSET_PUFF_FRAMES = 8, COMBATSET_SHOT_SEQUENCES = 16, COMBATSET_FORT_SEQUENCES = 8 };

// Frame f of a puff drifting along (dx, dy); the hot spot is the centre.
AnmPicture CombatSet_PuffPicture(double dx, double dy, int frame);
bool CombatSet_Generate(const std::string& root);
