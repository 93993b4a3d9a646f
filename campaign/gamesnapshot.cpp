/*
 * Gathers a mission's module variables into the fixed saved-game block and spreads them back
 * again. GameSnapshot_Pack zeroes the whole block, then writes each piece at its SNAP_ offset,
 * either as words, as raw copies of arrays, or through the owning module's packer.
 * GameSnapshot_Unpack reads the same offsets in the same order. The static asserts tie each
 * piece's size to the offset of the piece after it, so a resized array stops the build rather than
 * shifting later pieces.
 */
#include "campaign/gamesnapshot.h"

#include <cstring>
#include <initializer_list>

#include "boarding/aboauto.h"
#include "boarding/aboengage.h"
#include "boarding/abopanel.h"
#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/obj.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "engine/config.h"
#include "engine/view.h"
#include "interface/dash.h"
#include "interface/office.h"
#include "platform/sysrand.h"
#include "sea/armada.h"
#include "sea/boattab.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/world.h"

// Each assert checks that one piece ends exactly where the next begins: here the loss table runs
// from 74504 to SNAP_PANEL_PICTURES at 75464.
static_assert(sizeof(AboTables.losses) == 960, "TABLO1: 20 rows of 12 words");
static_assert(sizeof(SelectionGroups.masks) == 80);
static_assert(SNAP_ISLANDS + SNAP_ISLAND_RECORDS * SNAP_ISLAND_BYTES == SNAP_ISLAND_COUNT);
static_assert(WORLD_ISLAND_TABLE == SNAP_ISLAND_RECORDS);
static_assert(SNAP_OBJECTIVES + SNAP_OBJECTIVE_BYTES == SNAP_AG_VALUES);
static_assert(SNAP_ARMADAS + SNAP_ARMADA_BYTES == SNAP_OBJ_TIME);
static_assert(SNAP_CONSTRUCTION + SNAP_CONSTRUCTION_BYTES == SNAP_EFFECT_WORDS);
static_assert(SNAP_GROUPS_WORD + 4 == GAME_SNAPSHOT_BYTES);
static_assert(SNAP_DASHBOARD + 4 + DASH_SAVED_PAGES_BYTES == SNAP_DASHBOARD_END,
              "the dashboard's words fill their rows");
// The aggression row holds the array, chanceFor2Groups and a zero word: 74440 - 74408 = 32 bytes,
// so the array must be 24 bytes.
static_assert(sizeof(ReputSettings.aggressionPerAct) + 8 == SNAP_DECAY - SNAP_AG_VALUES);
// The reputation row keeps 8 bytes after its array that PackReputation never writes; they stay 0
// from the memset in GameSnapshot_Pack.
static_assert(sizeof(ReputSettings.reputationPerAct) + 8 == SNAP_REPUTATION - SNAP_REP_VALUES);
// Each capacity row is 13 words (83588 - 83536 = 52 bytes): a leading word left 0, then the array
// copied from offset + 4.
static_assert(4 * (1 + TOWN_CAPACITY_GOODS + 2) == SNAP_TOWN_CAPACITY - SNAP_REPAIR_CAPACITY);

