/*
 * Runs the office screen: it loads the desk pictures, the panel and the RETURN motifs on entry,
 * and frees them again in Office_Leave. Office_Enter picks the page to open next: the pause menu
 * over a greyed copy of the game, the briefing when a mission result leads on, or the main menu.
 * The page handler stored in MenuScreen then runs once per frame through Office_Run. Pages draw
 * into OfficePanel and reveal it with the slide calls. Every picture goes to the screen row by row
 * through Office_PresentBlock, which does nothing while the window is inactive or the surface
 * cannot be locked.
 */
#include "interface/office.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "campaign/mission.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/config.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/dxddraw.h"
#include "engine/font.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/input.h"
#include "engine/motif.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/state.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "interface/banner.h"
#include "interface/book.h"
#include "interface/briefing.h"
#include "interface/menu.h"
#include "interface/pagebar.h"
#include "interface/savegamepicture.h"
#include "interface/slide.h"
#include "platform/sysclock.h"
#include "platform/syswin.h"
#include "sea/session.h"
#include "sound/mcivideo.h"

i32 GameRunning = 0;
u16* OfficePanel = nullptr;
i32 OfficePanelWidth = 0;
i32 OfficePanelHeight = 0;
TextBox* OfficePageBox = nullptr;
u16* OfficeThumbnail = nullptr;
void (*MenuScreen)() = nullptr;
i32 OfficeDesk = 0;
BookText* OfficeBook = nullptr;
i32 OfficeBookPage = 0;
i32 OfficeBookPageCount = 0;
i32 OfficeReturnButton = 0;

namespace {

struct OfficePicture {
    u16* pixels;
    i32 width, height;
};

// Motif slots of RETURN's lit, normal and pressed looks and of the piece that covers the page bar,
// with the screen spot where that cover is drawn.
enum : i32 { DESK_COUNT = 7, RETURN_LIT = 238, RETURN_NORMAL = 239, RETURN_DOWN = 240,
             BAR_HIDE_MOTIF = 245, BAR_X = 470, BAR_Y = 428 };

OfficePicture Background = {};
OfficePicture Desks[DESK_COUNT] = {};
OfficePicture Book = {};
OfficePicture Edge = {};        // the page edge, reshaped to the panel's size
u16* ReturnBuffer = nullptr;
// The look last drawn on RETURN; -1 means none, so the next Office_DrawReturn call always draws.
i32 ReturnLook = -1;
u16 DeskTextColour = 0x7FFF;
i32 FramesAtEntry = 0;   // frames below the office's (the dashboard's, when nested)

}  // namespace

// ---- Buffers and presenting

u16* Office_AllocPixels(i32 width, i32 height)
{
    // Non-positive sizes give null, so callers must check before drawing; the size in bytes is
    // width * height * 2, e.g. 200 x 150 is 60000.
    if (width <= 0 || height <= 0)
        return nullptr;
    u16* pixels = static_cast<u16*>(
        OurMem_Alloc(static_cast<u32>(width) * static_cast<u32>(height) * 2, ERR_MEM_ALLOC));
    // Registering the buffer lets draws into it stop at its last row.
    if (pixels)
        Draw_RegisterBuffer(pixels, width, height);
    return pixels;
}

void Office_FreePixels(u16** pixels)
{
    if (!*pixels)
        return;
    // Forgets the registration before freeing, so the registry keeps no freed address.
    Draw_ForgetBuffer(*pixels);
    OurMem_Free(pixels, ERR_MEM_FREE);
}

void Office_PresentBlock(const u16* pixels, i32 pitch, i32 width, i32 height, i32 x, i32 y)
{
    if (!pixels || width <= 0 || height <= 0 || !WindowActive || !Dxddraw_Lock())
        return;
    // A width wider than the row pitch is cut to it, so a row never reads into the next one.
    width = std::min(width, pitch);
    // One display call per row, because rows are pitch pixels apart in the source.
    for (i32 row = 0; row < height; ++row)
        DisplayAsmDisplayArea(pixels + static_cast<ptrdiff_t>(row) * pitch, x, y + row, width, 1);
    Dxddraw_Unlock();
}

