// Mission objectives: their files, texts, evaluation and pursuit.
#pragma once

#include "platform/systypes.h"

enum : i32 { OBJ_PERIOD_DEFAULT = 63 };

// Frames between two evaluations of the player's objectives ([MANAGE]
// OBJ_TIME of the game-play file; below 1 takes the default).
extern i32 ObjTime;
// One bit per boat slot (boats 0 to 31, then 32 to 63) the player's
// objectives point at.
extern u32 ObjectiveTargetMask[2];

void Obj_Evaluate(i32 nation);
void Obj_MarkTargets();
void Obj_PursueAll(i32 nation);
i32 Obj_Period();
// The game-play file's OBJ_TIME into ObjTime.
void Obj_SetPeriod(i32 frames);

// The nation's objectives from an objective file (.pl or .IA); 0 when the
// file does not exist.
i32 Obj_LoadFile(const char* path, i32 nation);
// The objective message texts of a mission.
void Obj_ClearTexts();
void Obj_LoadTexts(i32 nation, i32 mission);
void Obj_FreeTexts();

// Set by the F1 key; the F1_PRESSED condition tests and clears it.
extern i32 ObjF1Pressed;

// The player's boat took a boat or town of the nation: the objective
// character of that nation may come aboard.
void Obj_OnCaptureByPlayer(i32 nation, i32 boat);

// The objective records of all 11 nations as a saved game keeps them
// (59136 bytes).
void Obj_PackAll(u8* out);
void Obj_UnpackAll(const u8* in);
