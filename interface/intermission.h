// The start screen (state 3), the end-of-mission screens (state 5) and the
// closing transition.
#pragma once

#include "platform/systypes.h"

// 1 when a won mission leads straight on to the next mission of its series.
extern i32 CampaignContinues;

enum : i32 { SCREEN_WIDTH_PX = 800, SCREEN_HEIGHT_PX = 600 };
// The result screens' words (mission accomplished or failed): black, then
// their colour a pixel right and down, on the row given.
enum : i32 { RESULT_TEXT_Y = 496 };
enum : u16 { RESULT_SHADOW_COLOUR = 0, RESULT_TEXT_COLOUR = 0x1400 };

// What a mission's end leads to.
struct ResultRoute {
    i32 nextMission;
    i32 campaignContinues;   // -1: left as it was (a lost mission)
    const char* picture;     // under the data directory
    i32 tutorialPage;        // 1 .. 4 after a training win, else 0
    i32 fadeMusic;           // the nation's last campaign mission was won
    i32 extro;               // the campaign has just been completed
};

ResultRoute Intermission_Route(i32 mission, i32 result, i32 lastMission);

// An 800 x 600 picture in a registered buffer; one of another size, or
// missing, gives a black screen.
u16* Intermission_LoadScreen(const char* path);

void Intermission_StartEnter();
void Intermission_StartRun();
void Intermission_StartLeave();
void Intermission_ResultRun();
void Intermission_ResultLeave();
void Intermission_CloseSquares(i32 pattern);
// The counter a square of the closing transition starts from (tile 0 .. 191).
i32 Intermission_SquareStart(i32 pattern, i32 tile);
