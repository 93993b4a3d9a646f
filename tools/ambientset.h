// The data set's effects and ambient life: the effect kinds, the workers,
// the wreck, the wakes, the clouds, the gulls and the whales, and the fixed
// palettes they are drawn with. The explosions, the clouds, the wakes, the
// barrel and the sea animals each draw a block of colours no other palette
// of the set holds, so a screenshot tells them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/anmwriter.h"
#include "tools/palwriter.h"

enum : int { AMBIENTSET_OWN_FIRST = 0xC0, AMBIENTSET_OWN_COUNT = 10 };
// The water splash's colours in "Expl1": the sea picture's own blues, from
// the crest's foam down to the darker water at the column's foot.
enum : int { AMBIENTSET_SPLASH_FIRST = 0xD0, AMBIENTSET_SPLASH_COUNT = 6 };
enum : int { AMBIENTSET_WAKE_SEQUENCES = 16, AMBIENTSET_WAKE_FRAMES = 8, AMBIENTSET_WAKE_LENGTH = 36 };

// The own colours of a palette ("Nuage1", "ani_mer", "new_wake", "Expl1",
// "tonn"); empty for another name.
std::vector<uint16_t> AmbientSet_OwnColours(const std::string& palette);
// The splash's colours, AMBIENTSET_SPLASH_COUNT of them, lightest first.
std::vector<uint16_t> AmbientSet_SplashColours();
// A foam trail for heading h (0 north, clockwise), pointing away from it.
AnmPicture AmbientSet_WakePicture(int heading, int frame, int* hotX, int* hotY);
bool AmbientSet_Generate(const std::string& root);