void Office_PumpWhileHeld()
{
    // Waits for both buttons to be released, so a click that ended a transition cannot reach the
    // next page; a quit request ends the wait early.
    while ((InputState.leftHeld || InputState.rightHeld) && !State_QuitRequested()) {
        State_PumpMessage();
        SysClock_Rest();
    }
}

void Office_Wait(u32 ms)
{
    SysClock_WaitPeriod(SysClock_Now(), ms);
}

static void FreePicture(OfficePicture* picture)
{
    Office_FreePixels(&picture->pixels);
    *picture = {};
}

u16* Office_LoadPicture(const char* name, i32* width, i32* height)
{
    char path[PATH_BUFFER_SIZE];
    std::snprintf(path, sizeof path, "%s", Path_InData(name));
    i32 w = 0, h = 0, depth = 0;
    u16* pixels = File_LoadPictureWithDepth(path, &w, &h, &depth);
    *width = 0;
    *height = 0;
    // Only 15-bit pictures with a positive size are kept; anything else is freed and reported with
    // its full path.
    if (!pixels || depth != 15 || w <= 0 || h <= 0) {
        if (pixels)
            OurMem_Free(&pixels, ERR_MEM_FREE);
        Err_ReportDetail(ERR_OFFICE_PICTURE, path, ERR_HERE);
        return nullptr;
    }
    Draw_RegisterBuffer(pixels, w, h);
    *width = w;
    *height = h;
    return pixels;
}

static OfficePicture LoadPicture(const char* name)
{
    OfficePicture picture = {};
    picture.pixels = Office_LoadPicture(name, &picture.width, &picture.height);
    return picture;
}

static void PresentPicture(const OfficePicture& picture, i32 x, i32 y)
{
    Office_PresentBlock(picture.pixels, picture.width, picture.width, picture.height, x, y);
}

static void PresentBackground()
{
    // Centres the background on an 800 x 600 screen, e.g. a 640 x 480 picture goes to (80, 60).
    PresentPicture(Background, (800 - Background.width) / 2, (600 - Background.height) / 2);
}

static void PresentBook()
{
    // The book's last row sits on the panel's last row.
    PresentPicture(Book, SLIDE_EDGE_X, PANEL_BOTTOM - Book.height);
}

void Office_PresentPanel()
{
    Office_PresentBlock(OfficePanel, OfficePanelWidth, OfficePanelWidth, OfficePanelHeight,
                        PANEL_LEFT, PANEL_BOTTOM - OfficePanelHeight);
}

void Office_SlideIn()
{
    Slide_In(OfficePanel, Edge.pixels, OfficePanelWidth, OfficePanelHeight);
}

void Office_SlideOut()
{
    Slide_Out(OfficePanel, Edge.pixels, OfficePanelWidth, OfficePanelHeight);
}

void Office_SaveBookUnderPanel()
{
    Slide_SaveRect(OfficePanel, OfficePanelWidth, OfficePanelHeight, Book.pixels, Book.width);
}

void Office_CopyBookUnderPanel(u16* out, i32 width, i32 rows, i32 x, i32 y)
{
    if (!out || !Book.pixels || width <= 0 || rows <= 0 || x < 0)
        return;
    // Uses the rows the buffer was registered with, and falls back to the picture's height when
    // the buffer is not found (negative result).
    i32 bookRows = Draw_BufferRows(Book.pixels, Book.width);
    if (bookRows < 0)
        bookRows = Book.height;
    // Columns are counted from the book's left past the slide edge.
    i32 column = SLIDE_EDGE_WIDTH + x;
    i32 columns = std::min(width, Book.width - column);
    for (i32 r = 0; r < rows && columns > 0; ++r) {
        // Aligns the panel's bottom with the book's bottom: with 400 book rows, a 300-row panel
        // and y = 0, output row 0 comes from book row 100. Rows off the book are skipped and keep
        // their old pixels.
        i32 source = bookRows - OfficePanelHeight + y + r;
        if (source >= 0 && source < bookRows)
            std::copy_n(Book.pixels + static_cast<ptrdiff_t>(source) * Book.width + column, columns,
                        out + static_cast<ptrdiff_t>(r) * width);
    }
}

// ---- Desk

