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

void AboMsg_Init();
void AboMsg_Draw();
void AboMsg_Free();
