/*
 * Runs the sea game. Session_Enter loads the sprites, sea texture, panels and markers, places the
 * camera and presents a first frame. Session_Leave frees them, largely in reverse order. Each
 * Session_Frame is one tick: render and present, pace, count the frame, run the simulation, watch
 * for game over, then run the schedule, town production and map input, and finally leave or start
 * a boarding battle. FrameCounter, FramePacing and GameOverState carry the tick number, the pace
 * and the mission's end from call to call. The wait pictures and the new-game set-up state (fixed
 * map, mission load) are also here.
 */
#include "sea/session.h"

#include <cstdio>
#include <cstring>

#include "boarding/aboengage.h"
#include "boarding/abopanel.h"
#include "campaign/aiplanner.h"
#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/save.h"
#include "campaign/nation.h"
#include "campaign/obj.h"
#include "campaign/reput.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/callup.h"
#include "engine/config.h"
#include "engine/cursor.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/dxddraw.h"
#include "engine/font.h"
#include "engine/ini.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/layer.h"
#include "engine/mousezone.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/pixel.h"
#include "engine/psliste.h"
#include "engine/ssliste.h"
#include "engine/state.h"
#include "engine/text.h"
#include "engine/tga.h"
#include "engine/util.h"
#include "interface/alert.h"
#include "interface/cheat.h"
#include "interface/dash.h"
#include "interface/mapinput.h"
#include "interface/menu.h"
#include "interface/minimap.h"
#include "interface/msgwin.h"
#include "interface/parchment.h"
#include "platform/sysclock.h"
#include "platform/syswin.h"
#include "sea/anchor.h"
#include "sea/attackgroup.h"
#include "sea/bgtir.h"
#include "sea/boatsprite.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/canball.h"
#include "sea/cloud.h"
#include "sea/debris.h"
#include "sea/effect.h"
#include "sea/fort.h"
#include "sea/gull.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/reload.h"
#include "sea/route.h"
#include "sea/seatex.h"
#include "sea/select.h"
#include "sea/terrain.h"
#include "sea/view.h"
#include "sea/whale.h"
#include "sea/wind.h"
#include "sea/world.h"
#include "sound/cdmusic.h"
#include "sound/sndevent.h"

DisplaySwitchSet DisplaySwitches = {1, 1, 1, 1, 1, 1};
i32 FrameCounter = 0;
// Starts at 60 ms a tick and 100 percent; lastTick is 0 until the first wait.
FramePacingRecord FramePacing = {FRAME_PERIOD_MS, PACE_PERCENT_START, 0};
// The same values Session_ResetGameOver writes: no end decided, and a full 40-tick countdown.
GameOverRecord GameOverState = {0, 0, END_NONE, GAME_OVER_COUNTDOWN};
i32 MissionResult = 0;
// While 0, losing the fleet or the flagship no longer ends the mission; objectives still can.
i32 GameOverSwitch = 1;
i32 LeaveMission = 0;

// WAIT_TEXT_X is the middle of the 800-pixel picture. The speed shown to the player is
// PACE_PERCENT_LIMIT minus the pace percent. The two defaults replace divisors below 1.
enum : i32 {
    WAIT_TEXT_X = 400,
    WAIT_TEXT_Y = 558,
    WAIT_PICTURE_WIDTH = 800,
    WAIT_PICTURE_HEIGHT = 600,
    PACE_PERCENT_MIN = 10,
    PACE_PERCENT_LIMIT = 200,
    COMPUTER_NATION_LAST = 7,
    OBJ_TIME_DEFAULT = 63,
    DECREASETIME_DEFAULT = 999,
};

// ---------------------------------------------------------------------------
// Enter and leave.

void Session_ResetInput()
{
    InputState.rightArrowHeld = InputState.downArrowHeld = 0;
    InputState.leftArrowHeld = InputState.upArrowHeld = 0;
    // Cleared so an abandon from the last session does not end the new one at its first tick.
    LeaveMission = 0;
}

