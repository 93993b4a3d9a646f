/*
 * Holds two separate picture tables. The engagement panels' 23 slots are drawn into a 640-pitch
 * buffer, and the battle's 14 slots into the 800 x 600 ViewBuffer. Both load through
 * LoadDataPicture, which keeps only depth-15 pictures, and both draw through CopyClipped, so a
 * slot with no pixels draws nothing. AboPanel_Draw paints the panel background, then each side's
 * name, title, counts, leader bar and pictures at a top or bottom place chosen by the local side's
 * kind, then the balance gauge. AboPanel_ComputeBalanceOffset must run before the gauge is drawn
 * for the gauge to start at the engagement's estimate.
 */
#include "boarding/abopanel.h"

#include <cstdio>
#include <cstring>

#include "boarding/abobattle.h"
#include "boarding/abodeploy.h"
#include "boarding/aboengage.h"
#include "boarding/abofighter.h"
#include "engine/lang.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/file.h"
#include "engine/font.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/text.h"
#include "platform/syswin.h"

namespace {

// Keyed copies skip source pixels of this value.
const u16 PICTURE_KEY = 0x7C1F;

// A picture copied with its top-left at (x, y) into a buffer of rows x
// pitch pixels, clipped on every side; keyed copies skip the key colour.
void CopyClipped(const u16* pixels, i32 width, i32 height, u16* buffer, i32 pitch, i32 rows, i32 x,
                 i32 y, bool keyed)
{
    if (!pixels || !buffer || width <= 0 || height <= 0)
        return;
    // left and top are the first visible source column and row, and right and bottom one past the
    // last. Example: width 100 at x -30 in pitch 640 copies source columns 30..99 to buffer
    // columns 0..69.
    i32 left = x < 0 ? -x : 0, top = y < 0 ? -y : 0;
    i32 right = x + width > pitch ? pitch - x : width;
    i32 bottom = y + height > rows ? rows - y : height;
    if (left >= right || top >= bottom)
        return;
    // The source steps by the picture's width and the destination by the buffer's pitch, both
    // starting at the first visible pixel.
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

// A 16-bit picture of the data directory, or null.
u16* LoadDataPicture(const char* name, i32* width, i32* height)
{
    char path[512];
    std::snprintf(path, sizeof path, "%s", Path_InData(name));
    i32 w = 0, h = 0, depth = 0;
    u16* pixels = File_LoadPictureWithDepth(path, &w, &h, &depth);
    // A picture of any other depth, or with an empty size, is freed and treated as absent.
    if (pixels && depth == 15 && w > 0 && h > 0) {
        *width = w;
        *height = h;
        return pixels;
    }
    if (pixels)
        OurMem_Free(&pixels, ERR_MEM_FREE);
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
    // Drops one character at a time from the end until the font width fits; with no font the width
    // reads 0, so the name is kept whole.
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
    // During the countdown, unless the engagement is automatic, slots 5 and 2 are shown; in every
    // other case slots 1 and 6.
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
    // Only an active engagement whose panelShown is 1 can be hit; any other index reports no hit.
    if (engagement < 0 || engagement >= ENGAGEMENT_SLOTS || !AboEngage_IsActive(engagement))
        return nullptr;
    const BoardingEngagement& e = EngagementTable[engagement];
    return e.panelShown == 1 ? &e : nullptr;
}

bool InButton(i32 x, i32 y, i32 left, i32 top, i32 slot)
{
    const EngagementPanelPicture& p = EngagementPanelPictures[slot];
    // The bounds are inclusive, so the hit area is one pixel wider and taller than the slot's
    // picture; an empty slot's area is a single pixel.
    return x >= left && x <= left + p.width && y >= top && y <= top + p.height;
}

} // namespace

// ---------------------------------------------------------------------------
// Engagement panels at sea

EngagementPanelPicture EngagementPanelPictures[ENGAGEMENT_PANEL_PICTURES] = {};

// Slots 7 and 8 have no file: AboPanel_LoadPictures skips them, and AboPanel_LoadPicture ignores a
// null path.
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
    // A slot that already holds pixels is left as it is, so a repeated load does nothing.
    if (!path || !ValidSlot(slot) || EngagementPanelPictures[slot].pixels)
        return;
    EngagementPanelPicture& p = EngagementPanelPictures[slot];
    i32 width = 0, height = 0;
    p.pixels = LoadDataPicture(path, &width, &height);
    if (!p.pixels)
        ReportMissing(Path_InData(path));
    // Width and height stay 0 after a failed load, so the slot copies nothing when drawn.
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

void AboPanel_PackPictures(u8* out)
{
    if (!out)
        return;
    for (i32 slot = 0; slot < ENGAGEMENT_PANEL_PICTURES; ++slot) {
        const EngagementPanelPicture& p = EngagementPanelPictures[slot];
        // Each slot packs as three little-endian 32-bit words at byte slot * 12 + word * 4: 0 in
        // place of the pointer, then the height, then the width. Example: slot 2 with height 30
        // writes 30, 0, 0, 0 at bytes 28..31.
        const i32 words[3] = {0, p.height, p.width};
        for (i32 w = 0; w < 3; ++w)
            for (i32 b = 0; b < 4; ++b)
                out[slot * 12 + w * 4 + b] = static_cast<u8>(static_cast<u32>(words[w]) >> (8 * b));
    }
}

void AboPanel_DrawSide(i32 x, i32 y, i32 count, i32 state, i32 mode, i32 percent, u16* buffer,
                       i32 nationA, i32 nationB, const char* name)
{
    // Only the countdown and rounds states draw; any other state leaves the buffer untouched.
    if (!buffer || (state != ENGAGEMENT_COUNTDOWN && state != ENGAGEMENT_ROUNDS))
        return;
    DrawSlot(0, buffer, x, y);

    char text[64];
    // Counts 0 to 9 get a leading zero, so 7 shows as "07"; negative or larger counts print
    // unchanged.
    std::snprintf(text, sizeof text, count >= 0 && count < 10 ? "0%i" : "%i", count);
    DrawPanelText(buffer, x + 19, y + 73, text);
    char fitted[256];
    FittedName(name, fitted, sizeof fitted);
    // The fitted name is centred within the name width, which starts 6 pixels into the panel.
    DrawPanelText(buffer, x + 6 + (ENGAGEMENT_PANEL_NAME_WIDTH - TextWidth(fitted)) / 2, y + 8,
                  fitted);

    if (ValidNation(nationB))
        DrawSlot(15 + nationB, buffer, x + 154, y + 3);
    // The percent becomes how many of the ten tokens show nationA, truncated: 47 gives 4, anything
    // above 100 gives 10 and below 0 gives 0. The remaining tokens show nationB, using token slots
    // 8 + nation (9 to 15).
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
    // Measured with slot 2's size at offset (128, 60) from the panel, where DrawSide puts the
    // automatic button.
    return e && InButton(x, y, e->panelX + 128, e->panelY + 60, 2) ? 1 : 0;
}

i32 AboPanel_HitTactical(i32 x, i32 y, i32 engagement)
{
    const BoardingEngagement* e = ShownPanel(engagement);
    // Measured with slot 1's size at offset (56, 60), where DrawSide puts the tactical button.
    return e && InButton(x, y, e->panelX + 56, e->panelY + 60, 1) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The battle's side panel

BattlePicture BattlePictureSlots[BATTLE_PICTURE_SLOTS] = {};
i32 BalanceOffset = 0;

namespace {

// Slots of BattlePictureSlots. Each opponent slot is its local counterpart plus 1, and TOKEN_OPP
// is TOKEN_LOCAL + 1.
enum : i32 { TOKEN_LOCAL = 1, TOKEN_OPP = 2, PORTRAIT_LOCAL = 3, SAILORS_LOCAL = 5,
             OFFICERS_LOCAL = 7, FRAME_PICTURE = 13 };
const u16 BAR_RED = 31744, BAR_YELLOW = 32224, BAR_GREEN = 992;

const char* const NationTokens[7] = {
    "F_Board\\Wapersan.TGA", "F_Board\\Wapersfr.TGA", "F_Board\\Waperspo.TGA",
    "F_Board\\Waperses.TGA", "F_Board\\Wapersho.TGA", "F_Board\\Wapersma.TGA",
    "F_Board\\Waperspi.TGA",
};
// Letters for nation indices 0 to 4 in file names; indices 5 and 6 build their names without this
// table.
const char NationLetters[] = "AFPEH";

bool BattleSlot(i32 slot)
{
    return slot >= 0 && slot < BATTLE_PICTURE_SLOTS;
}

void DrawBattlePicture(i32 slot, i32 x, i32 y, bool keyed)
{
    if (!BattleSlot(slot))
        return;
    const BattlePicture& p = BattlePictureSlots[slot];
    CopyClipped(p.pixels, p.width, p.height, ViewBuffer, BATTLE_PANEL_PITCH, BATTLE_PANEL_ROWS, x, y,
                keyed);
}

// The leader's portrait of a nation index by leader kind; null for none.
void PortraitName(i32 nation, i32 leaderKind, char* out, size_t size)
{
    // Empty output means no portrait: a nation 0 to 4 with a leader kind other than 0, 1 or 4, or
    // a nation outside 0..6.
    out[0] = '\0';
    if (nation >= 0 && nation <= 4) {
        const char* stem = leaderKind == 0 ? "W2XVsp" : leaderKind == 1 ? "W2XCap"
                                                        : leaderKind == 4 ? "W2XGou" : nullptr;
        if (stem)
            std::snprintf(out, size, "Board\\%s%cn.TGA", stem, NationLetters[nation]);
    } else if (nation == 5) {
        std::snprintf(out, size, "Board\\W2XCapMn.TGA");
    } else if (nation == 6) {
        static const char* const pirates[3] = {"Board\\W2XHPirN.TGA", "Board\\W2XFPirN.TGA",
                                               "Board\\W2XAsiaF.TGA"};
        // A special-character value outside 0..2 falls back to the first pirate picture.
        i32 special = AboBattle_SpecialCharacter();
        std::snprintf(out, size, "%s", pirates[special >= 0 && special <= 2 ? special : 0]);
    }
}

// The sailors' and officers' pictures of a nation index for a town side or
// another one.
void CrewNames(i32 nation, bool town, char* sailors, char* officers, size_t size)
{
    // Both names start empty, so a nation outside 0..6 loads neither crew picture.
    sailors[0] = officers[0] = '\0';
    if (nation >= 0 && nation <= 4) {
        char n = NationLetters[nation];
        if (town) {
            std::snprintf(sailors, size, "Abordage\\Interf\\WBSOLDV%c.TGA", n);
            std::snprintf(officers, size, "Abordage\\Interf\\WBLIEUV%c.TGA", n);
        } else {
            std::snprintf(sailors, size, "Abordage\\Interf\\WBMATEB%c.TGA", n);
            // The Dutch officers' picture has its own name.
            std::snprintf(officers, size, nation == 4 ? "Abordage\\Interf\\WBLIEUBO.TGA"
                                                      : "Abordage\\Interf\\WBLIEUB%c.TGA", n);
        }
    } else if (nation == 5 || nation == 6) {
        // Nations 5 and 6 each have a single set, named in the boat-side pattern whether or not
        // the side is a town.
        char n = nation == 5 ? 'M' : 'B';
        std::snprintf(sailors, size, "Abordage\\Interf\\WBMATEB%c.TGA", n);
        std::snprintf(officers, size, "Abordage\\Interf\\WBLIEUB%c.TGA", n);
    }
}

void LoadSidePictures(const BattleSide& side, i32 offset)
{
    // The offset is 0 for the local side and 1 for the opponent, so this one routine fills both
    // sides' slots.
    if (side.nation >= 0 && side.nation <= 6)
        AboPanel_LoadSlot(TOKEN_LOCAL + offset, NationTokens[side.nation]);
    char portrait[64], sailors[64], officers[64];
    PortraitName(side.nation, side.leaderKind, portrait, sizeof portrait);
    if (portrait[0])
        AboPanel_LoadSlot(PORTRAIT_LOCAL + offset, portrait);
    // Side kind 1 selects the town crew pictures.
    CrewNames(side.nation, side.kind == 1, sailors, officers, sizeof sailors);
    if (sailors[0])
        AboPanel_LoadSlot(SAILORS_LOCAL + offset, sailors);
    if (officers[0])
        AboPanel_LoadSlot(OFFICERS_LOCAL + offset, officers);
}

void CentredText(const SideText& t, i32 x, i32 y)
{
    if (!FontMain || !ViewBuffer)
        return;
    i32 width = Text_Width(FontMain, t.text);
    // Centred both ways on (x, y): half the text width to the left and half the font height up.
    Text_DrawTo(FontMain, t.text, ViewBuffer, x - width / 2, y - FontMain->height / 2,
                BATTLE_PANEL_PITCH, 0, t.colour);
}

void CentredCount(i32 count, u16 colour, i32 x, i32 y)
{
    SideText t = {};
    std::snprintf(t.text, sizeof t.text, "%i", count);
    t.colour = colour;
    CentredText(t, x, y);
}

struct SidePlace {
    i32 nameY, titleY, countY, barY, portraitY, crewY;
};
// Rows of each element for the upper and lower places; the columns are fixed in DrawSide.
const SidePlace TopPlace = {10, 138, 241, 114, 25, 181};
const SidePlace BottomPlace = {451, 584, 399, 559, 470, 339};

void DrawSide(const BattleSide& side, bool local, const SidePlace& at)
{
    // The opponent's pictures sit one slot after the local ones. Both counts take the colour of
    // the side's name text.
    i32 offset = local ? 0 : 1;
    const SideText& name = SideTexts[local ? SIDE_TEXT_LOCAL_NAME : SIDE_TEXT_OPP_NAME];
    CentredText(name, 703, at.nameY);
    CentredText(SideTexts[local ? SIDE_TEXT_LOCAL_TITLE : SIDE_TEXT_OPP_TITLE], 705, at.titleY);
    CentredCount(side.sailors, name.colour, 653, at.countY);
    CentredCount(side.officers, name.colour, 754, at.countY);
    // A negative leader index draws no health bar.
    if (side.leader >= 0)
        AboPanel_LeaderBar(side.leader, 640, at.barY);
    DrawBattlePicture(PORTRAIT_LOCAL + offset, 659, at.portraitY, true);
    DrawBattlePicture(SAILORS_LOCAL + offset, 630, at.crewY, true);
    DrawBattlePicture(OFFICERS_LOCAL + offset, 731, at.crewY, true);
}

u16 GaugeColour(double ratio)
{
    // Example: 0.5 is not below 0.33 but is below 0.66, so it draws yellow.
    return ratio < 0.33 ? BAR_RED : ratio < 0.66 ? BAR_YELLOW : BAR_GREEN;
}

} // namespace

double AboPanel_HealthRatio(i32 fighter)
{
    const Fighter* f = AboFighter_Get(fighter);
    if (!f)
        return 0.0;
    // A kind outside the table counts as pdv 1, as does a pdv of 0 or less, so the division is
    // never by zero. Example: hp 30 of pdv 120 gives 0.25; hp 150 is held to 1.0.
    i32 pdv = f->kind >= 0 && f->kind < FIGHTER_KINDS ? FighterKinds[f->kind].pdv : 1;
    double ratio = static_cast<double>(f->hp) / (pdv > 0 ? pdv : 1);
    return ratio < 0.0 ? 0.0 : ratio > 1.0 ? 1.0 : ratio;
}

void AboPanel_ClearSlots()
{
    for (BattlePicture& p : BattlePictureSlots)
        p = {};
}

void AboPanel_LoadSlot(i32 slot, const char* path)
{
    if (!BattleSlot(slot) || !path)
        return;
    BattlePicture& p = BattlePictureSlots[slot];
    // The slot's old pixels are freed first, so reloading a slot replaces its picture.
    if (p.pixels)
        OurMem_Free(&p.pixels, ERR_MEM_FREE);
    p = {};
    // Unlike the engagement panels at sea, a battle picture that cannot be
    // loaded is not reported: its slot stays empty and draws nothing.
    i32 width = 0, height = 0;
    if (u16* pixels = LoadDataPicture(path, &width, &height))
        p = {pixels, width, height};
}

static void FreeSlot(i32 slot)
{
    BattlePicture& p = BattlePictureSlots[slot];
    if (p.pixels)
        OurMem_Free(&p.pixels, ERR_MEM_FREE);
    p = {};
}

void AboPanel_FreeSlots()
{
    for (i32 slot = BATTLE_PICTURE_SLOTS - 1; slot >= 0; --slot)
        FreeSlot(slot);
}

void AboPanel_LoadSidePictures()
{
    // Slot 0 is the panel background that AboPanel_Draw places at x 608.
    AboPanel_LoadSlot(0, "Abordage\\Interf\\WBFond.TGA");
    LoadSidePictures(SideLocal, 0);
    LoadSidePictures(SideOpp, 1);
    // The sea view's edge picture, the one the dashboard frames the sea with.
    AboPanel_LoadSlot(FRAME_PICTURE, "Intf.TGA");
}

void AboPanel_LoadMessagePictures()
{
    static const char* const names[4] = {"Abordage\\Interf\\AB_MESS.TGA",
                                         "Abordage\\Interf\\AB_M_BTN.TGA",
                                         "Abordage\\Interf\\AB_M_BTP.TGA",
                                         "Abordage\\Interf\\AB_M_BTL.TGA"};
    for (i32 k = 0; k < 4; ++k)
        if (!BattlePictureSlots[BATTLE_PICTURE_BOX + k].pixels)
            AboPanel_LoadSlot(BATTLE_PICTURE_BOX + k, names[k]);
}

void AboPanel_FreeMessagePictures()
{
    for (i32 slot = BATTLE_PICTURE_BOX + 3; slot >= BATTLE_PICTURE_BOX; --slot)
        FreeSlot(slot);
}

void AboPanel_DrawPicture(i32 slot, i32 x, i32 y)
{
    DrawBattlePicture(slot, x, y, false);
}

void AboPanel_DrawPictureKeyed(i32 slot, i32 x, i32 y)
{
    DrawBattlePicture(slot, x, y, true);
}

void AboPanel_Draw()
{
    if (!ViewBuffer)
        return;
    AboPanel_DrawPicture(0, 608, 0);
    // On a boat the player's men stand below, on a town above.
    bool localBelow = SideLocal.kind == 0;
    DrawSide(SideLocal, true, localBelow ? BottomPlace : TopPlace);
    DrawSide(SideOpp, false, localBelow ? TopPlace : BottomPlace);
    AboPanel_Balance(625, 284);
}

void AboPanel_LeaderBar(i32 fighter, i32 x, i32 y)
{
    if (!ViewBuffer || !AboFighter_Get(fighter))
        return;
    double ratio = AboPanel_HealthRatio(fighter);
    // The lit length truncates: ratio 0.5 lights 64 of the 129 columns. Unlit columns are written
    // 0, and every pixel is clipped to the buffer one at a time.
    i32 lit = static_cast<i32>(ratio * static_cast<double>(BATTLE_LEADER_BAR));
    u16 colour = GaugeColour(ratio);
    for (i32 row = 0; row < 4; ++row)
        for (i32 i = 0; i < BATTLE_LEADER_BAR; ++i) {
            i32 px = x + i, py = y + row;
            if (px >= 0 && px < BATTLE_PANEL_PITCH && py >= 0 && py < BATTLE_PANEL_ROWS)
                ViewBuffer[py * BATTLE_PANEL_PITCH + px] = i < lit ? colour : 0;
        }
}

i32 AboPanel_BalanceTokens()
{
    // A negative alive count counts as 0. i64 holds a * 100 without overflow.
    i64 a = SideLocal.alive > 0 ? SideLocal.alive : 0, b = SideOpp.alive > 0 ? SideOpp.alive : 0;
    // The local share in percent plus BalanceOffset, held to 0..100, then tenths truncated.
    // Example: 30 against 20 alive gives 60; an offset of -5 makes 55, so 5 tokens. With no one
    // alive v is 0 and the offset is not added.
    i64 v = a + b == 0 ? 0 : a * 100 / (a + b) + BalanceOffset;
    v = v < 0 ? 0 : v > 100 ? 100 : v;
    return static_cast<i32>(v / 10);
}

void AboPanel_Balance(i32 x, i32 y)
{
    i32 n = AboPanel_BalanceTokens();
    for (i32 i = 0; i < 10; ++i) {
        i32 slot = i < n ? TOKEN_LOCAL : TOKEN_OPP;
        AboPanel_DrawPictureKeyed(slot, x, y);
        // Tokens run left to right, each step the drawn picture's width plus 2; an empty slot
        // advances by only 2.
        x += BattlePictureSlots[slot].width + 2;
    }
}

void AboPanel_ComputeBalanceOffset()
{
    i64 a = SideLocal.alive > 0 ? SideLocal.alive : 0, b = SideOpp.alive > 0 ? SideOpp.alive : 0;
    i32 p = AboPanel_LocalEstimate();
    // Makes the gauge's percent equal the estimate at this moment. Example: 30 against 20 alive
    // with an estimate of 55 gives -5. With no one alive the offset is measured from 50.
    BalanceOffset = static_cast<i32>(a + b == 0 ? p - 50 : p - a * 100 / (a + b));
}
