/*
 * Sets up, runs and takes down one mission at sea. Mission_Enter resets the shared globals, reads
 * the test settings and opens the gameplay file. When LoadSlot is not -1 it loads that saved game,
 * then loads the map and calls Mission_Load. Mission_Load opens the .sno mission file into
 * MissionFile, reads its towns, boats, roads, scenarios, items and nation aggression, then each
 * nation's objective file. A saved game keeps its own towns, boats and roads, so only the list
 * keys and scenarios are read for it. Mission_Run waits for Space after a start picture, runs the
 * sea state nested and picks the next state; Mission_Leave frees what was built, less when
 * MissionMapMissing says no map was found.
 */
#include "campaign/mission.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "boarding/aboengage.h"
#include "campaign/character.h"
#include "campaign/item.h"
#include "campaign/market.h"
#include "campaign/nation.h"
#include "campaign/obj.h"
#include "campaign/reput.h"
#include "campaign/save.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/config.h"
#include "engine/cursor.h"
#include "engine/draw.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/layer.h"
#include "engine/ourmem.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/pixel.h"
#include "engine/ssliste.h"
#include "engine/state.h"
#include "engine/tga.h"
#include "engine/util.h"
#include "engine/view.h"
#include "interface/mapinput.h"
#include "interface/msgwin.h"
#include "interface/office.h"
#include "interface/savemenu.h"
#include "platform/sysclock.h"
#include "platform/sysprofile.h"
#include "sea/anchor.h"
#include "sea/armada.h"
#include "sea/attackgroup.h"
#include "sea/bgtir.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/canball.h"
#include "sea/debris.h"
#include "sea/effect.h"
#include "sea/flood.h"
#include "sea/fort.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/order.h"
#include "sea/proximity.h"
#include "sea/reload.h"
#include "sea/route.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/steer.h"
#include "sea/terrain.h"
#include "sea/view.h"
#include "sea/seatex.h"
#include "sea/wake.h"
#include "sea/wind.h"
#include "sea/world.h"
#include "sound/cdaudio.h"
#include "sound/cdmusic.h"
#include "sound/sfx.h"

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

// Indexed by nation minus one: the keys of nations 1 to 10 in the order Mission_NationFromName
// numbers them, WHITE being 6 and BLACK_1 to BLACK_4 being 7 to 10.
static const char* const NationKeys[MISSION_NATIONS] = {
    "NATIONRED",      "NATIONBLUE",     "NATIONGREEN",    "NATIONYELLOW",   "NATIONORANGE",
    "NATIONMERCHANT", "NATIONPIRATE1", "NATIONPIRATE2", "NATIONPIRATE3", "NATIONPIRATE4"};

// Closes a file of the INI reader that was opened (closing one never opened
// would report a bad free).
static void CloseIfOpen(IniHandle* handle)
{
    if (handle->data)
        Ini_Close(handle);
}

static bool IsDefault(const char* text) { return std::strcmp(text, DefaultText) == 0; }

// line: the rule that refused the section.
static void ReportSyntax(const char* section, i32 line)
{
    Err_ReportDetail(ERR_MISSION_SYNTAX, section, line, __FILE_NAME__);
}

// ---------------------------------------------------------------------------
// Paths.

i32 Mission_ApplyNetworkColour(char letter)
{
    // Letters follow NationCode's order: R is 1, B is 2, G is 3, Y is 4, O is 5. The match is
    // case-sensitive, and a hit also sets the campaign back to mission 1.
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
    // Nations outside 0 to 7 fall back to entry 0, so nations 8 to 10 build their paths with code
    // 000.
    return nation >= 0 && nation < NATION_CODE_COUNT ? NationCode[nation] : NationCode[0];
}

i32 Mission_BuildDirPath(char* out, u32 size, i32 mission, i32 nation)
{
    const char* data = DataDirs.data ? DataDirs.data : "";
    const char* code = CodeOf(nation);
    // For mission 3 of nation 2 this gives the data directory followed by
    // MISSIONS\MIS03\BLU\MIS03BLU, with no extension; callers append .sno or .pl. A result cut
    // short by size returns 0.
    int n = std::snprintf(out, size, "%sMISSIONS\\MIS%02d\\%s\\MIS%02d%s", data, mission, code,
                          mission, code);
    return n >= 0 && static_cast<u32>(n) < size;
}

i32 Mission_BuildAiObjPath(char* path, u32 size, i32 mission, i32 nation)
{
    // Keeps everything up to and including the last backslash and writes the new name over the
    // rest; a path without a backslash is replaced whole. So ...\MIS03BLU.sno with nation 1
    // becomes ...\MIS03RED.IA in the same directory.
    char* slash = std::strrchr(path, '\\');
    size_t keep = slash ? static_cast<size_t>(slash - path) + 1 : 0;
    int n = std::snprintf(path + keep, size - keep, "MIS%02d%s.IA", mission, CodeOf(nation));
    return n >= 0 && static_cast<u32>(n) < size - keep;
}

