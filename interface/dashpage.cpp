/*
 * Helpers the dashboard's town pages share: finding the shown boat, making buttons whose size
 * comes from a motif slot, drawing main-font text into PanelBuffer, and loading a picture for a
 * single copy. The shown boat is read from SelectionList's current entry. It is returned only when
 * the boat table still maps its slot back to the same record, so callers can treat null as "no
 * boat". Text and pictures are written straight into PanelBuffer with a row pitch of 192. The
 * pages that use these helpers follow their drawing with Dash_BlitZone or Blit_PanelRectToSurface.
 */
#include "interface/dashpage.h"

#include <cstdio>
#include <cstring>

#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/blit.h"
#include "engine/draw.h"
#include "engine/file.h"
#include "engine/font.h"
#include "engine/lang.h"
#include "engine/motif.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "interface/dash.h"
#include "interface/msgwin.h"
#include "sea/boattab.h"
#include "sea/select.h"
#include "sound/sndevent.h"

// PANEL_PITCH is the row length in pixels used for every write into PanelBuffer; STAMP_MAX caps
// the length of a picture name taken from mission data.
enum : i32 { PANEL_PITCH = 192, STAMP_MAX = 19 };
// Colour key passed with keyed picture copies; the market page sets the same value into
// MotifColourKey before its keyed load.
enum : u16 { PICTURE_KEY = 0x7C1F };

BoatRecord* DashPage_Shown()
{
    // Rejects an empty list, a current index out of range, and a count above SELECTION_SIZE, so
    // the boats[] read below stays inside the array.
    if (SelectionList.count <= 0 || SelectionList.current < 0 ||
        SelectionList.current >= SelectionList.count || SelectionList.count > SELECTION_SIZE)
        return nullptr;
    BoatRecord* boat = SelectionList.boats[SelectionList.current];
    // The round trip through Boattab_SlotOf and Boattab_Boat checks that the record is still the
    // table's boat at its slot; a stale pointer left in the selection gives null.
    return boat && Boattab_Boat(Boattab_SlotOf(boat)) == boat ? boat : nullptr;
}

i32 DashPage_ShownSlot()
{
    BoatRecord* boat = DashPage_Shown();
    return boat ? Boattab_SlotOf(boat) : -1;
}

i32 DashPage_IsPlayers(const BoatRecord* boat)
{
    // Same live-boat check as DashPage_Shown, plus the nation test; null gives 0.
    return boat && Boattab_Boat(Boattab_SlotOf(boat)) == boat && boat->nation == PlayerNation;
}

i32 DashPage_TownOf(const BoatRecord* boat)
{
    // A boat at open sea, or whose place index is not a map town, has no town; otherwise the place
    // index itself is the town number.
    if (!boat || boat->placeKind == PLACE_OPEN_SEA || !Town_IsMapTown(boat->placeIndex))
        return -1;
    return boat->placeIndex;
}

void DashPage_Sound(i32 n)
{
    SndEvent_PlayEffect(0, n, 0);
}

const char* DashPageLastStatus = nullptr;

void DashPage_Status(const char* text, i32 withSound)
{
    // Only the pointer is kept, not a copy, so the text must stay valid for as long as
    // DashPageLastStatus is read.
    DashPageLastStatus = text;
    MsgWin_SetStatus(text, withSound);
}

void DashPage_Refuse(i32 textId)
{
    // Refusals always play the sound; an unknown text id shows an empty text through
    // DashPage_Word.
    DashPage_Status(DashPage_Word(textId), 1);
}

static i32 MakeButton(const char* label, i32 x, i32 y, i32 w, i32 h, i32 light, i32 fill,
                      i32 labelColour)
{
    // A width or height of zero or less becomes 1, so the inclusive corner x + w - 1 never falls
    // left of x; a size slot reporting width 0 gives a one-pixel-wide button.
    if (w <= 0)
        w = 1;
    if (h <= 0)
        h = 1;
    return Widget_CreateButton(label, x, y, x + w - 1, y + h - 1, light, 0, fill, labelColour);
}

i32 DashPage_Button(i32 x, i32 y, i32 picture, i32 sizeSlot)
{
    // The picture slot travels in the fill field, ORed with FILL_MOTIF; the size comes from
    // sizeSlot, which may name a different picture.
    return MakeButton("", x, y, Motif_GetWidth(sizeSlot), Motif_GetHeight(sizeSlot), 0,
                      static_cast<i32>(FILL_MOTIF | static_cast<u32>(picture)), 0);
}

i32 DashPage_LabelButton(i32 x, i32 y, i32 picture, i32 sizeSlot, const char* label,
                         i32 labelColour)
{
    return MakeButton(label ? label : "", x, y, Motif_GetWidth(sizeSlot),
                      Motif_GetHeight(sizeSlot), 0,
                      static_cast<i32>(FILL_MOTIF | static_cast<u32>(picture)), labelColour);
}

i32 DashPage_LookButton(i32 x, i32 y, i32 base, i32 sizeSlot)
{
    // A button that was created (non-zero number) is also flagged through Widget_SetButtonFlag.
    i32 n = MakeButton("", x, y, Motif_GetWidth(sizeSlot), Motif_GetHeight(sizeSlot),
                       static_cast<i32>(0x80000000u | static_cast<u32>(base)),
                       static_cast<i32>(FILL_MOTIF | static_cast<u32>(base)), 0);
    if (n)
        Widget_SetButtonFlag(n);
    return n;
}