void Office_DrawDesk(i32 desk)
{
    if (desk < 0 || desk >= DESK_COUNT)
        return;
    // The ornament is recorded even when its picture failed to load, so repaints and the RETURN
    // background use it.
    OfficeDesk = desk;
    // Ornaments 0 to 4 stand at (472, 212); 5 and 6 at (588, 402).
    if (desk <= 4)
        PresentPicture(Desks[desk], 472, 212);
    else
        PresentPicture(Desks[desk], 588, 402);
}

void Office_OpenDesk(i32 desk)
{
    Office_DrawDesk(desk);
    // Plays the desk video forwards; Office_CloseDesk plays it with direction 0.
    MCIVideoSetSens(1);
    MCIVideoPlay(1);
    // Redraws the book last, over the ornament and the video's area.
    PresentBook();
}

void Office_CloseDesk()
{
    // Refills the panel with the book before the slide, so the page slid out leaves the bare book
    // behind.
    Office_SaveBookUnderPanel();
    Slide_Out(OfficePanel, Edge.pixels, OfficePanelWidth, OfficePanelHeight);
    MCIVideoSetSens(0);
    MCIVideoPlay(0);
}

static void EmptyBothQueues()
{
    Input_EmptyQueue(&MouseQueue);
    Input_EmptyQueue(&KeyQueue);
}

void Office_OpenBook(i32 desk)
{
    // The cursor stays hidden for the whole change of ornament.
    SysWin_ShowCursor(0);
    Office_PumpWhileHeld();
    Office_CloseDesk();
    Office_Wait(250);
    // Repainting the background wipes the old ornament before the new one is drawn.
    PresentBackground();
    Office_Wait(750);
    Office_OpenDesk(desk);
    // Gives the window 100 message turns to settle after the video starts.
    for (int i = 0; i < 100; ++i)
        State_PumpMessage();
    Office_PumpWhileHeld();
    // Drops clicks and keys made during the animation, so they cannot act on the new page.
    EmptyBothQueues();
    SysWin_ShowCursor(1);
}

void Office_HideBar()
{
    const u16* pixels = Motif_GetPixels(BAR_HIDE_MOTIF);
    i32 w = Motif_GetWidth(BAR_HIDE_MOTIF);
    Office_PresentBlock(pixels, w, w, Motif_GetHeight(BAR_HIDE_MOTIF), BAR_X, BAR_Y);
    PageBarShown = 0;
}

// The page's own pieces on the desk come back too: its bar and RETURN.
void Office_Repaint()
{
    PresentBackground();
    PresentBook();
    Office_DrawDesk(OfficeDesk);
    Office_PresentPanel();
    PageBar_Redraw();
    if (OfficeReturnButton) {
        i32 look = ReturnLook;
        // Forgets the cached look, so Office_DrawReturn redraws the button that the repaint
        // covered.
        ReturnLook = -1;
        Office_DrawReturn(look);
    }
}

// ---- RETURN button

void Office_CreateReturnButton()
{
    i32 w = Motif_GetWidth(RETURN_NORMAL), h = Motif_GetHeight(RETURN_NORMAL);
    // The button's rectangle is the normal look's size at (RETURN_X, RETURN_Y); it shows no text
    // or fill of its own, and its look comes from the motifs.
    OfficeReturnButton = Widget_CreateButton("", RETURN_X, RETURN_Y, RETURN_X + w - 1,
                                             RETURN_Y + h - 1, 0, 0,
                                             static_cast<i32>(FILL_NONE), 0);
    ReturnLook = -1;
    Office_DrawReturn(1);
}

// The block of a picture drawn at (px, py) that falls inside the rectangle
// (x, y, w, h), copied into out (pitch w).
static void CopyPictureBlock(const OfficePicture& picture, i32 px, i32 py, u16* out, i32 x,
                             i32 y, i32 w, i32 h)
{
    if (!picture.pixels)
        return;
    // Clips the picture to the rectangle. A picture outside it gives no rows, or a column count
    // held at 0, so nothing is copied.
    i32 left = std::max(x, px), right = std::min(x + w, px + picture.width);
    i32 top = std::max(y, py), bottom = std::min(y + h, py + picture.height);
    for (i32 row = top; row < bottom; ++row)
        std::copy_n(picture.pixels + static_cast<ptrdiff_t>(row - py) * picture.width + (left - px),
                    std::max(0, right - left), out + static_cast<ptrdiff_t>(row - y) * w + (left - x));
}

