// Fixtures for the tests that lean on the first minutes as they were
// before they became the player's: in a copy of the data set, the
// mission's player and rival at war from the start, and the pirates out to
// hunt the flagship after 630 frames (about 38 s); or, for long runs that
// must stay quiet, no war ever (the pirates kept home, alone or with it).
#pragma once

#include <cstdio>
#include <string>

#include "tests/e2e/e2erun.h"
#include "tests/support/testkit.h"
#include "tools/iniwriter.h"
#include "tools/missionset.h"
#include "tools/objset.h"
#include "tools/worldset.h"

enum : int { EARLY_HUNT_FRAME = 630 };

// The copy's mission file with the player's and the rival's rows at war
// with each other from the first frame (the plan's war frame 0).
inline void GiveEarlyWar(const std::string& dir, int mission = 1, const std::string& code = "BLU")
{
    MissionPlan plan = MissionSet_Plan(mission, code);
    plan.warFrame = 0;
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", mission);
    IniWriter_Write(dir, std::string("DATA\\MISSIONS\\MIS") + nn + "\\" + code + "\\" +
                             WorldSet_MissionStem(mission, code) + ".sno",
                    MissionSet_MissionFileOf(plan));
}

// The copy's pirates hunting the flagship from EARLY_HUNT_FRAME on.
inline void GiveEarlyHunt(const std::string& dir, int mission = 1, const std::string& code = "BLU")
{
    MissionPlan plan = MissionSet_Plan(mission, code);
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", mission);
    IniWriter_Write(dir, std::string("DATA\\MISSIONS\\MIS") + nn + "\\" + code + "\\MIS" + nn + "BLA.IA",
                    ObjSet_PirateFileWith(plan, EARLY_HUNT_FRAME));
}

// Both: the first minutes as they were.
inline void GiveEarlyAttacks(const std::string& dir, int mission = 1, const std::string& code = "BLU")
{
    GiveEarlyWar(dir, mission, code);
    GiveEarlyHunt(dir, mission, code);
}

// The copy's pirates in their lair for good: their file without the hunt
// and its war on the player, as a training has it.
inline void KeepThePiratesHome(const std::string& dir, int mission = 1, const std::string& code = "BLU")
{
    MissionPlan plan = MissionSet_Plan(mission, code);
    plan.warFrame = -1;
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", mission);
    IniWriter_Write(dir, std::string("DATA\\MISSIONS\\MIS") + nn + "\\" + code + "\\MIS" + nn + "BLA.IA",
                    ObjSet_PirateFile(plan));
}

// No war at all in the copy: every relation row at 0 (MakePeace), the
// player's objectives without the rival's declaration of war and the
// pirates at home, for runs that outlast the first minutes and must not
// turn into a battle.
inline void KeepThePeaceForGood(const std::string& dir, int mission = 1, const std::string& code = "BLU")
{
    MissionPlan plan = MissionSet_Plan(mission, code);
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", mission);
    std::string folder = std::string("DATA\\MISSIONS\\MIS") + nn + "\\" + code + "\\";
    std::string stem = WorldSet_MissionStem(mission, code);
    MakePeace(dir + "/DATA/MISSIONS/MIS" + nn + "/" + code + "/" + stem + ".sno");
    KeepThePiratesHome(dir, mission, code);
    plan.warFrame = -1;
    IniWriter_Write(dir, folder + stem + ".pl", ObjSet_PlayerFile(plan));
    TestKit_WriteFile(dir + "/DATA/MISSIONS/MIS" + nn + "/" + code + "/MSG/" + stem + ".ENG", ObjSet_Messages(plan));
}
