/*
 * Runs the options page inside the office panel: three volume sliders (CD line, SFX, voices) and a
 * three-step difficulty slider. Options_Load opens the language ini, and Options_Open builds the
 * page, slides it in and installs Options_Handler as MenuScreen. A left press sets OptionsDragging
 * and applies the cursor through Options_Update, and mouse moves keep applying it while the button
 * is held. The release in Release ends the drag and plays a test sound or commits the level. The
 * level changes only while OptionsOrigin is set, and Options_Back closes the page and reopens the
 * main or pause menu to match.
 */
#include "interface/options.h"

#include <cstdio>

#include "engine/config.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/ini.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "interface/banner.h"
#include "interface/menu.h"
#include "interface/office.h"
#include "platform/syswin.h"
#include "sound/mixer.h"
#include "sound/sndevent.h"
#include "sound/volume.h"

i32 OptionsDragging = 0;
i32 OptionsLevel = 1;

namespace {

// CD_LINE is the mixer line behind the CD row; its volume is kept 8 bits above the slider value
// (see RowValue and Options_Update). ROW_STEP is the vertical pitch of the three volume rows.
enum : i32 { TEXT_SIZE = 20, CD_LINE = 3, ROW_STEP = 70, LEVEL_BAR_Y = 320, LEVEL_KNOB_Y = 329 };

// Each buffer holds TEXT_SIZE characters plus a terminator, the size ReadText passes to
// Ini_GetString; rows is indexed by zone 0..2 and levels by OptionsLevel 0..2.
struct OptionsTexts {
    char volumeTitle[TEXT_SIZE + 1], levelTitle[TEXT_SIZE + 1];
    char rows[3][TEXT_SIZE + 1];
    char levels[3][TEXT_SIZE + 1];
};

OptionsTexts Texts = {};
// Built by SetLevelLabel as "title : level"; sized for two texts plus the separator, and the level
// button is given this buffer as its label.
char LevelLabel[2 * TEXT_SIZE + 8] = "";
IniHandle LanguageIni = {};
MenuPage OptionsPage = {};
i32 VolumeTitleButton = 0;
i32 LevelButton = 0;
// Loaded in Options_Build and freed in Options_Close; DrawPicture skips drawing while either is
// null.
u16* Bar = nullptr;
u16* Knob = nullptr;
i32 BarWidth = 0, BarHeight = 0, KnobWidth = 0, KnobHeight = 0;
// Remembers whether RETURN was hovered on the last move, so the banner background is restored
// once, when the cursor leaves it.
i32 ReturnWasHovered = 0;
// Set while a drag has moved the difficulty knob: the release applies the
// level shown, wherever the cursor has gone.
i32 LevelDragged = 0;

// Value of a volume row on the 0..200 slider scale: the CD line volume is shifted back down by 8
// bits, and any row other than CD or SFX reads VoiceVolume.
i32 RowValue(i32 row)
{
    if (row == OPTIONS_ZONE_CD)
        return Mixer_GetLineVolume(CD_LINE) >> 8;
    return row == OPTIONS_ZONE_SFX ? SfxVolume : VoiceVolume;
}

// Copies a picture into the office panel at (x, y); nothing happens while the picture or the panel
// is missing.
void DrawPicture(const u16* pixels, i32 w, i32 h, i32 x, i32 y)
{
    if (pixels && OfficePanel)
        Draw_CopyPicture(pixels, w, h, w, OfficePanel, x, y, OfficePanelWidth, 0, 0);
}

// For each row, its label at x 100, y 60 + 70 * k, then its slider at the row's current value.
void DrawRows()
{
    static const i32 Keys[3] = {0, 1, 2};
    for (i32 k : Keys) {
        if (OfficePanel && FontMain)
            Text_DrawTo(FontMain, Texts.rows[k], OfficePanel, 100, 60 + ROW_STEP * k,
                        OfficePanelWidth, 0, OPTIONS_ROW_COLOUR);
        Options_DrawSlider(k, RowValue(k));
    }
}

// An OptionsLevel outside 0..2 is shown as the middle level; with the fallback texts, level 1
// gives "DIFFICULTY SETTINGS : Normal". snprintf truncates to the buffer.
void SetLevelLabel()
{
    i32 level = OptionsLevel >= 0 && OptionsLevel <= 2 ? OptionsLevel : 1;
    std::snprintf(LevelLabel, sizeof LevelLabel, "%s : %s", Texts.levelTitle, Texts.levels[level]);
    if (LevelButton)
        Widget_SetButtonLabel(LevelButton, LevelLabel);
}

// Repaints the whole page: the book under the panel is saved first, then the title, the volume
// rows, the rebuilt level label and the level slider are drawn.
void DrawPage()
{
    Office_SaveBookUnderPanel();
    if (VolumeTitleButton)
        Widget_DrawButton(VolumeTitleButton);
    DrawRows();
    // Shown from either menu; only the office main menu lets it move.
    SetLevelLabel();
    if (LevelButton)
        Widget_DrawButton(LevelButton);
    i32 offset = 127;
    // The level becomes a slider position inside its third (0, 100 or 200), so Options_LevelFromX
    // returns the knob offset 22, 127 or 232; the 127 start value is always overwritten.
    Options_LevelFromX(OptionsLevel == 0 ? 0 : OptionsLevel == 2 ? 200 : 100, &offset);
    Options_DrawLevelSlider(offset);
}

// Reads key from the BOOK section of the language ini with fallback as the default; out must hold
// TEXT_SIZE + 1 bytes.
void ReadText(const char* key, const char* fallback, char* out)
{
    Ini_GetString("BOOK", key, fallback, out, TEXT_SIZE + 1, &LanguageIni);
}

// Runs on release: plays a sample sound on the SFX or voices row so the new volume is heard, and
// on the level row commits OptionsLevel to the config, from the main menu only. The CD row plays
// nothing.
void PlayTest(i32 zone)
{
    if (zone == OPTIONS_ZONE_SFX)
        SndEvent_PlayEffect(1, 1, 0);
    else if (zone == OPTIONS_ZONE_VOICES)
        SndEvent_PlayAlert(8, 10, 0, -1, -1, -1);   // no place: the last alert stays
    else if (zone == OPTIONS_ZONE_LEVEL && OptionsOrigin)
        Config_SetDifficulty(OptionsLevel);
}

// If the level knob was dragged and the button is released away from the level zone, the level is
// committed here, because PlayTest commits only for a release on the zone. When
// Office_ReturnButtonClicked reports a hit, no test is played.
void Release()
{
    OptionsDragging = 0;
    i32 zone = Options_ZoneAt(InputState.cursorX, InputState.cursorY);
    if (LevelDragged && zone != OPTIONS_ZONE_LEVEL && OptionsOrigin)
        Config_SetDifficulty(OptionsLevel);
    LevelDragged = 0;
    if (!Office_ReturnButtonClicked())
        PlayTest(zone);
}

}   // namespace

