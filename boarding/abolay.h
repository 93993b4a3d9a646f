// Drawing of the boarding battle's screen, and the rubber band that the sea
// map input shares with it.
#pragma once

#include "engine/pool.h"
#include "platform/systypes.h"

struct AnmFrame;

enum : u16 { RUBBER_BAND_COLOUR = 0x7FFF };

// A one-pixel white outline through the corners (x1, y1) and (x2, y2), in
// any order, into the ViewBuffer of pitch pixels a row. Only what lies
// inside that buffer is drawn; nothing when its height is not known.
void AboLay_DrawRectFrame(i32 x1, i32 y1, i32 x2, i32 y2, i32 pitch);

// The battle's six sprite lists: 0 gangplanks, jump points and the move
// marker; 1 decor and fighters (drawn through the cells); 2 smoke; 3 men in
// the air; 4 markers; 5 the mouse cursor (screen coordinates).
enum : i32 { ABO_LISTS = 6, ABO_LIST_CURSOR = 5, ABO_VIEW_WIDTH = 608, ABO_VIEW_HEIGHT = 600,
             ABO_SCREEN_PITCH = 800 };
enum : u32 { ERR_ABO_LIST_FULL = 0x100B00A0 };

struct BattleSprite {
    PoolLink link;
    i32 x, y;
    AnmFrame* frame;
    const u16* palette;
};

extern RecordPool* AboLists[ABO_LISTS];

i32 AboLay_CreateLists();
void AboLay_FreeLists();
// The new entry's index, or -1 (reported) when the list is full or absent.
i32 AboLay_AddSprite(AnmFrame* frame, i32 list, const u16* palette, i32 x, i32 y);
// -1, or an index not in use, removes nothing.
void AboLay_RemoveSprite(i32 list, i32 index);
BattleSprite* AboLay_Sprite(i32 list, i32 index);   // null for -1
// The sprite with its hot spot at its position (less the camera in world
// mode), clipped to the 608 x 600 view of the 800-wide ViewBuffer; mixed
// runs at half their level. 1 when its box touches the view.
i32 AboLay_DrawSprite(const BattleSprite* entry, i32 world);

// The battle's background into the 800-wide screen: 600 rows of 608 pixels
// from world pixel (x, y), the band's rows from the background (its sea
// pixels and every row outside the band from the sea texture phase, 1024
// wide, 33 stored rows, each band of 32 rows shifted against the one above).
// Without a texture the sea is 0.
void Draw_abo(i32 x, i32 y, const u16* ptr_graph, u16* ptr_dest, const u16* ptr_bitmap,
              i32 wat_curs);

struct Fighter;
// The camera on the fighter's cell: its pixel less (304, 300), held to
// x 0..1311 and y 0..599. Nothing for no fighter.
void AboLay_CentreOn(const Fighter* fighter);

// The battle's frames: the view and panel, with the one-button or the
// two-button message box over them; then the screen gets the picture.
void AboLay_DrawFrame();
void AboLay_DrawFrameWithEndBox();
void AboLay_DrawFrameWithChoiceBox();
void AboLay_Present();
void AboLay_CentreOnLeader();
