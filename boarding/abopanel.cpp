#include "boarding/abopanel.h"

#include <cstdio>
#include <cstring>

#include "boarding/aboengage.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/file.h"
#include "engine/font.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/text.h"
#include "platform/syswin.h"

namespace {

const u16 PICTURE_KEY = 0x7C1F;

// A picture copied with its top-left at (x, y) into a buffer of rows x
// pitch pixels, clipped on every side; keyed copies skip the key colour.
void CopyClipped(const u16* pixels, i32 width, i32 height, u16* buffer, i32 pitch, i32 rows, i32 x,
                 i32 y, bool keyed)
{
    if (!pixels || !buffer || width <= 0 || height <= 0)
        return;
    i32 left = x < 0 ? -x : 0, top = y < 0 ? -y : 0;
    i32 right = x + width > pitch ? pitch - x : width;
    i32 bottom = y + height > rows ? rows - y : height;
    if (left >= right || top >= bottom)
        return;
    const u16* source = pixels + static_cast<ptrdiff_t>(top) * width + left;
    u16* destination = buffer + static_cast<ptrdiff_t>(y + top) * pitch + (x + left);
    if (keyed)
        Blit_CopyRectKeyed(source, destination, right - left, bottom - top, width, pitch,
                           PICTURE_KEY);
    else
        Blit_CopyRect(source, destination, right - left, bottom - top, width, pitch);
}

void ReportMissing(const char* path)
{
    char text[600];
    std::snprintf(text, sizeof text, "Abordage Sprite %s not found.", path);
    SysWin_MessageBox(MainWindow, text, "Abordage : Loading Error", SYS_MB_SYSTEMMODAL);
}

// A 16-bit picture of the data directory; null after the report.
u16* LoadDataPicture(const char* name, i32* width, i32* height)
{
    char path[512];
    std::snprintf(path, sizeof path, "%s", Path_InData(name));
    i32 w = 0, h = 0, depth = 0;
    u16* pixels = File_LoadPictureWithDepth(path, &w, &h, &depth);
    if (pixels && depth == 15 && w > 0 && h > 0) {
        *width = w;
        *height = h;
        return pixels;
    }
    if (pixels)
        OurMem_Free(&pixels, ERR_MEM_FREE);
    ReportMissing(path);
    return nullptr;
}

bool ValidSlot(i32 slot)
{
    return slot >= 0 && slot < ENGAGEMENT_PANEL_PICTURES;
}

void DrawSlot(i32 slot, u16* buffer, i32 x, i32 y)
{
    if (!ValidSlot(slot))
        return;
    const EngagementPanelPicture& p = EngagementPanelPictures[slot];
    CopyClipped(p.pixels, p.width, p.height, buffer, ENGAGEMENT_PANEL_PITCH, ENGAGEMENT_PANEL_ROWS,
                x, y, true);
}

void DrawPanelText(u16* buffer, i32 x, i32 y, const char* text)
{
    if (FontMain)
        Text_DrawTo(FontMain, text, buffer, x, y, ENGAGEMENT_PANEL_PITCH, 0,
                    ENGAGEMENT_PANEL_TEXT_COLOUR);
}

i32 TextWidth(const char* text)
{
    return FontMain ? Text_Width(FontMain, text) : 0;
}

// The name cut from its end until it fits the panel's name line.
void FittedName(const char* name, char* out, size_t size)
{
    std::snprintf(out, size, "%s", name ? name : "");
    size_t length = std::strlen(out);
    while (length > 0 && TextWidth(out) > ENGAGEMENT_PANEL_NAME_WIDTH)
        out[--length] = '\0';
}

bool ValidNation(i32 nation)
{
    return nation >= 1 && nation <= 7;
}

// The tactical and automatic buttons' pictures by state and mode.
void ButtonSlots(i32 state, i32 mode, i32* tactical, i32* automatic)
{
    if (state == ENGAGEMENT_COUNTDOWN && mode != BOARDING_AUTOMATIC) {
        *tactical = 5;
        *automatic = 2;
    } else {
        *tactical = 1;
        *automatic = 6;
    }
}

const BoardingEngagement* ShownPanel(i32 engagement)
{
    if (engagement < 0 || engagement >= ENGAGEMENT_SLOTS || !AboEngage_IsActive(engagement))
        return nullptr;
    const BoardingEngagement& e = EngagementTable[engagement];
    return e.panelShown == 1 ? &e : nullptr;
}

bool InButton(i32 x, i32 y, i32 left, i32 top, i32 slot)
{
    const EngagementPanelPicture& p = EngagementPanelPictures[slot];
    return x >= left && x <= left + p.width && y >= top && y <= top + p.height;
}

} // namespace

// ---------------------------------------------------------------------------
// Engagement panels at sea

EngagementPanelPicture EngagementPanelPictures[ENGAGEMENT_PANEL_PICTURES] = {};

