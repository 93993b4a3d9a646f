// The battle state: entry, the six frame functions, the end and the leave.
#include "boarding/abobattle.h"

#include <cstdio>

#include "boarding/aboai.h"
#include "boarding/abodeploy.h"
#include "boarding/aboengage.h"
#include "boarding/abofighter.h"
#include "boarding/abofighterstate.h"
#include "boarding/abogroup.h"
#include "boarding/abohex.h"
#include "boarding/aboinput.h"
#include "boarding/abojump.h"
#include "boarding/abolay.h"
#include "boarding/abomark.h"
#include "boarding/abomsg.h"
#include "boarding/abomsgbox.h"
#include "boarding/abopal.h"
#include "boarding/abopanel.h"
#include "boarding/abosel.h"
#include "boarding/abosmoke.h"
#include "engine/blit.h"
#include "engine/config.h"
#include "engine/font.h"
#include "engine/ini.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/state.h"
#include "engine/util.h"
#include "engine/view.h"
#include "interface/msgbox.h"
#include "interface/office.h"
#include "platform/sysclock.h"
#include "platform/syswin.h"
#include "sea/seatex.h"
#include "sound/sndevent.h"

// '+' and '-' move the speed by 2 from 15, so it stays odd within 1..35.
i32 BattleSpeed = BATTLE_SPEED_START;
u32 BattleLastTick = 0;
u32 BattleFrameStart = 0;
// Counts the preparation frames down. It is -1 while the fight runs until an end is found, then
// counts BATTLE_END_FRAMES down to 0.
i32 BattleCountdown = BATTLE_PREP_FRAMES;
i32 LeaderKilled = 0;
i32 AmbientTimer = 0;
// Replaced at entry by ABO_DB's NB_FRAMES_BEFORE_CLOSE, with 150 when that key is missing.
i32 BattleCloseDelay = 150;
i32 BattleFrames = 0, BattleTicks = 0;

// AMBIENT_FRAMES is the base pause between ambient sounds, with a random extra added.
enum : i32 { AMBIENT_FRAMES = 75, BATTLE_STATE = 6, SEA_STATE = 10, KEY_ENTER = 13,
             KEY_PAUSE = 19, KEY_ESCAPE = 27, KEY_SPACE = 32 };

static SysRect SavedClip = {};
static i32 OpenMessage = -1;   // text slot of the open box, -1 none
// Mirrors the state's run function, so that a frame can tell whether a key handler has switched
// the phase.
static void (*CurrentRun)() = AboBattle_PrepFrame;

static void SetRun(void (*run)())
{
    // Every phase change goes through here, so CurrentRun and the state's run function never
    // differ.
    CurrentRun = run;
    State_SetRun(BATTLE_STATE, run);
}

static void ClipToView()
{
    // The previous clip is saved first; Pause and AboBattle_Leave restore it.
    SysWin_GetClipCursor(&SavedClip);
    SysRect view = {0, 0, ABO_VIEW_WIDTH, ABO_VIEW_HEIGHT};
    SysWin_ClipCursor(&view);
}

static void ClearDrag()
{
    DragPending = DragActive = 0;
    DragStartX = DragStartY = 0;
}

