/*
 * Keeps the local player's selection as fighter pool indices in selection order, each paired with
 * a marker sprite in list 4 whose entry is stored on the fighter, and draws the overlays of each
 * selected man. Add creates the marker before recording the index, and Remove, Clear and Free drop
 * it, so each man Add selects holds a marker until he leaves the selection. DrawOverlays moves
 * each marker onto the man's current picture, picks its frame from his shots, and adds his health
 * bar and hotkey digit.
 */
#include "boarding/abosel.h"

#include "boarding/abobattle.h"
#include "boarding/abofighter.h"
#include "boarding/abohex.h"
#include "engine/pool.h"
#include "boarding/abofighterstate.h"
#include "boarding/aboinput.h"
#include "boarding/abolay.h"
#include "engine/anm.h"
#include "engine/blit.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/text.h"

#include <cstddef>
#include <cstdio>

// Only the first SelectionCount entries are live; each is an index from AboSel_IndexOf.
i32 Selection[SELECTION_MAX] = {};
i32 SelectionCount = 0;

i32 AboSel_IndexOf(const Fighter* fighter)
{
    // The index is the pointer's distance from record 0, and it counts only if AboFighter_Get
    // returns this same pointer for it; any other pointer yields -1.
    const Fighter* first = AboFighter_Get(0);
    if (!fighter || !first || fighter < first)
        return -1;
    i32 index = static_cast<i32>(fighter - first);
    return AboFighter_Get(index) == fighter ? index : -1;
}

static i32 Find(i32 index)
{
    for (i32 k = 0; k < SelectionCount; ++k)
        if (Selection[k] == index)
            return k;
    return -1;
}

static void DropMarker(Fighter* f)
{
    if (f && f->selectionMarker >= 0)
        AboLay_RemoveSprite(ABO_LIST_MARKERS, f->selectionMarker);
    if (f)
        f->selectionMarker = -1;
}

void AboSel_Init()
{
    SelectionCount = 0;
}

void AboSel_Free()
{
    AboSel_Clear();
}

i32 AboSel_Add(Fighter* fighter)
{
    i32 index = AboSel_IndexOf(fighter);
    if (index < 0 || fighter->state == FIGHTER_DEAD || Find(index) >= 0 ||
        SelectionCount >= SELECTION_MAX)
        return 0;
    // A man the player could not see as selected is not selected.
    i32 marker = AboSel_AddMarker(fighter);
    if (marker < 0)
        return 0;
    Selection[SelectionCount++] = index;
    fighter->selectionMarker = marker;
    return 1;
}

i32 AboSel_AddMarker(const Fighter* fighter)
{
    const RecordPool* list = AboLists[ABO_LIST_MARKERS];
    // Checking the list's fill first gives -1 for a full list without calling AboLay_AddSprite.
    // The frame is left null, because AboSel_DrawMarker sets the frame and position at each draw.
    if (!list || list->usedCount >= list->capacity)
        return -1;
    i32 x = 0, y = 0;
    AboHex_CellToPixel(fighter->column, fighter->row, &x, &y);
    return AboLay_AddSprite(nullptr, ABO_LIST_MARKERS, nullptr, x, y);
}

void AboSel_Remove(Fighter* fighter)
{
    i32 k = Find(AboSel_IndexOf(fighter));
    if (k < 0)
        return;
    // Later entries slide down one place, so the rest keep their selection order.
    for (i32 j = k + 1; j < SelectionCount; ++j)
        Selection[j - 1] = Selection[j];
    SelectionCount -= 1;
    // DropMarker also resets the fighter's marker to -1, so a later Add starts clean.
    DropMarker(fighter);
}

void AboSel_Clear()
{
    for (i32 k = 0; k < SelectionCount; ++k)
        DropMarker(AboFighter_Get(Selection[k]));
    SelectionCount = 0;
}