// What the desk shows under the RETURN button: background, book and ornament.
static void PresentDeskUnderReturn()
{
    i32 w = Motif_GetWidth(RETURN_NORMAL), h = Motif_GetHeight(RETURN_NORMAL);
    if (!ReturnBuffer || w <= 0 || h <= 0)
        return;
    // Layers are copied in the same order the screen is painted (background, book, ornament), so
    // later ones cover earlier ones just as on screen.
    CopyPictureBlock(Background, (800 - Background.width) / 2, (600 - Background.height) / 2,
                     ReturnBuffer, RETURN_X, RETURN_Y, w, h);
    CopyPictureBlock(Book, SLIDE_EDGE_X, PANEL_BOTTOM - Book.height, ReturnBuffer, RETURN_X,
                     RETURN_Y, w, h);
    if (OfficeDesk >= 0 && OfficeDesk < DESK_COUNT)
        CopyPictureBlock(Desks[OfficeDesk], OfficeDesk <= 4 ? 472 : 588, OfficeDesk <= 4 ? 212 : 402,
                         ReturnBuffer, RETURN_X, RETURN_Y, w, h);
    Office_PresentBlock(ReturnBuffer, w, w, h, RETURN_X, RETURN_Y);
}

// Look 2 takes the button away: the desk under it shows again.
void Office_DrawReturn(i32 look)
{
    // An unchanged look is not redrawn, so the hover code can call this every frame.
    if (look == ReturnLook)
        return;
    ReturnLook = look;
    if (look == 2) {
        PresentDeskUnderReturn();
        return;
    }
    // 0 is lit, 1 is normal, and any other value is taken as a motif slot itself, e.g. RETURN_DOWN
    // (240).
    i32 slot = look == 0 ? RETURN_LIT : look == 1 ? RETURN_NORMAL : look;
    if (slot < 0 || slot >= MOTIF_SLOTS)
        return;
    i32 w = Motif_GetWidth(slot);
    Office_PresentBlock(Motif_GetPixels(slot), w, w, Motif_GetHeight(slot), RETURN_X, RETURN_Y);
}

i32 Office_CursorOnReturn()
{
    return OfficeReturnButton &&
           Widget_ButtonAt(InputState.cursorX, InputState.cursorY) == OfficeReturnButton;
}

i32 Office_ButtonUnderCursor(const i32* buttons, i32 first, i32 last, i32 returnItem)
{
    // 0 means no button under the cursor.
    i32 b = Widget_ButtonAt(InputState.cursorX, InputState.cursorY);
    if (!b)
        return 0;
    for (i32 number = first; number <= last; ++number)
        if (buttons[number] == b)
            return number;
    // A button that is neither a page button nor RETURN gives 0.
    return b == OfficeReturnButton ? returnItem : 0;
}

void Office_ReturnHover()
{
    if (Office_CursorOnReturn()) {
        Office_DrawReturn(0);
        // The banner message is set only when it isn't already showing, not every frame.
        if (HelpBanner.message != 3)
            Banner_ShowMessage(3);
    } else {
        Office_DrawReturn(1);
    }
}

i32 Office_ReturnButtonClicked()
{
    if (!Office_CursorOnReturn())
        return 0;
    // Clicking RETURN sends an Escape key, so pages handle it through their usual Escape path.
    Input_QueuePut(&KeyQueue, SYS_VK_ESCAPE);
    return 1;
}

// ---- Effects

u16 Office_GreyPixel(u16 p)
{
    // Adds the top 4 bits of green, the top 3 of blue and the top 3 of red, kept to 5 bits, and
    // puts the sum into every channel; white 0x7FFF gives 15 + 7 + 7 = 29.
    u16 g = static_cast<u16>((((p >> 6) & 15) + ((p >> 2) & 7) + (p >> 12)) & 31);
    return static_cast<u16>((g << 10) | (g << 5) | g);
}

