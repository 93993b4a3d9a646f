/*
 * Draws one frame of the sea view into the off-screen view buffer, then copies the shown part of
 * it to the display. Layer_RenderWorldFrame draws in three passes: the map cells and the layers
 * under the fog, then the dots, then the layers, fog, labels and markers over them, then the
 * minimap, panels, messages and the edge picture. Layer_PresentWorldFrame copies a window of the
 * buffer, placed by the clamped sub-cell offset, in the screen's 555 or 565 format. The minimap's
 * breathing frame and blinking dots keep their state in globals, so each frame advances them one
 * step.
 */
#include "game/worldframe.h"

#include <cstdio>
#include <cstring>

#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/cursor.h"
#include "engine/display.h"
#include "engine/dxddraw.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/layer.h"
#include "engine/pixel.h"
#include "engine/ssliste.h"
#include "engine/text.h"
#include "engine/util.h"
#include "interface/alert.h"
#include "interface/dash.h"
#include "interface/flashlib.h"
#include "interface/mapinput.h"
#include "interface/minimap.h"
#include "interface/msgwin.h"
#include "interface/parchment.h"
#include "sea/boattab.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/view.h"
#include "sea/wake.h"
#include "sea/world.h"

// Pixels of the edge picture equal to this value are left out by the keyed copy.
enum : u16 { EDGE_PICTURE_KEY = 0x7C1F };
// How far the part of the view buffer the screen shows may move.
constexpr i32 SHOWN_MAX_LEFT = i32{VIEW_BUFFER_WIDTH} - VIEW_SHOWN_WIDTH;
constexpr i32 SHOWN_MAX_TOP = i32{VIEW_BUFFER_HEIGHT} - VIEW_SHOWN_HEIGHT;

// ---------------------------------------------------------------------------
// Ship labels

static const u16 NationLabelColours[BOAT_NATIONS + 1] = {
    0x3DEF, 0x7C00, 0x01FF, 0x03E0, 0x7FE0, 0x7DE0, 0x7FFF, 0x3DEF, 0x3DEF, 0x3DEF, 0x3DEF,
};

// Cells are 32 pixels square, so x 70 falls in column 2. A negative position, a position off the
// grid, or a missing grid counts as unexplored.
static bool CellExplored(i32 x, i32 y)
{
    if (!MapGrid || x < 0 || y < 0)
        return false;
    i32 column = x >> 5;
    i32 row = y >> 5;
    if (column >= MapWidth || row >= MapHeight)
        return false;
    return (MapGrid[row * MapWidth + column] & CELL_EXPLORED) != 0;
}

// A longer label must start further left to fit. Up to 5 characters the limit is 560, up to 15 it
// is 520, and beyond that 480.
static i32 LabelRightBound(i32 length)
{
    if (length <= 5)
        return 560;
    return length <= 15 ? 520 : 480;
}

// Only the text's start point is tested. A line outside these bounds is dropped whole, not
// clipped.
static bool LabelInBounds(i32 x, i32 y, i32 right)
{
    return x >= 32 && x <= right && y >= 32 && y <= 560;
}

