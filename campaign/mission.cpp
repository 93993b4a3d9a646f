#include "campaign/mission.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "campaign/nation.h"
#include "campaign/obj.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/app.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/lang.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/ssliste.h"
#include "engine/state.h"
#include "engine/view.h"
#include "interface/office.h"
#include "platform/sysprofile.h"
#include "sea/anchor.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/flood.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/session.h"
#include "sea/terrain.h"
#include "sea/view.h"
#include "sea/seatex.h"
#include "sea/wind.h"
#include "sea/world.h"

u8 PlayerNation = 0;
i32 CurrentMission = 1;
i32 LoadSlot = -1;

const char* const NationCode[NATION_CODE_COUNT] = {"000", "RED", "BLU", "GRE",
                                                   "YEL", "ORA", "WHI", "BLA"};
i32 MissionRestart = 0;
i32 MissionTownCount = 0;
i32 ScenarioCount = 0;
i32 StartPictureShown = 0;
i32 MissionResumed = 0;
i32 MissionMapMissing = 0;
IniHandle MissionFile = {};
MissionTestSettings TestSettings = {0, 0, 40, 1};

static const char DefaultText[] = "DEFAULT";

static const char* const NationKeys[MISSION_NATIONS] = {
    "NATIONRED",      "NATIONBLUE",     "NATIONGREEN",    "NATIONYELLOW",   "NATIONORANGE",
    "NATIONMERCHANT", "NATIONPIRATE1", "NATIONPIRATE2", "NATIONPIRATE3", "NATIONPIRATE4"};

static bool IsDefault(const char* text) { return std::strcmp(text, DefaultText) == 0; }

static void ReportSyntax(const char* section)
{
    Err_ReportDetail(ERR_MISSION_SYNTAX, section, ERR_HERE);
}

// ---------------------------------------------------------------------------
// Paths.

i32 Mission_ApplyNetworkColour(char letter)
{
    static const struct { char letter; u8 nation; } Colours[] = {
        {'B', 2}, {'G', 3}, {'O', 5}, {'R', 1}, {'Y', 4}};
    for (const auto& c : Colours)
        if (c.letter == letter) {
            PlayerNation = c.nation;
            CurrentMission = 1;
            return 1;
        }
    return 0;
}

static const char* CodeOf(i32 nation)
{
    return nation >= 0 && nation < NATION_CODE_COUNT ? NationCode[nation] : NationCode[0];
}

i32 Mission_BuildDirPath(char* out, u32 size, i32 mission, i32 nation)
{
    const char* data = DataDirs.data ? DataDirs.data : "";
    const char* code = CodeOf(nation);
    int n = std::snprintf(out, size, "%sMISSIONS\\MIS%02d\\%s\\MIS%02d%s", data, mission, code,
                          mission, code);
    return n >= 0 && static_cast<u32>(n) < size;
}

i32 Mission_BuildAiObjPath(char* path, u32 size, i32 mission, i32 nation)
{
    char* slash = std::strrchr(path, '\\');
    size_t keep = slash ? static_cast<size_t>(slash - path) + 1 : 0;
    int n = std::snprintf(path + keep, size - keep, "MIS%02d%s.IA", mission, CodeOf(nation));
    return n >= 0 && static_cast<u32>(n) < size - keep;
}

i32 Mission_BuildLocalNamePath(const char* snoPath, char* out, u32 size)
{
    size_t length = std::strlen(snoPath);
    if (length < 3 || length >= size)
        return 0;
    std::memcpy(out, snoPath, length - 3);
    std::snprintf(out + length - 3, size - (length - 3), "%.3s", LanguageCode);
    return 1;
}

i32 Mission_NationFromName(const char* text)
{
    static const struct { const char* name; i32 nation; } Names[] = {
        {"RED", 1},     {"BLUE", 2},    {"GREEN", 3},   {"YELLOW", 4},  {"ORANGE", 5},
        {"WHITE", 6},   {"BLACK_1", 7}, {"BLACK_2", 8}, {"BLACK_3", 9}, {"BLACK_4", 10},
        {"BLACK", 7}};
    if (strcasecmp(text, "PLAYER_NATION") == 0)
        return PlayerNation;
    for (const auto& n : Names)
        if (strcasecmp(text, n.name) == 0)
            return n.nation;
    return 0;
}