i32 AboSel_Contains(const Fighter* fighter)
{
    return Find(AboSel_IndexOf(fighter)) >= 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The overlays

enum : i32 { LIST_FIGHTERS = 1, LIST_IN_THE_AIR = 3 };

const BattleSprite* AboSel_FighterSprite(const Fighter* fighter)
{
    if (!fighter)
        return nullptr;
    if (const BattleSprite* flying = AboLay_Sprite(LIST_IN_THE_AIR, fighter->flyingSprite))
        return flying;
    return AboLay_Sprite(LIST_FIGHTERS, fighter->sprite);
}

void AboSel_DrawMarker(i32 marker, const BattleSprite* on, AnmFrame* frame)
{
    BattleSprite* entry = AboLay_Sprite(ABO_LIST_MARKERS, marker);
    if (!entry || !on)
        return;
    entry->x = on->x;
    entry->y = on->y;
    entry->frame = frame;
    entry->palette = MarkerPalette;
    AboLay_DrawSprite(entry, 1);
}

void AboSel_DrawHealthBar(const Fighter* fighter, const BattleSprite* on)
{
    if (!fighter || !on || !ViewBuffer)
        return;
    const i32 kind = fighter->kind;
    // A kind outside 0..FIGHTER_KINDS-1 uses 1 as its maximum.
    i32 pdv = kind >= 0 && kind < FIGHTER_KINDS ? FighterKinds[kind].pdv : 1;
    // A kind without hit points would divide by nothing: it counts as one.
    double ratio = static_cast<double>(fighter->hp) / (pdv > 0 ? pdv : 1);
    // Example: 5 hit points of 10 give 0.5, which is yellow, and a bar of 9 pixels (0.5 × 19
    // truncated); more than the kind's maximum still draws the full 19.
    u16 colour = ratio < 0.33 ? HEALTH_RED : ratio < 0.66 ? HEALTH_YELLOW : HEALTH_GREEN;
    i32 length = static_cast<i32>((ratio < 1 ? ratio : 1) * i32{HEALTH_BAR_LENGTH});
    // The bar's left end sits 9 pixels left of and 37 above the sprite's point, in view
    // coordinates once the camera is taken off.
    i32 x = on->x - BattleCamX - 9, y = on->y - BattleCamY - 37;
    i32 rows = Draw_BufferRows(ViewBuffer, ABO_SCREEN_PITCH);
    for (i32 r = y; r < y + 2; ++r) {
        // Rows are clipped to the view and to the rows the buffer has. Columns start at 0 when the
        // bar begins left of the view and stop at the view's width.
        if (r < 0 || r >= ABO_VIEW_HEIGHT || r >= rows)
            continue;
        for (i32 c = x < 0 ? 0 : x; c < x + length && c < ABO_VIEW_WIDTH; ++c)
            ViewBuffer[static_cast<ptrdiff_t>(r) * ABO_SCREEN_PITCH + c] = colour;
    }
}

// The man's hotkey group's digit above him, only when it lies wholly in
// the view.
static void DrawGroupDigit(const Fighter* fighter, const BattleSprite* on)
{
    if (fighter->hotkey < 0 || !FontSmall || !ViewBuffer)
        return;
    char text[12];
    std::snprintf(text, sizeof text, "%i", fighter->hotkey);
    i32 x = on->x - BattleCamX - 6, y = on->y - BattleCamY - 32;
    i32 rows = Draw_BufferRows(ViewBuffer, ABO_SCREEN_PITCH);
    // The digit must fit above the smaller of the buffer's rows and the view height, or it is not
    // drawn at all.
    i32 bottom = rows < ABO_VIEW_HEIGHT ? rows : ABO_VIEW_HEIGHT;
    if (x < 0 || y < 0 || x + Text_Width(FontSmall, text) > ABO_VIEW_WIDTH ||
        y + FontSmall->height > bottom)
        return;
    Text_DrawTo(FontSmall, text, ViewBuffer, x, y, ABO_SCREEN_PITCH, 0, GROUP_DIGIT_COLOUR);
}

void AboSel_DrawOverlays()
{
    for (i32 k = 0; k < SelectionCount; ++k) {
        const Fighter* f = AboFighter_Get(Selection[k]);
        const BattleSprite* on = AboSel_FighterSprite(f);
        // A man with neither a flying nor a ground picture gets no overlays this frame.
        if (!on)
            continue;
        // Shots are held to 0..6 and choose frame 0 to 6 of the marker animation, so the ring
        // follows his shot count.
        i32 shots = f->shots < 0 ? 0 : f->shots > 6 ? 6 : f->shots;
        AboSel_DrawMarker(f->selectionMarker, on, Anm_FrameAt(SelectionMarkerAnim, shots));
        AboSel_DrawHealthBar(f, on);
        DrawGroupDigit(f, on);
    }
}
