/*
 * Loads, evaluates and saves each nation's mission objectives, and the player's objective message
 * texts. Obj_LoadFile resets a nation with Obj_Init and reads sections OBJ_00 upward. In each
 * section, Obj_ReadKey splits a key's value at commas, turns word 0 into a code through the
 * keyword lists and each later word into a value through that code's parser row, storing each
 * value before the next is parsed. Obj_Evaluate moves each unfinished objective from inactive to
 * active and then to realized or failed, using the ObjCond tests and rewards. Obj_LoadTexts reads
 * the message file into one buffer, points ObjectiveTextTable into it and cuts each text with a
 * NUL in place, so the pointers live only until Obj_FreeTexts.
 */
#include "campaign/obj.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "boarding/aboengage.h"
#include "campaign/savecheck.h"
#include "engine/pack.h"
#include "campaign/character.h"
#include "campaign/holder.h"
#include "campaign/item.h"
#include "campaign/mission.h"
#include "campaign/objcond.h"
#include "campaign/town.h"
#include "engine/file.h"
#include "engine/ini.h"
#include "engine/lang.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/util.h"
#include "interface/msgwin.h"
#include "sea/armada.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/order.h"
#include "sea/session.h"

// Indexed [nation][objective]; a record with finished set is skipped by evaluation, pursuit and
// marking.
ObjectiveRecord ObjectiveTable[OBJ_NATIONS][OBJ_PER_NATION];
i32 ObjTime = OBJ_PERIOD_DEFAULT;
// One bit per boat slot: slot s is bit s & 31 of word s >> 5, rebuilt on each call to
// Obj_MarkTargets.
u32 ObjectiveTargetMask[2] = {};
// Set by the F1 key (the map input); the F1_PRESSED condition tests and
// clears it.
i32 ObjF1Pressed = 0;

i32 Obj_Period() { return ObjTime; }

// Any value below 1, zero included, falls back to OBJ_PERIOD_DEFAULT.
void Obj_SetPeriod(i32 frames) { ObjTime = frames < 1 ? OBJ_PERIOD_DEFAULT : SaveCheck_Counter(frames); }

static bool IsNation(i32 n) { return n >= 0 && n < OBJ_NATIONS; }

// ---------------------------------------------------------------------------
// Keywords. Every list is compared without case; a word of no list gives -1.

static const char* const PriorityWords[] = {"PRIMARY", "SECONDARY", "PLAYER"};
// A keyword's index is the code stored for it, and it selects the parser row with the same index,
// so each word list and its parser table must keep one order.
static const char* const ActivationWords[ACT_COUNT] = {
    "ONE_OF_OBJECTIVE_FINISHED", "OTHER_OBJECTIVE_NOT_FINISHED", "OBJECTIVE_NOT_FINISHED",
    "OTHER_OBJECTIVE_FINISHED",  "OBJECTIVE_FINISHED",           "ALWAYS_TRUE"};
static const char* const RealizationWords[REAL_COUNT] = {
    "VESPARO_KILLED",     "ALWAYS_REALIZED",   "BOAT_IN_TOWN",
    "BOATNAME_IN_TOWN",   "BUILDING_UPGRADED", "ARMADA_DESTROYED",
    "ARMADA_IN_TOWN",     "BOAT_CAPTURED",     "TOWN_CAPTURED",
    "ARMADA_CAPTURED",    "CHARACTER_KILLED",  "CHARACTER_CAPTURED",
    "DEFAULT_CHARACTER_CAPTURED", "TIME_OUT",  "OBJECT_CAPTURED",
    "FLEET_DESTROYED",    "F1_PRESSED",        "ALWAYS_FALSE"};
static const char* const RewardWords[REW_COUNT] = {
    "CREATE_SPY",     "END_OBJECTIVE",   "GIVE_ARMADA_SCENARIO", "NO_REWARD",
    "DELETE_CHARACTER", "DELETE_OBJECT", "GIVE_GOLD",            "GIVE_CHARACTER",
    "GIVE_OBJECT",    "BUILD_BOAT",      "CREATE_ARMADA",        "CREATE_MUTINERY",
    "CREATE_CHARACTER", "GIVE_GOODS",    "CHANGE_NATION",        "UPDATE_AGRESSIVITY",
    "TYPE_BOARDING",  "END_MISSION"};
static const char* const GoodsWords[OBJ_GOODS_COUNT] = {
    "NONE",         "MEN",          "FOOD",     "CANONS",    "RHUM",
    "AMMOS",        "MERCHANDISE",  "MERCHANDISE1", "MERCHANDISE2", "PRECIOUS",
    "PRECIOUS1",    "PRECIOUS2",    "GOLD"};
static const char* const BuildingWords[] = {"DRYDOCK", "LIGHTHOUSE", "FORTRESS", "HOUSE"};
static const char* const ContainerWords[] = {"ARMADA", "BOAT", "TOWN", "OBJECT", "CHARACTER"};