// ---------------------------------------------------------------------------
// Settings.

void Mission_ReadTestSettingsFrom(const char* path)
{
    char text[INI_BUFFER_SIZE];
    auto integer = [&](const char* key, i32 fallback) {
        SysProfile_GetString("TEST", key, "", text, sizeof text, path);
        return text[0] ? static_cast<i32>(std::strtol(text, nullptr, 10)) : fallback;
    };
    TestSettings.windDirection = static_cast<u8>(integer("WINDDIR", 0));
    TestSettings.windStrength = integer("WINDFORCE", 0);
    TestSettings.boatSpacing = integer("LENGTHBETWEENBOATS", 40);
    SysProfile_GetString("TEST", "GAMEOVER", "", text, sizeof text, path);
    TestSettings.gameOver = text[0] == 0 || text[0] == 'Y';
}

void Mission_ReadTestSettings()
{
    char path[MISSION_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s\\%s", ".", "ZIZEZEDO.INI");
    Mission_ReadTestSettingsFrom(path);
}

void Mission_ResetGlobals()
{
    WindowActive = 1;
    FrameCounter = 0;
    MissionRestart = 0;
    MissionTownCount = 0;
    ScenarioCount = 0;
    StartPictureShown = 0;
    MissionResumed = 0;
    MissionMapMissing = 0;
    for (i32& head : TownOwnerHead)
        head = -1;
    Wind_Reset();
    SeaTex_ResetPhase();
}

// ---------------------------------------------------------------------------
// The mission file.

// Comma-separated integers, at most capacity kept.
static i32 ReadList(const IniHandle* handle, const char* section, const char* key, i32* out,
                    i32 capacity, bool* isDefault)
{
    char text[INI_BUFFER_SIZE];
    Ini_GetString(section, key, DefaultText, text, sizeof text, handle);
    *isDefault = IsDefault(text);
    return *isDefault ? 0 : Trade_ParseIntList(text, out, capacity);
}

static void ReadBuildableBoats(const IniHandle* handle)
{
    for (i32 t = 0; t < BoatTypeCount; ++t)
        BoatTypes[t].buildable = BoatTypes[t].usedInMission = 0;
    i32 list[64];
    bool all = false;
    i32 n = ReadList(handle, "MISSION", "BUILDABLE_BOATS", list, 64, &all);
    for (i32 t = 0; t < BoatTypeCount; ++t)
        if (all)
            BoatTypes[t].buildable = BoatTypes[t].usedInMission = 1;
    for (i32 i = 0; i < n; ++i)
        if (list[i] >= 0 && list[i] < BoatTypeCount)
            BoatTypes[list[i]].buildable = BoatTypes[list[i]].usedInMission = 1;
}

static bool CellOnMap(i32 x, i32 y) { return x >= 0 && y >= 0 && x < MapWidth && y < MapHeight; }

static void ReadMapPoints(const IniHandle* handle)
{
    i32 list[128];
    bool none = false;
    i32 n = ReadList(handle, "MISSION", "POINTS_TRANSFORMWATERINISLAND0", list, 128, &none);
    for (i32 i = 0; i + 1 < n; i += 2)
        if (CellOnMap(list[i], list[i + 1]))
            Flood_FillMap(0, list[i], list[i + 1]);
    n = ReadList(handle, "MISSION", "POINTS_FORCEWAYISLAND0", list, 126, &none);
    for (i32 i = 0; i + 2 < n; i += 3)
        if (CellOnMap(list[i], list[i + 1]))
            World_SetVisFlags(list[i], list[i + 1], list[i + 2]);
}

void Mission_ReadTown(const IniHandle* handle, i32 t, const IniHandle* localHandle)
{
    if (t < 0 || t >= TOWN_SLOTS)
        return;
    TownRecord& town = TownTable[t];
    char section[16], text[INI_BUFFER_SIZE];
    std::snprintf(section, sizeof section, "TOWN_%02d", t);
    Ini_GetString(section, "NATION", DefaultText, text, sizeof text, handle);
    town.owner = static_cast<u8>(IsDefault(text) ? 0 : Mission_NationFromName(text));
    Ini_GetString(section, "NAME", "Nemor's Town", text, sizeof text, handle);
    std::snprintf(town.name, sizeof town.name, "%.14s", text);
    Ini_GetString(section, "NAME", town.name, text, sizeof text, localHandle);
    std::snprintf(town.localName, sizeof town.localName, "%.29s", text);
    static const char* const LevelKeys[BUILDING_KINDS] = {"DRYDOCK", "LIGHTHOUSE", "FORTRESS",
                                                          "HOUSE"};
    bool site = town.kind == TOWN_KIND_PORT || town.kind == TOWN_KIND_LAIR;
    for (i32 k = 0; k < BUILDING_KINDS; ++k) {
        i32 level = -1;
        if (!site) {
            Ini_GetString(section, LevelKeys[k], DefaultText, text, sizeof text, handle);
            if (text[0] >= '1' && text[0] <= '3' && !IsDefault(text))
                level = text[0] - '1';
            if (k == BUILDING_HOUSE && level < 0)
                level = 0;
        }
        BuildingRecord& b = town.buildings[k];
        b.level = level;
        b.kind = k;
        b.town = t;
    }
    Town_LinkToOwner(t, town.owner);
    Ini_GetString(section, "NOTKNOWN", "NO", text, sizeof text, handle);
    town.notKnown = town.owner >= 7 || std::strcmp(text, "YES") == 0;
    town.itemHead = town.characterHead = 0;
    town.grille = Ini_GetInt(section, "GRILLE", 1, handle);
    town.drydockBoat = -1;
    // not yet built: stocks, their caps and ABOTYPE (the towns' economy)
}

static void ReadBoatStocks(const IniHandle* handle, const char* section, i32 type,
                           i32 stocks[GOODS_COUNT])
{
    static const char* const Keys[GOODS_COUNT] = {
        "CTU_MEN",   "CTU_CANONS", "CTU_CANBALLS",     "CTU_MERCHANDISE", "CTU_MERCHANDISE1",
        "CTU_MERCHANDISE2", "CTU_PRECIOUS", "CTU_PRECIOUS1", "CTU_PRECIOUS2", "CTU_GOLD", nullptr};
    for (i32 g = 0; g < GOODS_COUNT; ++g)
        stocks[g] = 0;
    for (i32 g = 0; g < GOODS_COUNT && Keys[g]; ++g) {
        i32 fallback = 999;
        if (g == 4 || g == 5)
            fallback = stocks[3];
        else if (g == 7 || g == 8)
            fallback = stocks[6];
        i32 value = Ini_GetInt(section, Keys[g], fallback, handle);
        i32 cap = BoatTypes[type].capacity[g];
        stocks[g] = value < 0 ? 0 : (value > cap ? cap : value);
    }
}

i32 Mission_ReadBoat(const IniHandle* handle, i32 index)
{
    char section[16], name[INI_BUFFER_SIZE], text[INI_BUFFER_SIZE];
    std::snprintf(section, sizeof section, "BOAT_%02d", index);
    Ini_GetString(section, "NAME", DefaultText, name, sizeof name, handle);
    if (IsDefault(name))
        return 0;
    for (char* c = name; *c; ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
    Ini_GetString(section, "NATION", DefaultText, text, sizeof text, handle);
    i32 nation = Mission_NationFromName(text);
    Ini_GetString(section, "TYPE", "", text, sizeof text, handle);
    i32 type = std::strlen(text) > 2 ? static_cast<i32>(std::strtol(text + 2, nullptr, 10)) : -1;
    i32 x = Ini_GetInt(section, "POSX", 999, handle);
    i32 y = Ini_GetInt(section, "POSY", 999, handle);
    if (type < 0 || type >= BoatTypeCount || nation < 1 || nation > MISSION_NATIONS || x < 0 ||
        y < 0 || x >= MapPixelWidth || y >= MapPixelHeight) {
        ReportSyntax(section);
        return 1;
    }
    i32 stocks[GOODS_COUNT];
    ReadBoatStocks(handle, section, type, stocks);
    i32 slot = Boattab_Create(type, x, y, 0x10000u | static_cast<u32>(index), 0, nation, 2, name);
    if (slot < 0)
        return 0;   // the table is full: no further boats
    BoatRecord& boat = BoatTable[slot];
    Boat_SetStocks(slot, stocks);
    boat.flagship = static_cast<u32>(Ini_GetInt(section, "BIGCHIEF", static_cast<i32>(boat.flagship),
                                                handle));
    i32 fullHull = BoatLimits ? BoatLimits[type].hull : boat.hull;
    i32 fullSails = BoatLimits ? BoatLimits[type].sails : boat.sails;
    i32 hull = Ini_GetInt(section, "PVCOQUE", 999, handle);
    i32 sails = Ini_GetInt(section, "PVVOILE", 999, handle);
    boat.hull = hull > fullHull || hull < 1 ? fullHull : hull;
    boat.sails = sails > fullSails || sails < 1 ? fullSails : sails;
    BoatTypes[type].usedInMission = 1;
    if (nation == PlayerNation)
        Order_GuardHere(slot);
    else
        Order_AssignScenario(slot, Ini_GetInt(section, "SCENARIO", 0, handle));
    return 1;
}

void Mission_ReadRoad(const IniHandle*, i32)
{
    // not yet built: the roads (Route_Create and its points)
}

void Mission_ReadScenario(const IniHandle* handle, i32 index)
{
    Order_LoadScenario(handle, index);
}

void Mission_ReadNationAggression(const IniHandle* handle, i32 nation)
{
    if (nation < 1 || nation > MISSION_NATIONS)
        return;
    char text[INI_BUFFER_SIZE];
    Ini_GetString("MISSION", NationKeys[nation - 1], DefaultText, text, sizeof text, handle);
    if (IsDefault(text))
        return;
    if (!text[0]) {
        Nation_SetAggression(nation, 1, 0);
        return;
    }
    i32 values[MISSION_NATIONS];
    i32 n = Trade_ParseIntList(text, values, MISSION_NATIONS);
    for (i32 k = 0; k < n; ++k)
        Nation_SetAggression(nation, k + 1, values[k]);
}

static i32 ClampCount(i32 value, i32 low, i32 high)
{
    return value < low ? low : (value > high ? high : value);
}

i32 Mission_ReadFile(const char* path)
{
    if (!File_Exists(path))
        return 0;
    const IniHandle* h = &MissionFile;
    StartPictureShown = 0;
    // not yet built: STARTTGAFILE, DEMO_NATION, the CD track
    i32 towns = Ini_GetInt("MISSION", "TOWNS_NUMBER", 999, h);
    i32 boats = Ini_GetInt("MISSION", "BOATS_NUMBER", 999, h);
    i32 roads = Ini_GetInt("MISSION", "ROADS_NUMBER", 999, h);
    ScenarioCount = ClampCount(Ini_GetInt("MISSION", "BOATS_SCENARI_NUMBER", 999, h), 0,
                               MISSION_SCENARIOS);
    MissionTownCount = ClampCount(towns, 0, MapTownCount < TOWN_SLOTS ? MapTownCount : TOWN_SLOTS);
    if (LoadSlot == -1 && MapGrid) {
        i32 x = Ini_GetInt("MISSION", "SCREEN_POSX", 999, h);
        i32 y = Ini_GetInt("MISSION", "SCREEN_POSY", 999, h);
        ViewState.scrollX = ClampCount(x, 2, MapWidth - 23);
        ViewState.scrollY = ClampCount(y, 2, MapHeight - 23);
    }
    ReadBuildableBoats(h);
    ReadMapPoints(h);
    // not yet built: SPECIALS_ISLANDS (the steering)
    (void)roads;
    if (LoadSlot == -1)
        for (i32 r = 0; r < ClampCount(roads, 0, MISSION_ROADS); ++r)
            Mission_ReadRoad(h, r);
    Anchor_AllocRecords(MissionTownCount);
    if (LoadSlot == -1) {
        char localPath[MISSION_PATH_SIZE];
        IniHandle local = {};
        if (Mission_BuildLocalNamePath(path, localPath, sizeof localPath))
            Ini_Open(localPath, &local);
        for (i32 t = 0; t < MissionTownCount; ++t)
            Mission_ReadTown(h, t, &local);
        if (local.data)
            Ini_Close(&local);
    }
    for (i32 s = 0; s < ScenarioCount; ++s)
        Mission_ReadScenario(h, s);
    if (LoadSlot != -1)
        return 1;
    for (i32 b = 0; b < boats && Mission_ReadBoat(h, b); ++b) {
    }
    // not yet built: ITEM_nn, CHARACTER_nn, ARMADA_nn
    for (i32 n = 1; n <= MISSION_NATIONS; ++n)
        Mission_ReadNationAggression(h, n);
    return 1;
}

i32 Mission_Load()
{
    char stem[MISSION_PATH_SIZE], path[MISSION_PATH_SIZE];
    if (!Mission_BuildDirPath(stem, sizeof stem, CurrentMission, PlayerNation))
        return 0;
    std::snprintf(path, sizeof path, "%s.sno", stem);
    if (!File_Exists(path)) {
        Err_ReportDetail(ERR_MISSION_FILE, path, ERR_HERE);
        return 0;
    }
    Ini_Open(path, &MissionFile);
    if (!Mission_ReadFile(path))
        return 0;
    // not yet built: objective texts, OBJ_TIME and the objectives
    return 1;
}

// ---------------------------------------------------------------------------
// The state.

static void LoadMap()
{
    char map[MISSION_PATH_SIZE], oldMap[MISSION_PATH_SIZE];
    if (!World_MissionMapPaths(CurrentMission, PlayerNation, map, oldMap, sizeof map)) {
        Err_ReportDetail(ERR_WORLD_DATA, map, ERR_HERE);
        MissionMapMissing = 1;
        return;
    }
    // The map loader reports a file it cannot read; a grid still missing
    // after a load it took for good is reported here.
    if (World_Load(map, oldMap) && !MapGrid)
        Err_ReportDetail(ERR_WORLD_DATA, map, ERR_HERE);
    if (!MapGrid) {
        MissionMapMissing = 1;
        return;
    }
    Terrain_OpenMapBank();
}

static void PlayerSightOn()
{
    for (i32 s = BoatListHead[0]; s >= 0 && s < BOAT_SLOTS; s = BoatTable[s].next)
        Fow_ShipSightOn(s);
}

void Mission_Enter()
{
    Session_ShowWaitScreen(0);
    Mission_ResetGlobals();
    Session_ResetGameOver();
    Layer_CreateAll();
    SsListe_Create();
    Mission_ReadTestSettings();
    if (LoadSlot == -1)
        Nation_LoadTuning();
    Boattab_Init();
    LoadMap();
    if (MissionMapMissing)
        return;
    Occupancy_Build();
    Wind_Setup(TestSettings.windDirection, TestSettings.windStrength);
    Order_ClearScenarios();
    Mission_Load();
    if (LoadSlot == -1)
        FrameCounter = 0;
    Reput_LoadSettings();
    if (MissionFile.data)
        Ini_Close(&MissionFile);
    Fow_AllocVisibilityMap();
    Pal_LoadAll();
    Terrain_CloseMapBank();
    PlayerSightOn();
}

// The whole game at sea runs nested; then the mission starts again or the
// office takes over.
void Mission_Run()
{
    if (!MissionMapMissing)
        State_RunNested(STATE_SEA);
    GameRunning = 0;
    if (State_QuitRequested())
        return;
    State_Change(MissionRestart && !MissionMapMissing ? STATE_MISSION : STATE_OFFICE);
}

void Mission_Leave()
{
    if (MissionMapMissing) {
        // Only the display lists were made.
        SsListe_Free();
        Layer_FreeAll();
        return;
    }
    Pal_FreeAll();
    Anchor_FreeRecords();
    Order_FreeScenarios();
    Occupancy_Free();
    Terrain_FreeSections();
    Boattab_DeleteAll();
    World_Free();
    Nation_FreeAttackGroupPools();
    SsListe_Free();
    Layer_FreeAll();
}