i32 Mission_BuildLocalNamePath(const char* snoPath, char* out, u32 size)
{
    size_t length = std::strlen(snoPath);
    // The last three characters, the extension, are replaced: MIS03BLU.sno becomes MIS03BLU.
    // followed by the first three characters of LanguageCode. A path shorter than three characters
    // or too long for out gives 0 and writes nothing.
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
    // Matching ignores case but must be exact, so BLACK equals BLACK_1 (7) and BLACK_5 gives 0.
    // PLAYER_NATION resolves to whichever nation is playing; an unknown name gives 0, which
    // Mission_ReadBoat rejects and Mission_ReadTown keeps as owner 0.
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
    // Reads a key as a decimal integer. An empty or absent value gives the fallback, and a value
    // beyond the 32-bit range is held at its nearest end.
    auto integer = [&](const char* key, i32 fallback) {
        SysProfile_GetString("TEST", key, "", text, sizeof text, path);
        if (!text[0])
            return fallback;
        long value = std::strtol(text, nullptr, 10);
        return static_cast<i32>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
    };
    // Only the low byte is kept, so WINDDIR 300 becomes 44.
    TestSettings.windDirection = static_cast<u8>(integer("WINDDIR", 0));
    // Strengths past the limit would only overflow the speed products.
    i32 strength = integer("WINDFORCE", 0);
    TestSettings.windStrength = strength < 0 ? 0 : strength > WIND_MAX_STRENGTH ? WIND_MAX_STRENGTH : strength;
    TestSettings.boatSpacing = integer("LENGTHBETWEENBOATS", 40);
    SysProfile_GetString("TEST", "GAMEOVER", "", text, sizeof text, path);
    // Game over stays on when the key is empty, absent or begins with an upper-case Y; N, or a
    // lower-case yes, turns it off.
    TestSettings.gameOver = text[0] == 0 || text[0] == 'Y';
    // The motion and the game-over watcher keep their own copies.
    LENGTHBETWEENBOATS = TestSettings.boatSpacing;
    GameOverSwitch = TestSettings.gameOver;
}

void Mission_ReadTestSettings()
{
    char path[MISSION_PATH_SIZE];
    // The settings file is looked for in the working directory, not the data directory.
    std::snprintf(path, sizeof path, "%s\\%s", ".", "ZIZEZEDO.INI");
    Mission_ReadTestSettingsFrom(path);
}

void Mission_ResetGlobals()
{
    // Mission_Enter calls this first, so nothing read later sees the previous mission's lists,
    // selection, view offset or counters.
    WindowActive = 1;
    // -1 marks an empty list, for every boat list and every owner's town list; list walks such as
    // MarkUsedBoatTypes stop at a negative slot.
    for (i32& head : BoatListHead)
        head = -1;
    for (i32& head : TownOwnerHead)
        head = -1;
    SeaTex_ResetPhase();
    SelectionList.count = 0;
    SelectionList.current = 0;
    Input_ClearHeld();
    FrameCounter = 0;
    HoverPickId = 0;
    ViewState.offsetX = ViewState.offsetY = 0;
    Wind_Reset();
    MissionRestart = 0;
    MissionTownCount = 0;
    ScenarioCount = 0;
    StartPictureShown = 0;
    MissionResumed = 0;
    MissionMapMissing = 0;
    SavedGamesCount = SaveMenu_CountSaves();
}

// ---------------------------------------------------------------------------
// The mission file.

// Integers of a list key; isDefault tells a DEFAULT value (no list given).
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
    // Every type starts unbuildable and unused, for saved games too. A type left out of the list
    // cannot be built, while Mission_ReadBoat and MarkUsedBoatTypes mark the types of placed boats
    // used again.
    for (i32 t = 0; t < BoatTypeCount; ++t)
        BoatTypes[t].buildable = BoatTypes[t].usedInMission = 0;
    i32 list[BOAT_TYPE_MAX + 1];
    bool all = false;
    i32 n = ReadList(handle, "MISSION", "BUILDABLE_BOATS", list, BOAT_TYPE_MAX + 1, &all);
    // An absent BUILDABLE_BOATS makes every type buildable. A list marks only its own entries and
    // skips indexes outside the type table, so 0,3,99 with ten types marks types 0 and 3.
    for (i32 t = 0; t < BoatTypeCount && all; ++t)
        BoatTypes[t].buildable = BoatTypes[t].usedInMission = 1;
    for (i32 i = 0; i < n; ++i)
        if (list[i] >= 0 && list[i] < BoatTypeCount)
            BoatTypes[list[i]].buildable = BoatTypes[list[i]].usedInMission = 1;
}

static void ReadSpecialIslands(const IniHandle* handle)
{
    i32 list[MISSION_LIST_MAX];
    bool none = false;
    i32 n = ReadList(handle, "MISSION", "SPECIALS_ISLANDS", list, MISSION_LIST_MAX, &none);
    // Island numbers outside 0 to 255 are skipped. The marks set here last until
    // Steer_ResetSpecialIslands, which both Mission_Enter and Mission_Leave call.
    for (i32 i = 0; i < n; ++i)
        if (list[i] >= 0 && list[i] < 256)
            Steer_SetSpecialIsland(list[i], 1);
}

static bool CellOnMap(i32 x, i32 y) { return x >= 0 && y >= 0 && x < MapWidth && y < MapHeight; }

static void ReadMapPoints(const IniHandle* handle)
{
    i32 list[MISSION_LIST_MAX];
    bool none = false;
    i32 n = ReadList(handle, "MISSION", "POINTS_TRANSFORMWATERINISLAND0", list, MISSION_LIST_MAX,
                     &none);
    // Values are taken as x,y pairs, each a map cell flooded with 0 from that point. A trailing
    // odd value and any pair off the map are skipped.
    for (i32 i = 0; i + 1 < n; i += 2)
        if (CellOnMap(list[i], list[i + 1]))
            Flood_FillMap(0, list[i], list[i + 1]);
    // The capacity is rounded down to whole triples (512 gives 510), so no x,y,flags entry is cut
    // in the middle.
    n = ReadList(handle, "MISSION", "POINTS_FORCEWAYISLAND0", list, MISSION_LIST_MAX / 3 * 3,
                 &none);
    // Each triple is a cell's x and y and the visibility flags it gets; a partial triple at the
    // end and cells off the map are skipped.
    for (i32 i = 0; i + 2 < n; i += 3)
        if (CellOnMap(list[i], list[i + 1]))
            World_SetVisFlags(list[i], list[i + 1], list[i + 2]);
}