// The boat the view opens on: the network launch takes the player's first
// boat, otherwise boat 0.
static i32 OpeningBoat()
{
    if (!NetworkLaunch)
        return 0;
    // -1 when the player's nation has no boat list; the list head itself may also be -1 for a
    // fleet with no boats.
    return PlayerNation >= 1 && PlayerNation <= BOAT_NATIONS ? BoatListHead[PlayerNation] : -1;
}

// Walks the list that starts at BoatListHead[0], stopping at any link outside the table. It
// recomputes each boat's damage class and gives classes 1 and 2 their smoke. It is called only
// after a load.
static void RebuildDamageSmoke()
{
    for (i32 s = BoatListHead[0]; s >= 0 && s < BOAT_SLOTS; s = BoatTable[s].next) {
        Boat_UpdateDamageClass(&BoatTable[s]);
        i32 state = static_cast<i32>(BoatTable[s].damageClass);
        if (state == 1 || state == 2)
            Debris_AttachSmoke(s, state);
    }
}

void Session_Enter()
{
    Session_ResetInput();
    Session_ShowWaitScreen(0);
    // While WindowActive is 0, Session_Frame returns at once, so no tick runs during loading; it
    // goes back to 1 once the first frame is presented.
    WindowActive = 0;

    Cheat_InitCommands();
    MouseZone_Clear();
    BoatSprite_LoadAnims();

    SeaTex_Load("water.TGA", 0);
    Town_LoadFlagSprites();
    BoatSprite_CreateAll();
    // Called after BoatSprite_CreateAll, so the markers are placed on boats that already have
    // sprites.
    Select_UpdateMarkers();
    MapInput_Init();

    // Draws the whole map's rectangle into the minimap.
    MiniMap_DrawRect(0, 0, MapWidth, MapHeight);

    Anchor_Init();
    Whale_Init();
    if (DisplaySwitches.clouds)
        Cloud_Init();
    Gull_Init();

    AboPanel_ClearPictures();
    // The boarding pictures are loaded only when the player takes part in an engagement; otherwise
    // they stay cleared.
    if (AboEngage_PlayerInvolved())
        AboPanel_LoadPictures();

    Wind_LoadVane();

    // A boat the mission start chose to follow (the demonstration camera)
    // keeps the camera: centring on another would end the follow.
    if (!BoardingStartFlag && LoadSlot == -1) {
        if (ViewState.followed)
            View_Follow(ViewState.followed);
        else
            View_ShowObject(0, OpeningBoat());
    }

    SysWin_ShowCursor(0);
    Dash_Init();
    // The dashboard was just built with empty labels: the unread counts go
    // back on at every enter, after a battle as after a load.
    MsgWin_DrawCounters();
    Alert_Init();
    MsgWin_LoadSprites();
    Parchment_Init();
    Town_LoadConstructionAnims();

    // Damage smoke is rebuilt only for a loaded game.
    if (LoadSlot != -1)
        RebuildDamageSmoke();
    Select_ShowSeenMarkers();

    // A loaded game's objectives were evaluated before it was saved: once
    // more here would take OBJ_TIME ticks off every timed one.
    if (LoadSlot == -1)
        Obj_Evaluate(PlayerNation);
    // The first frame is rendered and presented before ticks are let through.
    CallUps.renderAndPresent();
    WindowActive = 1;
    Blit_PresentPanel();

    if (LoadSlot != -1)
        Save_ResumeDraws();
    // Enter leaves the camera alone while either flag is set, as on the return from a battle.
    // Clearing both here makes them apply to this enter only.
    LoadSlot = -1;
    BoardingStartFlag = 0;
    Cursor_ResetHoverCache();
    // Keys and clicks queued while loading are dropped, so the first tick does not act on them.
    Input_EmptyQueue(&KeyQueue);
    Input_EmptyQueue(&MouseQueue);
}