template <i32 N>
static i32 FindWord(const char* const (&words)[N], const char* word)
{
    // A linear, case-blind search; the first match wins, and an unknown word gives -1.
    for (i32 i = 0; i < N; ++i)
        if (strcasecmp(words[i], word) == 0)
            return i;
    return -1;
}

static bool Is(const char* word, const char* text) { return strcasecmp(word, text) == 0; }

i32 Obj_ParseKeyword(i32 key, const char* word)
{
    switch (key) {
    case OBJ_KEY_PRTY: return FindWord(PriorityWords, word);
    case OBJ_KEY_ACTIVATION: return FindWord(ActivationWords, word);
    case OBJ_KEY_REALIZATION: return FindWord(RealizationWords, word);
    // For REWARD, the word ALL gives OBJ_ALL before the reward list is searched.
    case OBJ_KEY_REWARD: return Is(word, "ALL") ? OBJ_ALL : FindWord(RewardWords, word);
    default: return -1;
    }
}

// ---------------------------------------------------------------------------
// Parameter parsers: one word into one value. The record gives the values
// already parsed of the same key (an armada count needs its armada).

typedef i32 (*ParamParser)(const char* word, const i32* params);

// The whole word as a decimal integer, or fallback when it holds anything
// else.
static i32 StrictInt(const char* word, i32 fallback)
{
    char* end = nullptr;
    long value = std::strtol(word, &end, 10);
    // Rejects an empty word and any trailing characters: "12" gives 12, while "12a" gives
    // fallback. strtol still accepts leading spaces and a sign.
    if (end == word || *end)
        return fallback;
    // strtol saturates at the long range on overflow; the clamp then brings a 64-bit long into the
    // 32-bit range.
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<i32>(value);
}

// A time or an amount as far as the game counts, so that what it is added
// to keeps room.
static i32 ParseInt(const char* word, const i32*) { return SaveCheck_Counter(StrictInt(word, 0)); }

static i32 ParseNone(const char*, const i32*) { return OBJ_NONE; }

static i32 ParseObjective(const char* word, const i32*)
{
    i32 v = StrictInt(word, OBJ_BAD_OBJECTIVE);
    // Accepts -1 and 0 to OBJ_PER_NATION - 1; anything else, a non-number included, gives
    // OBJ_BAD_OBJECTIVE.
    return v >= -1 && v < OBJ_PER_NATION ? v : OBJ_BAD_OBJECTIVE;
}

static i32 ParseNation(const char* word, const i32*) { return Mission_NationFromName(word); }

static i32 AnyAll(const char* word)
{
    if (Is(word, "ANY"))
        return OBJ_ANY;
    if (Is(word, "ALL"))
        return OBJ_ALL;
    return OBJ_NONE;
}

static i32 ParseTown(const char* word, const i32*)
{
    // ANY and ALL are tested before town names, so a town named either way cannot be named here.
    i32 special = AnyAll(word);
    if (special != OBJ_NONE)
        return special;
    i32 t = Town_FindByName(word);
    // A town found outside the mission's MissionTownCount towns counts as not found.
    return t >= 0 && t < MissionTownCount ? t : OBJ_NONE;
}

static i32 ParseBoat(const char* word, const i32*)
{
    i32 special = AnyAll(word);
    if (special != OBJ_NONE)
        return special;
    i32 s = Boattab_FindByName(word);
    return s >= 0 && s < BOAT_SLOTS ? s : OBJ_NONE;
}

static i32 ArmadaNumber(i32 a)
{
    if (a < 0 || a >= ARMADA_RECORDS)
        return 0;
    i32 n = ArmadaTable[a].number;
    // Clamped to 0 to ARMADA_BOATS, so loops over boatNames stay inside the array.
    return n < 0 ? 0 : n > ARMADA_BOATS ? ARMADA_BOATS : n;
}

// An armada's boat yet to be built: 100 x (armada + 1) + its entry.
static i32 ParseBoatOrArmadaBoat(const char* word, const i32* params)
{
    i32 s = ParseBoat(word, params);
    if (s != OBJ_NONE)
        return s;
    // A boat slot's name wins over an armada entry of the same name. Example: entry 3 of armada 2
    // gives 100 x 3 + 3 = 303.
    for (i32 a = 0; a < ARMADA_RECORDS; ++a)
        for (i32 e = 0; e < ArmadaNumber(a); ++e)
            if (Is(ArmadaTable[a].boatNames[e], word))
                return 100 * (a + 1) + e;
    return OBJ_NONE;
}

static i32 ParseCharacter(const char* word, const i32*)
{
    i32 c = Character_FindByName(word);
    return c >= 0 && c < CHARACTER_RECORDS ? c : OBJ_NONE;
}