namespace {

// All access goes through memcpy because pieces sit at any byte offset. Island record i starts at
// 75752 + 27 × i, which is odd for odd i, so a direct word store there would be misaligned.
void Put(u8* block, u32 offset, const void* from, u32 size) { std::memcpy(block + offset, from, size); }
void Get(const u8* block, u32 offset, void* to, u32 size) { std::memcpy(to, block + offset, size); }
void PutWord(u8* block, u32 offset, i32 value) { Put(block, offset, &value, 4); }
i32 GetWord(const u8* block, u32 offset)
{
    i32 value;
    Get(block, offset, &value, 4);
    return value;
}

// The words of a row in order: each a variable of its module or 0.
void PutWords(u8* block, u32 offset, std::initializer_list<i32> words)
{
    // Each word takes the next 4 bytes: {a, b} at 100 puts a at 100 and b at 104.
    for (i32 word : words) {
        PutWord(block, offset, word);
        offset += 4;
    }
}

void PackReputation(u8* block)
{
    const ReputSettingsRecord& s = ReputSettings;
    Put(block, SNAP_AG_VALUES, s.aggressionPerAct, sizeof s.aggressionPerAct);
    // chanceFor2Groups follows the array, then a word written 0 to fill the row.
    PutWords(block, SNAP_AG_VALUES + sizeof s.aggressionPerAct, {s.chanceFor2Groups, 0});
    PutWords(block, SNAP_DECAY, {s.decreaseTime, s.forgetTime, s.warPoint});
    Put(block, SNAP_REP_VALUES, s.reputationPerAct, sizeof s.reputationPerAct);
    PutWords(block, SNAP_REPUTATION, {s.reputDecreaseTime, s.reputForgetTime});
}

void UnpackReputation(const u8* block)
{
    ReputSettingsRecord& s = ReputSettings;
    Get(block, SNAP_AG_VALUES, s.aggressionPerAct, sizeof s.aggressionPerAct);
    s.chanceFor2Groups = GetWord(block, SNAP_AG_VALUES + sizeof s.aggressionPerAct);
    s.decreaseTime = GetWord(block, SNAP_DECAY);
    s.forgetTime = GetWord(block, SNAP_DECAY + 4);
    s.warPoint = GetWord(block, SNAP_DECAY + 8);
    Get(block, SNAP_REP_VALUES, s.reputationPerAct, sizeof s.reputationPerAct);
    s.reputDecreaseTime = GetWord(block, SNAP_REPUTATION);
    s.reputForgetTime = GetWord(block, SNAP_REPUTATION + 4);
}

void PackIslands(u8* block)
{
    // Only x and y, the first 8 bytes of each 27-byte record, are written; the other 19 bytes stay
    // 0 from the memset.
    for (u32 i = 0; i < SNAP_ISLAND_RECORDS; ++i)
        PutWords(block, SNAP_ISLANDS + i * SNAP_ISLAND_BYTES, {IslandTable[i].x, IslandTable[i].y});
    // These two words fill 83528 to 83535, just ahead of the repair capacity row.
    PutWords(block, SNAP_ISLAND_COUNT, {IslandCount, static_cast<i32>(VisitedTowns)});
}

void UnpackIslands(const u8* block)
{
    for (u32 i = 0; i < SNAP_ISLAND_RECORDS; ++i) {
        IslandTable[i].x = GetWord(block, SNAP_ISLANDS + i * SNAP_ISLAND_BYTES);
        IslandTable[i].y = GetWord(block, SNAP_ISLANDS + i * SNAP_ISLAND_BYTES + 4);
    }
    IslandCount = GetWord(block, SNAP_ISLAND_COUNT);
    VisitedTowns = static_cast<u32>(GetWord(block, SNAP_ISLAND_COUNT + 4));
}

void PackSettings(u8* block)
{
    const TownProductionSettings& p = TownProduction;
    // Ten words, 40 bytes, ending at SNAP_PALETTE_NAMES (83680). The random state is the second
    // word, at 83644 = SNAP_RANDOM_STATE, which UnpackSettings reads by that name.
    PutWords(block, SNAP_SETTINGS,
             {0, static_cast<i32>(SysRand_State()), p.period, p.minGeneral, p.maxGeneral,
              p.minFret, p.maxFret, static_cast<i32>(TownProductionCounter), 0, 0});
}

void UnpackSettings(const u8* block)
{
    TownProductionSettings& p = TownProduction;
    // Restoring the generator's state makes random draws after loading continue from the saved
    // state.
    SysRand_SetState(static_cast<u32>(GetWord(block, SNAP_RANDOM_STATE)));
    // Word 0 and the two words after the counter are written 0 and never read back.
    p.period = GetWord(block, SNAP_SETTINGS + 8);
    p.minGeneral = GetWord(block, SNAP_SETTINGS + 12);
    p.maxGeneral = GetWord(block, SNAP_SETTINGS + 16);
    p.minFret = GetWord(block, SNAP_SETTINGS + 20);
    p.maxFret = GetWord(block, SNAP_SETTINGS + 24);
    TownProductionCounter = static_cast<u32>(GetWord(block, SNAP_SETTINGS + 28));
}

} // namespace