void Office_GreyScreen()
{
    u16* copy = Office_AllocPixels(800, 600);
    if (!copy)
        return;
    if (WindowActive && Dxddraw_Lock()) {
        for (i32 y = 0; y < 600; ++y) {
            // Rows of the locked surface are pitchBytes apart, which can exceed 800 pixels.
            const u16* row = reinterpret_cast<const u16*>(DisplaySurface.lockedPixels +
                                                          y * DisplaySurface.pitchBytes);
            std::copy_n(row, 800, copy + y * 800);
        }
        Dxddraw_Unlock();
        // Convert before greying, since Office_GreyPixel reads 5-5-5 bit positions.
        if (!ScreenIs555)
            Office_Convert565To555(copy, 800 * 600);
        for (i32 i = 0; i < 800 * 600; ++i)
            copy[i] = Office_GreyPixel(copy[i]);
        // The picture is presented only when the copy was taken; the buffer is freed either way.
        Blit_PresentFullScreen(copy);
    }
    Office_FreePixels(&copy);
}

void Office_SepiaPicture(u16* pixels, i32 count)
{
    for (i32 i = 0; pixels && i < count; ++i) {
        u16 p = pixels[i];
        // Takes the top 4 bits of red, green and blue from 5-6-5 positions.
        i32 r4 = (p >> 11) & 15, g4 = (p >> 6) & 15, b4 = (p >> 1) & 15;
        // The +59 keeps s between 19 and 34, so green (s - 3) and blue (s - 6) stay positive and
        // fit 5 bits, and only red needs the cap: black gives 19, 16, 13.
        i32 s = (r4 + g4 + b4 + 59) / 3;
        pixels[i] = static_cast<u16>((std::min(s, 31) << 10) | ((s - 3) << 5) | (s - 6));
    }
}

void Office_Convert565To555(u16* pixels, i32 count)
{
    for (i32 i = 0; pixels && i < count; ++i)
        pixels[i] = static_cast<u16>((pixels[i] & 0x1F) | ((pixels[i] & 0xFFC0) >> 1));
}

// ---- The state

static void LoadPictures()
{
    // The background differs when entered from a running game.
    Background = LoadPicture(GameRunning ? "MENU1\\BUROFON2.TGA" : "MENU1\\BUROFON1.TGA");
    char name[32];
    for (i32 i = 0; i < DESK_COUNT; ++i) {
        std::snprintf(name, sizeof name, "MENU1\\BUROSP%02d.TGA", i);
        Desks[i] = LoadPicture(name);
    }
    Book = LoadPicture("MENU1\\BUROSP14.TGA");
    // The page picture serves only for its size; both it and the edge are freed once the edge is
    // copied into a page-sized buffer.
    OfficePicture edge = LoadPicture("MENU1\\BUROSP12.TGA");
    OfficePicture page = LoadPicture("MENU1\\BUROSP13.TGA");
    // Panel, edge and saved block all take the page block's size.
    OfficePanelWidth = page.width;
    OfficePanelHeight = page.height;
    Edge = {Office_AllocPixels(page.width, page.height), page.width, page.height};
    if (Edge.pixels && edge.pixels)
        Draw_CopyPicture(edge.pixels, edge.width, edge.height, edge.width, Edge.pixels, 0, 0,
                         Edge.width, 0, 0);
    FreePicture(&edge);
    FreePicture(&page);
}

static void AllocBuffers()
{
    // Needs the panel size that LoadPictures sets, so it must run after it.
    OfficePanel = Office_AllocPixels(OfficePanelWidth, OfficePanelHeight);
    OfficeThumbnail = Office_AllocPixels(OFFICE_THUMB_WIDTH, OFFICE_THUMB_HEIGHT);
    if (OfficePanel)
        OfficePageBox = Text_CreateBox(40, 20, 240, 100, 16, OfficePanel, OfficePanelWidth,
                                       OFFICE_TEXT, 1);
    MCIVideoOpen(Path_InData("MENU1\\BUROAN00.AVI"));
    MCIVideoSetHwndDest(MainWindow);
    MCIVideoSetOutPutRect(80, 60, 392, 480);
    // The slide tables are built for the panel size, so they must be rebuilt whenever it changes.
    Slide_BuildSpeedTable(OfficePanelWidth, OfficePanelHeight);
    Slide_InitPositions(OfficePanelWidth, OfficePanelHeight);
}