// Stock keys in goods-code order (1 to 10).
static const char* const StockKeys[GOODS_COUNT] = {
    nullptr,           "CTU_MEN",      "CTU_CANONS",    "CTU_CANBALLS",  "CTU_MERCHANDISE",
    "CTU_MERCHANDISE1", "CTU_MERCHANDISE2", "CTU_PRECIOUS", "CTU_PRECIOUS1", "CTU_PRECIOUS2",
    "CTU_GOLD"};

// The ten stocks of a section; the second and third merchandise and
// precious goods default to the first's value.
static void ReadStocks(const IniHandle* handle, const char* section, i32 fallback, i32 gold,
                       i32 stocks[GOODS_COUNT])
{
    // Slot 0 is unused; goods codes start at 1.
    stocks[0] = 0;
    // The loop must run upward because goods 5 and 6 default to goods 4's value and goods 8 and 9
    // to goods 7's. With CTU_MERCHANDISE=50 and no CTU_MERCHANDISE1, goods 5 reads 50. Gold
    // defaults to the gold argument, every other goods to fallback.
    for (i32 g = 1; g < GOODS_COUNT; ++g) {
        i32 base = fallback;
        if (g == 5 || g == 6)
            base = stocks[4];
        else if (g == 8 || g == 9)
            base = stocks[7];
        else if (g == GOODS_GOLD)
            base = gold;
        stocks[g] = Ini_GetInt(section, StockKeys[g], base, handle);
    }
}

static i32 Clamp(i32 value, i32 low, i32 high)
{
    return value < low ? low : (value > high ? high : value);
}

// What a town may hold of a goods: the towns' capacities for owners 0 to 5,
// the repair capacities for the merchants and pirates.
static i32 TownStockCap(i32 owner, i32 goods)
{
    // Goods outside 1 to TOWN_CAPACITY_GOODS have a cap of 0, so any stock of them is clamped to
    // 0.
    if (goods < 1 || goods > TOWN_CAPACITY_GOODS)
        return 0;
    return (owner <= 5 ? MAXCTUTOWN : MAXCTUREPAIRE)[goods - 1];
}

static i32 ReadLevel(const IniHandle* handle, const char* section, const char* key)
{
    char text[INI_BUFFER_SIZE];
    Ini_GetString(section, key, DefaultText, text, sizeof text, handle);
    // Only the first character counts: 1 to 3 give levels 0 to 2, so both "2" and "25" give 1.
    // DEFAULT, an empty value or anything else gives -1, meaning no building.
    if (IsDefault(text) || text[0] < '1' || text[0] > '3')
        return -1;
    return text[0] - '1';
}

void Mission_ReadTown(const IniHandle* handle, i32 t, const IniHandle* localHandle)
{
    // Towns past the table or past the map's own town count are ignored without a report.
    if (t < 0 || t >= TOWN_SLOTS || t >= MapTownCount)
        return;
    TownRecord& town = TownTable[t];
    char section[16], text[INI_BUFFER_SIZE];
    std::snprintf(section, sizeof section, "TOWN_%02d", t);
    Ini_GetString(section, "NATION", DefaultText, text, sizeof text, handle);
    // An absent NATION leaves the town to owner 0, and so does an unknown name.
    i32 owner = IsDefault(text) ? 0 : Mission_NationFromName(text);
    town.owner = static_cast<u8>(owner);
    Ini_GetString(section, "NAME", "Nemor's Town", text, sizeof text, handle);
    // The name is cut to 14 characters and the localised name to 29. The local file's NAME falls
    // back to the name just read, so a town missing from that file keeps its mission-file name.
    std::snprintf(town.name, sizeof town.name, "%.14s", text);
    Ini_GetString(section, "NAME", town.name, text, sizeof text, localHandle);
    std::snprintf(town.localName, sizeof town.localName, "%.29s", text);

    static const char* const LevelKeys[BUILDING_KINDS] = {"DRYDOCK", "LIGHTHOUSE", "FORTRESS",
                                                          "HOUSE"};
    // Merchant ports and lairs have no buildings.
    bool site = town.kind == TOWN_KIND_PORT || town.kind == TOWN_KIND_LAIR;
    i32 levels[BUILDING_KINDS];
    for (i32 k = 0; k < BUILDING_KINDS; ++k) {
        levels[k] = site ? -1 : ReadLevel(handle, section, LevelKeys[k]);
        // A town that is not a port or lair always has a house, at least level 0, while a missing
        // drydock, lighthouse or fortress stays -1.
        if (!site && k == BUILDING_HOUSE && levels[k] < 0)
            levels[k] = 0;
    }
    Town_LinkToOwner(t, owner);
    for (i32 k = 0; k < BUILDING_KINDS; ++k) {
        town.buildings[k].level = levels[k];
        town.buildings[k].town = t;
    }
    town.index = t;

    Ini_GetString(section, "NOTKNOWN", "NO", text, sizeof text, handle);
    // Owners 7 and up, the BLACK nations, always start unknown whatever NOTKNOWN says; other towns
    // start unknown only with YES, in any case.
    town.notKnown = owner >= 7 || strcasecmp(text, "YES") == 0;

    i32 stocks[GOODS_COUNT];
    // Stocks default to 0, while gold defaults to 1000 for owners 0 to 5 and otherwise keeps the
    // town's current gold. Each value is then held between 0 and the owner's cap, so a negative
    // entry reads as 0.
    ReadStocks(handle, section, 0, owner < 6 ? 1000 : town.stock[GOODS_GOLD], stocks);
    for (i32 g = 1; g < GOODS_COUNT; ++g)
        town.stock[g] = Clamp(stocks[g], 0, TownStockCap(owner, g));
    town.itemHead = town.characterHead = 0;
    town.grille = Ini_GetInt(section, "GRILLE", 1, handle);
    // With two or more boarding types, an absent ABOTYPE takes a random one. Util_Random is called
    // even when the key is present, since the default argument is evaluated first. With fewer
    // types the type is 0.
    town.aboType = BoardingType >= 2
                       ? Ini_GetInt(section, "ABOTYPE", Util_Random(BoardingType), handle)
                       : 0;
    for (i32 k = 0; k < BUILDING_KINDS; ++k)
        town.buildings[k].kind = k;
    town.drydockBoat = -1;
}