void Session_Leave()
{
    Select_HideSeenMarkers();
    Parchment_Free();
    MsgWin_FreeSprites();
    Alert_Free();
    Dash_Free();
    Wind_FreeVane();
    AboPanel_FreePictures();
    Gull_Shutdown();
    // Clouds are shut down under the same switch that started them.
    if (DisplaySwitches.clouds)
        Cloud_Shutdown();
    Whale_Shutdown();
    Anchor_Shutdown();
    Town_FreeConstructionAnims();
    MapInput_Shutdown();
    BoatSprite_RemoveAll();
    Town_FreeFlagSprites();
    SeaTex_Free();
    BoatSprite_FreeAnims();
}

// ---------------------------------------------------------------------------
// The tick.

static void RunSimulation()
{
    // Runs in a fixed order each tick. The sea texture animates only when drawing and sea
    // animation are both on.
    Wind_Update();
    Bgtir_UpdateQueue();
    Canball_UpdateAll();
    Reload_UpdateAll();
    Effect_UpdateAll();
    Boattab_UpdateAll();
    Town_UpdateBuildingWork();
    Whale_UpdateAll();
    if (DisplaySwitches.clouds)
        Cloud_UpdateAll();
    Gull_UpdateAll();
    if (DisplaySwitches.drawAndPace && DisplaySwitches.seaAnimation)
        SeaTex_Update();
    View_FollowTick();
    Cursor_UpdateHover();
    Fort_ScanUpdate();
    Fort_UpdateShots();
}

// A divisor below 1 from the tuning files takes its default.
static i32 PeriodOrDefault(i32 period, i32 fallback)
{
    // Also keeps the modulo below from dividing by zero.
    return period >= 1 ? period : fallback;
}

i32 Schedule_PlayerObjectivesDue(i32 f)
{
    // With the default of 63, frames 63, 126, 189 and so on are due. The first tick has f = 1, so
    // none is due at start.
    return f % PeriodOrDefault(Obj_Period(), OBJ_TIME_DEFAULT) == 0;
}

i32 Schedule_ComputerNationDue(i32 f)
{
    // Frames 8, 16 … 56 of each 64-frame block serve nations 1 to 7. For example, f = 200 gives b
    // = 8 and nation 1. The player's slot and b = 0 serve nobody.
    i32 b = f & 63;
    if ((b & 7) != 0)
        return 0;
    i32 n = b / 8;
    return n >= 1 && n <= COMPUTER_NATION_LAST && n != PlayerNation ? n : 0;
}

i32 Schedule_AttackGroupsDue(i32 f)
{
    // Once every 64 frames, on the block start, where no computer nation is served.
    return (f & 63) == 0;
}

i32 Schedule_PlanningDue(i32 f, i32 nation)
{
    const NationRecord& record = NationTable[nation];
    // In 64 bits: a last attack saved far in the past is a long wait, not a
    // wrapped one.
    return (f & 127) == 0 && static_cast<i64>(f) - record.lastAttackTime > record.attackFrequency;
}

i32 Schedule_DecayDue(i32 f)
{
    return f % PeriodOrDefault(Reput_DecayPeriod(), DECREASETIME_DEFAULT) == 0;
}

// The work runs in this order within a tick: the player's objectives and target marks, one
// computer nation's objectives, the attack groups, planning, then decay.
void Session_RunSchedule(i32 f)
{
    if (Schedule_PlayerObjectivesDue(f)) {
        Obj_Evaluate(PlayerNation);
        Obj_MarkTargets();
    }
    if (i32 n = Schedule_ComputerNationDue(f)) {
        Obj_Evaluate(n);
        Obj_PursueAll(n);
    }
    if (Schedule_AttackGroupsDue(f))
        for (i32 n = 1; n <= COMPUTER_NATION_LAST; ++n)
            AttackGroup_UpdateNation(n);
    for (i32 n = 1; n <= COMPUTER_NATION_LAST; ++n)
        if (Schedule_PlanningDue(f, n)) {
            AiPlanner_Run(n);
            // Stamping f makes the next plan wait a further attackFrequency frames.
            NationTable[n].lastAttackTime = f;
        }
    if (Schedule_DecayDue(f))
        Reput_DecayAggression();
    // Runs every tick, unlike the scheduled work above.
    Reput_ForgetStep();
}