void AboBattle_Enter()
{
    // One clock reading seeds the tick clock, the frame clock and the shout time, so the first
    // frame has no backlog.
    u32 now = SysClock_Now();
    AmbientTimer = AMBIENT_FRAMES + Util_Random(AMBIENT_FRAMES);
    LeaderKilled = 0;
    // Reset before AboBattle_SetupSides, which may clear them for a side its named captain leads.
    EscAllowed = 1;
    OppMaySurrender = LocalMaySurrender = 1;
    RegenCounter = 0;
    BattleSpeed = BATTLE_SPEED_START;
    BattleCountdown = BATTLE_PREP_FRAMES;
    BattleLastTick = now;
    BattleFrameStart = now;
    LastShoutTime = now;
    BattleFrames = BattleTicks = 0;
    OpenMessage = -1;
    CurrentRun = AboBattle_PrepFrame;

    AboHex_AllocGrid();
    IniHandle abo = {};
    Ini_Open(ConfigPaths.boarding ? ConfigPaths.boarding : "", &abo);

    AboHex_InitDirections();
    AboPanel_ClearSlots();
    AboAi_Init(&abo);
    AboGroup_Init();
    AboPal_Init();
    AboLay_CreateLists();
    AboLay_LoadSeaTexture();
    AboJump_CreatePool();
    AboJump_LoadAnims();
    AboSmoke_Init();
    AboSmoke_LoadAnim();
    AboHex_ClearDecor();
    AboFighter_InitStateTable();
    // Must come before the background and the terrain, which read BattleSetup and the side kinds.
    AboBattle_SetupSides(&abo);
    AboInput_LoadCursors();
    AboFighter_LoadKinds(&abo);
    AboFighter_LoadGroups(&abo);
    AboFighter_LoadLooks(&abo);
    AboMark_Init();
    AboSel_Init();

    ClearDrag();
    AboBattle_LoadBackground(&abo);
    AboBattle_LoadTerrain(&abo);
    AboInput_CreateCursorSprite();

    BattleCamX = 560;
    BattleCamY = 308;
    AboBattle_SpecialLeaderLook();
    AboBattle_Deploy();
    AboPanel_LoadSidePictures();
    AboPanel_SideTexts();
    AboPanel_ComputeBalanceOffset();   // before the first drawing shows the gauge
    AboPanel_Draw();
    AboAi_SetupRegion();

    // Read while the ini is still open; it is closed on the next line.
    BattleCloseDelay = Ini_GetInt("ABO_DB", "NB_FRAMES_BEFORE_CLOSE", 150, &abo);
    Ini_Close(&abo);

    AboAi_OpeningMoves();
    AboLay_CentreOnLeader();
    AboJump_UpdateAll();
    AboMsg_Init();

    ClipToView();
    AboInput_LoadMoveMarker();
}

// ---------------------------------------------------------------------------
// Pace, keys and the camera

static void ClampCamera()
{
    // Keeps the camera within 0..1311 and 0..599 after every move of the frame.
    BattleCamX = BattleCamX < 0 ? 0 : BattleCamX > BATTLE_CAM_MAX_X ? BATTLE_CAM_MAX_X : BattleCamX;
    BattleCamY = BattleCamY < 0 ? 0 : BattleCamY > BATTLE_CAM_MAX_Y ? BATTLE_CAM_MAX_Y : BattleCamY;
}

static u32 NextMouseCode()
{
    u32 code = 0;
    // Move codes are discarded, so a frame handles at most one click-type mouse code.
    do
        code = Input_QueueGet(&MouseQueue);
    while (code == MOUSE_MOVED);
    return code;
}

static void ChangeSpeed(u32 key)
{
    // At a limit the speed stays where it is, but the message is posted all the same.
    if (key == '+' && BattleSpeed < BATTLE_SPEED_MAX)
        BattleSpeed += 2;
    else if (key == '-' && BattleSpeed > BATTLE_SPEED_MIN)
        BattleSpeed -= 2;
    const char* label = TextTable[VS_ABOSPEED] ? TextTable[VS_ABOSPEED] : "";
    i32 shown = BattleSpeed - BATTLE_SPEED_START;
    char text[ABO_MSG_TEXT];
    // Shown relative to 15. Example: 17 shows "+2"; 13 shows "-2", since %i prints its own sign.
    std::snprintf(text, sizeof text, shown >= 0 ? "%s : +%i" : "%s : %i", label, shown);
    AboMsg_Post(text, FontMain);
}

static void Pause()
{
    // The cursor is freed and shown for the box, then hidden and clipped to the view again.
    SysWin_ClipCursor(&SavedClip);
    Office_GreyScreen();
    SysWin_ShowCursor(1);
    MsgBox_Show(1, "PAUSE", "", MSGBOX_OK);
    SysWin_ShowCursor(0);
    ClipToView();
}