void GameSnapshot_Pack(u8* block)
{
    // Zeroing first gives every unwritten byte its 0: the effect words at 1548, the tail of each
    // island record, the palette names and the words written 0 below.
    std::memset(block, 0, GAME_SNAPSHOT_BYTES);
    PutWord(block, SNAP_DIFFICULTY, DifficultyLevel);
    // 4 + 1536 bytes, the 1536 being 128 slots of 12 bytes.
    Construction_PackSlots(block + SNAP_CONSTRUCTION);
    PutWord(block, SNAP_ARMADA_RESERVE, ArmadaBoatReserve);
    PutWords(block, SNAP_GAME_OVER, {GameOverState.countdown, GameOverState.endCode,
                                     GameOverState.objectivesEnded, GameOverState.objectivesFailed});
    // The masks are stored with index 1 first; Unpack reads them in the same swapped order.
    PutWords(block, SNAP_TARGET_MASKS, {static_cast<i32>(ObjectiveTargetMask[1]),
                                        static_cast<i32>(ObjectiveTargetMask[0])});
    Armada_PackAll(block + SNAP_ARMADAS);
    PutWord(block, SNAP_OBJ_TIME, ObjTime);
    Obj_PackAll(block + SNAP_OBJECTIVES);
    PackReputation(block);
    PutWord(block, SNAP_TOWNS_NUMBER, MissionTownCount);
    PutWord(block, SNAP_BOARDING_START, BoardingStartFlag);
    PutWord(block, SNAP_GAME_RUNNING, GameRunning);
    Put(block, SNAP_TABLO1, AboTables.losses, sizeof AboTables.losses);
    AboPanel_PackPictures(block + SNAP_PANEL_PICTURES);
    // Only the first of these three words is read back.
    PutWords(block, SNAP_BATTLE_WORDS, {BattleEngIdx, 0, 0});
    PackIslands(block);
    // Both capacity arrays start one word into their rows.
    Put(block, SNAP_REPAIR_CAPACITY + 4, MAXCTUREPAIRE, sizeof MAXCTUREPAIRE);
    Put(block, SNAP_TOWN_CAPACITY + 4, MAXCTUTOWN, sizeof MAXCTUTOWN);
    PackSettings(block);
    PutWord(block, SNAP_DASHBOARD, DashMode);
    Dash_PackPages(block + SNAP_DASHBOARD + 4);
    // Both hole offsets (84016, 84072) lie inside the dashboard range 83936 to 84624. Because they
    // are written after Dash_PackPages, they end 0 whatever the pages put there, so this order
    // must be kept.
    PutWord(block, SNAP_HOLE_1, 0);
    PutWord(block, SNAP_HOLE_2, 0);
    // Seven words, 84624 to 84651. The words at +4 to +16 are 0, and Unpack reads only +0, +20 and
    // +24.
    PutWords(block, SNAP_PANEL_WORDS, {SelectionList.current, 0, 0, 0, 0, BoatFreeHead,
                                       ReputSettings.maxPathfindersPerFrame});
    PutWords(block, SNAP_SCROLL, {ViewState.scrollX, ViewState.scrollY});
    Put(block, SNAP_GROUPS, SelectionGroups.masks, sizeof SelectionGroups.masks);
    PutWord(block, SNAP_GROUPS_WORD, SelectionGroups.clearBeforeRecall);
}

// Mirrors Pack piece by piece. Where the variable is unsigned, the word read back is cast so its
// bits are kept.
void GameSnapshot_Unpack(const u8* block)
{
    DifficultyLevel = GetWord(block, SNAP_DIFFICULTY);
    Construction_UnpackSlots(block + SNAP_CONSTRUCTION);
    ArmadaBoatReserve = GetWord(block, SNAP_ARMADA_RESERVE);
    GameOverState.countdown = GetWord(block, SNAP_GAME_OVER);
    GameOverState.endCode = GetWord(block, SNAP_GAME_OVER + 4);
    GameOverState.objectivesEnded = GetWord(block, SNAP_GAME_OVER + 8);
    GameOverState.objectivesFailed = GetWord(block, SNAP_GAME_OVER + 12);
    // Swapped to match Pack: the first word is mask 1.
    ObjectiveTargetMask[1] = static_cast<u32>(GetWord(block, SNAP_TARGET_MASKS));
    ObjectiveTargetMask[0] = static_cast<u32>(GetWord(block, SNAP_TARGET_MASKS + 4));
    Armada_UnpackAll(block + SNAP_ARMADAS);
    ObjTime = GetWord(block, SNAP_OBJ_TIME);
    Obj_UnpackAll(block + SNAP_OBJECTIVES);
    UnpackReputation(block);
    MissionTownCount = GetWord(block, SNAP_TOWNS_NUMBER);
    BoardingStartFlag = GetWord(block, SNAP_BOARDING_START);
    GameRunning = GetWord(block, SNAP_GAME_RUNNING);
    Get(block, SNAP_TABLO1, AboTables.losses, sizeof AboTables.losses);
    BattleEngIdx = GetWord(block, SNAP_BATTLE_WORDS);
    UnpackIslands(block);
    Get(block, SNAP_REPAIR_CAPACITY + 4, MAXCTUREPAIRE, sizeof MAXCTUREPAIRE);
    Get(block, SNAP_TOWN_CAPACITY + 4, MAXCTUTOWN, sizeof MAXCTUTOWN);
    UnpackSettings(block);
    DashMode = GetWord(block, SNAP_DASHBOARD);
    Dash_UnpackPages(block + SNAP_DASHBOARD + 4);
    SelectionList.current = GetWord(block, SNAP_PANEL_WORDS);
    BoatFreeHead = GetWord(block, SNAP_PANEL_WORDS + 20);
    ReputSettings.maxPathfindersPerFrame = GetWord(block, SNAP_PANEL_WORDS + 24);
    ViewState.scrollX = GetWord(block, SNAP_SCROLL);
    ViewState.scrollY = GetWord(block, SNAP_SCROLL + 4);
    Get(block, SNAP_GROUPS, SelectionGroups.masks, sizeof SelectionGroups.masks);
    SelectionGroups.clearBeforeRecall = GetWord(block, SNAP_GROUPS_WORD);
}