// Before a boarding battle the 640 x 640 view makes way for a whole screen.
static void StartBoardingBattle()
{
    // The picture kind comes from the engagement. The view buffer is freed before the battle
    // buffer is allocated, and only then is the state changed.
    Session_ShowWaitScreen(AboEngage_WaitScreenKind());
    Select_Clear();
    Blit_FreeViewBuffer();
    Blit_AllocBattleBuffer();
    State_Change(STATE_BOARDING);
}

void Session_Frame()
{
    if (!WindowActive)
        return;
    // The previous tick's results are drawn before this tick's wait and work.
    CallUps.renderAndPresent();
    if (DisplaySwitches.drawAndPace)
        Session_WaitFrame();
    // Some two years of play on, the count stays at the top of what a saved
    // game keeps of it.
    if (FrameCounter < SAVE_COUNTER_LIMIT - 1)
        ++FrameCounter;
    // Read after the increment, so the first tick after a mission start (counter 0) has f = 1.
    i32 f = FrameCounter;

    RunSimulation();

    i32 state = State_GetCurrent();
    Session_WatchGameOver();
    // If the watcher moved to the result state, the rest of this tick is skipped.
    if (State_GetCurrent() != state)
        return;

    Session_RunSchedule(f);
    Town_ProductionTick();
    MapInput_Update();

    if (LeaveMission) {
        // Ends the nested sea state rather than starting a battle.
        State_EndNested();
        return;
    }
    // Only a flag of exactly 1 starts a battle.
    if (BoardingStartFlag != 1)
        return;
    // A battle asked for earlier in this tick, before the watcher found the
    // mission over, is not fought either.
    if (Session_MissionEnded())
        BoardingStartFlag = 0;
    else
        StartBoardingBattle();
}

// ---------------------------------------------------------------------------
// Pacing and the game-speed keys.

// Asleep through the period, so the pace stays exact and idle time is not
// spent spinning.
void Session_WaitFrame()
{
    // The clock reading returned becomes the start of the next wait.
    FramePacing.lastTick = SysClock_WaitPeriod(FramePacing.lastTick, FramePacing.period);
}

static void ApplyPace(i32 percent)
{
    // An unchanged pace neither changes the period nor shows the message.
    if (percent == FramePacing.percent)
        return;
    FramePacing.percent = percent;
    // Period = percent × 60 / 100; for example, 110 gives 66 ms and 10 gives 6 ms.
    FramePacing.period = static_cast<u32>(percent * FRAME_PERIOD_MS / 100);
    // Shows 200 minus the percent: 100 shows 100, and 110 (slower) shows 90.
    MsgWin_SetStatusf(TextTable[VS_VITESSEJEU], 0, static_cast<u16>(PACE_PERCENT_LIMIT - percent));
}

void Session_SlowDown()
{
    i32 percent = FramePacing.percent + PACE_PERCENT_STEP;
    // The largest pace reachable is 190, since 200 is refused.
    if (percent < PACE_PERCENT_LIMIT)
        ApplyPace(percent);
}

void Session_SpeedUp()
{
    i32 percent = FramePacing.percent - PACE_PERCENT_STEP;
    // The smallest pace is 10, the shortest period 6 ms.
    if (percent >= PACE_PERCENT_MIN)
        ApplyPace(percent);
}

// ---------------------------------------------------------------------------
// Game over.

void Session_ResetGameOver()
{
    GameOverState.objectivesFailed = 0;
    GameOverState.objectivesEnded = 0;
    GameOverState.endCode = END_NONE;
    GameOverState.countdown = GAME_OVER_COUNTDOWN;
}

i32 Session_MissionEnded()
{
    // True as soon as the objectives have ended, even before the watcher has set a code.
    return GameOverState.objectivesEnded || GameOverState.endCode != END_NONE;
}

static void EndMission(i32 code)
{
    // Each call restarts the countdown, and the last call's code stands.
    GameOverState.countdown = GAME_OVER_COUNTDOWN;
    GameOverState.endCode = code;
}