// TYPE: the number after the first two characters ("TN3"); -1 without one.
static i32 BoatTypeOf(const char* text)
{
    // TN3 gives 3 and TN12 gives 12; TN gives -1, and TNX gives 0 because strtol finds no digits.
    if (std::strlen(text) < 3)
        return -1;
    return static_cast<i32>(std::strtol(text + 2, nullptr, 10));
}

i32 Mission_ReadBoat(const IniHandle* handle, i32 index)
{
    char section[16], name[INI_BUFFER_SIZE], text[INI_BUFFER_SIZE];
    std::snprintf(section, sizeof section, "BOAT_%02d", index);
    // A missing NAME ends the boat list: the 0 returned stops Mission_ReadFile's loop, so boats
    // after a gap in the numbering are never read.
    Ini_GetString(section, "NAME", DefaultText, name, sizeof name, handle);
    if (IsDefault(name))
        return 0;
    // Names are upper-cased, ASCII letters only, before the boat is created with them.
    for (char* c = name; *c; ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
    Ini_GetString(section, "NATION", DefaultText, text, sizeof text, handle);
    i32 nation = Mission_NationFromName(text);
    Ini_GetString(section, "TYPE", "", text, sizeof text, handle);
    i32 type = BoatTypeOf(text);
    i32 x = Ini_GetInt(section, "POSX", 999, handle);
    i32 y = Ini_GetInt(section, "POSY", 999, handle);
    // Nation 0 would join the all-boats list as a nation of its own.
    if (type < 0 || type >= BoatTypeCount || nation < 1 || nation > MISSION_NATIONS || x < 0 ||
        y < 0 || x >= MapPixelWidth || y >= MapPixelHeight) {
        // A rejected entry is reported but returns 1, so the boats after it are still read.
        ReportSyntax(section, __LINE__);
        return 1;
    }
    i32 stocks[GOODS_COUNT];
    // Absent stocks read as 999 and are then held to the type's capacity, so with a capacity of
    // 120 an absent key gives 120.
    ReadStocks(handle, section, 999, 999, stocks);
    for (i32 g = 1; g < GOODS_COUNT; ++g)
        stocks[g] = Clamp(stocks[g], 0, BoatTypes[type].capacity[g]);
    // The boat's id is its mission index with bit 16 set, so BOAT_05 gets 0x10005.
    i32 slot = Boattab_Create(type, x, y, 0x10000u | static_cast<u32>(index), 0, nation, 2, name);
    if (slot < 0)
        return 0;   // the table is full: no further boats
    BoatRecord& boat = BoatTable[slot];
    Boat_SetStocks(slot, stocks);
    boat.flagship = static_cast<u32>(
        Ini_GetInt(section, "BIGCHIEF", static_cast<i32>(boat.flagship), handle));
    // Without a limits table, the full values are the ones Boattab_Create gave the boat.
    i32 fullHull = BoatLimits ? BoatLimits[type].hull : boat.hull;
    i32 fullSails = BoatLimits ? BoatLimits[type].sails : boat.sails;
    i32 hull = Ini_GetInt(section, "PVCOQUE", 999, handle);
    i32 sails = Ini_GetInt(section, "PVVOILE", 999, handle);
    // An absent (999), zero, negative or over-full value gives the full amount. With a full hull
    // of 300, PVCOQUE=150 gives 150 and PVCOQUE=0 gives 300.
    boat.hull = hull > fullHull || hull < 1 ? fullHull : hull;
    boat.sails = sails > fullSails || sails < 1 ? fullSails : sails;
    BoatTypes[type].usedInMission = 1;
    // The player's boats guard where they stand. Other boats follow their SCENARIO, or scenario 0
    // when it is absent or negative.
    if (nation == PlayerNation) {
        Order_GuardHere(slot);
    } else {
        i32 scenario = Ini_GetInt(section, "SCENARIO", -1, handle);
        Order_AssignScenario(slot, scenario < 0 ? 0 : scenario);
    }
    return 1;
}

// Decimal digits from text[from] on (at most limit of them; none past the
// end of the text).
static i32 DigitsAt(const char* text, size_t from, size_t limit)
{
    size_t length = std::strlen(text);
    // Reading stops at the first non-digit, after limit digits or at the end of the text, and a
    // start past the end gives 0. The value is held at SAVE_COUNTER_LIMIT - 1 so it cannot
    // overflow.
    i64 value = 0;
    // A town or boat that far up is none all the same.
    for (size_t i = from; i < length && i < from + limit && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > SAVE_COUNTER_LIMIT - 1)
            value = SAVE_COUNTER_LIMIT - 1;
    }
    return static_cast<i32>(value);
}

static void ReadRoadPoint(const char* text, RoutePoint* point)
{
    // Half the largest size_t stands for no digit limit while keeping from + limit clear of
    // wrap-around.
    const size_t all = static_cast<size_t>(-1) / 2;
    // In PSET_xxxxx_yyyy, x is the five digits after the first underscore and y is everything
    // after the second, so PSET_00120_00340 gives 120 and 340. TOWN_nn and BOAT_nn take their
    // number from the sixth character. Any other text, DEFAULT included, leaves the point as it
    // was.
    if (std::strncmp(text, "PSET", 4) == 0) {
        *point = {ROUTE_POINT_POSITION, DigitsAt(text, 5, 5), DigitsAt(text, 11, all)};
    } else if (std::strncmp(text, "TOWN", 4) == 0) {
        *point = {ROUTE_POINT_TOWN, DigitsAt(text, 5, all), 0};
    } else if (std::strncmp(text, "BOAT", 4) == 0) {
        *point = {ROUTE_POINT_BOAT, DigitsAt(text, 5, all), 0};
    }
}