i32 Layer_ShipLabelLines(const BoatRecord* boat, ShipLabelLine lines[2])
{
    // A boat gets no label when labels are off or its sprite was not drawn this frame. A faded-out
    // boat, or one on an unexplored cell, gets none either.
    if (ShipLabelMode == SHIP_LABELS_NONE || !(boat->head.pick & SPRITE_DRAWN))
        return 0;
    if ((boat->head.fade & SPRITE_FADE_MASK) == 0 || !CellExplored(boat->head.x, boat->head.y))
        return 0;
    // The stored name need not end in a terminator, so the copy is cut at its last byte.
    char name[BOAT_NAME_SIZE];
    std::memcpy(name, boat->name, sizeof name);
    name[BOAT_NAME_SIZE - 1] = 0;
    // The player's boats that do not engage on their own read "-name-".
    bool ownHeld = boat->nation == PlayerNation && boat->autoFight[1] == 0;
    ShipLabelLine label;
    std::snprintf(label.text, sizeof label.text, ownHeld ? "-%s-" : "%s", name);
    i32 length = static_cast<i32>(std::strlen(label.text));
    i32 viewX = boat->head.x - ViewState.scrollX * 32;
    // Scroll is counted in cells, hence the factor of 32. Each character beyond 4 moves the start
    // 4 pixels left: a 6-character name starts 8 pixels left of the boat's x. The text sits 65
    // pixels above the boat.
    label.x = viewX + (4 - length) * 4;
    label.y = boat->head.y - ViewState.scrollY * 32 - 65;
    label.colour = boat->nation <= BOAT_NATIONS ? NationLabelColours[boat->nation] : 0x3DEF;
    i32 right = LabelRightBound(length);
    i32 count = 0;
    // The name and crew lines are bounds-tested separately, so the crew line can appear without
    // the name.
    if (LabelInBounds(label.x, label.y, right))
        lines[count++] = label;
    if (ShipLabelMode == SHIP_LABELS_CREWS) {
        ShipLabelLine crew = label;
        // The crew line uses the nation-scaled count of men. It sits 30 pixels right of the boat
        // and 70 below the name, which puts it 5 pixels below the boat's y.
        std::snprintf(crew.text, sizeof crew.text, "%d",
                      Nation_ScaleMen(boat->stock[GOODS_MEN], boat->nation));
        crew.x = viewX + 30;
        crew.y = label.y + 70;
        if (LabelInBounds(crew.x, crew.y, right))
            lines[count++] = crew;
    }
    return count;
}

static void DrawShipLabels()
{
    if (ShipLabelMode == SHIP_LABELS_NONE)
        return;
    // Walks boat list 0 by its next links. The slot range check and the BOAT_SLOTS step cap end
    // the walk on a bad link or a loop. Free slots are skipped.
    i32 slot = BoatListHead[0];
    for (i32 steps = 0; slot >= 0 && slot < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
        const BoatRecord& boat = BoatTable[slot];
        ShipLabelLine lines[2];
        i32 count = boat.type == BOAT_FREE_TYPE ? 0 : Layer_ShipLabelLines(&boat, lines);
        for (i32 i = 0; i < count; ++i) {
            const ShipLabelLine& line = lines[i];
            // A colour-0 shadow goes one pixel down-right first, then the text is drawn over it in
            // the nation's colour.
            Text_DrawTo(FontSmall, line.text, ViewBuffer, line.x + 1, line.y + 1,
                        VIEW_BUFFER_WIDTH, 0, 0);
            Text_DrawTo(FontSmall, line.text, ViewBuffer, line.x, line.y, VIEW_BUFFER_WIDTH, 0,
                        line.colour);
        }
        slot = boat.next;
    }
}

// ---------------------------------------------------------------------------
// Minimap, panel cursor and the dashboard's edge picture

static void BreatheViewFrame()
{
    // Bounces the offset between 0 and 4, one step a call: 0,1,2,3,4,3,2,1,0,1… A value already
    // out of range is turned back first.
    if (MiniMapBreath.offset <= 0)
        MiniMapBreath.step = 1;
    else if (MiniMapBreath.offset >= 4)
        MiniMapBreath.step = -1;
    MiniMapBreath.offset += MiniMapBreath.step;
}

// Whether the boats' dots are painted this frame.
static bool BlinkShowsBoats()
{
    // The current phase holds while the countdown stays at 1 or more. When it runs out the phase
    // flips: dots show for 30 calls, or stay hidden for 5, counting the call that flips.
    if (--MiniMapBlink.countdown >= 1)
        return MiniMapBlink.shown != 0;
    MiniMapBlink.shown = !MiniMapBlink.shown;
    MiniMapBlink.countdown = MiniMapBlink.shown ? 30 : 5;
    return MiniMapBlink.shown != 0;
}