static i32 ParseItem(const char* word, const i32*)
{
    i32 i = Item_FindByName(word);
    return i >= 0 && i < ITEM_RECORDS ? i : OBJ_NONE;
}

static i32 ParseArmada(const char* word, const i32*)
{
    i32 a = Armada_FindByName(word);
    return a >= 0 && a < ARMADA_RECORDS ? a : OBJ_NONE;
}

// A count of the armada's boats: 1 .. NUMBER, or -4 for NUMBER.
static i32 ArmadaCount(const char* word, i32 armada)
{
    if (armada < 0 || armada >= ARMADA_RECORDS)
        return OBJ_NONE;
    i32 number = ArmadaNumber(armada);
    i32 v = StrictInt(word, OBJ_NONE);
    // A word equal to OBJ_ALL takes the armada's whole number; otherwise the count must be 1 to
    // number. With 5 boats, 3 gives 3, and 7 or 0 give OBJ_NONE.
    if (v == OBJ_ALL)
        return number;
    return v >= 1 && v <= number ? v : OBJ_NONE;
}

// P1 holds the armada only because positions are parsed and stored in order, so the armada is
// stored before its count is parsed.
static i32 ParseCountOfP1(const char* word, const i32* params) { return ArmadaCount(word, params[0]); }
static i32 ParseCountOfP2(const char* word, const i32* params) { return ArmadaCount(word, params[1]); }

static i32 ParseBuilding(const char* word, const i32*) { return FindWord(BuildingWords, word); }

static i32 ParseLevel(const char* word, const i32*)
{
    i32 v = StrictInt(word, OBJ_NONE);
    return v == 1 || v == 2 ? v : OBJ_NONE;
}

static i32 ParseBoatType(const char* word, const i32*)
{
    if (std::strlen(word) < 3)
        return OBJ_NONE;
    // The first two characters are skipped unchecked and the rest must be a type number: "xx3"
    // gives type 3 when BoatTypeCount is above 3.
    i32 v = StrictInt(word + 2, OBJ_NONE);
    return v >= 0 && v < BoatTypeCount ? v : OBJ_NONE;
}

static i32 ParseBoardingType(const char* word, const i32*)
{
    i32 v = StrictInt(word, 0);
    // Any other value, a non-number included, gives boarding type 0 instead of OBJ_NONE.
    return v >= 0 && v <= 2 ? v : 0;
}

static i32 ParseGoods(const char* word, const i32*)
{
    return Is(word, "ALL") ? OBJ_ALL : FindWord(GoodsWords, word);
}

static i32 ParseContainerKind(const char* word, const i32*) { return FindWord(ContainerWords, word); }

// By the kind in P1 of the same reward.
static i32 ParseContainerObject(const char* word, const i32* params)
{
    // P1 must already hold the container kind; an unknown kind leaves the object OBJ_NONE.
    switch (params[0]) {
    case OBJ_CONTAINER_ARMADA: return ParseArmada(word, params);
    case OBJ_CONTAINER_BOAT: return ParseBoat(word, params);
    case OBJ_CONTAINER_TOWN: return ParseTown(word, params);
    case OBJ_CONTAINER_OBJECT: return ParseItem(word, params);
    case OBJ_CONTAINER_CHARACTER: return ParseCharacter(word, params);
    default: return OBJ_NONE;
    }
}

struct ParserRow {
    ParamParser p[3];
};

// Rows follow the order of ActivationWords; the columns are parameters 1 to 3.
static const ParserRow ActivationParsers[ACT_COUNT] = {
    {{ParseObjective, ParseObjective, ParseObjective}},
    {{ParseNation, ParseObjective, ParseInt}},
    {{ParseObjective, ParseInt, ParseInt}},
    {{ParseNation, ParseObjective, ParseInt}},
    {{ParseObjective, ParseObjective, ParseObjective}},
    {{ParseInt, ParseInt, ParseInt}},
};

static const ParserRow RealizationParsers[REAL_COUNT] = {
    {{ParseNation, ParseInt, ParseInt}},                   // VESPARO_KILLED
    {{ParseInt, ParseInt, ParseInt}},                      // ALWAYS_REALIZED
    {{ParseTown, ParseCharacter, ParseItem}},              // BOAT_IN_TOWN
    {{ParseTown, ParseBoatOrArmadaBoat, ParseNone}},       // BOATNAME_IN_TOWN
    {{ParseTown, ParseBuilding, ParseLevel}},              // BUILDING_UPGRADED
    {{ParseArmada, ParseInt, ParseInt}},                   // ARMADA_DESTROYED
    {{ParseTown, ParseArmada, ParseCountOfP2}},            // ARMADA_IN_TOWN
    {{ParseBoat, ParseNation, ParseInt}},                  // BOAT_CAPTURED
    {{ParseTown, ParseNation, ParseInt}},                  // TOWN_CAPTURED
    {{ParseArmada, ParseCountOfP1, ParseInt}},             // ARMADA_CAPTURED
    {{ParseCharacter, ParseInt, ParseInt}},                // CHARACTER_KILLED
    {{ParseCharacter, ParseInt, ParseInt}},                // CHARACTER_CAPTURED
    {{ParseNation, ParseInt, ParseInt}},                   // DEFAULT_CHARACTER_CAPTURED
    {{ParseInt, ParseInt, ParseInt}},                      // TIME_OUT
    {{ParseItem, ParseInt, ParseInt}},                     // OBJECT_CAPTURED
    {{ParseNation, ParseInt, ParseInt}},                   // FLEET_DESTROYED
    {{ParseNone, ParseNone, ParseNone}},                   // F1_PRESSED
    {{ParseInt, ParseInt, ParseInt}},                      // ALWAYS_FALSE
};