static void OpenOne(i32 text)
{
    AboPanel_LoadMessagePictures();
    AboMsgBox_SetupOne(&AboMsgOne, text, VS_OK);
    OpenMessage = text;
    // The one-button box is answered by AboBattle_EndMessageFrame.
    SetRun(AboBattle_EndMessageFrame);
}

static void OpenTwo(i32 text, i32 first, i32 second, void (*run)())
{
    AboPanel_LoadMessagePictures();
    AboMsgBox_SetupTwo(&AboMsgTwo, text, first, second);
    OpenMessage = text;
    // The caller chooses the frame function that reads this box's answer.
    SetRun(run);
}

static void CloseMessage()
{
    AboPanel_FreeMessagePictures();
    OpenMessage = -1;
    // The battle resumes with no selection drag in progress.
    ClearDrag();
}

static void Escape(bool prep)
{
    // When Escape is not allowed, only a message is posted and the phase does not change.
    if (!EscAllowed) {
        AboMsg_Post(TextTable[VS_CANT_EXIT] ? TextTable[VS_CANT_EXIT] : "", FontMain);
        return;
    }
    // The buttons are No first and Yes second. The prep flag picks the frame function, so
    // answering No returns to the phase Escape came from.
    OpenTwo(VS_BOARDINGQUIT, VS_NO, VS_YES, prep ? AboBattle_PrepEscFrame : AboBattle_EscChoiceFrame);
}

static void HandleKey(u32 key, bool prep)
{
    switch (key) {
    case KEY_PAUSE: Pause(); return;
    case KEY_ESCAPE: Escape(prep); return;
    case '+':
    case '-': ChangeSpeed(key); return;
    default: break;
    }
    // Example: Ctrl+3 stores the selection as group 3; 3 alone selects it; Alt+3 selects and
    // centres on it.
    if (key >= '0' && key <= '9') {
        i32 n = static_cast<i32>(key - '0');
        if (InputState.ctrlHeld) {
            AboGroup_Store(n);
        } else {
            AboGroup_Select(n);
            if (InputState.altHeld)
                AboGroup_Centre(n);
        }
    }
}

static void EdgeScroll()
{
    const i32 x = InputState.cursorX, y = InputState.cursorY;
    // A cursor on the view's first or last column or row moves the camera 32 pixels that way.
    if (x <= 0)
        BattleCamX -= BATTLE_CAMERA_STEP;
    if (x >= ABO_VIEW_WIDTH - 1 && x < ABO_VIEW_WIDTH)
        BattleCamX += BATTLE_CAMERA_STEP;
    if (y <= 0)
        BattleCamY -= BATTLE_CAMERA_STEP;
    if (y >= ABO_VIEW_HEIGHT - 1)
        BattleCamY += BATTLE_CAMERA_STEP;
}

static void Ambient()
{
    if (--AmbientTimer > 0)
        return;
    AmbientTimer = AMBIENT_FRAMES + Util_Random(AMBIENT_FRAMES);
    // Each time the timer runs out, two effects are drawn at random from these five pairs.
    static const i32 sounds[5][2] = {{8, 2}, {8, 4}, {8, 10}, {7, 0}, {7, 1}};
    for (i32 k = 0; k < 2; ++k) {
        const i32* s = sounds[Util_Random(5)];
        SndEvent_PlayEffect(s[0], s[1], 0);
    }
}

// Every frame function starts here: it waits, asleep, until a frame's time
// has passed since the last one began and returns the clock then.
static u32 WaitFrame()
{
    BattleFrameStart = SysClock_WaitPeriod(BattleFrameStart, BATTLE_FRAME_MS);
    return BattleFrameStart;
}

// The most ticks a frame may run; it only applies when a pace is shorter than a frame.
enum : i32 { MOST_TICKS_A_FRAME = 2 };