static void DrawMiniMap()
{
    if (PanelBuffer)
        FlashLib_AfficheMiniMap(PanelBuffer);
    BreatheViewFrame();
    i32 shift = MiniMapState.shift;
    i32 offset = MiniMapBreath.offset;
    // The frame marks the view's place on the minimap: the scroll in cells, shifted down by the
    // minimap's scale and widened by the breathing offset on every side. For example, shift 1,
    // scroll (40,20) and offset 2 give x 18, y 8.
    i32 x = (ViewState.scrollX >> shift) - offset;
    i32 y = (ViewState.scrollY >> shift) - offset;
    i32 side = (VIEW_BUFFER_WIDTH >> (shift + 5)) + 2 * offset;
    i32 width = side, height = side;
    // The rectangle is clipped to the minimap, and nothing is drawn when it falls wholly outside.
    if (PanelBuffer && Util_ClipRect(&x, &y, &width, &height, 0, 0, MINIMAP_SIZE - 1,
                                     MINIMAP_SIZE - 1))
        FlashLib_Rect(x, y, width, height, 0, PanelBuffer);
    if (BlinkShowsBoats() && PanelBuffer && MiniMapState.drawBoats)
        MiniMapState.drawBoats(PanelBuffer);
}

i32 Layer_PanelCursorOverMiniMap(i32 x, i32 y)
{
    return x >= MiniMapState.x + 598 && x <= MiniMapState.x + 746 && y >= MiniMapState.y - 10 &&
           y <= MiniMapState.y + 138;
}

static void DrawPanelCursorOverMiniMap()
{
    // The panel cursor is drawn only while the mouse lies over the minimap area and the display
    // can be locked. The screen's pixel format picks the drawer.
    if (!Layer_PanelCursorOverMiniMap(InputState.cursorX, InputState.cursorY) || !Dxddraw_Lock())
        return;
    if (ScreenIs555)
        Cursor_DrawPanelCursor555();
    else
        Cursor_DrawPanelCursor565();
    Dxddraw_Unlock();
}

// The sub-cell offset, held inside the buffer whatever the view state says.
static i32 ShownLeft()
{
    i32 x = ViewState.offsetX;
    return x < 0 ? 0 : x > SHOWN_MAX_LEFT ? SHOWN_MAX_LEFT : x;
}

static i32 ShownTop()
{
    i32 y = ViewState.offsetY;
    return y < 0 ? 0 : y > SHOWN_MAX_TOP ? SHOWN_MAX_TOP : y;
}

// Keyed copy with its right edge at the shown view's column 608.
static void DrawEdgePicture()
{
    const TgaImage& picture = DashEdgePicture;
    // Only a loaded 15-bit picture is drawn; anything else is skipped.
    if (!picture.pixels || picture.depth != 15 || picture.width == 0)
        return;
    i32 width = picture.width > u32{VIEW_SHOWN_WIDTH} ? VIEW_SHOWN_WIDTH
                                                      : static_cast<i32>(picture.width);
    i32 height = picture.height > u32{VIEW_SHOWN_HEIGHT} ? VIEW_SHOWN_HEIGHT
                                                         : static_cast<i32>(picture.height);
    i32 skipped = static_cast<i32>(picture.width) - width;   // a wider picture loses its left part
    // The picture is right-aligned to the shown view's right edge. A 100-wide picture starts at
    // ShownLeft() + VIEW_SHOWN_WIDTH - 100.
    i32 column = ShownLeft() + VIEW_SHOWN_WIDTH - width;
    const u16* source = reinterpret_cast<const u16*>(picture.pixels) + skipped;
    // The source stride stays at the full picture width, so a clipped picture still steps whole
    // rows.
    Blit_CopyRectKeyed(source, ViewBuffer + ShownTop() * VIEW_BUFFER_WIDTH + column, width, height,
                       static_cast<i32>(picture.width), VIEW_BUFFER_WIDTH, EDGE_PICTURE_KEY);
}

