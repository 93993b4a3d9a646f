// The sea side of a boarding battle for the benchmarks: a headless program
// on the generated sea, two grappled boats of the player's nation (1) and of
// nation 2 with their crews, and their engagement handed to the battle
// (BattleEngIdx). Kept apart from the battle's own headers, whose order
// names the sea's would clash with.
#pragma once

#include <string>

// The directory of the program; empty when any of it could not be set up.
std::string BattleScene_Start(const char* name, int crew);
void BattleScene_Free();
