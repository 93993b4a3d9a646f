/*
 * Fills each slot of the state table, by state number, with that state's enter, run and leave
 * operations. Slot 6 holds the battle, the state the state dump checks for. Slots 2, 5 and 7 take
 * Util_NoOp for the steps they lack.
 */
#include "game/states.h"

#include "boarding/abobattle.h"
#include "campaign/mission.h"
#include "engine/state.h"
#include "engine/util.h"
#include "interface/intermission.h"
#include "interface/mainmenu.h"
#include "interface/office.h"
#include "sea/session.h"

void States_FillTable()
{
    StateTable[0] = {MainMenu_Enter, MainMenu_Run, MainMenu_Leave};
    StateTable[1] = {Office_Enter, Office_Run, Office_Leave};
    StateTable[2] = {Util_NoOp, Util_NoOp, Util_NoOp};
    StateTable[3] = {Intermission_StartEnter, Intermission_StartRun, Intermission_StartLeave};
    StateTable[4] = {Mission_Enter, Mission_Run, Mission_Leave};
    StateTable[5] = {Util_NoOp, Intermission_ResultRun, Intermission_ResultLeave};
    StateTable[6] = {AboBattle_Enter, AboBattle_PrepFrame, AboBattle_Leave};
    StateTable[7] = {Session_NewGameEnter, Util_NoOp, Session_NewGameLeave};
    // Slots 8 and 9 are value-initialised, so all three of their operations are null.
    StateTable[8] = {};
    StateTable[9] = {};
    StateTable[10] = {Session_Enter, Session_Frame, Session_Leave};
}