// ---------------------------------------------------------------------------
// The frame

static void DrawUnderFog()
{
    // Everything here is drawn before the fog, so the fog covers it. The drag box lies between
    // layer 1 with the wakes and layers 0, 2 and 3.
    SsListe_Reset();
    World_DrawCells();
    Town_AnimateFlags();
    Layer_Draw(1);
    Wake_EmitAll();
    if (MapInput_IsDragging())
        MapInput_DrawDragBox(InputState.cursorX, InputState.cursorY, MapInputState.pressX,
                             MapInputState.pressY, VIEW_BUFFER_WIDTH);
    Layer_Draw(0);
    Layer_Draw(2);
    Layer_Draw(3);
}

static void DrawOverFog()
{
    // Layers 4, 6 and 7 are drawn before the fog; layers 8, 10 and 9 are drawn after it, in that
    // order. The health bar, labels and selection markers go last, on top.
    Layer_Draw(4);
    Layer_Draw(6);
    Layer_Draw(7);
    World_DrawFog();
    Layer_Draw(8);
    Layer_Draw(10);
    Layer_Draw(9);
    Building_DrawSelectedHealthBar();
    DrawShipLabels();
    Select_UpdateMarkers();
}

static void DrawPanelsAndCursor()
{
    DrawMiniMap();
    // The minimap is copied to the screen as soon as it is drawn. The cursor position is stored
    // before the panel cursor is drawn over it.
    Blit_PresentPanelRect(MiniMapState.x, MiniMapState.y, MINIMAP_SIZE, MINIMAP_SIZE);
    CursorPos.x = InputState.cursorX;
    CursorPos.y = InputState.cursorY;
    DrawPanelCursorOverMiniMap();
    Parchment_DrawAll();
    AboEngage_Update();
    MsgWin_Draw();
    Alert_UpdateAll();
    Layer_Draw(13);
    // The edge picture is drawn last, so nothing else in the frame covers it.
    DrawEdgePicture();
}

void Layer_RenderWorldFrame()
{
    // Without a buffer nothing is drawn, but the dots still live one frame.
    if (!ViewBuffer) {
        Pixel_DrawAll();
        return;
    }
    // With drawing and pacing off only the dots are drawn: the rest of the
    // picture, the pick spans included, stays as the last full frame left it.
    bool full = DisplaySwitches.drawAndPace != 0;
    if (full)
        DrawUnderFog();
    // In a full frame, the dots fall between the under-fog and over-fog passes.
    Pixel_DrawAll();
    if (!full)
        return;
    DrawOverFog();
    DrawPanelsAndCursor();
}

i32 Layer_PresentWorldFrame()
{
    // An inactive window shows nothing and returns 0. Otherwise the result is 1, even when the
    // buffer is missing or the display will not lock.
    if (!WindowActive)
        return 0;
    // While a repaint is pending, the whole panel is copied once per frame until the countdown
    // reaches 0.
    if (RepaintCountdown != 0) {
        --RepaintCountdown;
        Blit_PresentPanel();
    }
    if (!ViewBuffer || !Dxddraw_Lock())
        return 1;
    // The shown window starts at the clamped sub-cell offset inside the larger buffer.
    const u16* shown = ViewBuffer + ShownTop() * VIEW_BUFFER_WIDTH + ShownLeft();
    if (ScreenIs555) {
        DisplayScreen555(shown);
        Cursor_UpdatePanelCursor555();
    } else {
        DisplayScreen565(shown);
        Cursor_UpdatePanelCursor565();
    }
    Dxddraw_Unlock();
    return 1;
}

// The minimap, the cursor over it, the message counters and the view each
// copy their part to the screen as they are drawn; the window is shown the
// whole once, when the last is in (a window's present costs far more than
// the copies).
void Layer_RenderAndPresent()
{
    Dxddraw_BeginFrame();
    Layer_RenderWorldFrame();
    Layer_PresentWorldFrame();
    Dxddraw_EndFrame();
}