void Mission_ReadRoad(const IniHandle* handle, i32 index)
{
    char section[16], key[24], text[INI_BUFFER_SIZE];
    std::snprintf(section, sizeof section, "ROAD_%02d", index);
    i32 count = Ini_GetInt(section, "POINTS", -1, handle);
    // A road without points still takes its number, so that the roads keep
    // the numbers the scenarios give them.
    i32 road = Route_Create(count >= 0 && count <= ROUTE_MAX_POINTS ? count : 0);
    RoutePoint* points = Route_Points(road);
    // The loop is bounded by Route_PointCount rather than the file's count, and it is skipped for
    // a road whose points are null.
    for (i32 i = 0; points && i < Route_PointCount(road); ++i) {
        std::snprintf(key, sizeof key, "POINT_%04d", i);
        Ini_GetString(section, key, DefaultText, text, sizeof text, handle);
        ReadRoadPoint(text, &points[i]);
        // A boat sails only to points on the map: one off it is told and
        // taken at the map's edge.
        RoutePoint& p = points[i];
        if (p.kind == ROUTE_POINT_POSITION && World_ClampOntoMap(&p.a, &p.b))
            ReportSyntax(section, __LINE__);
    }
}

void Mission_ReadScenario(const IniHandle* handle, i32 index)
{
    Order_LoadScenario(index, handle);
}

void Mission_ReadNationAggression(const IniHandle* handle, i32 nation)
{
    // Only nations 1 to 10 have a key; NationKeys is indexed from nation 1.
    if (nation < 1 || nation > MISSION_NATIONS)
        return;
    char text[INI_BUFFER_SIZE];
    Ini_GetString("MISSION", NationKeys[nation - 1], DefaultText, text, sizeof text, handle);
    // An absent key leaves the nation's row as it already was.
    if (IsDefault(text))
        return;
    // An empty value sets only the entry toward nation 1, to 0.
    if (!text[0]) {
        Nation_SetAggression(nation, 1, 0);
        return;
    }
    // Values past the tenth nation are ignored.
    i32 values[MISSION_NATIONS];
    // The k-th value is the aggression toward nation k+1, held to 0 to 255. NATIONRED=0,300 gives
    // red 0 toward nation 1 and 255 toward nation 2, and nations after the last value keep theirs.
    i32 n = Trade_ParseIntList(text, values, MISSION_NATIONS);
    for (i32 k = 0; k < n; ++k)
        Nation_SetAggression(nation, k + 1, Clamp(values[k], 0, 255));
}

// A true-colour picture's pixels as 5-5-5, in place of its own block; 0
// when the block cannot be had.
static int ConvertToFiveFiveFive(TgaImage* image)
{
    // The source has three bytes a pixel and the result two.
    u32 count = image->width * image->height;
    u16* packed = static_cast<u16*>(OurMem_Alloc(count * 2, ERR_MEM_ALLOC));
    if (!packed)
        return 0;
    for (u32 i = 0; i < count; ++i) {
        const u8* rgb = image->pixels + i * 3;
        // Each byte keeps its top five bits, and the first byte goes to bits 10 to 14. Bytes
        // 255,128,0 pack to (31<<10)|(16<<5)|0 = 32256.
        packed[i] = static_cast<u16>(((rgb[0] >> 3) << 10) | ((rgb[1] >> 3) << 5) | (rgb[2] >> 3));
    }
    // The old block is replaced only after the whole picture is converted. When the allocation
    // fails, the picture stays 24-bit and ShowStartPicture reports it as not 16-bit.
    OurMem_Free(&image->pixels, ERR_MEM_FREE);
    image->pixels = reinterpret_cast<u8*>(packed);
    image->depth = 15;
    return 1;
}

// A start picture that cannot be shown is said once a run, not at every
// mission start.
static void ReportStartPicture(u32 code, const char* name)
{
    static char reported[INI_BUFFER_SIZE] = {};
    // Only the last name is remembered, so repeats of one picture stay quiet, but two pictures
    // taken in turn are each reported every time.
    if (std::strcmp(reported, name) == 0)
        return;
    std::snprintf(reported, sizeof reported, "%s", name);
    Err_ReportDetail(code, name, ERR_HERE);
}

// STARTTGAFILE: a full-screen picture of the data directory shown while the
// mission loads; play then waits for Space. A 24-bit picture is converted;
// one of another size or kind is reported.
static void ShowStartPicture(const IniHandle* handle)
{
    char name[INI_BUFFER_SIZE];
    Ini_GetString("MISSION", "STARTTGAFILE", "", name, sizeof name, handle);
    // No key, an empty or DEFAULT value, or a name Path_CheckDataName refuses shows nothing and
    // reports nothing.
    if (!name[0] || IsDefault(name) || !Path_CheckDataName(name))
        return;
    TgaImage image = {};
    if (Tga_Load(Path_InData(name), &image) == TGA_CANNOT_OPEN || !image.pixels) {
        // A picture that opened but left no pixels still has a width and is reported as the wrong
        // kind; one without a width is reported as not opened.
        ReportStartPicture(image.width ? u32(ERR_PICTURE_NOT_16BIT) : u32(ERR_FILE_OPEN), name);
        return;
    }
    bool fullScreen = image.width == SCREEN_WIDTH && image.height == SCREEN_HEIGHT;
    // Only a full-screen picture is converted, and only a full-screen 15-bit one, loaded or
    // converted so, is shown; anything else is reported.
    if (fullScreen && image.depth == 24)
        ConvertToFiveFiveFive(&image);
    if (fullScreen && image.depth == 15) {
        Blit_PresentFullScreen(reinterpret_cast<const u16*>(image.pixels));
        // Mission_Run waits for Space only when this is set.
        StartPictureShown = 1;
    } else {
        ReportStartPicture(ERR_PICTURE_NOT_16BIT, name);
    }
    // The pixels are freed whether the picture was shown or not.
    OurMem_Free(&image.pixels, ERR_MEM_FREE);
}

