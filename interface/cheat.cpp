/*
 * Runs the developer console. Cheat_RunConsole draws a framed window into its own copy of the
 * screen, shows the history and reads one typed line at a time. Each line is echoed into the
 * history and passed to Cheat_Execute. Execute cuts the line into a command name and parameters,
 * matches the name case-blind against CheatCommandTable, runs the handler at the same index and
 * prints the status the handler left. The handlers act on the hovered boat, the selected boat or
 * the map, or toggle the CheatFlags the debug overlay reads. The handler slots start null until
 * Cheat_InitCommands fills them.
 */
#include "interface/cheat.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/cursor.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/ourmem.h"
#include "engine/state.h"
#include "engine/text.h"
#include "engine/view.h"
#include "engine/widget.h"
#include "interface/console.h"
#include "interface/minimap.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/sighting.h"
#include "sea/supply.h"
#include "sea/terrain.h"
#include "sea/world.h"

// Names pair with the handlers of Cheat_InitCommands by index, for example "BB" at 13 with
// BuildBoat. The last name is empty, so a blank line, after trimming, matches it and exits.
CheatCommandTableRecord CheatCommandTable = {{
    "SEE ALL MAP", "SCENARIC INFO", "TECHNIC INFO", "BOARD INFO", "FRAMES INFO", "MAPACT INFO",
    "I AM ILL", "BOOM", "YOU ARE MINE", "YOU ARE PIRATE", "I AM RICH", "SPY ON YOU", "TELEPORT ME",
    "BB", "CC INFO", "CCD INFO", "CCI INFO", "CCW INFO", "GTPTIME", "CHEAT_AGRESSIV_INFO",
    "SEA FROZEN", "REPUT+", "ARMAGGEDON", "NIRVANA", "DCL", "VIAGRA FOR ALL", "EXIT", "",
}, {}};
CheatConsoleRecord CheatConsole = {};
CheatFlagsRecord CheatFlags = {};

// Indexed by status: OK 0, unknown 1, missing parameter 2.
static const char* const ResultTexts[3] = {"- OK.", "- UNKNOWN COMMAND!", "- NOT ENOUGH PARAMETERS."};

// Pirate boats belong to nation 7. Reputation rises in steps of 10 up to 99.
enum : i32 { PIRATE_NATION = 7, REPUTATION_MAX = 99, REPUTATION_STEP = 10 };

// ---------------------------------------------------------------------------
// Lines and parameters

void Cheat_PrintLine(const char* text)
{
    // The history scrolls up one line, losing the oldest, and the new text goes last. A null text
    // adds an empty line, and snprintf cuts longer text to 80 characters.
    for (i32 i = 0; i + 1 < CHEAT_HISTORY_LINES; ++i)
        std::memcpy(CheatConsole.history[i], CheatConsole.history[i + 1], sizeof CheatConsole.history[i]);
    std::snprintf(CheatConsole.history[CHEAT_HISTORY_LINES - 1], sizeof CheatConsole.history[0], "%s",
                  text ? text : "");
}

static bool Separator(char c)
{
    // A '(' counts as a separator as well: the first one has already been cut, so any later one
    // inside the list is skipped.
    return c == ',' || c == ' ' || c == '(';
}

void Cheat_SplitParams(char* line)
{
    CheatConsole.paramCount = 0;
    // Without a '(' the whole line is the name and there are no parameters.
    char* open = std::strchr(line, '(');
    if (!open)
        return;
    *open = '\0';
    const char* at = open + 1;
    // Reading stops at ')' or at the end, and anything after ')' is ignored. For example "BB(3,
    // 5)" leaves the name "BB" and the parameters "3" and "5".
    while (*at && *at != ')') {
        if (Separator(*at)) {
            ++at;
            continue;
        }
        const char* start = at;
        // A parameter ends at a space, a comma, ')' or the end, but not at '(': "a(b" inside the
        // list is one parameter.
        while (*at && *at != ' ' && *at != ',' && *at != ')')
            ++at;
        // Parameters past the eighth are dropped, and each is cut to 31 characters.
        if (CheatConsole.paramCount < CHEAT_PARAMS) {
            size_t length = static_cast<size_t>(at - start);
            // 31 characters plus the NUL fill the 32-byte slot.
            if (length > CHEAT_PARAM_SIZE)
                length = CHEAT_PARAM_SIZE;
            char* out = CheatConsole.params[CheatConsole.paramCount++];
            std::memcpy(out, start, length);
            out[length] = '\0';
        }
    }
}

