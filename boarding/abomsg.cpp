#include "boarding/abomsg.h"

#include <cstdio>

char MessageText[ABO_MSG_TEXT] = {};
FontFile* MessageFont = nullptr;
i32 MessageShown = 0;
i32 MessageTimer = ABO_MSG_FRAMES;

void AboMsg_Post(const char* text, FontFile* font)
{
    std::snprintf(MessageText, sizeof(MessageText), "%s", text ? text : "");
    MessageFont = font;
    MessageShown = 1;
}

// A message that replaces a shown one gets only the frames left.
void AboMsg_Tick()
{
    if (!MessageShown)
        return;
    MessageTimer -= 1;
    if (MessageTimer < 1) {
        MessageShown = 0;
        MessageTimer = ABO_MSG_FRAMES;
    }
}

void AboMsg_Init()
{
    // not yet built
}

void AboMsg_Draw()
{
    // not yet built
}

void AboMsg_Free()
{
    // not yet built
}