static i32 PlayerHasBoats()
{
    return PlayerNation >= 1 && PlayerNation <= BOAT_NATIONS && BoatListHead[PlayerNation] >= 0;
}

static void CountDownToResult()
{
    if (GameOverState.countdown > 0)
        --GameOverState.countdown;
    // At the normal 60 ms pace, 40 ticks is about 2.4 seconds. The result then also waits for any
    // show-now message to close.
    if (GameOverState.countdown == 0 && !MsgWin_ShowNowOpen()) {
        MissionResult = GameOverState.endCode;
        State_Change(STATE_RESULT);
    }
}

void Session_WatchGameOver()
{
    // Once an end is decided, only the countdown runs from tick to tick.
    if (GameOverState.endCode != END_NONE) {
        CountDownToResult();
        return;
    }
    if (!PlayerHasBoats() && GameOverSwitch) {
        EndMission(END_LOST);
        MsgWin_ShowNow(-1, 0, VS_FLEETDESTROYED);
    } else if (PlayerNation < NATION_COUNT && NationTable[PlayerNation].flagshipLost &&
               GameOverSwitch) {
        MsgWin_ShowNow(-1, 0, VS_VESPAROKILLED);
        EndMission(END_LOST);
    }
    // Runs after the loss checks, so in the same tick the objectives' code is the one that stands.
    if (GameOverState.objectivesEnded) {
        if (!GameOverState.objectivesFailed) {
            EndMission(END_WON);
            SndEvent_PlayAlert(8, 1, 0, -1, -1, -1);
        } else {
            EndMission(END_LOST);
            SndEvent_PlayAlert(8, 0, 0, -1, -1, -1);
        }
    }
}

// ---------------------------------------------------------------------------
// Wait pictures.

static const char* WaitPictureName(i32 kind)
{
    switch (kind) {
    case 0: return "Ecrans\\Wait.TGA";
    // Picks Wait1 when Util_Random(2) returns 1, otherwise Wait2. Kind 3 and every other kind fall
    // through to Wait4.
    case 1: return Util_Random(2) == 1 ? "Ecrans\\Wait1.TGA" : "Ecrans\\Wait2.TGA";
    case 2: return "Ecrans\\Wait3.TGA";
    default: return "Ecrans\\Wait4.TGA";
    }
}

static bool IsFullScreenPicture(const TgaImage& image)
{
    // Only a 15-bit, 800 × 600 picture is drawn on and presented as 16-bit pixels.
    return image.pixels && image.depth == 15 && image.width == WAIT_PICTURE_WIDTH &&
           image.height == WAIT_PICTURE_HEIGHT;
}

static void DrawLoadingText(u16* pixels)
{
    // With no loading text, an empty string is drawn.
    const char* text = TextTable[VS_LOADING] ? TextTable[VS_LOADING] : "";
    // Centred on x 400; for example, a 120-pixel-wide text starts at x 340.
    i32 x = WAIT_TEXT_X - Text_Width(FontBook, text) / 2;
    // The picture is registered as the draw target only for the two text draws, then forgotten.
    Draw_RegisterBuffer(pixels, WAIT_PICTURE_WIDTH, WAIT_PICTURE_HEIGHT);
    // The shadow pass comes first; the coloured pass one pixel lower covers it except for one
    // edge.
    Text_DrawTo(FontMenu, text, pixels, x, WAIT_TEXT_Y, WAIT_PICTURE_WIDTH, 0, WAIT_SHADOW_COLOUR);
    Text_DrawTo(FontMenu, text, pixels, x, WAIT_TEXT_Y + 1, WAIT_PICTURE_WIDTH, 0,
                WAIT_TEXT_COLOUR);
    Draw_ForgetBuffer(pixels);
}