static const ParserRow RewardParsers[REW_COUNT] = {
    {{ParseContainerKind, ParseContainerObject, ParseNation}},   // CREATE_SPY
    {{ParseObjective, ParseNation, ParseInt}},                   // END_OBJECTIVE
    {{ParseArmada, ParseInt, ParseInt}},                         // GIVE_ARMADA_SCENARIO
    {{ParseInt, ParseInt, ParseInt}},                            // NO_REWARD
    {{ParseTown, ParseCharacter, ParseInt}},                     // DELETE_CHARACTER
    {{ParseTown, ParseItem, ParseInt}},                          // DELETE_OBJECT
    {{ParseTown, ParseInt, ParseInt}},                           // GIVE_GOLD
    {{ParseTown, ParseCharacter, ParseInt}},                     // GIVE_CHARACTER
    {{ParseTown, ParseItem, ParseInt}},                          // GIVE_OBJECT
    {{ParseTown, ParseBoatType, ParseInt}},                      // BUILD_BOAT
    {{ParseArmada, ParseInt, ParseInt}},                         // CREATE_ARMADA
    {{ParseContainerKind, ParseContainerObject, ParseInt}},      // CREATE_MUTINERY
    {{ParseNone, ParseNone, ParseNone}},                         // CREATE_CHARACTER
    {{ParseTown, ParseGoods, ParseInt}},                         // GIVE_GOODS
    {{ParseContainerKind, ParseContainerObject, ParseNation}},   // CHANGE_NATION
    {{ParseNation, ParseNation, ParseInt}},                      // UPDATE_AGRESSIVITY
    {{ParseBoardingType, ParseNone, ParseNone}},                 // TYPE_BOARDING
    {{ParseInt, ParseInt, ParseInt}},                            // END_MISSION
};

// The values of a key, or null for NAME and PRTY (one word only).
static i32* KeyValues(i32 key, ObjectiveRecord* r, i32** code)
{
    switch (key) {
    case OBJ_KEY_ACTIVATION: *code = &r->activationCode; return r->activation;
    case OBJ_KEY_REALIZATION: *code = &r->realizationCode; return r->realization;
    case OBJ_KEY_REWARD: *code = &r->reward; return r->rewardParam;
    default: *code = nullptr; return nullptr;
    }
}

i32 Obj_ParseParameter(i32 key, i32 position, const char* word, const ObjectiveRecord* record)
{
    if (position < 1 || position > 3)
        return OBJ_NONE;
    i32 code = -1;
    const i32* params = nullptr;
    const ParserRow* row = nullptr;
    switch (key) {
    case OBJ_KEY_ACTIVATION:
        code = record->activationCode, params = record->activation;
        // The row comes from the code stored from word 0 of the same value, so the keyword must be
        // stored before any parameter is parsed.
        row = code >= 0 && code < ACT_COUNT ? &ActivationParsers[code] : nullptr;
        break;
    case OBJ_KEY_REALIZATION:
        code = record->realizationCode, params = record->realization;
        row = code >= 0 && code < REAL_COUNT ? &RealizationParsers[code] : nullptr;
        break;
    case OBJ_KEY_REWARD:
        code = record->reward, params = record->rewardParam;
        row = code >= 0 && code < REW_COUNT ? &RewardParsers[code] : nullptr;
        break;
    default: break;
    }
    // A code outside the tables has no parameters.
    return row ? row->p[position - 1](word, params) : OBJ_NONE;
}

void Obj_StoreValue(i32 key, i32 position, i32 value, ObjectiveRecord* record)
{
    // Storing any value makes the record unfinished again; Obj_LoadSection settles finished
    // afterwards.
    record->finished = 0;
    if (key == OBJ_KEY_NAME) {
        // NAME keeps no text: whatever the word, the stored name is -1.
        record->name = -1;
        return;
    }
    if (key == OBJ_KEY_PRTY) {
        if (position == 0)
            record->priority = value;
        return;
    }
    i32* code = nullptr;
    i32* params = KeyValues(key, record, &code);
    // NAME and PRTY are handled above, so null params here means a key with no values, and the
    // store is dropped.
    if (!params || position < 0 || position > 3)
        return;
    if (position == 0)
        *code = value;
    else
        params[position - 1] = value;
}

