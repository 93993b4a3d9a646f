// The boarding panels' pictures: the engagement panel shown at sea (its
// background, buttons and crew tokens; the flags are the dashboard's) and
// the battle's side panel, portraits, crew pictures and message box.
#pragma once

#include <string>

#include "tools/frontset.h"

enum {
    ABOPANELSET_FOND_W = 186, ABOPANELSET_FOND_H = 100,
    ABOPANELSET_BUTTON_W = 56, ABOPANELSET_BUTTON_H = 30,
    ABOPANELSET_TOKEN_W = 14, ABOPANELSET_TOKEN_H = 18,
    ABOPANELSET_MESS_W = 386, ABOPANELSET_MESS_H = 160,
    ABOPANELSET_MSGBTN_W = 120, ABOPANELSET_MSGBTN_H = 32,
    ABOPANELSET_CREW_W = 48, ABOPANELSET_CREW_H = 48,
    ABOPANELSET_PORTRAIT_W = 88, ABOPANELSET_PORTRAIT_H = 84,
};

// The picture written under that name (its base name, as the game names it),
// so tests can compare a screen against it.
Canvas AboPanelSet_Picture(const std::string& baseName);
bool AboPanelSet_Generate(const std::string& root);
