// The message window's pictures (the status strip, the page and scroll
// buttons, the close button and the check mark) and the alert icons'
// animations.
#pragma once

#include <string>

#include "tools/anmwriter.h"
#include "tools/frontset.h"

enum : int { MESSAGESET_ICON_SIDE = 24, MESSAGESET_ICON_FRAMES = 4, MESSAGESET_BUTTON_SIDE = 18 };

// The alert icon of animation anim (0 AL_NAVI ... 7 AL_VESP), frame f:
// palette indices 0 to 15 only, an opaque body over the middle 12 x 12.
AnmPicture MessageSet_AlertIcon(int anim, int frame);
// A window button: kind 0 previous, 1 next, 2 scroll up, 3 scroll down,
// 4 close; variant 0 P, 1 N, 2 L.
Canvas MessageSet_Button(int kind, int variant);

bool MessageSet_Generate(const std::string& root);
