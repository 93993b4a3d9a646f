// The battle's on-screen message: one line on a parchment near the bottom
// of the view, shown for the frames the message timer has left.
#pragma once

#include "platform/systypes.h"

struct FontFile;

enum : i32 { ABO_MSG_TEXT = 100, ABO_MSG_FRAMES = 30 };

extern char MessageText[ABO_MSG_TEXT];
extern FontFile* MessageFont;
extern i32 MessageShown;
extern i32 MessageTimer;   // 30 when the program starts, kept across battles

// Replaces the message shown (cut to 99 characters); the timer goes on.
void AboMsg_Post(const char* text, FontFile* font);
void AboMsg_Tick();

enum : i32 { ABO_MSG_X = 32, ABO_MSG_Y = 532, ABO_MSG_TEXT_X = 60, ABO_MSG_TEXT_Y = 542,
             ABO_MSG_TEXT_WIDTH = 462 };
enum : u16 { ABO_MSG_COLOUR = 13606 };

// "PARCHMNT\MESSAGE.TGA", the message's parchment; a box tells when it is
// missing.
void AboMsg_Init();
// The parchment at (32, 532) and the text justified on it, both held to the
// 608 x 600 view.
void AboMsg_Draw();
void AboMsg_Free();