i32 DashPage_AreaButton(i32 x1, i32 y1, i32 x2, i32 y2)
{
    // The corners are passed through unchanged and inclusive, with none of MakeButton's size
    // correction.
    return Widget_CreateButton("", x1, y1, x2, y2, 0, 0, static_cast<i32>(FILL_NONE), 0);
}

void DashPage_SetPicture(i32 button, i32 picture)
{
    UiButton* b = Widget_GetButton(button);
    // Unknown button numbers are ignored; only the fill changes, and nothing is redrawn here.
    if (b)
        b->fill = static_cast<i32>(FILL_MOTIF | static_cast<u32>(picture));
}

void DashPage_SetLabel(i32 button, const char* label, i32 labelColour)
{
    UiButton* b = Widget_GetButton(button);
    if (!b)
        return;
    Widget_SetButtonLabel(button, label ? label : "");
    b->labelColour = labelColour;
}

void DashPage_Draw(i32 button)
{
    // Numbers of 0 or less draw nothing, such as the arrows DashPage_BoatArrows leaves at 0.
    if (button > 0)
        Widget_DrawButton(button);
}

void DashPage_BoatArrows(i32* previous, i32* next)
{
    *previous = *next = 0;
    // Each arrow uses one slot as both its picture base and its size (52 and 55).
    if (SelectionList.count <= 1)
        return;
    *previous = DashPage_LookButton(0, 62, 52, 52);
    *next = DashPage_LookButton(174, 62, 55, 55);
}

i32 DashPage_TextWidth(const char* text)
{
    // Gives 0 without a font or text, so centring then uses the whole width.
    return FontMain && text ? Text_Width(FontMain, text) : 0;
}

void DashPage_Text(const char* text, i32 x, i32 y, u16 colour)
{
    if (FontMain && PanelBuffer && text)
        Text_DrawTo(FontMain, text, PanelBuffer, x, y, PANEL_PITCH, 0, colour);
}

void DashPage_ShadowText(const char* text, i32 x, i32 y, u16 colour)
{
    DashPage_Text(text, x + 1, y + 1, DASH_BLACK);
    DashPage_Text(text, x, y, colour);
}

i32 DashPage_CentreX(const char* text, i32 left, i32 width)
{
    // Example: a 40-pixel text in width 158 from left 18 gives 18 + 59 = 77; a text wider than the
    // width starts left of `left`.
    return left + Draw_HalfDown(width - DashPage_TextWidth(text));
}

const char* DashPage_Word(i32 textId)
{
    // Out-of-range ids and empty table entries give "" rather than null, so callers pass the
    // result on unchecked.
    if (textId < 0 || textId >= TEXT_SLOT_COUNT || !TextTable[textId])
        return "";
    return TextTable[textId];
}

i32 DashPage_CopyPicture(const char* path, i32 x, i32 y, i32 keyed)
{
    if (!path || !*path || !PanelBuffer)
        return 0;
    i32 w = 0, h = 0;
    u16* pixels = File_LoadPicture(path, &w, &h);
    if (!pixels)
        return 0;
    // The source pitch is the picture's own width; the key is used only when keyed is non-zero.
    Draw_CopyPicture(pixels, w, h, w, PanelBuffer, x, y, PANEL_PITCH, keyed, PICTURE_KEY);
    // The pixels are freed right after the copy, so the picture exists only for this one drawing.
    OurMem_Free(&pixels, ERR_MEM_FREE);
    return 1;
}

i32 DashPage_IsPlainStamp(const char* stamp)
{
    if (!stamp || !*stamp)
        return 0;
    // strnlen reads at most STAMP_MAX + 1 characters, so a name of 20 or more is rejected without
    // scanning its whole length.
    size_t length = strnlen(stamp, STAMP_MAX + 1);
    if (length > STAMP_MAX)
        return 0;
    for (size_t i = 0; i < length; ++i)
        if (stamp[i] == '\\' || stamp[i] == '/' || stamp[i] == ':')
            return 0;
    // ".." anywhere rejects the name, even inside one such as "A..B".
    return std::strstr(stamp, "..") == nullptr;
}

void DashPage_NamePlate(i32 button, const char* text)
{
    DashPage_Draw(button);
    // Example: a 58-pixel name gives x = 18 + 50 = 68.
    i32 x = DashPage_CentreX(text, 18, 158);
    DashPage_Text(text, x + 1, 67, DASH_BLACK);
    DashPage_Text(text, x, 66, DASH_NAME_COLOUR);
}

void DashPage_StepBoat(i32 direction, i32 mode)
{
    // The requested page is rebuilt only for a returned boat that Dash_SiteModeAvailable accepts;
    // its gold is drawn and zone 1 blitted before the mode changes.
    BoatRecord* boat = direction < 0 ? Dash_ShowPreviousBoat() : Dash_ShowNextBoat();
    if (boat && Dash_SiteModeAvailable(boat)) {
        DashPage_Sound(DASH_SOUND_STEP);
        Dash_DrawGold(boat->stock[GOODS_GOLD]);
        Dash_BlitZone(1);
        Dash_SetMode(mode);
        return;
    }
    DashPage_Sound(DASH_SOUND_CHOICE);
    Dash_SetMode(DASH_BOAT);
}

i32 DashPage_CameFromGoodsPage()
{
    // Only trade, hold and the towns list count as goods pages.
    i32 before = DashFrameState.previousMode;
    return before == DASH_TRADE || before == DASH_HOLD || before == DASH_TOWNS_LIST ? 1 : 0;
}
