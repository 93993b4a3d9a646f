#include "sea/view.h"

i32 FollowedNation = 1;