static void ReadViewStart(const IniHandle* h)
{
    // Without a map grid the map's size is unknown, so the scroll stays as it was.
    if (!MapGrid)
        return;
    i32 x = Ini_GetInt("MISSION", "SCREEN_POSX", 999, h);
    i32 y = Ini_GetInt("MISSION", "SCREEN_POSY", 999, h);
    // An absent key reads 999 and so lands on the far limit, MapWidth - VIEW_LIMIT_MARGIN, unless
    // the map is wider than 999 plus that margin.
    ViewState.scrollX = Clamp(x, VIEW_SCROLL_MIN, MapWidth - VIEW_LIMIT_MARGIN);
    ViewState.scrollY = Clamp(y, VIEW_SCROLL_MIN, MapHeight - VIEW_LIMIT_MARGIN);
}

static void ReadTowns(const IniHandle* h, const char* path)
{
    char localPath[MISSION_PATH_SIZE];
    IniHandle local = {};
    // The local file is opened only when its path can be built; the towns are read either way.
    if (Mission_BuildLocalNamePath(path, localPath, sizeof localPath))
        Ini_Open(localPath, &local);
    for (i32 t = 0; t < MissionTownCount; ++t)
        Mission_ReadTown(h, t, &local);
    CloseIfOpen(&local);
}

static void ReadItemsCharactersArmadas(const IniHandle* h)
{
    // Each table's links are reset before its entries load, so nothing of a previous mission stays
    // linked in.
    Item_ResetLinks(MISSION_ITEMS);
    for (i32 i = 0; i < MISSION_ITEMS; ++i)
        Item_Load(h, i);
    Character_ResetLinks(MISSION_CHARACTERS);
    for (i32 i = 0; i < MISSION_CHARACTERS; ++i)
        Character_Load(h, i);
    Armada_ResetAll(MISSION_ARMADAS);
    for (i32 i = 0; i < MISSION_ARMADAS; ++i)
        Armada_Load(h, i);
}

i32 Mission_ReadFile(const char* path)
{
    // LoadSlot -1 means a new game. A saved game has its towns, boats, roads, items and armadas
    // from Save_Load, so only the shared keys and the scenarios are read for it.
    bool newGame = LoadSlot == -1;
    // The armada reserve is cleared for a new game even when the file then turns out to be
    // missing.
    if (newGame)
        ArmadaBoatReserve = 0;
    // A missing file is the only way to get 0; every entry below is read, clamped or skipped.
    if (!File_Exists(path))
        return 0;
    // MissionFile must already be open; Mission_Load opens it before calling here.
    const IniHandle* h = &MissionFile;
    StartPictureShown = 0;
    // The picture goes up first, so it is on screen while the rest loads.
    ShowStartPicture(h);
    if (FollowMode)
        FollowedNation = Ini_GetInt("MISSION", "DEMO_NATION", 1, h);
    CdMusic_Play(Ini_GetInt("MUSIC", "TRACK", 2, h), 2);

    // Counts read 999 when absent and are then clamped: scenarios to MISSION_SCENARIOS, towns to
    // the smaller of the map's towns and the table, roads to MISSION_ROADS in the loop below.
    // Boats are bounded by the NAME stop instead.
    i32 towns = Ini_GetInt("MISSION", "TOWNS_NUMBER", 999, h);
    i32 boats = Ini_GetInt("MISSION", "BOATS_NUMBER", 999, h);
    i32 roads = Ini_GetInt("MISSION", "ROADS_NUMBER", 999, h);
    ScenarioCount = Clamp(Ini_GetInt("MISSION", "BOATS_SCENARI_NUMBER", 999, h), 0,
                          MISSION_SCENARIOS);
    MissionTownCount = Clamp(towns, 0, MapTownCount < TOWN_SLOTS ? MapTownCount : TOWN_SLOTS);
    if (newGame)
        ReadViewStart(h);

    ReadBuildableBoats(h);
    ReadSpecialIslands(h);
    ReadMapPoints(h);

    // Route_SetMode gets the road count as read, 999 included, before any clamp.
    Route_SetMode(roads);
    if (newGame)
        for (i32 r = 0; r < Clamp(roads, 0, MISSION_ROADS); ++r)
            Mission_ReadRoad(h, r);

    // The anchor records are sized by the clamped town count for saved games too.
    Anchor_AllocRecords(MissionTownCount);
    if (newGame)
        ReadTowns(h, path);

    // Scenarios are read for both kinds of game, so they come before the early return.
    for (i32 s = 0; s < ScenarioCount; ++s)
        Mission_ReadScenario(h, s);
    if (!newGame)
        return 1;

    // Stops at the first boat that returns 0, which is a missing NAME or a full boat table.
    for (i32 b = 0; b < boats && Mission_ReadBoat(h, b); ++b) {
    }
    ReadItemsCharactersArmadas(h);
    for (i32 n = 1; n <= MISSION_NATIONS; ++n)
        Mission_ReadNationAggression(h, n);
    return 1;
}

