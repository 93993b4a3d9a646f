// The generated sea the benchmarks share: a 512 x 512 map of many islands
// (fixed layout, no draw), with its old chart and companions, written into
// a bench's directory and loaded with its occupancy map.
#pragma once

#include <string>

enum : int { SEA_SCENE_CELLS = 512 };

// A headless program in a fresh bench directory (a temporary folder of that
// name), with the defaults set and error boxes silenced; gives the directory.
std::string SeaScene_StartHeadless(const char* name);

// The terrain banks and the map set "maps\MAP1" under root.
bool SeaScene_Write(const std::string& root);
// The map, its old chart and the occupancy map (the configuration read
// first); false when the map does not load.
bool SeaScene_Load(const std::string& root);
void SeaScene_Free();