static const char* const KeyNames[OBJ_KEY_COUNT] = {
    "NAME", "PRTY", "ACTIVATION", "REALIZATION", "ACTIVATION_MESSAGE", "REALIZATION_MESSAGE",
    "FAILURE_MESSAGE", "REWARD"};

i32 Obj_ReadKey(const IniHandle* ini, const char* section, i32 key, ObjectiveRecord* record)
{
    // The three message keys are not read from the section; their numbers come from Obj_Init.
    if (key < 0 || key >= OBJ_KEY_COUNT || (key >= OBJ_KEY_ACTIVATION_MESSAGE &&
                                            key <= OBJ_KEY_FAILURE_MESSAGE))
        return 0;
    char value[OBJ_VALUE_SIZE];
    Ini_GetString(section, KeyNames[key], "DEFAULT", value, sizeof value, ini);
    // A missing key and a key whose value is DEFAULT both count as absent and return 0.
    if (std::strcmp(value, "DEFAULT") == 0)
        return 0;
    // Word 0 is the key's keyword; words 1 to 3 go through the parsers of
    // the code just stored.
    char* word = value;
    for (i32 position = 0; position < 4; ++position) {
        // Each comma is overwritten with a NUL, so the word ends there; words past the fourth are
        // never reached.
        char* comma = std::strchr(word, ',');
        if (comma)
            *comma = 0;
        i32 parsed = position == 0 ? (key == OBJ_KEY_NAME ? -1 : Obj_ParseKeyword(key, word))
                                   : Obj_ParseParameter(key, position, word, record);
        Obj_StoreValue(key, position, parsed, record);
        // Example: BOAT_IN_TOWN,A,B,C stores the code and then parses A, B and C with that code's
        // row. NAME and PRTY stop after word 0.
        if (!comma || key == OBJ_KEY_NAME || key == OBJ_KEY_PRTY)
            break;
        word = comma + 1;
    }
    return 1;
}

void Obj_LoadSection(const IniHandle* ini, const char* section, i32 nation)
{
    // Section names are OBJ_ and two digits, and the number is read from the fifth character on,
    // so OBJ_07 gives objective 7.
    if (!IsNation(nation) || std::strlen(section) < 5)
        return;
    i32 i = StrictInt(section + 4, -1);
    if (i < 0 || i >= OBJ_PER_NATION)
        return;
    ObjectiveRecord* record = &ObjectiveTable[nation][i];
    i32 present = 0;
    for (i32 key = 0; key < OBJ_KEY_COUNT; ++key)
        present |= Obj_ReadKey(ini, section, key, record);
    // When no key was read, the objective stays finished, so evaluation never looks at it.
    record->finished = present ? 0 : 1;
}

void Obj_Init(i32 nation)
{
    if (!IsNation(nation))
        return;
    for (i32 i = 0; i < OBJ_PER_NATION; ++i) {
        ObjectiveRecord& r = ObjectiveTable[nation][i];
        r = {};
        // Every code, parameter and message starts at -1, and finished starts at 1, so a slot with
        // no section stays out of play.
        r.index = i;
        r.name = r.priority = -1;
        r.finished = 1;
        for (i32 k = 0; k < 3; ++k)
            r.realization[k] = r.activation[k] = r.rewardParam[k] = -1;
        r.realizationCode = r.activationCode = r.reward = -1;
        r.activationMessage = r.realizationMessage = r.failureMessage = -1;
        if (nation == PlayerNation) {
            // The player's messages are numbered to match the text slots 3 x objective + type:
            // objective 4 gets 12, 13 and 14.
            r.activationMessage = 3 * i;
            r.realizationMessage = 3 * i + 1;
            r.failureMessage = 3 * i + 2;
        }
    }
}

void Obj_InitAll()
{
    for (i32 n = 0; n < OBJ_NATIONS; ++n)
        Obj_Init(n);
}

i32 Obj_LoadFile(const char* path, i32 nation)
{
    if (!IsNation(nation))
        return 0;
    // The reset comes before the file test, so a missing file leaves every objective of the nation
    // finished; the return only says whether the file existed.
    Obj_Init(nation);
    if (!File_Exists(path))
        return 0;
    IniHandle ini = {};
    Ini_Open(path, &ini);
    char section[16];
    for (i32 i = 0; i < OBJ_PER_NATION; ++i) {
        std::snprintf(section, sizeof section, "OBJ_%02i", i);
        Obj_LoadSection(&ini, section, nation);
    }
    if (ini.data)
        Ini_Close(&ini);
    return 1;
}

// ---------------------------------------------------------------------------
// Evaluation.

