// Presenting program buffers on the display, and the map-view buffer.
#pragma once

#include "platform/sysdisplay.h"   // SCREEN_WIDTH, SCREEN_HEIGHT
#include "platform/systypes.h"

enum : i32 { VIEW_BUFFER_WIDTH = 640, VIEW_BUFFER_HEIGHT = 640 };
// The screen's split: the shown part of the map view on the left, the panel
// on the right.
enum : i32 {
    VIEW_SHOWN_WIDTH = 608,
    VIEW_SHOWN_HEIGHT = SCREEN_HEIGHT,
    PANEL_X = VIEW_SHOWN_WIDTH,
    PANEL_WIDTH = SCREEN_WIDTH - PANEL_X,
    PANEL_HEIGHT = SCREEN_HEIGHT,
};
enum : u32 { VIEW_BUFFER_BYTES = 640 * 640 * 2 };
enum : i32 { BATTLE_BUFFER_WIDTH = 800, BATTLE_BUFFER_HEIGHT = 600 };

// The 640 x 640 map-view work buffer (an 800 x 600 one during a boarding
// battle) and the 192 x 600 right-hand panel.
extern u16* ViewBuffer;
extern u16* PanelBuffer;

void Blit_PresentRect(const u16* picture, i32 x, i32 y, i32 width, i32 height);
void Blit_PresentFullScreen(const u16* picture);
void Blit_PresentPanel();
// Copies a rectangle of the panel to the already locked surface at
// (608 + x, y); returns the surface address behind the last pixel written.
u16* Blit_PanelRectToSurface(i32 x, i32 y, i32 width, i32 height);
void Blit_PresentPanelRect(i32 x, i32 y, i32 width, i32 height);

// Rectangle copies between 16-bit buffers (pitches in pixels); the keyed
// copy leaves the destination wherever the source pixel equals key.
void Blit_CopyRect(const u16* source, u16* destination, i32 width, i32 height, i32 sourcePitch,
                   i32 destinationPitch);
void Blit_CopyRectKeyed(const u16* source, u16* destination, i32 width, i32 height,
                        i32 sourcePitch, i32 destinationPitch, u16 key);
// One row: out takes the picture's pixels where they are not key and
// under's where they are; out may be under itself.
void Blit_KeyedRow(const u16* picture, const u16* under, u16* out, i32 width, u16 key);

int Blit_AllocViewBuffer();
// The boarding battle draws the whole 800 x 600 screen into the view buffer.
int Blit_AllocBattleBuffer();
void Blit_FreeViewBuffer();