i32 Cheat_GetIntParam(i32 index, i32* value)
{
    // A missing parameter sets the status that Execute prints as not enough parameters, and the
    // handler must return on 0.
    if (index < 0 || index >= CheatConsole.paramCount) {
        CheatConsole.status = CHEAT_MISSING_PARAM;
        return 0;
    }
    *value = std::atoi(CheatConsole.params[index]);
    return 1;
}

static bool SameName(const char* a, const char* b)
{
    // The comparison ignores case and succeeds only when both strings end together, so "BOO" does
    // not match "BOOM".
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

void Cheat_Execute(const char* line)
{
    char name[CHEAT_TEXT_SIZE + 1];
    // A writable copy of at most 80 characters for SplitParams. A null line counts as empty.
    std::snprintf(name, sizeof name, "%s", line ? line : "");
    Cheat_SplitParams(name);
    // Trailing spaces are trimmed from the name, so "BOOM " and "BB (3)" still match.
    for (size_t n = std::strlen(name); n > 0 && name[n - 1] == ' '; --n)
        name[n - 1] = '\0';
    // The first matching name wins. The status is reset to OK before its handler runs; the handler
    // may change it to missing parameter or to silent (-1), which prints nothing.
    for (i32 c = 0; c < CHEAT_COMMANDS; ++c) {
        if (!SameName(name, CheatCommandTable.names[c]))
            continue;
        CheatConsole.status = CHEAT_OK;
        if (CheatCommandTable.handlers[c])
            CheatCommandTable.handlers[c]();
        if (CheatConsole.status >= 0 && CheatConsole.status <= CHEAT_MISSING_PARAM)
            Cheat_PrintLine(ResultTexts[CheatConsole.status]);
        return;
    }
    Cheat_PrintLine(ResultTexts[CHEAT_UNKNOWN]);
}

// ---------------------------------------------------------------------------
// What the commands act on

// The live boat of the hovered pick, or null.
static BoatRecord* HoveredBoat(i32* slot)
{
    // Only a pick whose bits 16 to 23 equal 1 is taken, and its low 16 bits are the slot passed to
    // Boattab_Boat. The slot is written only when a live boat is found.
    if (HoverPickId == 0xFFFFFFFFu || ((HoverPickId >> 16) & 0xFF) != 1)
        return nullptr;
    i32 s = static_cast<i32>(HoverPickId & 0xFFFF);
    BoatRecord* boat = Boattab_Boat(s);
    if (boat && slot)
        *slot = s;
    return boat;
}

void Cheat_CursorPoint(i32* x, i32* y)
{
    World_ScreenToWorld(x, y, InputState.cursorX, InputState.cursorY);
}

static void Toggle(i32* flag)
{
    *flag = !*flag;
}

// ---------------------------------------------------------------------------
// The commands

static void SeeAllMap()
{
    // Marks every cell explored, switches fog of war off and redraws the whole minimap.
    if (MapGrid)
        for (i32 i = 0; i < MapWidth * MapHeight; ++i)
            MapGrid[i] |= CELL_EXPLORED;
    // A map without an old chart has no old bits to clear.
    if (OldMapCells)
        for (i32 i = 0; i < MapWidth * MapHeight; ++i)
            OldMapCells[i] &= static_cast<u8>(~OLDMAP_FOG_BORDER);
    DisplaySwitches.fogOfWar = 0;
    MiniMap_DrawRect(0, 0, MapWidth, MapHeight);
}

static void ScenaricInfo() { Toggle(&CheatFlags.scenaric); }
static void TechnicInfo() { Toggle(&CheatFlags.technic); }
static void BoardInfo() { Toggle(&CheatFlags.board); }
static void FramesInfo() { Toggle(&CheatFlags.frames); }
static void MapActInfo() { Toggle(&ConsoleMapAct); }

static void IAmIll()
{
    // A hovered boat comes first: its hull and sails drop to 4. Otherwise a house cell under the
    // mouse takes 10 health from its town's house building.
    if (BoatRecord* boat = HoveredBoat(nullptr)) {
        boat->hull = boat->sails = 4;
        return;
    }
    i32 x = 0, y = 0;
    MapCell cell = World_CellUnderMouse(&x, &y);
    if (Cell_Kind(cell) != CELL_KIND_HOUSE)
        return;
    // The cell's id is the town's index.
    i32 town = static_cast<i32>(Cell_Id(cell));
    // A cell naming a town the map does not have changes nothing.
    if (town >= MapTownCount || town >= TOWN_SLOTS)
        return;
    TownTable[town].buildings[BUILDING_HOUSE].health -= 10;
}

static void Boom()
{
    i32 slot = -1;
    if (HoveredBoat(&slot))
        Boat_RemoveFromPlay(slot, 1, 1);
}

static void YouAreMine()
{
    i32 slot = -1;
    BoatRecord* boat = HoveredBoat(&slot);
    if (!boat)
        return;
    // The boat joins the player's nation. Its orders are popped, it is given a guard order where
    // it lies and made shown, and its sightings are cleared.
    Boattab_ChangeNation(slot, PlayerNation);
    Order_PopAll(slot);
    Order_GuardHere(slot);
    boat->shown = 1;
    Sighting_ClearAll(slot);
}

// Walks the pirate nation's list through nationNext, and guard caps the walk at BOAT_SLOTS steps.
// It returns the nearest pirate this boat has seen, else the first pirate in the list, else -1.
// For example, seen-bit 37 is bit 5 of word 1.
static i32 NearestSeenPirate(i32 slot)
{
    const BoatRecord& boat = BoatTable[slot];
    i32 best = -1, first = -1;
    i64 bestDistance = 0;
    for (i32 s = BoatListHead[PIRATE_NATION], guard = 0; s >= 0 && s < BOAT_SLOTS && guard < BOAT_SLOTS;
         s = BoatTable[s].nationNext, ++guard) {
        if (s == slot)
            continue;
        if (first < 0)
            first = s;
        if (!(boat.seenBoats[s / 32] & (1u << (s % 32))))
            continue;
        i64 dx = BoatTable[s].head.x - boat.head.x, dy = BoatTable[s].head.y - boat.head.y;
        // Squared distance in i64, so large coordinates cannot overflow and no square root is
        // needed.
        i64 d = dx * dx + dy * dy;
        if (best < 0 || d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best >= 0 ? best : first;
}

static void YouArePirate()
{
    i32 slot = -1;
    if (!HoveredBoat(&slot))
        return;
    Boattab_ChangeNation(slot, PIRATE_NATION);
    Order_PopAll(slot);
    i32 model = NearestSeenPirate(slot);
    // Only a model that names a live boat gives its base behaviour; otherwise nothing is copied.
    if (Boattab_Boat(model))
        Order_CopyBaseBehaviour(model, slot);
}

static void IAmRich()
{
    // Straight into the stock: past what the type may carry.
    if (BoatRecord* boat = HoveredBoat(nullptr))
        boat->stock[GOODS_GOLD] = CHEAT_GOLD;
}

static void SpyOnYou()
{
    i32 slot = -1;
    if (HoveredBoat(&slot))
        Sighting_Set(slot, PlayerNation);
}

static void TeleportMe()
{
    // Moves the first selected boat to the map point under the cursor.
    if (SelectionList.count < 1 || !SelectionList.boats[0])
        return;
    i32 slot = Boattab_SlotOf(SelectionList.boats[0]);
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    i32 x = 0, y = 0;
    Cheat_CursorPoint(&x, &y);
    // The boat leaves the occupancy grid and drops its sight before the move, and regains both
    // after, so neither keeps it at the old spot. head holds the integer point and position its
    // float copy.
    Occupancy_RemoveBoat(slot);
    Fow_ShipSightOff(slot);
    boat->head.x = x;
    boat->head.y = y;
    boat->position = {static_cast<float>(x), static_cast<float>(y)};
    Fow_ShipSightOn(slot);
    Occupancy_PlaceBoat(slot);
}

static void BuildBoat()
{
    // Takes one parameter, the type, from 0 to BoatTypeCount - 1. For example BB(2), with five
    // types, builds type 2 for the player at the cursor, named "BB 0", then "BB 1".
    i32 type = 0;
    if (!Cheat_GetIntParam(0, &type))
        return;
    if (type < 0 || type >= BoatTypeCount) {
        char text[CHEAT_TEXT_SIZE];
        std::snprintf(text, sizeof text, "Type entre 0 & %i", BoatTypeCount);
        Cheat_PrintLine(text);
        // The command has printed its own line, so the silent status keeps the result text out.
        CheatConsole.status = CHEAT_SILENT;
        return;
    }
    if (!Boattab_CanBuild(type, nullptr, 0)) {
        // The status stays OK here, so "- OK." follows this line.
        Cheat_PrintLine("IMPOSSIBLE BUILD!");
        return;
    }
    char name[BOAT_NAME_SIZE];
    std::snprintf(name, sizeof name, "BB %i", CheatConsole.buildCounter++);
    i32 x = 0, y = 0;
    Cheat_CursorPoint(&x, &y);
    Boattab_BuildBoat(type, PlayerNation, name, x, y, -1);
}

static void CcInfo()
{
    // All three switch on only when all three are off, and otherwise all switch off. With only cci
    // on, all three end off.
    i32 on = CheatFlags.ccd == 0 && CheatFlags.cci == 0 && CheatFlags.ccw == 0;
    CheatFlags.ccd = CheatFlags.cci = CheatFlags.ccw = on;
}

static void CcdInfo() { Toggle(&CheatFlags.ccd); }
static void CciInfo() { Toggle(&CheatFlags.cci); }
static void CcwInfo() { Toggle(&CheatFlags.ccw); }

static void GotoPointTime()
{
    i32 ticks = 0;
    if (!Cheat_GetIntParam(0, &ticks))
        return;
    // Values below 1 are refused with their own message.
    if (ticks < 1) {
        Cheat_PrintLine("Temps de recodage GOTOPOINT superieur a 1");
        CheatConsole.status = CHEAT_SILENT;
        return;
    }
    CheatFlags.gotoPointTime = ticks;
}

// The handler of CHEAT_AGRESSIV_INFO: it only gets the "- OK." line.
static void Nothing() {}

static void SeaFrozen() { Toggle(&DisplaySwitches.seaAnimation); }

static void ReputPlus()
{
    if (PlayerNation >= NATION_COUNT)
        return;
    i32& reputation = NationTable[PlayerNation].reputation;
    // Adds 10 capped at 99: 50 becomes 60, and 95 becomes 99.
    reputation = reputation + REPUTATION_STEP > REPUTATION_MAX ? REPUTATION_MAX : reputation + REPUTATION_STEP;
}

static void Armageddon()
{
    // The next boat is taken before this one leaves the list.
    for (i32 s = BoatListHead[0], guard = 0; s >= 0 && s < BOAT_SLOTS && guard < BOAT_SLOTS; ++guard) {
        i32 next = BoatTable[s].next;
        if (BoatTable[s].nation != PlayerNation)
            Boat_RemoveFromPlay(s, 1, 1);
        s = next;
    }
}

static void Nirvana()
{
    // Marks the objectives ended and not failed.
    GameOverState.objectivesEnded = 1;
    GameOverState.objectivesFailed = 0;
}

static void ListCommands()
{
    // Prints the 28 names, the last an empty line, into the history.
    for (const char* name : CheatCommandTable.names)
        Cheat_PrintLine(name);
}

static void ViagraForAll()
{
    // A player nation above BOAT_NATIONS walks list 0 instead. Either way the nation check keeps
    // only the player's boats.
    for (i32 s = BoatListHead[PlayerNation <= BOAT_NATIONS ? PlayerNation : 0], guard = 0;
         s >= 0 && s < BOAT_SLOTS && guard < BOAT_SLOTS; s = BoatTable[s].nationNext, ++guard)
        if (BoatTable[s].nation == PlayerNation)
            Supply_Refit(s);
}

// Ends the loop in Cheat_RunConsole. Both "EXIT" and the empty line use it.
static void ExitConsole() { CheatConsole.exit = 1; }

void Cheat_InitCommands()
{
    // The order must follow CheatCommandTable.names: index 13 is BuildBoat, and 26 and 27 are
    // ExitConsole.
    static const CheatHandler Handlers[CHEAT_COMMANDS] = {
        SeeAllMap,  ScenaricInfo, TechnicInfo, BoardInfo,  FramesInfo, MapActInfo,   IAmIll,
        Boom,       YouAreMine,   YouArePirate, IAmRich,   SpyOnYou,   TeleportMe,   BuildBoat,
        CcInfo,     CcdInfo,      CciInfo,      CcwInfo,   GotoPointTime, Nothing,   SeaFrozen,
        ReputPlus,  Armageddon,   Nirvana,      ListCommands, ViagraForAll, ExitConsole, ExitConsole,
    };
    for (i32 c = 0; c < CHEAT_COMMANDS; ++c)
        CheatCommandTable.handlers[c] = Handlers[c];
    std::memset(CheatConsole.history, 0, sizeof CheatConsole.history);
    ConsoleOpen = 0;
}

// ---------------------------------------------------------------------------
// The window

// The console draws into its own copy of the screen and shows it after every
// change, so the display is never held locked while it waits for keys.
static u16* ConsoleScreen = nullptr;

// Also installed as EditRedrawHook while the console runs, so each redraw of the edit line shows
// the copy.
static void PresentConsole()
{
    if (ConsoleScreen)
        Blit_PresentFullScreen(ConsoleScreen);
}

static void CopyScreen(u16* screen)
{
    if (ViewBuffer) {
        // The sea view's shown window, read from the view offset. Rows past the view buffer's
        // bottom are not copied, and the dashboard panel goes in at PANEL_X.
        const u16* from = ViewBuffer + ViewState.offsetY * VIEW_BUFFER_WIDTH + ViewState.offsetX;
        for (i32 y = 0; y < SCREEN_HEIGHT && y + ViewState.offsetY < VIEW_BUFFER_HEIGHT; ++y)
            std::memcpy(screen + y * SCREEN_WIDTH, from + y * VIEW_BUFFER_WIDTH, VIEW_SHOWN_WIDTH * sizeof(u16));
    }
    if (PanelBuffer)
        for (i32 y = 0; y < SCREEN_HEIGHT; ++y)
            std::memcpy(screen + y * SCREEN_WIDTH + PANEL_X, PanelBuffer + y * PANEL_WIDTH, PANEL_WIDTH * sizeof(u16));
}

static i32 ClampRow(i32 y)
{
    return y < SCREEN_HEIGHT - 1 ? y : SCREEN_HEIGHT - 1;
}

void Cheat_RunConsole()
{
    if (!FontMain)
        return;
    // Without the allocation there is no console.
    ConsoleScreen = static_cast<u16*>(OurMem_Alloc(SCREEN_WIDTH * SCREEN_HEIGHT * sizeof(u16), ERR_MEM_ALLOC));
    if (!ConsoleScreen)
        return;
    CopyScreen(ConsoleScreen);
    ConsoleOpen = 1;
    CheatConsole.exit = 0;
    // Widgets and the edit line draw into the copy at SCREEN_WIDTH pitch. The dashboard's context
    // is restored at the end.
    UiContext context = {FontMain, ConsoleScreen, SCREEN_WIDTH, 1, 0};
    Widget_SetContext(&context);
    Widget_SetEditContext(&context);
    const i32 pitch = SCREEN_WIDTH, h = FontMain->height;
    // With a tall font the frame and the edit line would pass the screen's last row.
    i32 frameBottom = ClampRow(31 * h + 171);
    i32 frame = Widget_CreateFrame("CHEAT COMMAND", 200, 100, pitch - 200, frameBottom, 31, 10, 20, 0x7FFF);
    TextBox* box = Text_CreateBox(210, 130, pitch - 210, 31 * h + 141, h + 1, ConsoleScreen, pitch, 0x7FFF, 1);
    i32 editY = 31 * h + 151, editH = h + 2;
    // An edit line that would pass the last row is shortened to end on it. A height of 0 or less
    // means no room, and the loop never runs.
    if (editY + editH - 1 > SCREEN_HEIGHT - 1)
        editH = SCREEN_HEIGHT - editY;
    // The previous hook is saved and put back after the loop.
    void (*savedHook)() = EditRedrawHook;
    EditRedrawHook = PresentConsole;
    // Runs until EXIT or a blank line sets exit, or a quit is asked for. A missing frame or box
    // ends it before any drawing.
    while (!CheatConsole.exit && !State_QuitRequested() && frame && box && editH > 0) {
        Widget_RedrawFrame(frame);
        Text_BoxHome(box);
        // All 30 history lines are reflowed on each pass, oldest first, empty ones included.
        for (const char* line : CheatConsole.history) {
            Text_FlowBox(FontMain, box, line);
            Text_BoxNewLine(box);
        }
        PresentConsole();
        char typed[CHEAT_TEXT_SIZE + 1] = {};
        Widget_EditLine(typed, CHEAT_TEXT_SIZE, FontMain, 210, editY, pitch - 420, editH, 0x7FFF, 0);
        // A quit asked for while typing leaves the typed line unrun.
        if (State_QuitRequested())
            break;
        // The line is echoed before it runs, so the result lines follow the command.
        Cheat_PrintLine(typed);
        Cheat_Execute(typed);
    }
    EditRedrawHook = savedHook;
    if (box)
        Text_Free(box);
    if (frame)
        Widget_DismissTopFrame();
    // Widgets go back to drawing into the dashboard panel.
    UiContext dashboard = {FontMain, PanelBuffer, PANEL_WIDTH, 0, 0};
    Widget_SetContext(&dashboard);
    Widget_SetEditContext(&dashboard);
    ConsoleOpen = 0;
    OurMem_Free(&ConsoleScreen, ERR_MEM_FREE);
}

void Cheat_OpenConsole()
{
    // Opens only when allowed and with both Ctrl and Shift held.
    if (DevConsoleAllowed && InputState.ctrlHeld && InputState.shiftHeld)
        Cheat_RunConsole();
}

void Cheat_ToggleFrameSkip()
{
    if (!DevFrameSkipAllowed || !InputState.ctrlHeld || !InputState.shiftHeld)
        return;
    // Switching it off clears the view buffer and shows a freshly allocated full screen with a
    // notice. Switching it on presents the panel again.
    DisplaySwitches.drawAndPace = !DisplaySwitches.drawAndPace;
    if (!DisplaySwitches.drawAndPace) {
        if (ViewBuffer)
            std::memset(ViewBuffer, 0, VIEW_BUFFER_BYTES);
        u16* black = static_cast<u16*>(OurMem_Alloc(SCREEN_WIDTH * SCREEN_HEIGHT * sizeof(u16), ERR_MEM_ALLOC));
        // If the allocation fails, the switch stays off and nothing is presented.
        if (!black)
            return;
        if (FontMain)
            Text_DrawTo(FontMain, "Passe quelques frames...", black, 20, 560, SCREEN_WIDTH, 0, 0xFFFF);
        Blit_PresentFullScreen(black);
        OurMem_Free(&black, ERR_MEM_FREE);
    } else {
        Blit_PresentPanel();
    }
}
