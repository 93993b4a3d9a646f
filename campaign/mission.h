// The mission state (state 4) and the mission loader.
#pragma once

#include "engine/ini.h"
#include "platform/systypes.h"

enum : i32 {
    NATION_CODE_COUNT = 8,
    MISSION_PATH_SIZE = 260,
    MISSION_NATIONS = 10,       // nations with an aggression row (1 to 10)
    MISSION_SCENARIOS = 64,
    MISSION_ROADS = 128,
    MISSION_ITEMS = 8,
    MISSION_CHARACTERS = 8,
    MISSION_ARMADAS = 16,
    MISSION_COMPUTER_LAST = 7,  // nations with objective files
    MISSION_LIST_MAX = 512,     // values kept of a list key
};

// A mission file entry that cannot be used (detail: its section); it is
// skipped.
enum : u32 { ERR_MISSION_SYNTAX = 0x00030001, ERR_MISSION_FILE = 0x10000001 };

// The nation the player plays, set by the front-end before the mission starts.
extern u8 PlayerNation;
// The mission number, set by the front-end.
extern i32 CurrentMission;
// -1 for a new game, else the saved game being loaded.
extern i32 LoadSlot;
// Three-letter codes of nations 0 to 7 in mission paths.
extern const char* const NationCode[NATION_CODE_COUNT];
// Set by the in-game menu's restart, cleared by its abandon.
extern i32 MissionRestart;
// TOWNS_NUMBER of the mission file, within the town table and the map's towns.
extern i32 MissionTownCount;
// BOATS_SCENARI_NUMBER, within the scenario table.
extern i32 ScenarioCount;
// 1 while a start picture waits for Space.
extern i32 StartPictureShown;
// 1 when the mission was resumed from a saved game (briefing, result screens).
extern i32 MissionResumed;
// 1 after a mission start found no map: the sea game is not run.
extern i32 MissionMapMissing;
// The open mission file (from Mission_Load to the end of Mission_Enter).
extern IniHandle MissionFile;

// [TEST] values of the working directory's settings file.
struct MissionTestSettings {
    u8 windDirection;     // WINDDIR, default 0
    i32 windStrength;     // WINDFORCE, default 0
    i32 boatSpacing;      // LENGTHBETWEENBOATS, default 40
    i32 gameOver;         // GAMEOVER, default on
};
extern MissionTestSettings TestSettings;

void Mission_Enter();
void Mission_Run();
void Mission_Leave();
// What a mission's world took, freed in the mission end's order: anchors,
// click marker, scenarios, effects, wrecks, occupancy, terrain sections,
// engagements, routes, boats and the world.
void Mission_FreeWorld();
// The attack-group pools, the sprite lists and the layers.
void Mission_FreeLayers();

// The network launch's colour letter (B, G, O, R, Y): mission 1 of that
// nation. 0 for any other letter.
i32 Mission_ApplyNetworkColour(char letter);

void Mission_ResetGlobals();
void Mission_ReadTestSettings();
void Mission_ReadTestSettingsFrom(const char* path);
i32 Mission_Load();
i32 Mission_ReadFile(const char* path);
void Mission_ReadTown(const IniHandle* handle, i32 town, const IniHandle* localHandle);
i32 Mission_ReadBoat(const IniHandle* handle, i32 index);
void Mission_ReadRoad(const IniHandle* handle, i32 index);
void Mission_ReadScenario(const IniHandle* handle, i32 index);
void Mission_ReadNationAggression(const IniHandle* handle, i32 nation);
i32 Mission_NationFromName(const char* text);
// DATA\MISSIONS\MISnn\CCC\MISnnCCC; 0 when it does not fit.
i32 Mission_BuildDirPath(char* out, u32 size, i32 mission, i32 nation);
// Cuts the path after its last "\" and appends MISnnCCC.IA of that nation.
i32 Mission_BuildAiObjPath(char* path, u32 size, i32 mission, i32 nation);
// The localised town-name file: the .sno path with the language code in
// place of its last three characters.
i32 Mission_BuildLocalNamePath(const char* snoPath, char* out, u32 size);