void Obj_PostMessage(i32 message, i32 nation)
{
    if (nation == PlayerNation && message != -1)
        MsgWin_PostObjectiveEvent(message);
}

static void ResetNationBoats(i32 nation)
{
    if (nation < 1 || nation > BOAT_NATIONS)
        return;
    i32 s = BoatListHead[nation];
    for (i32 steps = 0; s >= 0 && s < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
        i32 next = BoatTable[s].nationNext;
        Order_ResetKeepBoarding(s);
        s = next;
    }
}

void Obj_Evaluate(i32 nation)
{
    if (!IsNation(nation))
        return;
    bool player = nation == PlayerNation;
    for (i32 i = 0; i < OBJ_PER_NATION; ++i) {
        ObjectiveRecord* r = &ObjectiveTable[nation][i];
        if (r->finished)
            continue;
        if (!r->active) {
            if (ObjCond_Activation(r, nation)) {
                r->active = 1, r->finished = 0, r->succeeded = 0;
                Obj_PostMessage(r->activationMessage, nation);
            }
            continue;   // tested from the next pass on
        }
        // Realization is tested before failure, so an objective that meets both in one pass counts
        // as realized.
        if (ObjCond_Realization(r, nation)) {
            r->finished = 1, r->active = 0, r->succeeded = 1;
            if (player)
                Obj_PostMessage(r->realizationMessage, nation);
            else
                ResetNationBoats(nation);
            // The reward follows the state change and the message.
            ObjCond_Reward(r, nation);
        } else if (ObjCond_Failure(r, nation)) {
            r->finished = 1, r->active = 0, r->succeeded = 0;
            if (player) {
                Obj_PostMessage(r->failureMessage, nation);
                // Only a failed primary objective of the player ends the game as failed.
                if (r->priority == OBJ_PRIMARY) {
                    GameOverState.objectivesFailed = 1;
                    GameOverState.objectivesEnded = 1;
                }
            } else {
                ResetNationBoats(nation);
            }
        }
    }
}

i32 Obj_PursueAll(i32 nation)
{
    if (!IsNation(nation))
        return 0;
    i32 result = 0;
    for (i32 i = 0; i < OBJ_PER_NATION; ++i) {
        ObjectiveRecord* r = &ObjectiveTable[nation][i];
        // Only active, unfinished primary objectives are pursued; the results are OR-ed together,
        // so the return is nonzero when any pursuit returned nonzero bits.
        if (r->active && !r->finished && r->priority == OBJ_PRIMARY)
            result |= ObjCond_Pursue(r, nation);
    }
    return result;
}

static void MarkSlot(i32 slot)
{
    if (slot >= 0 && slot < BOAT_SLOTS)
        ObjectiveTargetMask[slot >> 5] |= 1u << (slot & 31);
}

void Obj_MarkTargets()
{
    // The mask is rebuilt from scratch on each call, so targets of finished objectives drop out.
    ObjectiveTargetMask[0] = ObjectiveTargetMask[1] = 0;
    i32 player = PlayerNation;
    if (!IsNation(player))
        return;
    for (i32 i = 0; i < OBJ_PER_NATION; ++i) {
        ObjectiveRecord* r = &ObjectiveTable[player][i];
        if (r->active && !r->finished)
            ObjCond_Mark(r, player);
    }
    // The player's own boats that cannot show themselves (hidden, boarding
    // or in a drydock) are marked too, so the player can find them.
    if (player < 1 || player > BOAT_NATIONS)
        return;
    i32 s = BoatListHead[player];
    for (i32 steps = 0; s >= 0 && s < BOAT_SLOTS && steps < BOAT_SLOTS; ++steps) {
        const BoatRecord& b = BoatTable[s];
        // Marked only when the boat is not shown, has neither a boat nor a town engagement, and is
        // not in a drydock.
        if (b.shown == 0 && b.boatEngagement == 0 && b.townEngagement == 0 &&
            b.placeKind != PLACE_DRYDOCK)
            MarkSlot(s);
        s = b.nationNext;
    }
}

// ---------------------------------------------------------------------------
// The objective character that comes aboard the player's capturing boat.