static void TakeThumbnailAndGrey()
{
    // The thumbnail is taken before greying, so it keeps the game's colours.
    if (WindowActive && Dxddraw_Lock()) {
        Screen2Stretched(DisplaySurface.lockedPixels, OfficeThumbnail);
        Dxddraw_Unlock();
        if (!ScreenIs555)
            Office_Convert565To555(OfficeThumbnail, OFFICE_THUMB_WIDTH * OFFICE_THUMB_HEIGHT);
    }
    Office_GreyScreen();
}

// Desk video forwards, then ornament and book, and the book's block in the
// panel.
static void OpenDeskAtEntry()
{
    SysWin_ShowCursor(0);
    MCIVideoSetSens(1);
    MCIVideoPlay(1);
    Office_DrawDesk(OfficeDesk);
    PresentBook();
    Office_SaveBookUnderPanel();
    SysWin_ShowCursor(1);
}

static void LoadReturnPictures()
{
    // The transparent colour key matches the screen's pixel format.
    MotifColourKey = ScreenIs555 ? 0x7C1F : 0xF81F;
    Motif_Load(RETURN_LIT, MOTIF_SOURCE_FILE, Path_InData("Menu1\\RETOUR_L.TGA"));
    Motif_Load(RETURN_NORMAL, MOTIF_SOURCE_FILE, Path_InData("Menu1\\RETOUR_N.TGA"));
    Motif_Load(RETURN_DOWN, MOTIF_SOURCE_FILE, Path_InData("Menu1\\RETOUR_D.TGA"));
    ReturnBuffer = Office_AllocPixels(Motif_GetWidth(RETURN_NORMAL), Motif_GetHeight(RETURN_NORMAL));
    ReturnLook = -1;
    // The pages create RETURN themselves; until then no button is shown.
    OfficeReturnButton = 0;
}

// After a mission the next briefing follows, unless the series is over.
static bool SeriesGoesOn()
{
    // Nations 1 to 5 index LastMissionTable; any other nation leaves last at 0.
    i32 last = PlayerNation >= 1 && PlayerNation <= 5 ? LastMissionTable[PlayerNation - 1] : 0;
    // With a last mission of 12, finishing mission 13 ends the series, and so do missions 25 and
    // 36.
    return CurrentMission != 25 && CurrentMission != 36 && CurrentMission != last + 1;
}

void Office_Enter()
{
    Input_EmptyQueue(&KeyQueue);
    DeskTextColour = 0x7FFF;
    MenuScreen = nullptr;
    // Office_Leave closes frames until only this many remain.
    FramesAtEntry = FrameCount;
    LoadPictures();
    AllocBuffers();
    bool fromGame = GameRunning != 0;
    if (fromGame)
        TakeThumbnailAndGrey();
    PresentBackground();
    OfficeDesk = fromGame ? 4 : 0;
    // A result pending only counts for an entry from outside the game.
    bool resultPending = !fromGame && MissionResult != 0;
    // A pending result whose series goes on opens the briefing without the desk animation.
    if (!resultPending)
        OpenDeskAtEntry();
    LoadReturnPictures();
    if (fromGame) {
        SysWin_ShowCursor(1);
        Menu_OpenPause();
    } else if (resultPending && SeriesGoesOn()) {
        Briefing_Open();
    } else {
        if (resultPending) {
            // The series ended: the desk is opened after all and the result is cleared before the
            // main menu.
            OpenDeskAtEntry();
            MissionResult = 0;
        }
        Menu_OpenMain();
    }
    Banner_Init();
}

void Office_Run()
{
    if (MenuScreen)
        MenuScreen();
}

// ---- Book pages

