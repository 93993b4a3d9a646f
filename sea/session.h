// The sea-game state (state 10): one call of its frame is one tick of the
// whole simulation. Also the wait pictures, the game-speed keys, the
// game-over watcher, and the new-game set-up state (state 7).
#pragma once

#include "engine/app.h"   // DisplaySwitches, MissionResult
#include "platform/systypes.h"

struct FramePacingRecord {
    u32 period;       // milliseconds a tick
    i32 percent;      // 10 to 190; the speed shown is 200 minus this
    u32 lastTick;     // clock reading that ended the last wait
};

struct GameOverRecord {
    i32 objectivesFailed;
    i32 objectivesEnded;
    i32 endCode;      // 0 none, 1 won, 2 lost
    i32 countdown;    // ticks
};

enum : i32 {
    FRAME_PERIOD_MS = 60,
    PACE_PERCENT_START = 100,
    PACE_PERCENT_STEP = 10,
    GAME_OVER_COUNTDOWN = 40,
    END_NONE = 0,
    END_WON = 1,
    END_LOST = 2,
};

// The loading text of the wait screens, over its black shadow.
enum : u16 { WAIT_SHADOW_COLOUR = 0, WAIT_TEXT_COLOUR = 0x668B };

extern i32 FrameCounter;
extern FramePacingRecord FramePacing;
extern GameOverRecord GameOverState;
extern i32 GameOverSwitch;  // the GAMEOVER key, read at every mission start
// Set by the in-game menu's abandon and restart: the sea game ends.
extern i32 LeaveMission;

void Session_Enter();
void Session_Frame();
void Session_Leave();
void Session_ResetInput();
// 0: loading a mission; 1 boat against boat, 2 a fortified town, 3 another
// town: before a boarding battle.
void Session_ShowWaitScreen(i32 kind);
void Session_WaitFrame();
void Session_SlowDown();
void Session_SpeedUp();
void Session_ResetGameOver();
void Session_WatchGameOver();
// 1 once the mission's end is decided: by its objectives, or by the loss
// of the flagship or of the whole fleet.
i32 Session_MissionEnded();
// The tick's objective, group, planning and relation work due at frame f
// (kept apart from the frame so the schedule reads on its own).
void Session_RunSchedule(i32 f);
// What is due at frame f: the player's objectives; the computer nation
// served this tick (0 none); the attack groups; a nation's attack plan; the
// decay of aggression.
i32 Schedule_PlayerObjectivesDue(i32 f);
i32 Schedule_ComputerNationDue(i32 f);
i32 Schedule_AttackGroupsDue(i32 f);
i32 Schedule_PlanningDue(i32 f, i32 nation);
i32 Schedule_DecayDue(i32 f);

void Session_NewGameEnter();
void Session_NewGameLeave();

// Sea-game ticks: set to 0 at mission start, + 1 at the start of each tick.
extern i32 FrameCounter;