void Obj_OnCaptureByPlayer(i32 nation, i32 boat)
{
    i32 player = PlayerNation;
    BoatRecord* capturer = Boattab_Boat(boat);
    if (!IsNation(player) || !capturer)
        return;
    for (i32 i = 0; i < OBJ_PER_NATION; ++i) {
        const ObjectiveRecord& r = ObjectiveTable[player][i];
        if (!r.active || r.finished)
            continue;
        // The first active objective that wants this nation's default character decides and
        // returns, unless that character is already held, in which case the next objective is
        // tried.
        bool defaultWanted = r.realizationCode == REAL_DEFAULT_CHARACTER_CAPTURED &&
                             r.realization[0] == nation;
        // BOAT_IN_TOWN wants a carried character when its second parameter is set, and that
        // character must be this nation's default character.
        bool carriedWanted = r.realizationCode == REAL_BOAT_IN_TOWN && r.realization[1] != -1;
        if (!defaultWanted && !carriedWanted)
            continue;
        i32 c = Character_FindDefault(nation);
        if (c < 0 || c >= CHARACTER_RECORDS)
            return;
        if (carriedWanted && c != r.realization[1])
            return;
        if (CharacterTable[c].holder == HOLDER_NONE) {
            Character_PushFront(c, &capturer->characterHead);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Message texts.

static const char* ObjectiveTextTable[OBJ_TEXT_SLOTS];
// Owns the whole message file; every entry of ObjectiveTextTable points inside it.
static char* ObjectiveTextBuffer = nullptr;

void Obj_ClearTexts()
{
    for (auto& t : ObjectiveTextTable)
        t = nullptr;
}

void Obj_FreeTexts()
{
    // The pointers are cleared before the buffer is freed, so none outlives it.
    Obj_ClearTexts();
    if (ObjectiveTextBuffer)
        OurMem_Free(&ObjectiveTextBuffer, ERR_MEM_FREE);
}

const char* Obj_Text(i32 objective, i32 type)
{
    if (objective < 0 || objective >= OBJ_PER_NATION || type < 0 || type > 2)
        return nullptr;
    // Type 0 is the activation text, 1 the realization text and 2 the failure text, as MarkerAt
    // numbers them.
    return ObjectiveTextTable[3 * objective + type];
}

i32 Obj_BuildTextPath(char* out, u32 size, i32 nation, i32 mission)
{
    if (nation < 0 || nation >= NATION_CODE_COUNT || mission < 0 || mission > 99)
        return 0;
    char relative[64];
    const char* code = NationCode[nation];
    // For mission 3 the relative path is MISSIONS\MIS03\<code>\MSG\MIS03<code>.<language code>.
    std::snprintf(relative, sizeof relative, "MISSIONS\\MIS%02i\\%s\\MSG\\MIS%02i%s.%s", mission,
                  code, mission, code, LanguageCode);
    i32 n = std::snprintf(out, size, "%s", Path_InData(relative));
    // Returns 0 when snprintf failed or the path did not fit in size, so a truncated path is never
    // used.
    return n > 0 && static_cast<u32>(n) < size;
}

char* Obj_ReadWholeFile(const char* path, i32* size)
{
    *size = 0;
    if (!File_Exists(path))
        return nullptr;
    u8* block = File_ReadAll(path);
    if (!block)
        return nullptr;
    *size = static_cast<i32>(LastFileSize);
    return reinterpret_cast<char*>(block);
}

void Obj_LoadTexts(i32 nation, i32 mission)
{
    // Earlier texts are freed first, so a failed load leaves an empty table instead of pointers
    // into a freed buffer.
    Obj_FreeTexts();
    char path[MISSION_PATH_SIZE + 64];
    if (!Obj_BuildTextPath(path, sizeof path, nation, mission))
        return;
    i32 size = 0;
    ObjectiveTextBuffer = Obj_ReadWholeFile(path, &size);
    if (ObjectiveTextBuffer)
        Obj_ParseTexts(ObjectiveTextBuffer, size);
}

static bool At(const char* buffer, i32 size, i32 pos, const char* word)
{
    i32 n = static_cast<i32>(std::strlen(word));
    // Bounded by size instead of by a NUL, so it still works after texts have been cut with NULs.
    return pos >= 0 && pos + n <= size && std::memcmp(buffer + pos, word, n) == 0;
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void Obj_ParseTexts(char* buffer, i32 size)
{
    if (!buffer || size < 0)
        return;
    i32 pos = 0;
    while (pos < size) {
        if (!At(buffer, size, pos, "OBJ_")) {
            ++pos;
            continue;
        }
        pos += 4;
        // Without two digits, the scan simply continues past OBJ_.
        if (pos + 2 > size || !IsDigit(buffer[pos]) || !IsDigit(buffer[pos + 1]))
            continue;
        i32 n = (buffer[pos] - '0') * 10 + (buffer[pos + 1] - '0');
        // OBJ_ followed by OBJ_PER_NATION ends the whole parse; larger numbers are skipped.
        if (n == OBJ_PER_NATION)
            return;
        pos += 2;
        // The section parser returns where it stopped: at the next [OBJ or at the end.
        if (n < OBJ_PER_NATION)
            pos = Obj_ParseTextSection(n, buffer, size, pos);
    }
}

// The slot type of a marker at pos, or -1.
static i32 MarkerAt(const char* buffer, i32 size, i32 pos)
{
    // Only the first four letters are compared, so ACTIVATION=, ACTI= and any word starting with
    // ACTI all match type 0.
    if (At(buffer, size, pos, "ACTI"))
        return 0;
    if (At(buffer, size, pos, "REAL"))
        return 1;
    if (At(buffer, size, pos, "FAIL"))
        return 2;
    return -1;
}

i32 Obj_ParseTextSection(i32 objective, char* buffer, i32 size, i32 pos)
{
    if (objective < 0 || objective >= OBJ_PER_NATION)
        return pos;
    // The section ends at the next [OBJ header or at the end of the buffer.
    while (pos < size && !At(buffer, size, pos, "[OBJ")) {
        i32 type = MarkerAt(buffer, size, pos);
        if (type < 0) {
            ++pos;
            continue;
        }
        i32 at = pos + 4;
        while (at < size && buffer[at] != '=')
            ++at;
        // After the =, anything that is not a letter or digit is skipped, so in REAL =  Sail home
        // the text starts at S, and leading punctuation is dropped.
        while (at < size && buffer[at] && !Util_IsAlnum(static_cast<u8>(buffer[at])))
            ++at;
        if (at >= size || !buffer[at]) {
            pos = at;
            continue;
        }
        // A second marker of the same type later in the section replaces the first pointer.
        ObjectiveTextTable[3 * objective + type] = buffer + at;
        pos = at;
    }
    // Cutting waits until every pointer of the section is set, because a NUL written earlier would
    // stop the scans above that test buffer[at].
    Obj_TerminateTexts(objective, buffer, size);
    return pos;
}

// A line break after which, past anything but letters and digits, a "[" or
// another text's marker stands: the text ends there. *stop is where the look
// ahead stopped.
static bool EndsText(const char* buffer, i32 size, i32 at, i32* stop)
{
    i32 k = at + 1;
    while (k < size && buffer[k] && buffer[k] != '[' && !Util_IsAlnum(static_cast<u8>(buffer[k])))
        ++k;
    *stop = k;
    // Example: at the CR of Go north. CR LF CR LF REAL=..., k skips the breaks and stops at R, a
    // marker, so the text ends at that first CR.
    return k < size && (buffer[k] == '[' || MarkerAt(buffer, size, k) >= 0);
}

// Every line break the look ahead passed would look ahead to the same place
// and fail the same way, so the scan goes on from there: a run of blank lines
// costs its length once, not once per line.
static void TerminateText(char* buffer, i32 size, i32 at)
{
    while (at < size && buffer[at]) {
        // A CR, or an LF not preceded by a CR, is a break, so a CR LF pair is checked once, at its
        // CR.
        bool lineBreak = buffer[at] == '\r' || (buffer[at] == '\n' && (at == 0 || buffer[at - 1] != '\r'));
        if (!lineBreak) {
            ++at;
            continue;
        }
        i32 stop = at + 1;
        if (EndsText(buffer, size, at, &stop)) {
            // The NUL replaces the break itself, ending the text without moving the rest of the
            // buffer.
            buffer[at] = 0;
            return;
        }
        at = stop;
    }
}

void Obj_TerminateTexts(i32 objective, char* buffer, i32 size)
{
    if (objective < 0 || objective >= OBJ_PER_NATION)
        return;
    for (i32 type = 0; type < 3; ++type) {
        const char* text = ObjectiveTextTable[3 * objective + type];
        if (text)
            TerminateText(buffer, size, static_cast<i32>(text - buffer));
    }
}

i32 Obj_IsSucceeded(i32 nation, i32 objective)
{
    if (nation < 0 || nation >= OBJ_NATIONS || objective < 0 || objective >= OBJ_PER_NATION)
        return 0;
    return ObjectiveTable[nation][objective].succeeded ? 1 : 0;
}

namespace {
// The 21 words of a record in their order; one list serves both directions.
template <class Cursor, class Record> void ObjectiveFields(Cursor& c, Record& r)
{
    // The cursor is taken by reference, so it advances across records, and Obj_PackAll and
    // Obj_UnpackAll lay every record end to end; this order is the saved layout.
    c(r.index)(r.name)(r.priority)(r.finished)(r.succeeded);
    for (auto& p : r.realization)
        c(p);
    c(r.realizationCode)(r.realizationMessage)(r.active);
    for (auto& p : r.activation)
        c(p);
    c(r.activationCode)(r.activationMessage)(r.reward);
    for (auto& p : r.rewardParam)
        c(p);
    c(r.failureMessage);
}
}

void Obj_PackAll(u8* out)
{
    PackCursor c{out};
    // Nations, then objectives, in table order; Obj_UnpackAll must walk the same order.
    for (auto& nation : ObjectiveTable)
        for (const ObjectiveRecord& r : nation)
            ObjectiveFields(c, r);
}

void Obj_UnpackAll(const u8* in)
{
    UnpackCursor c{in};
    for (auto& nation : ObjectiveTable)
        for (ObjectiveRecord& r : nation)
            ObjectiveFields(c, r);
}