i32 Mission_Load()
{
    // Room for the stem and any extension.
    char stem[MISSION_PATH_SIZE], path[MISSION_PATH_SIZE + 8];
    // When the stem does not fit, nothing is opened and the caller gets 0.
    if (!Mission_BuildDirPath(stem, sizeof stem, CurrentMission, PlayerNation))
        return 0;
    std::snprintf(path, sizeof path, "%s.sno", stem);
    // The handle is opened only over a file that exists, so that nothing
    // closes a handle never opened.
    if (!File_Exists(path)) {
        Err_ReportDetail(ERR_MISSION_FILE, path, ERR_HERE);
        return 0;
    }
    // Opened here, and closed by Mission_Enter rather than here, even when reading fails.
    Ini_Open(path, &MissionFile);
    if (!Mission_ReadFile(path))
        return 0;
    Obj_LoadTexts(PlayerNation, CurrentMission);
    // GameplayIni must be open; Mission_Enter opens it before calling here.
    Obj_SetPeriod(Ini_GetInt("MANAGE", "OBJ_TIME", OBJ_PERIOD_DEFAULT, &GameplayIni));
    if (LoadSlot != -1)
        return 1;
    // Nothing of the last mission's objectives survives a new game.
    Obj_InitAll();
    std::snprintf(path, sizeof path, "%s.pl", stem);
    Obj_LoadFile(path, PlayerNation);
    // Nations 1 to 7 other than the player each get their .IA file from the player's mission
    // directory. The .sno path is rebuilt on every pass because Mission_BuildAiObjPath writes over
    // its file name.
    for (i32 n = 1; n <= MISSION_COMPUTER_LAST; ++n) {
        if (n == PlayerNation)
            continue;
        std::snprintf(path, sizeof path, "%s.sno", stem);
        if (Mission_BuildAiObjPath(path, sizeof path, CurrentMission, n))
            Obj_LoadFile(path, n);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The state.

// The map and the old map, then the map's terrain bank; a mission without a
// map grid runs no sea game.
static void LoadMap()
{
    char map[MISSION_PATH_SIZE], oldMap[MISSION_PATH_SIZE];
    // On a network launch the CD music stops before the map loads.
    if (NetworkLaunch)
        CdMusic_Stop();
    if (!World_MissionMapPaths(CurrentMission, PlayerNation, map, oldMap, sizeof map)) {
        Err_ReportDetail(ERR_WORLD_DATA, map, ERR_HERE);
        MissionMapMissing = 1;
        return;
    }
    // The map loader reports a file it cannot read; a grid still missing
    // after a load it took for good is reported here.
    if (World_Load(map, oldMap) && !MapGrid)
        Err_ReportDetail(ERR_WORLD_DATA, map, ERR_HERE);
    // Either way a missing grid sets MissionMapMissing. Mission_Enter checks it right after
    // LoadMap, and Mission_Run and Mission_Leave use it later.
    if (!MapGrid) {
        MissionMapMissing = 1;
        return;
    }
    // The bank opened here stays open until Mission_Enter's Terrain_CloseMapBank, after the
    // palettes load.
    Terrain_OpenMapBank();
}

// Nations 1 to 5 take their default captains' names; the player's keeps a
// name of its own, and takes its default too when it has none.
static void DefaultCaptainNames()
{
    // A player nation outside the table counts as unnamed, so all five defaults apply. With player
    // 2 named, nations 1, 3, 4 and 5 are renamed and nation 2 keeps its name.
    i32 playerNamed = PlayerNation >= 1 && PlayerNation < NATION_COUNT &&
                      NationTable[PlayerNation].captainName[0] != '\0';
    for (i32 n = 1; n <= 5; ++n)
        if (!playerNamed || n != PlayerNation)
            Nation_SetCaptainName(n, TextTable[VS_NAMERED + n - 1]);
}

static void OpenGameplay()
{
    // Any handle still open is closed first, so a second entry does not open over it; an unset
    // path opens the empty path.
    CloseIfOpen(&GameplayIni);
    Ini_Open(ConfigPaths.gameplay ? ConfigPaths.gameplay : "", &GameplayIni);
}

static void MarkUsedBoatTypes()
{
    // Walks list 0 from its head until it meets a negative or out-of-range slot.
    // ReadBuildableBoats cleared every type's mark, and only a new game runs Mission_ReadBoat, so
    // this walk restores the marks of the boats a saved game brought back.
    for (i32 s = BoatListHead[0]; s >= 0 && s < BOAT_SLOTS; s = BoatTable[s].next)
        if (BoatTable[s].type < BoatTypeCount)
            BoatTypes[BoatTable[s].type].usedInMission = 1;
}

void Mission_Enter()
{
    bool newGame = LoadSlot == -1;
    Session_ShowWaitScreen(0);
    Mission_ResetGlobals();

    // Cleared before any reading, so the mission file's SPECIALS_ISLANDS are the only ones set.
    Steer_ResetSpecialIslands();
    Session_ResetGameOver();
    ObjectiveTargetMask[0] = ObjectiveTargetMask[1] = 0;
    ViewState.followed = nullptr;
    Layer_CreateAll();
    SsListe_Create();

    // Read before the wind is set up from these values further down.
    Mission_ReadTestSettings();
    // GameplayIni stays open through Mission_Load's OBJ_TIME read and is closed on every return
    // from here.
    OpenGameplay();

    // The nation tuning and default captain names are set only for a new game; a saved game keeps
    // the names it has.
    if (newGame) {
        Nation_LoadTuning();
        DefaultCaptainNames();
    }

    // Nothing of the last mission's towns or reloading boats outlives it;
    // the nations keep their captains and reputation.
    Town_ResetAll();
    Reload_Clear();
    Town_LoadCapacities();
    Nation_ComputeHomePoints();
    Canball_LoadParams();
    Pixel_Init();
    Boattab_Init();
    Route_CreatePool();
    AboEngage_ResetAll();

    // A file changed since the page checked it runs no sea game, as a
    // missing map does.
    if (!newGame && !Save_Load(LoadSlot)) {
        MissionMapMissing = 1;
        CloseIfOpen(&GameplayIni);
        return;
    }

    // The map loads after Save_Load, so a saved game's state is in place before the map and the
    // mission file are read.
    LoadMap();
    if (MissionMapMissing) {
        CloseIfOpen(&GameplayIni);
        return;
    }

    // Everything from here on assumes a map grid.
    Occupancy_Build();
    Debris_LoadAnims();
    Effect_Init();
    Wind_Setup(TestSettings.windDirection, TestSettings.windStrength);
    CdAudio_Play(2, 0);
    Order_ClearScenarios();
    MapInput_InitHoverTests();
    MapInput_InitClickHandlers();
    Cursor_InitClickMarker();

    // The network launch takes the new-game road too: it has a real mission.
    Obj_ClearTexts();
    // Runs after the objective texts are cleared, since it loads them again, and after the map,
    // whose size the town count and the view start are clamped to.
    Mission_Load();

    Building_LoadLevels();
    if (newGame)
        FrameCounter = 0;

    // Reputation settings load for a new game or a network launch, while MissionFile is still
    // open.
    if (newGame || NetworkLaunch)
        Reput_LoadSettings();
    // Both files close here on the path that got this far.
    CloseIfOpen(&MissionFile);
    CloseIfOpen(&GameplayIni);

    // A saved game puts back its explored bits; a new game empties the background queue instead.
    if (!newGame)
        Save_ApplyExploredBits();
    else
        Bgtir_ClearQueue();
    Bgtir_Init();
    Fow_AllocVisibilityMap();
    Pal_LoadAll();
    Terrain_CloseMapBank();
    Sfx_SetMasterVolume(200);

    if (newGame)
        Select_ClearGroups();
    Fort_Init();
    Fort_ScanInit();
    if (newGame) {
        Market_InitAll();
        MsgWin_Reset();
    }
    Proximity_Init();
    Occupancy_PlaceAllBoats();
    BoatMove_ForgetSidesteps();
    BoardingStartFlag = 0;

    if (newGame)
        Construction_ClearSlots();
    MarkUsedBoatTypes();

    // In follow mode a new game's view follows another nation; otherwise the view follows nothing.
    if (newGame) {
        if (FollowMode)
            View_FollowOtherNation();
        else
            ViewState.followed = nullptr;
    }
    // Each player boat's sight disc was revealed once when it joined its
    // nation; a second reveal here would keep the start area seen for good.
    Wake_Init();

    // Only saved games of missions 2 to 19 and 22 onward are marked resumed; missions 1, 20 and 21
    // never are.
    if (!newGame && ((CurrentMission >= 2 && CurrentMission <= 19) || CurrentMission >= 22))
        MissionResumed = 1;
}

// Until Space is read from the key queue (or the program quits).
static void WaitForSpace()
{
    // Each pass pumps one message and rests, so the wait neither blocks the window nor spins; a
    // quit request also ends it.
    while (!State_QuitRequested()) {
        State_PumpMessage();
        SysClock_Rest();
        // 32 is the key code taken as Space.
        if (Input_QueueGet(&KeyQueue) == 32)
            break;
    }
    // Keys pressed while waiting are dropped, so they do not reach the sea game.
    Input_EmptyQueue(&KeyQueue);
}

// The whole game at sea runs nested; then the mission starts again or the
// office takes over.
void Mission_Run()
{
    // The wait happens only when a picture was shown and there is a map to play on.
    if (StartPictureShown && !MissionMapMissing)
        WaitForSpace();
    if (State_QuitRequested())
        return;
    if (!MissionMapMissing)
        State_RunNested(STATE_SEA);
    // Cleared when the nested sea state returns, whatever ended it.
    GameRunning = 0;
    if (State_QuitRequested())
        return;
    // A restart with a map enters the mission state again, so Mission_Enter runs anew; anything
    // else, a missing map included, goes to the office.
    State_Change(MissionRestart && !MissionMapMissing ? STATE_MISSION : STATE_OFFICE);
}

// What a start without a map took: nothing of the world was loaded.
static void FreeBeforeTheMap()
{
    // Undoes what Mission_Enter built before LoadMap: the engagements, the route pool and the boat
    // table. It serves both a start without a map and the end of a full mission.
    AboEngage_ResetAll();
    Route_DeleteAll();
    Boattab_DeleteAll();
}

void Mission_FreeWorld()
{
    Anchor_FreeRecords();
    Cursor_ExitClickMarker();
    Order_FreeScenarios();
    Effect_Shutdown();
    Debris_FreeAnims();
    Occupancy_Free();
    Terrain_FreeSections();
    FreeBeforeTheMap();
    World_Free();
}

void Mission_FreeLayers()
{
    Nation_FreeAttackGroupPools();
    SsListe_Free();
    Layer_FreeAll();
}

void Mission_Leave()
{
    // Without a map, only the pre-map tables and the layers are freed, since nothing after LoadMap
    // was built.
    if (MissionMapMissing) {
        FreeBeforeTheMap();
    } else {
        Wake_Free();
        Construction_ClearSlots();
        Market_FreeAll();
        Fort_ScanFree();
        Fort_Free();
        AttackGroup_DisbandAll();
        Pal_FreeAll();
        Bgtir_Free();
        Obj_FreeTexts();
        MsgWin_Reset();
        Mission_FreeWorld();
    }
    Mission_FreeLayers();
    // Cleared on both paths, so the next mission starts with no special islands.
    Steer_ResetSpecialIslands();
}