// The language ini has to be open before Options_Open, because building reads every text from it;
// Options_Close closes it again.
void Options_Load()
{
    Ini_Open(LanguageFilePath, &LanguageIni);
    Options_Open();
}

// The queues are emptied and a synthetic MOUSE_MOVED is queued, so the first handler call
// refreshes the hover state. Both drag flags are reset, so no drag carries over from an earlier
// visit.
void Options_Open()
{
    SlideBack = 1;
    Menu_BeginPage(&OptionsPage);
    Options_Build();
    Office_SlideIn();
    Input_EmptyQueue(&MouseQueue);
    Input_EmptyQueue(&KeyQueue);
    Input_QueuePut(&MouseQueue, MOUSE_MOVED);
    OptionsDragging = 0;
    LevelDragged = 0;
    MenuScreen = Options_Handler;
}

void Options_Texts()
{
    ReadText("VS_VOLTITLE", "VOLUME SETTINGS", Texts.volumeTitle);
    ReadText("VS_DIFFTITLE", "DIFFICULTY SETTINGS", Texts.levelTitle);
    ReadText("VS_CD", "CD", Texts.rows[0]);
    ReadText("VS_SFX", "SFX", Texts.rows[1]);
    ReadText("VS_VOICES", "Voices", Texts.rows[2]);
    ReadText("VS_EASY", "Easy", Texts.levels[0]);
    ReadText("VS_NORMAL", "Normal", Texts.levels[1]);
    ReadText("VS_HARD", "Hard", Texts.levels[2]);
}

// Texts are read and LevelLabel is built before the buttons are created, because the buttons take
// those buffers as labels. Both buttons are plain labels with no fill.
void Options_Build()
{
    Options_Texts();
    Bar = Office_LoadPicture("MENU1\\REGL_VOL.TGA", &BarWidth, &BarHeight);
    Knob = Office_LoadPicture("MENU1\\BOUT_VOL.TGA", &KnobWidth, &KnobHeight);
    VolumeTitleButton = Widget_AddButton(Texts.volumeTitle, 0, 30, 200, 50, 0, 0,
                                         static_cast<i32>(FILL_NONE), OFFICE_LABEL);
    SetLevelLabel();
    LevelButton = Widget_AddButton(LevelLabel, 15, 550, 300, 50, 0, 0,
                                   static_cast<i32>(FILL_NONE), OFFICE_LABEL);
    DrawPage();
    Office_CreateReturnButton();
    OptionsPage.hasReturn = 1;
}

// Rows outside 0..2 are ignored. The knob x is 67 plus the clamped value, so 0..200 spans x
// 67..267; for example, SFX at 150 puts the knob at (217, 154).
void Options_DrawSlider(i32 row, i32 value)
{
    if (row < 0 || row > 2)
        return;
    // A stored value past the bar shows its knob at the bar's end.
    i32 shown = value < 0 ? 0 : value > OPTIONS_VOLUME_MAX ? OPTIONS_VOLUME_MAX : value;
    DrawPicture(Bar, BarWidth, BarHeight, 50, 75 + ROW_STEP * row);
    DrawPicture(Knob, KnobWidth, KnobHeight, 67 + shown, 84 + ROW_STEP * row);
}