namespace {

enum : i32 { SHORT_PAGE_LINES = 3, SKETCH_SEPIA_PIXELS = 30000 };

// The text after the first string of page n (its value line and the
// paragraph tag); null when the page has none.
const char* AfterFirstString(const BookText* book, i32 n)
{
    u32 at = Book_PageStart(book, n);
    // Stops at the NUL or at the book's end, whichever comes first.
    while (at < book->size && book->text[at])
        ++at;
    return at < book->size ? book->text + at + 1 : nullptr;
}

i32 SketchNumber(i32 n)
{
    i32 count = 0;
    // Counts the pages 1 to n of value 2: with values 0, 2, 1, 2 on pages 1 to 4, page 4 is sketch
    // 2.
    for (i32 page = 1; page <= n; ++page)
        count += Book_PageValue(OfficeBook, page) == 2;
    return count;
}

void TurnTo(i32 page, void (*slide)())
{
    OfficeBookPage = page;
    // Refilling the panel with the book first clears the old page's text.
    Office_SaveBookUnderPanel();
    Office_DrawBookPage(OfficePageBox, page);
    slide();
}

}   // namespace

void Office_DrawBookPage(TextBox* box, i32 n)
{
    if (!box || !OfficeBook)
        return;
    u16 value = Book_PageValue(OfficeBook, n);
    // A page of value 4 or 5 followed by a page of value 5 is laid out justified over three lines.
    if ((value == 4 || value == 5) && Book_PageValue(OfficeBook, n + 1) == 5) {
        Text_BoxHome(box);
        if (const char* text = OfficeBook->text ? AfterFirstString(OfficeBook, n) : nullptr)
            Text_JustifyBookPage(OfficeBook->font, box, text, SHORT_PAGE_LINES);
    } else
        Book_RenderPage(OfficeBook, box, n);
    // Tests the current page, not n, against the page count.
    if (OfficeBookPage < OfficeBookPageCount && OfficePanel)
        Text_DrawTo(FontBook, "../..", OfficePanel, OfficePanelWidth - 40, OfficePanelHeight - 20,
                    OfficePanelWidth, 0, box->colour);
    if (value == 2) {
        u16* sketch = SaveGamePicture_Load(OfficeDesk, SketchNumber(n));
        if (sketch) {
            // The sepia pass covers a fixed 30000 pixels of the sketch, and the sketch is freed
            // once it is drawn into the box.
            Office_SepiaPicture(sketch, SKETCH_SEPIA_PIXELS);
            Text_BoxPicture(box, sketch, SKETCH_WIDTH, SKETCH_HEIGHT);
            Office_FreePixels(&sketch);
        }
    } else if (value == 1 && OfficeThumbnail)
        Text_BoxPicture(box, OfficeThumbnail, OFFICE_THUMB_WIDTH, OFFICE_THUMB_HEIGHT);
}

void Office_NextPage()
{
    // Forward pages slide in; the last page stops the turn.
    if (OfficeBookPage < OfficeBookPageCount)
        TurnTo(OfficeBookPage + 1, Office_SlideIn);
}

void Office_PreviousPage()
{
    // Backward pages slide out; nothing turns back past page 1.
    if (OfficeBookPage > 1)
        TurnTo(OfficeBookPage - 1, Office_SlideOut);
}

void Office_FreeBook()
{
    Book_Free(OfficeBook);
    OfficeBook = nullptr;
    OfficeBookPage = 0;
    OfficeBookPageCount = 0;
}

void Office_Leave()
{
    Office_FreeBook();
    // a page still open when the program quits
    while (FrameCount > FramesAtEntry)
        Widget_CloseTopFrame();
    Banner_Free();
    Motif_Free(RETURN_LIT);
    Motif_Free(RETURN_NORMAL);
    Motif_Free(RETURN_DOWN);
    Office_FreePixels(&ReturnBuffer);
    OfficeReturnButton = 0;
    Slide_Free();
    MCIVideoClose();
    if (OfficePageBox)
        Text_Free(OfficePageBox);
    OfficePageBox = nullptr;
    Office_FreePixels(&OfficePanel);
    Office_FreePixels(&OfficeThumbnail);
    FreePicture(&Background);
    for (OfficePicture& desk : Desks)
        FreePicture(&desk);
    FreePicture(&Book);
    FreePicture(&Edge);
    MenuScreen = nullptr;
    // Waits for the buttons to be released and drops queued clicks, so the click that left the
    // office doesn't reach the next state.
    Office_PumpWhileHeld();
    Input_EmptyQueue(&MouseQueue);
}