// The ticks due at the frame's time, at the battle's speed, with no
// backlog after a stall. Ticks fall on frames, so the part of a pace a
// frame overshot is carried to the next tick: were it dropped, every
// speed from 17 to 29 would tick every second frame like 15, and '+'
// would change nothing there. A pace shorter than a frame (speeds above
// 30) may find a second whole pace due, and the frame runs that tick
// too, or every speed above 30 would tick 30 times a second. A clock
// still a pace behind after that is set to the frame, which is what
// keeps a stall from piling up.
static i32 TicksDue(u32 now)
{
    // A speed of 0 or below is treated as 1. Example: speed 15 gives a pace of 66 ms against 33 ms
    // frames, so it ticks every second frame.
    i32 speed = BattleSpeed > 0 ? BattleSpeed : 1;
    const u32 pace = static_cast<u32>(1000 / speed);
    const i32 most = pace < BATTLE_FRAME_MS ? MOST_TICKS_A_FRAME : 1;
    i32 ticks = 0;
    // Example at speed 17, with a pace of 58 ms and the clock at 0: the frames at 66, 132 and 198
    // tick, moving the clock to 58, 116 and 174. Then the frames at 264 and 297 both tick, so
    // about 17 ticks fall in a second.
    while (ticks < most && now - BattleLastTick >= pace) {
        BattleLastTick += pace;
        ticks += 1;
    }
    // Example: a 500 ms stall at speed 15 runs one tick, then the clock jumps to the current time
    // instead of owing 6 more ticks.
    if (ticks && now - BattleLastTick >= pace)
        BattleLastTick = now;
    return ticks;
}

static void RunTick(bool prep)
{
    BattleTicks += 1;
    AboSmoke_Tick();
    SeaTex_StepDrift();
    SeaTex_StepPhase();
    if (prep) {
        // A true result from the preparation tick ends the countdown; PrepFrame then takes it
        // below 0 and starts the fight.
        if (AboFighter_PrepTick())
            BattleCountdown = 0;
    } else {
        AboFighter_BattleTick();
    }
}

// The frame common to the preparation and the fight.
static void PlayFrame(bool prep)
{
    u32 now = WaitFrame();
    BattleFrames += 1;
    u32 key = Input_QueueGet(&KeyQueue);
    u32 mouse = NextMouseCode();
    // Jumps are updated on every frame, while fighters only move on ticks.
    AboJump_UpdateAll();
    for (i32 due = TicksDue(now); due > 0; --due)
        RunTick(prep);
    // Held arrows move the camera 32 pixels on each frame.
    if (InputState.upArrowHeld)
        BattleCamY -= BATTLE_CAMERA_STEP;
    if (InputState.downArrowHeld)
        BattleCamY += BATTLE_CAMERA_STEP;
    if (InputState.leftArrowHeld)
        BattleCamX -= BATTLE_CAMERA_STEP;
    if (InputState.rightArrowHeld)
        BattleCamX += BATTLE_CAMERA_STEP;
    if (key)
        HandleKey(key, prep);
    if (CurrentRun != (prep ? AboBattle_PrepFrame : AboBattle_FightFrame))
        return;   // Escape opened its question: this frame is the box's
    AboInput_UpdateDrag();
    // Edge scrolling is skipped when the mouse code was handled or was a press, a left release or
    // a double click.
    if (!AboInput_HandleMouse(mouse) && mouse != MOUSE_LEFT_DOWN && mouse != MOUSE_RIGHT_DOWN &&
        mouse != MOUSE_LEFT_UP && mouse != MOUSE_LEFT_DOUBLE)
        EdgeScroll();
    ClampCamera();
    AboInput_UpdateCursor();
    AboInput_StepMoveMarker();
    AboMsg_Tick();
    Ambient();
    // Drawing comes last, after the camera has been clamped and the cursor updated.
    AboLay_DrawFrame();
    AboLay_Present();
}

