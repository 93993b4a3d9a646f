// The one-line help text at the bottom of the office screen.
#pragma once

#include "platform/systypes.h"

struct HelpBannerRecord {
    i32 x, y, width, height;
    u16 colour;
    u16* saved;    // the screen block under the banner
    i32 message;   // help text shown, -1 none
};

extern HelpBannerRecord HelpBanner;

void Banner_Init();
void Banner_Free();
void Banner_ShowMessage(i32 n);
void Banner_ShowText(const char* text);
void Banner_SaveBackground();
void Banner_RestoreBackground();
