// The sea game's own pictures: the wind vane and the wait pictures.
#pragma once

#include <string>

bool SeaSet_Generate(const std::string& root);