void Session_ShowWaitScreen(i32 kind)
{
    // Kind 0 resumes the sea music; every other kind plays the boarding music.
    if (kind == 0)
        CdMusic_ResumeSeaTheme();
    else
        CdMusic_PlayBoardingTheme();
    TgaImage image = {};
    Tga_Load(Path_InData(WaitPictureName(kind)), &image);
    // A picture of any other size would be read past its end: none is shown.
    if (IsFullScreenPicture(image)) {
        u16* pixels = reinterpret_cast<u16*>(image.pixels);
        DrawLoadingText(pixels);
        Blit_PresentFullScreen(pixels);
    }
    // The image is freed whether or not it was shown.
    if (image.pixels)
        OurMem_Free(&image.pixels, ERR_MEM_FREE);
}

// ---------------------------------------------------------------------------
// The new-game set-up state: the fixed world map with the current mission's
// contents. Nothing enters it; it is kept with the table's other states.

static const char* const NewGameCaptains[5] = {"RED NOSE", "BLUE FEAR", "GREEN CARD", "YELLOWSUBMARIN",
                                               "ORANGE MECANIC"};

static void CloseIfOpenHandle(IniHandle* handle)
{
    // Only a handle holding data is closed.
    if (handle->data)
        Ini_Close(handle);
}

static void MarkAllCells(bool explored)
{
    if (!MapGrid)
        return;
    // Sets or clears the explored bit of every cell; nothing is done when there is no grid.
    for (i32 i = 0; i < MapWidth * MapHeight; ++i)
        MapGrid[i] = explored ? (MapGrid[i] | CELL_EXPLORED) : (MapGrid[i] & ~CELL_EXPLORED);
}

void Session_NewGameEnter()
{
    Mission_ResetGlobals();
    Mission_ReadTestSettings();
    // The nation table is zeroed before the captain names of nations 1 to 5 are set.
    std::memset(NationTable, 0, sizeof NationTable);
    AttackGroup_DisbandAll();
    for (i32 n = 1; n <= 5; ++n)
        Nation_SetCaptainName(n, NewGameCaptains[n - 1]);
    Layer_CreateAll();
    SsListe_Create();
    Town_ResetAll();
    Reload_Clear();
    Town_LoadCapacities();
    Building_LoadLevels();
    Canball_LoadParams();
    Pixel_Init();
    Boattab_Init();

    // The fixed world's map and old map lie in the data directory, their
    // companions beside them.
    char map[WORLD_PATH_SIZE], oldMap[WORLD_PATH_SIZE];
    // snprintf cuts a longer path to WORLD_PATH_SIZE − 1 characters.
    std::snprintf(map, sizeof map, "%s", Path_InData("Map\\Antilles.prm"));
    std::snprintf(oldMap, sizeof oldMap, "%s", Path_InData("Map\\Vantille.prm"));
    World_Load(map, oldMap);
    // The map bank is opened only when a grid was loaded, and closed right after either way.
    if (MapGrid)
        Terrain_OpenMapBank();
    Terrain_CloseMapBank();
    Occupancy_Build();
    Debris_LoadAnims();
    Effect_Init();
    Wind_Setup(TestSettings.windDirection, TestSettings.windStrength);
    Route_CreatePool();
    Order_ClearScenarios();
    MapInput_InitHoverTests();
    MapInput_InitClickHandlers();
    Cursor_InitClickMarker();

    CloseIfOpenHandle(&GameplayIni);
    // Any open gameplay file is closed first. With no configured path, an empty name is opened.
    Ini_Open(ConfigPaths.gameplay ? ConfigPaths.gameplay : "", &GameplayIni);
    Mission_Load();
    // The mission is read while the gameplay file is open; both files are closed after it.
    CloseIfOpenHandle(&MissionFile);
    CloseIfOpenHandle(&GameplayIni);
    FrameCounter = 0;
    Reput_LoadSettings();
    AboEngage_ResetAll();
    // With the old-map switch on, every cell starts unexplored; otherwise all start explored.
    MarkAllCells(!DisplaySwitches.oldMap);
}

// What the enter made, in the mission end's order.
void Session_NewGameLeave()
{
    AttackGroup_DisbandAll();
    Obj_FreeTexts();
    Mission_FreeWorld();
    Mission_FreeLayers();
}