const char* const EngagementPanelPictureNames[ENGAGEMENT_PANEL_PICTURES] = {
    "f_board\\wafond.TGA",   "f_board\\wabtabod.TGA", "f_board\\wabtcomd.TGA",
    "f_board\\wabtabol.TGA", "f_board\\wabtcoml.TGA", "f_board\\wabtabop.TGA",
    "f_board\\wabtcomp.TGA", nullptr,                 nullptr,
    "f_board\\wapersan.TGA", "f_board\\wapersfr.TGA", "f_board\\waperspo.TGA",
    "f_board\\waperses.TGA", "f_board\\wapersho.TGA", "f_board\\wapersma.TGA",
    "f_board\\waperspi.TGA", "board\\w5pangl.TGA",    "board\\w5pfran.TGA",
    "board\\w5pport.TGA",    "board\\w5pespa.TGA",    "board\\w5pholla.TGA",
    "board\\w5pmarch.TGA",   "board\\w5ppira.TGA",
};

void AboPanel_ClearPictures()
{
    for (EngagementPanelPicture& p : EngagementPanelPictures)
        p = {};
}

void AboPanel_LoadPicture(const char* path, i32 slot)
{
    if (!path || !ValidSlot(slot) || EngagementPanelPictures[slot].pixels)
        return;
    EngagementPanelPicture& p = EngagementPanelPictures[slot];
    i32 width = 0, height = 0;
    p.pixels = LoadDataPicture(path, &width, &height);
    p.width = p.pixels ? width : 0;
    p.height = p.pixels ? height : 0;
}

void AboPanel_LoadPictures()
{
    static const i32 order[] = {0, 1, 3, 5, 2, 4, 6};
    for (i32 slot : order)
        AboPanel_LoadPicture(EngagementPanelPictureNames[slot], slot);
    for (i32 slot = 9; slot < ENGAGEMENT_PANEL_PICTURES; ++slot)
        AboPanel_LoadPicture(EngagementPanelPictureNames[slot], slot);
}

void AboPanel_FreePicture(i32 slot)
{
    if (!ValidSlot(slot))
        return;
    EngagementPanelPicture& p = EngagementPanelPictures[slot];
    if (p.pixels)
        OurMem_Free(&p.pixels, ERR_MEM_FREE);
    p = {};
}

void AboPanel_FreePictures()
{
    for (i32 slot = ENGAGEMENT_PANEL_PICTURES - 1; slot >= 0; --slot)
        AboPanel_FreePicture(slot);
}

void AboPanel_DrawSide(i32 x, i32 y, i32 count, i32 state, i32 mode, i32 percent, u16* buffer,
                       i32 nationA, i32 nationB, const char* name)
{
    if (!buffer || (state != ENGAGEMENT_COUNTDOWN && state != ENGAGEMENT_ROUNDS))
        return;
    DrawSlot(0, buffer, x, y);

    char text[64];
    std::snprintf(text, sizeof text, count >= 0 && count < 10 ? "0%i" : "%i", count);
    DrawPanelText(buffer, x + 19, y + 73, text);
    char fitted[256];
    FittedName(name, fitted, sizeof fitted);
    DrawPanelText(buffer, x + 6 + (ENGAGEMENT_PANEL_NAME_WIDTH - TextWidth(fitted)) / 2, y + 8,
                  fitted);

    if (ValidNation(nationB))
        DrawSlot(15 + nationB, buffer, x + 154, y + 3);
    i32 n = percent < 0 ? 0 : percent > 100 ? 10 : percent / 10;
    for (i32 i = 0; i < 10; ++i) {
        i32 nation = i < n ? nationA : nationB;
        if (ValidNation(nation))
            DrawSlot(8 + nation, buffer, x + 8 + 16 * i, y + 23);
    }

    i32 tactical = 0, automatic = 0;
    ButtonSlots(state, mode, &tactical, &automatic);
    DrawSlot(tactical, buffer, x + 56, y + 60);
    DrawSlot(automatic, buffer, x + 128, y + 60);
}

i32 AboPanel_HitAuto(i32 x, i32 y, i32 engagement)
{
    const BoardingEngagement* e = ShownPanel(engagement);
    return e && InButton(x, y, e->panelX + 128, e->panelY + 60, 2) ? 1 : 0;
}

i32 AboPanel_HitTactical(i32 x, i32 y, i32 engagement)
{
    const BoardingEngagement* e = ShownPanel(engagement);
    return e && InButton(x, y, e->panelX + 56, e->panelY + 60, 1) ? 1 : 0;
}

void AboPanel_Draw()
{
    // not yet built
}

BattlePicture BattlePictureSlots[BATTLE_PICTURE_SLOTS] = {};

void AboPanel_ClearSlots()
{
    // not yet built
}

void AboPanel_FreeSlots()
{
    // not yet built
}

void AboPanel_LoadSidePictures()
{
    // not yet built
}

void AboPanel_SideTexts()
{
    // not yet built
}

void AboPanel_LoadMessagePictures()
{
    // not yet built
}

void AboPanel_FreeMessagePictures()
{
    // not yet built
}

void AboPanel_ComputeBalanceOffset()
{
    // not yet built
}