void AboBattle_PrepFrame()
{
    PlayFrame(true);
    if (CurrentRun != AboBattle_PrepFrame)
        return;
    // Example: 125 frames at 30 a second is about 4.2 s of preparation.
    BattleCountdown -= 1;
    if (BattleCountdown > 0)
        return;
    // -1 marks the fight as running with no end found yet.
    BattleCountdown = -1;
    SetRun(AboBattle_FightFrame);
    i32 r = Util_Random(100);
    // The voice is chosen by comparing r with 33 and 66.
    SndEvent_PlayVoice(3, r < 33 ? 7 : r < 66 ? 8 : 9, 0);
}

// Once the end is known the last deaths play for a few frames, then the
// player is told, or asked about a surrender.
static void EndDialogue()
{
    // The local captain's death is checked before the result, so it overrides a win.
    if (AboBattle_LocalCaptainDead()) {
        AboBattle_LeaderKilledOutcome();
        LeaderKilled = 1;
        OpenOne(VS_VESPAROKILLED);
        return;
    }
    if (SideLocal.result != SIDE_WON) {
        // Once the end is reached, the local side is not offered a surrender again; a side with
        // nobody alive just gets the loss box.
        LocalMaySurrender = 0;
        if (SideLocal.alive <= 0)
            OpenOne(VS_YOULOSEBOARDING);
        else
            OpenTwo(VS_YOURMENSURRENDER, VS_YES, VS_NO, AboBattle_ChoiceFrame);
        return;
    }
    // The player won: a wiped-out enemy gives the win box; otherwise every fighter attacks and the
    // player is asked about the enemy's surrender.
    OppMaySurrender = 0;
    if (SideOpp.alive <= 0) {
        OpenOne(VS_YOUWINBOARDING);
        return;
    }
    AboAi_AllAttack();
    OpenTwo(VS_ENNEMYSURRENDER, VS_YES, VS_NO, AboBattle_ChoiceFrame);
}

void AboBattle_FightFrame()
{
    PlayFrame(false);
    if (CurrentRun != AboBattle_FightFrame)
        return;
    // While the fight runs, each frame asks whether it is over.
    if (BattleCountdown == -1) {
        if (AboBattle_CheckEnd())
            BattleCountdown = BATTLE_END_FRAMES;
        return;
    }
    if (BattleCountdown > 0)
        BattleCountdown -= 1;
    // Example: from 12, the countdown reaches 0 on the twelfth frame after the end was found, and
    // the dialogue then changes the frame function.
    if (BattleCountdown <= 0) {
        BattleCountdown = 0;
        EndDialogue();
    }
}

// ---------------------------------------------------------------------------
// The message frames

// One frame under an open box: the clock kept (no ticks pile up behind the
// box), one key and one click read.
// The answer is the key, and the button the click activated in *button.
static u32 MessageFrame(AboMsgRecord* record, i32* button, bool two)
{
    // The tick clock follows the frame clock, so no ticks are owed when the box closes.
    BattleLastTick = WaitFrame();
    BattleFrames += 1;
    u32 key = Input_QueueGet(&KeyQueue);
    u32 mouse = NextMouseCode();
    if (key == '+' || key == '-')
        ChangeSpeed(key);
    *button = AboMsgBox_UpdateButtons(record, mouse);
    AboInput_UpdateCursorInBox(record);
    AboInput_StepMoveMarker();
    AboMsg_Tick();
    if (two)
        AboLay_DrawFrameWithChoiceBox();
    else
        AboLay_DrawFrameWithEndBox();
    AboLay_Present();
    return key;
}

// The close countdown of the demonstration camera.
static bool ClosesByItself(AboMsgRecord* record)
{
    // Outside FollowMode, only the player closes a box.
    if (!FollowMode)
        return false;
    record->closeCountdown -= 1;
    return record->closeCountdown <= 0;
}

void AboBattle_EndMessageFrame()
{
    i32 button = 0;
    u32 key = MessageFrame(&AboMsgOne, &button, false);
    // Button 1 is the OK button; Enter and Space do the same.
    if (button == 1 || key == KEY_ENTER || key == KEY_SPACE || ClosesByItself(&AboMsgOne))
        AboBattle_ReturnToSea();
}

