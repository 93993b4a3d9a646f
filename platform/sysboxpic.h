// Inside the platform layer only: the picture of a message box, drawn by
// the program itself in the dot font, so that a box shows its text and its
// buttons wherever the game's own frames show (a bare X server without
// fonts or a window manager included).
#pragma once

#include <string>
#include <vector>

#include "platform/systypes.h"

struct SysBoxChoice {
    i32 answer;          // what the box returns when it is chosen
    const char* label;
};

struct SysBoxButton {
    i32 answer;
    SysRect rect;        // in the picture's pixels, right and bottom excluded
};

struct SysBoxPicture {
    i32 width = 0, height = 0;
    std::vector<u32> argb;   // rows packed, 0xAARRGGBB
    std::vector<SysBoxButton> buttons;
};

// Title band, the text's lines (cut at line feeds, long ones wrapped) and
// the buttons along the bottom, the highlighted one framed twice. Texts are
// UTF-8; characters the dot font lacks show as a small box.
void SysBoxPic_Paint(const char* titleUtf8, const char* textUtf8,
                     const std::vector<SysBoxChoice>& choices, int highlighted, SysBoxPicture* out);
// The index of the button under a point of the picture, -1 for none.
int SysBoxPic_ButtonAt(const SysBoxPicture& picture, i32 x, i32 y);