// The level bar has a fixed place, and its knob x is 45 plus the offset from Options_LevelFromX:
// 67, 172 or 277.
void Options_DrawLevelSlider(i32 offset)
{
    DrawPicture(Bar, BarWidth, BarHeight, 50, LEVEL_BAR_Y);
    DrawPicture(Knob, KnobWidth, KnobHeight, 45 + offset, LEVEL_KNOB_Y);
}

// x must lie within 180..380 and y within one of four 21-pixel bands starting at 255, 325, 395 and
// 500, checked in that order; for example, (250, 330) is zone 1, SFX.
i32 Options_ZoneAt(i32 x, i32 y)
{
    if (x < OPTIONS_ZONE_X1 || x > OPTIONS_ZONE_X2)
        return -1;
    static const i32 Tops[4] = {255, 325, 395, 500};
    for (i32 zone = 0; zone < 4; ++zone)
        if (y >= Tops[zone] && y <= Tops[zone] + 20)
            return zone;
    return -1;
}

// Splits 0..200 into thirds: below 84 is easy, 169 and above is hard, and the rest is middle; for
// example, v 100 gives level 1 with offset 127.
i32 Options_LevelFromX(i32 v, i32* offset)
{
    i32 level = v < 84 ? 0 : v >= 169 ? 2 : 1;
    if (offset)
        *offset = level == 0 ? 22 : level == 2 ? 232 : 127;
    return level;
}

// Applies the cursor to the zone under it while a drag is on; v = x - 180 runs 0..200 across the
// zone. It ends with the panel presented.
void Options_Update()
{
    if (!OptionsDragging)
        return;
    i32 x = InputState.cursorX, y = InputState.cursorY;
    i32 zone = Options_ZoneAt(x, y);
    if (zone < 0) {
        // Off every band but inside the slider columns, the drag ends. Outside the columns it
        // stays alive, so the cursor can come back.
        if (x >= OPTIONS_ZONE_X1 && x <= OPTIONS_ZONE_X2)
            OptionsDragging = 0;
        return;
    }
    i32 v = x - OPTIONS_ZONE_X1;
    if (zone == OPTIONS_ZONE_LEVEL) {
        // Outside the main menu the level slider only displays the level.
        if (!OptionsOrigin)
            return;
        OptionsLevel = Options_LevelFromX(v);
        LevelDragged = 1;
        // Texts are read again from the ini before the full page is redrawn with the new knob and
        // label.
        Options_Texts();
        DrawPage();
    } else {
        // Stored first, so the knob drawn shows the new value.
        if (zone == OPTIONS_ZONE_CD)
            Mixer_SetLineVolume(CD_LINE, v << 8);
        else if (zone == OPTIONS_ZONE_SFX)
            SfxVolume = v;
        else
            VoiceVolume = v;
        for (i32 row = 0; row < 3; ++row)
            Options_DrawSlider(row, RowValue(row));
    }
    Office_PresentPanel();
}

// The drag is applied at once, so a click alone sets a value.
void Options_Press()
{
    OptionsDragging = 1;
    Options_Update();
}

// Updates the RETURN hover and restores the banner when the cursor leaves RETURN; a drag continues
// only while the left button is held over a zone.
void Options_Hover()
{
    Office_ReturnHover();
    i32 onReturn = Office_CursorOnReturn();
    if (ReturnWasHovered && !onReturn)
        Banner_RestoreBackground();
    ReturnWasHovered = onReturn;
    if (InputState.leftHeld && OptionsDragging &&
        Options_ZoneAt(InputState.cursorX, InputState.cursorY) >= 0)
        Options_Update();
}

// Takes one mouse event and one key per call. If the mouse event replaced MenuScreen, the key
// queue is not read here; Escape acts like Back.
void Options_Handler()
{
    u32 mouse = Input_QueueGet(&MouseQueue);
    if (mouse == MOUSE_LEFT_DOWN)
        Options_Press();
    else if (mouse == MOUSE_LEFT_UP)
        Release();
    else if (mouse == MOUSE_MOVED)
        Options_Hover();
    if (MenuScreen != Options_Handler)
        return;
    if (Input_QueueGet(&KeyQueue) == SYS_VK_ESCAPE)
        Options_Back();
}

// Draws RETURN in state 2 and restores the banner before closing, then reopens the menu the page
// came from according to OptionsOrigin. Emptying the key queue afterwards leaves no key for that
// menu.
void Options_Back()
{
    Office_DrawReturn(2);
    Banner_RestoreBackground();
    Options_Close();
    if (OptionsOrigin)
        Menu_OpenMain();
    else
        Menu_OpenPause();
    Input_EmptyQueue(&KeyQueue);
}

// Frees both pictures, saves the book under the panel, and closes the page and the language ini.
// The button ids are zeroed so that SetLevelLabel and DrawPage skip those buttons afterwards.
void Options_Close()
{
    Office_FreePixels(&Knob);
    Office_FreePixels(&Bar);
    Office_SaveBookUnderPanel();
    Menu_ClosePage(&OptionsPage);
    VolumeTitleButton = 0;
    LevelButton = 0;
    Ini_Close(&LanguageIni);
}