void AboBattle_ChoiceFrame()
{
    i32 button = 0;
    u32 key = MessageFrame(&AboMsgTwo, &button, true);
    // Button 1 and the keys accept the outcome and return to sea.
    if (button == 1 || key == KEY_ENTER || key == KEY_SPACE || ClosesByItself(&AboMsgTwo)) {
        AboBattle_ReturnToSea();
    } else if (button == 2) {
        CloseMessage();
        BattleCountdown = -1;
        SetRun(AboBattle_FightFrame);
    }
}

static void EscapeQuestion(void (*back)())
{
    i32 button = 0;
    u32 key = MessageFrame(&AboMsgTwo, &button, true);
    // The keys answer as the first button does: no, the battle goes on.
    if (button == 1 || key == KEY_ENTER || key == KEY_SPACE) {
        CloseMessage();
        SetRun(back);
    } else if (button == 2) {
        AboBattle_ReturnToSea();
    }
}

void AboBattle_EscChoiceFrame()
{
    EscapeQuestion(AboBattle_FightFrame);
}

void AboBattle_PrepEscFrame()
{
    EscapeQuestion(AboBattle_PrepFrame);
}

// ---------------------------------------------------------------------------
// The way out

void AboBattle_ReturnToSea()
{
    // The survivors are written before the engagement's outcome is applied, then the game goes to
    // the sea state.
    AboPanel_FreeMessagePictures();
    OpenMessage = -1;
    AboBattle_WriteSurvivors();
    Blit_FreeViewBuffer();
    Blit_AllocViewBuffer();
    AboEngage_ApplyOutcome(BattleEngIdx);
    State_Change(SEA_STATE);
}

void AboBattle_Leave()
{
    AboInput_FreeMoveMarker();
    SysWin_ClipCursor(&SavedClip);
    // The next entry starts again from the preparation frame.
    SetRun(AboBattle_PrepFrame);
    AboMsg_Free();
    AboHex_FreeBackground();
    SeaTex_Free();
    AboLay_FreeLists();
    AboMark_Free();
    AboSel_Free();
    AboFighter_FreePool();
    AboFighter_FreeGroups();
    AboInput_FreeCursors();
    AboSmoke_FreeAnim();
    AboSmoke_Free();
    AboJump_FreeAnims();
    AboJump_FreePool();
    AboPanel_FreeSlots();
    AboPal_FreeAll();
    AboGroup_Free();
    AboHex_FreeWay();
    AboHex_FreeZones();
    AboHex_FreeGangplanks();
    AboHex_FreeDecor();
    AboHex_FreePathNodes();
    AboHex_FreeGrid();
    // No leader survives the battle's freed pools.
    SideLocal.leader = SideOpp.leader = -1;
    BattleGroupCount = 0;
    OpenMessage = -1;
    SysWin_ShowCursor(1);
}

i32 AboBattle_Available()
{
    return 1;
}

const char* AboBattle_PhaseName()
{
    if (CurrentRun == AboBattle_FightFrame)
        return "fight";
    if (CurrentRun == AboBattle_EndMessageFrame)
        return "endmessage";
    if (CurrentRun == AboBattle_ChoiceFrame)
        return "choice";
    if (CurrentRun == AboBattle_EscChoiceFrame)
        return "escchoice";
    if (CurrentRun == AboBattle_PrepEscFrame)
        return "prepesc";
    // PrepFrame and any other function both report "prep".
    return "prep";
}

const char* AboBattle_MessageName()
{
    switch (OpenMessage) {
    case VS_BOARDINGQUIT: return "VS_BOARDINGQUIT";
    case VS_VESPAROKILLED: return "VS_VESPAROKILLED";
    case VS_YOULOSEBOARDING: return "VS_YOULOSEBOARDING";
    case VS_YOURMENSURRENDER: return "VS_YOURMENSURRENDER";
    case VS_YOUWINBOARDING: return "VS_YOUWINBOARDING";
    case VS_ENNEMYSURRENDER: return "VS_ENNEMYSURRENDER";
    // -1, meaning no box is open, and any other slot give null.
    default: return nullptr;
    }
}
