// The animated sea: open-sea cells are cut from a 1024-pixel-wide sea
// picture that drifts sideways one pixel a tick and breathes between its two
// key frames through seven blended phases.
#pragma once

#include "platform/systypes.h"

struct TgaImage;

enum : i32 {
    SEA_WIDTH = 1024,          // pixels of a row
    SEA_KEY_ROWS = 32,         // rows of a key frame and of a phase's picture
    SEA_PHASE_ROWS = 33,       // a phase's rows: row 32 repeats row 0
    SEA_PHASE_PIXELS = SEA_WIDTH * SEA_PHASE_ROWS,
    SEA_PHASES = 7,
    SEA_PICTURE_HEIGHT = 2 * SEA_KEY_ROWS,   // key frame A above key frame B
    SEA_DRIFT_START = 512,
    SEA_DRIFT_WRAP = 1024,     // drift 0 steps to this; drawing takes it modulo 1024
};
// A sea picture that is not 16-bit 1024 x 64 (detail: its path).
enum : u32 { ERR_SEA_PICTURE = 0x10010003 };

// The phase drawn now, with the first and last phase it turns at and the
// way it is going (1 forward). All null while no texture is held.
struct SeaPhaseRecord {
    const u16* current;
    const u16* first;
    const u16* last;
    i32 forward;
};

// The seven phases one after another, SEA_PHASE_PIXELS each; null when none.
extern u16* SeaTexture;
extern SeaPhaseRecord SeaPhase;
// Counts down from 512 through 0 to 1024 and on; the map drawing reads it.
extern i32 SeaDrift;

// name is the default picture; unless keepName is set, the map bank's own
// sea picture takes its place. A texture still held is freed first. A
// picture that cannot be loaded leaves no texture; one of the wrong size is
// reported and refused.
void SeaTex_Load(const char* name, i32 keepName);
// The same from a decoded picture, which it frees; path names it in the
// report.
void SeaTex_LoadPicture(TgaImage* picture, const char* path);
void SeaTex_Free();
// The mission reset: no phase and no drift (a texture still held stays
// held until SeaTex_Free).
void SeaTex_ResetPhase();

// Phase k - 1 (k = 1 to 7) at blend level 4k from A (the source's rows
// 0-31) to B (rows 32-63), per 5-bit channel, each followed by its row 0.
void ExpandPhases(const u16* source, u16* destination);

// One tick, when drawing and the sea animation are both on: the map
// palettes on even frames, then the drift, then the phase.
void SeaTex_Update();
void SeaTex_StepDrift();
// 0, 1, ..., 6, 6, 5, ..., 0, 0, 1, ...
void SeaTex_StepPhase();
