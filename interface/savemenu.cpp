/*
 * Runs the load and save page of the office book: it lists the .SAV files of SAVINGS, sorts them
 * by key, and shows them eight rows per page, turned with the shared page bar. SaveMenu_Open
 * builds the list, opens the book and installs Handler, which Menu_RunPage feeds with clicks,
 * hovers and back. In load mode a chosen row is checked and the mission started. In save mode the
 * row's title is edited in place and, once confirmed, the game is written and the list rebuilt.
 * KeptEntry and KeptFileName carry the chosen file name to SaveMenu_BuildSavePath.
 */
#include "interface/savemenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "campaign/mission.h"
#include "campaign/save.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/motif.h"
#include "engine/path.h"
#include "engine/state.h"
#include "engine/widget.h"
#include "interface/banner.h"
#include "interface/mapinput.h"
#include "interface/menu.h"
#include "interface/office.h"
#include "interface/pagebar.h"
#include "platform/sysfile.h"
#include "sound/sndevent.h"

namespace {

// The entry whose path the reader and writer build, and its file name.
i32 KeptEntry = -1;
char KeptFileName[256];

// The search pattern for every .SAV file in SAVINGS beside the executable.
void SavingsPattern(char* out, u32 size)
{
    std::snprintf(out, size, "%s", Path_InExeDir("SAVINGS\\*.SAV"));
}

// A last-write time as a date text: "YYYYMMDDhhmmss", local time.
void WriteTimeKey(i64 seconds, char* out, u32 size)
{
    // Every field has a fixed width, so comparing two keys as text orders them by time.
    std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local = {};
    localtime_r(&when, &local);
    std::snprintf(out, size, "%04i%02i%02i%02i%02i%02i", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// Folds only the ASCII letters A-Z to lower case and stops at the first difference or at the
// shared end. A key that is a prefix of another sorts first, because its terminating 0 is smaller.
int CompareKeys(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        int ca = (*a >= 'A' && *a <= 'Z') ? *a + 32 : *a;
        int cb = (*b >= 'A' && *b <= 'Z') ? *b + 32 : *b;
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The page

namespace {

// Rows fall at 40-pixel steps from y 20, and the arrow button ids sit in Arrows at indices
// BACK_BUTTON..VALIDATE_BUTTON. EDIT_MOTIF and BACKDROP_MOTIF are motif slots used only while a
// title is edited.
enum : i32 {
    SAVE_DESK = 4,
    ROWS_PER_PAGE = 8,
    BACK_BUTTON = 1, FORWARD_BUTTON = 2, VALIDATE_BUTTON = 3, FIRST_ROW = 4,
    RETURN_ITEM = 12,
    ROW_TOP = 20, ROW_STEP = 40, ROW_HEIGHT = 40,
    EDIT_HEIGHT = 28, EDIT_LEFT = 14,
    TITLE_CAPACITY = 32,
    EDIT_MOTIF = 252,
    BACKDROP_MOTIF = 253,
    ROW_LIGHT = 0x7B78,
    ROW_DARK = 0x3948,
};

MenuPage SavePage = {};
// Relist sizes it to SAVE_LIST_ENTRIES; only the first EntryCount are in use, including the empty
// new row in save mode.
std::vector<SaveListEntry> Entries;
i32 Mode = SAVEMENU_LOAD;
i32 EntryCount = 0;
i32 PageCount = 1;
i32 CurrentPage = 0;
// Set in save mode when there is room for another save; the last entry is then an empty row.
i32 HasNewRow = 0;
i32 Arrows[4] = {};
i32 HoveredArrow = 0;
u16* EditView = nullptr;
i32 EditWidth = 0;
i32 EditRow = 0;

i32 ArrowUnderCursor()
{
    return Office_ButtonUnderCursor(Arrows, BACK_BUTTON, VALIDATE_BUTTON, RETURN_ITEM);
}

// Back is dimmed on the first page and forward on the last, and validate is always dimmed on this
// page.
void DrawBar()
{
    PageBar_Draw(CurrentPage <= 0, CurrentPage >= PageCount - 1, 1);
}

// Unlabelled, unfilled buttons sized to the lit arrow motifs, so the hit areas match the pictures;
// the motifs have to be loaded by PageBar_Load first.
void CreateArrows()
{
    auto add = [](i32 x, i32 y, i32 slot) {
        return Widget_CreateButton("", x, y, x + Motif_GetWidth(slot) - 1,
                                   y + Motif_GetHeight(slot) - 1, 0, 0,
                                   static_cast<i32>(FILL_NONE), OFFICE_LABEL);
    };
    Arrows[BACK_BUTTON] = add(PAGEBAR_X, PAGEBAR_Y, BACK_LIT);
    Arrows[FORWARD_BUTTON] = add(PAGEBAR_X, FORWARD_Y, FORWARD_LIT);
    Arrows[VALIDATE_BUTTON] = add(VALIDATE_X, VALIDATE_Y, VALIDATE_LIT);
}

void Handler();

// The frame of the current page: the arrows, its rows and RETURN.
void BuildFrame()
{
    // Closing and beginning the page again drops the previous page's rows and arrows before the
    // new ones are created.
    Menu_ClosePage(&SavePage);
    Menu_BeginPage(&SavePage);
    CreateArrows();
    Office_SaveBookUnderPanel();
    if (EntryCount == 0) {
        // The fourth row says there is nothing to load.
        const char* labels[4] = {"", "", "", TextTable[VS_NOSAVE]};
        Menu_AddItems(&SavePage, labels, 4, ROW_TOP, ROW_STEP, ROW_HEIGHT);
        SavePage.itemCount = 0;   // no row can be chosen
    } else {
        i32 rows = SaveMenu_RowsOnPage(CurrentPage);
        const char* labels[ROWS_PER_PAGE];
        // Page p starts at entry p * 8; for example, page 2 shows entries from 16 on.
        for (i32 r = 0; r < rows; ++r)
            labels[r] = Entries[static_cast<size_t>(CurrentPage * ROWS_PER_PAGE + r)].title;
        Menu_AddItems(&SavePage, labels, rows, ROW_TOP, ROW_STEP, ROW_HEIGHT);
    }
    Office_CreateReturnButton();
    SavePage.hasReturn = 1;
}

// Rebuilds the list from disk, and in save mode appends an empty new row while the list has room.
// PageCount rounds up and is at least 1; for example, 17 entries give 3 pages. The last page is
// shown because the sort is ascending, which puts the newest saves and the new row there.
void Relist()
{
    Entries.assign(SAVE_LIST_ENTRIES, SaveListEntry{});
    EntryCount = SaveMenu_ListSaves(Entries.data());
    HasNewRow = Mode == SAVEMENU_SAVE && EntryCount < SAVE_LIST_ENTRIES;
    if (HasNewRow)
        Entries[static_cast<size_t>(EntryCount++)] = SaveListEntry{};
    PageCount = EntryCount > 0 ? (EntryCount + ROWS_PER_PAGE - 1) / ROWS_PER_PAGE : 1;
    CurrentPage = PageCount - 1;
}

// After a turn the bar is redrawn for the new page, the hover states are reset, and a synthetic
// move is queued so hover is worked out again at the cursor.
void AfterTurn()
{
    DrawBar();
    HoveredArrow = 0;
    SavePage.hovered = -1;
    Input_QueuePut(&MouseQueue, MOUSE_MOVED);
}

// The hook through which the line editor shows EditView at the edited row: x is EDIT_LEFT inside
// the panel, and y is the row's panel y (row * 40 + 32) plus the panel's top, PANEL_BOTTOM minus
// its height.
void EditRedraw()
{
    Office_PresentBlock(EditView, EditWidth, EditWidth, EDIT_HEIGHT, i32{EDIT_LEFT} + PANEL_LEFT,
                        EditRow * ROW_STEP + 32 - OfficePanelHeight + PANEL_BOTTOM);
}

// Everything below runs only when Save_Check accepts the file. The file name has to be kept before
// SaveMenu_Close clears Entries, and the mission state change comes last, after the menu and the
// desk are closed.
void StartLoad(i32 entry)
{
    char path[PATH_BUFFER_SIZE], relative[PATH_BUFFER_SIZE + 16];
    std::snprintf(relative, sizeof relative, "SAVINGS\\%s",
                  Entries[static_cast<size_t>(entry)].fileName);
    std::snprintf(path, sizeof path, "%s", Path_InExeDir(relative));
    // A file that is not whole stays on the page, reported.
    SaveImage image;
    if (!Save_Check(path, &image))
        return;
    SndEvent_PlayMenuChoiceNow();
    SaveMenu_KeepFileName(entry, Entries[static_cast<size_t>(entry)].fileName);
    LoadSlot = entry;
    Banner_RestoreBackground();
    Office_HideBar();
    SaveMenu_Close();
    Office_CloseDesk();
    GameRunning = 1;
    State_Change(STATE_MISSION);
}

// Nothing happens once RETURN has handled the click, and back or forward at the end of the list
// does nothing. Otherwise the page turns, with 1 passed for back and 2 for forward. A row maps to
// entry page * 8 + row: load mode starts loading, while save mode writes only a confirmed title
// and then redraws the page in place.
void Click()
{
    if (Office_ReturnButtonClicked())
        return;
    i32 arrow = ArrowUnderCursor();
    if (arrow == BACK_BUTTON || arrow == FORWARD_BUTTON) {
        bool back = arrow == BACK_BUTTON;
        if (back ? CurrentPage <= 0 : CurrentPage >= PageCount - 1)
            return;
        CurrentPage += back ? -1 : 1;
        SaveMenu_ShowPage(back ? 1 : 2);
        AfterTurn();
        return;
    }
    i32 row = Menu_ItemAt(&SavePage);
    if (row < 0)
        return;
    i32 entry = CurrentPage * ROWS_PER_PAGE + row;
    if (Mode == SAVEMENU_LOAD) {
        StartLoad(entry);
        return;
    }
    if (SaveMenu_EditTitle(entry))
        SaveMenu_WriteEntry(entry);
    SaveMenu_ShowPage(0);
}

// When the arrow under the cursor changes, the banner and the unlit bar are restored first, then a
// back or forward arrow is lit. PageBar_EnterArrow takes 0 or 1, hence arrow minus BACK_BUTTON.
void Hover()
{
    i32 arrow = ArrowUnderCursor();
    if (arrow != HoveredArrow) {
        Banner_RestoreBackground();
        if (HoveredArrow >= BACK_BUTTON && HoveredArrow <= VALIDATE_BUTTON)
            DrawBar();
        HoveredArrow = arrow;
        if (arrow == BACK_BUTTON || arrow == FORWARD_BUTTON)
            PageBar_EnterArrow(arrow - BACK_BUTTON);
    }
    Menu_Hover(&SavePage);
}

void Handler()
{
    Menu_RunPage(Click, Hover, SaveMenu_Back);
}

} // namespace

// A full page holds 8 rows, and the last page holds the rest, never fewer than 0; for example, 19
// entries put 3 rows on page 2.
i32 SaveMenu_RowsOnPage(i32 page)
{
    if (page < PageCount - 1)
        return ROWS_PER_PAGE;
    i32 rest = EntryCount - page * ROWS_PER_PAGE;
    return rest < 0 ? 0 : rest;
}

i32 SaveMenu_EntryCount() { return EntryCount; }
i32 SaveMenu_CurrentPage() { return CurrentPage; }
i32 SaveMenu_PageCount() { return PageCount; }
// Null for any index outside 0..EntryCount - 1.
const SaveListEntry* SaveMenu_Entry(i32 entry)
{
    return entry >= 0 && entry < EntryCount ? &Entries[static_cast<size_t>(entry)] : nullptr;
}

// PageBar_Load must come before SaveMenu_ShowPage, because CreateArrows sizes its buttons from the
// motifs. The page first shown is the last one, which Relist selects.
void SaveMenu_Open(i32 mode)
{
    Mode = mode;
    PageBar_Load();
    EditRedrawHook = EditRedraw;
    Relist();
    Office_OpenBook(SAVE_DESK);
    SaveMenu_ShowPage(2);
    DrawBar();
    HoveredArrow = 0;
    MenuScreen = Handler;
    Input_EmptyQueue(&MouseQueue);
    Input_EmptyQueue(&KeyQueue);
    Input_QueuePut(&MouseQueue, MOUSE_MOVED);
}

// With how 0 the frame is rebuilt and the panel presented in place; 1 or 2 goes through
// Menu_ShowPage, with how == 1 passed as its flag, which Click uses for a back turn.
void SaveMenu_ShowPage(i32 how)
{
    BuildFrame();
    if (how == 0)
        Office_PresentPanel();
    else
        Menu_ShowPage(&SavePage, Handler, how == 1);
}

// Returns 1 only when the edit ends with EDIT_ENTER, and a confirmed title is stored both in the
// entry and through Save_SetTitle. The row button is blanked and filled with a copy of the book
// behind it. The panel strip under the row is copied into under, which becomes the editor's fill
// motif, and into EditView, which the editor draws into. Afterwards the button's colours, fill and
// label are restored and both buffers and motifs freed.
i32 SaveMenu_EditTitle(i32 entry)
{
    SaveListEntry& e = Entries[static_cast<size_t>(entry)];
    EditRow = entry % ROWS_PER_PAGE;
    // The right edge is made odd; for example, a panel 640 wide gives 626, then 625, so EditWidth
    // is 612.
    i32 right = OfficePanelWidth - 14;
    if (right % 2 == 0)
        right = OfficePanelWidth - 15;
    EditWidth = right - 13;
    // The row's y in the panel, 12 below its button top (ROW_TOP 20); for example, row 3 gives
    // 152.
    i32 top = EditRow * ROW_STEP + 32;
    // The row shows the book behind it, tiled, while the title is typed.
    const i32 row = SavePage.items[EditRow];
    UiButton* button = Widget_GetButton(row);
    u16* backdrop = Office_AllocPixels(EditWidth, EDIT_HEIGHT);
    // The button's colours are saved before they change, so they can be put back after editing.
    const i32 light = button ? button->light : 0, dark = button ? button->dark : 0;
    if (button) {
        Widget_SetButtonLabel(row, "");
        if (backdrop) {
            Office_CopyBookUnderPanel(backdrop, EditWidth, EDIT_HEIGHT, EDIT_LEFT,
                                      EditRow * ROW_STEP + ROW_TOP);
            Motif_LoadExisting(BACKDROP_MOTIF, MOTIF_SOURCE_EXISTING, backdrop, EditWidth, EDIT_HEIGHT);
            Widget_SetButtonColours(row, ROW_LIGHT, ROW_DARK,
                                    static_cast<i32>(FILL_MOTIF | static_cast<u32>(BACKDROP_MOTIF)),
                                    button->labelColour);
        }
    }
    Widget_DrawButton(row);
    Office_PresentPanel();
    u16* under = Office_AllocPixels(EditWidth, EDIT_HEIGHT);
    EditView = Office_AllocPixels(EditWidth, EDIT_HEIGHT);
    i32 result = 0;
    char text[TITLE_CAPACITY] = {};
    std::snprintf(text, sizeof text, "%s", e.title);
    if (under && EditView && EditWidth > 0) {
        // Rows outside the panel are skipped and each copy is clipped to the panel width; those
        // pixels of both buffers stay as allocated.
        for (i32 row = 0; row < EDIT_HEIGHT; ++row) {
            i32 y = top + row;
            if (y < 0 || y >= OfficePanelHeight)
                continue;
            const u16* source = OfficePanel + static_cast<ptrdiff_t>(y) * OfficePanelWidth + EDIT_LEFT;
            i32 count = std::max(0, std::min<i32>(EditWidth, OfficePanelWidth - EDIT_LEFT));
            std::copy_n(source, count, under + row * EditWidth);
            std::copy_n(source, count, EditView + row * EditWidth);
        }
        Motif_LoadExisting(EDIT_MOTIF, MOTIF_SOURCE_EXISTING, under, EditWidth, EDIT_HEIGHT);
        // The editor draws into EditView, and afterwards the context points back at the panel.
        UiContext edit = {FontMenu, EditView, EditWidth, 0, 0};
        Widget_SetEditContext(&edit);
        result = Widget_EditLine(text, TITLE_CAPACITY, FontMenu, 0, 0, EditWidth, EDIT_HEIGHT, 0,
                                 static_cast<i32>(FILL_MOTIF | static_cast<u32>(EDIT_MOTIF)));
        UiContext panel = {FontMenu, OfficePanel, OfficePanelWidth, 1, 0};
        Widget_SetContext(&panel);
        Motif_Free(EDIT_MOTIF);
    }
    Office_FreePixels(&under);
    Office_FreePixels(&EditView);
    bool confirmed = result == EDIT_ENTER;
    if (confirmed) {
        // Terminates the text before it is copied into the entry.
        text[TITLE_CAPACITY - 1] = 0;
        std::snprintf(e.title, sizeof e.title, "%s", text);
        Save_SetTitle(entry, e.title);
    }
    if ((button = Widget_GetButton(row)) != nullptr)
        Widget_SetButtonColours(row, light, dark, static_cast<i32>(FILL_NONE), button->labelColour);
    Motif_Free(BACKDROP_MOTIF);
    Office_FreePixels(&backdrop);
    Widget_SetButtonLabel(row, e.title);
    Widget_DrawButton(row);
    return confirmed ? 1 : 0;
}

// Keeps the entry's file name for SaveMenu_BuildSavePath, then writes. On success the quick-save
// counter is reset and the list rebuilt, which also moves CurrentPage to the last page.
void SaveMenu_WriteEntry(i32 entry)
{
    SaveMenu_KeepFileName(entry, Entries[static_cast<size_t>(entry)].fileName);
    // Only the appended row is a new game: with 128 saves every row is one.
    i32 isNew = HasNewRow && entry == EntryCount - 1;
    if (Save_Write(entry, isNew)) {
        QuickSaveCounter = 0;
        Relist();
    }
}

// Clears the editor hook and frees the page, the bar motifs and the list memory; no entry index
// stays valid afterwards.
void SaveMenu_Close()
{
    EditRedrawHook = nullptr;
    Menu_ClosePage(&SavePage);
    PageBar_Free();
    Entries.clear();
    Entries.shrink_to_fit();
}

// Save mode goes back to book 1 and the pause menu, load mode to book 0 and the main menu; the
// mode is read before closing.
void SaveMenu_Back()
{
    Banner_RestoreBackground();
    Office_HideBar();
    i32 mode = Mode;
    SaveMenu_Close();
    UiContext panel = {FontMenu, OfficePanel, OfficePanelWidth, 0, 0};
    Widget_SetContext(&panel);
    Office_SaveBookUnderPanel();
    Office_SlideOut();
    if (mode == SAVEMENU_SAVE) {
        Office_OpenBook(1);
        Menu_OpenPause();
    } else {
        Office_OpenBook(0);
        Menu_OpenMain();
    }
    Input_EmptyQueue(&KeyQueue);
}

// Returns 0 when the search finds nothing or fails; otherwise it counts 1 for the first match plus
// 1 for each further match.
i32 SaveMenu_CountSaves()
{
    char pattern[PATH_BUFFER_SIZE];
    SavingsPattern(pattern, sizeof pattern);
    SysFindData found = {};
    SysFindHandle find = SysFile_FindFirst(pattern, &found);
    if (find == -1)
        return 0;
    i32 count = 1;
    while (SysFile_FindNext(find, &found))
        ++count;
    SysFile_FindClose(find);
    return count;
}

// Ascending, case-insensitive sort by key; entries with equal keys keep their directory order.
void SaveMenu_SortSaves(SaveListEntry* entries, i32 count)
{
    std::stable_sort(entries, entries + count, [](const SaveListEntry& a, const SaveListEntry& b) {
        return CompareKeys(a.key, b.key) < 0;
    });
}

// A file's key starts as its last-write time and is replaced by the header's date text when the
// header reads and has a date. The title comes from the header and stays empty when the header
// cannot be read. Names too long for fileName are skipped.
i32 SaveMenu_ListSaves(SaveListEntry* entries)
{
    char pattern[PATH_BUFFER_SIZE];
    SavingsPattern(pattern, sizeof pattern);
    std::vector<SaveListEntry> all;
    SysFindData found = {};
    SysFindHandle find = SysFile_FindFirst(pattern, &found);
    for (bool more = find != -1; more; more = SysFile_FindNext(find, &found) != 0) {
        SaveListEntry entry = {};
        if (std::strlen(found.name) >= sizeof entry.fileName)
            continue;   // no name of ours is that long
        std::memcpy(entry.fileName, found.name, std::strlen(found.name) + 1);
        WriteTimeKey(found.writeTime, entry.key, sizeof entry.key);
        char path[PATH_BUFFER_SIZE], relative[PATH_BUFFER_SIZE + 16];
        std::snprintf(relative, sizeof relative, "SAVINGS\\%s", entry.fileName);
        std::snprintf(path, sizeof path, "%s", Path_InExeDir(relative));
        char title[SAVE_TITLE_BYTES] = {}, date[SAVE_DATE_BYTES] = {};
        if (Save_ReadHeader(path, title, date, entry.header) && date[0])
            std::snprintf(entry.key, sizeof entry.key, "%s", date);
        std::snprintf(entry.title, sizeof entry.title, "%s", title);
        all.push_back(entry);
    }
    if (find != -1)
        SysFile_FindClose(find);
    SaveMenu_SortSaves(all.data(), static_cast<i32>(all.size()));
    // More files than entries: the newest are listed.
    size_t first = all.size() > SAVE_LIST_ENTRIES ? all.size() - SAVE_LIST_ENTRIES : 0;
    i32 count = 0;
    for (size_t i = first; i < all.size(); ++i)
        entries[count++] = all[i];
    return count;
}

void SaveMenu_KeepFileName(i32 entry, const char* fileName)
{
    KeptEntry = entry;
    // A null name is kept as an empty one.
    std::snprintf(KeptFileName, sizeof KeptFileName, "%s", fileName ? fileName : "");
}

// Only the kept entry gets its file name; any other entry yields the SAVINGS directory path with
// no file name.
void SaveMenu_BuildSavePath(i32 entry, char* out, u32 size)
{
    char relative[PATH_BUFFER_SIZE + 16];
    std::snprintf(relative, sizeof relative, "SAVINGS\\%s", entry == KeptEntry ? KeptFileName : "");
    std::snprintf(out, size, "%s", Path_InExeDir(relative));
}
