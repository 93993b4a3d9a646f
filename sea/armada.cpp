/*
 * Holds the mission's 16 armada descriptions: Armada_ResetAll empties them, Armada_Load reads each
 * ARMADA_nn section of the mission file and adds its NUMBER to ArmadaBoatReserve, and
 * Armada_FillBoat stocks a boat from its armada's percentages. A member entry ties a boat by slot
 * and by the serial held in the boat's head, so Armada_CheckBoat can tell the armada's boat from a
 * later one in a reused slot. Armada_PackAll and Armada_UnpackAll move the whole table to and from
 * a saved game, one 855-byte block per record, through a single field list.
 */
#include "sea/armada.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "campaign/character.h"
#include "campaign/item.h"
#include "campaign/mission.h"
#include "campaign/savecheck.h"
#include "engine/err.h"
#include "engine/ini.h"
#include "engine/pack.h"
#include "sea/boattab.h"
#include "sea/boattype.h"

i32 ArmadaBoatReserve = 0;
ArmadaRecord ArmadaTable[ARMADA_RECORDS] = {};

static bool IsArmada(i32 a) { return a >= 0 && a < ARMADA_RECORDS; }
static bool IsEntry(i32 k) { return k >= 0 && k < ARMADA_BOATS; }

void Armada_ClearMemberFlag(i32 armada, i32 index)
{
    if (IsArmada(armada) && IsEntry(index))
        ArmadaTable[armada].boatFlags[index] = 0;
}

void Armada_ResetAll(i32 n)
{
    // Only the first n records, at most ARMADA_RECORDS, are reset: "INIT" names, nation 255, -1
    // for positions, counts and links, and cleared member flags.
    for (i32 a = 0; a < n && a < ARMADA_RECORDS; ++a) {
        ArmadaRecord& r = ArmadaTable[a];
        r = {};
        std::snprintf(r.name, sizeof r.name, "INIT");
        r.nation = 255;
        r.x = r.y = r.number = -1;
        r.character = r.item = r.scenario = -1;
        for (i32 k = 0; k < ARMADA_BOATS; ++k) {
            std::snprintf(r.boatNames[k], sizeof r.boatNames[k], "INIT");
            r.boatTypes[k] = r.boatSlots[k] = r.boatSerials[k] = -1;
            r.boatFlags[k] = 0;
        }
        r.seuil = 0;
    }
}

// Clamps to the byte range: 300 gives 255, -5 gives 0.
static u8 ByteOf(i32 v) { return static_cast<u8>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The next comma-separated entry of the list at *at into out; 0 at the end.
static i32 NextEntry(const char** at, char* out, size_t size)
{
    const char* p = *at;
    if (!p || !*p)
        return 0;
    const char* comma = std::strchr(p, ',');
    size_t length = comma ? static_cast<size_t>(comma - p) : std::strlen(p);
    // Entries longer than the buffer are cut to fit, and an empty entry between two commas still
    // returns 1. After the last entry the position rests on the terminator, so "TN1,TN4" gives
    // "TN1", then "TN4", then 0; a trailing comma ends the list the same way.
    std::snprintf(out, size, "%.*s", static_cast<int>(length), p);
    *at = comma ? comma + 1 : p + length;
    return 1;
}

// "TN" and a number: the number after the first two characters, a type of
// the table; -1 for anything else.
static i32 TypeOfEntry(const char* entry)
{
    // The first two characters are skipped unchecked; the digits after them are read and whatever
    // follows is ignored, so "TN07" and "TN7x" both give 7.
    if (std::strlen(entry) < 3)
        return -1;
    const char* digits = entry + 2;
    i32 value = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits) {
        value = value * 10 + (*digits - '0');
        // A long run of digits is refused before it can overflow.
        if (value > 1000)
            return -1;
    }
    // No digits, or a number past the last boat type, means no type.
    if (digits == entry + 2 || value >= BoatTypeCount)
        return -1;
    return value;
}

static void ReadTypes(ArmadaRecord& r, const char* section, const IniHandle* ini)
{
    char text[INI_BUFFER_SIZE];
    Ini_GetString(section, "BOATTYPE", "DEFAULT", text, sizeof text, ini);
    // A missing key leaves the types as they were.
    if (std::strcmp(text, "DEFAULT") == 0)
        return;
    const char* at = text;
    char entry[INI_BUFFER_SIZE];
    bool reported = false;
    // At most ARMADA_BOATS entries are read and any more ignored; a bad entry is stored as -1, and
    // only the first bad one in a section is reported.
    for (i32 k = 0; k < ARMADA_BOATS && NextEntry(&at, entry, sizeof entry); ++k) {
        r.boatTypes[k] = TypeOfEntry(entry);
        if (r.boatTypes[k] < 0 && !reported) {
            Err_ReportDetail(ERR_MISSION_SYNTAX, section, ERR_HERE);
            reported = true;
        }
    }
}

static void ReadNames(ArmadaRecord& r, const char* section, const IniHandle* ini)
{
    char text[INI_BUFFER_SIZE];
    Ini_GetString(section, "BOATNAME", "DEFAULT", text, sizeof text, ini);
    if (std::strcmp(text, "DEFAULT") == 0)
        return;
    const char* at = text;
    char entry[INI_BUFFER_SIZE];
    // Each boat name is cut to 14 characters.
    for (i32 k = 0; k < ARMADA_BOATS && NextEntry(&at, entry, sizeof entry); ++k)
        std::snprintf(r.boatNames[k], sizeof r.boatNames[k], "%.14s", entry);
}

// A character or item name; "-1" and the empty text name none.
static i32 LookUp(const char* section, const char* key, const IniHandle* ini,
                  i32 (*find)(const char*))
{
    char text[INI_BUFFER_SIZE];
    Ini_GetString(section, key, "-1", text, sizeof text, ini);
    if (!text[0] || std::strcmp(text, "-1") == 0)
        return -1;
    return find(text);
}

void Armada_Load(const IniHandle* ini, i32 i)
{
    if (!IsArmada(i))
        return;
    ArmadaRecord& r = ArmadaTable[i];
    char section[16];
    // Armada 5 reads the section "ARMADA_05".
    std::snprintf(section, sizeof section, "ARMADA_%02i", i);
    char text[INI_BUFFER_SIZE];
    Ini_GetString(section, "NAME", "DEFAULT", text, sizeof text, ini);
    std::snprintf(r.name, sizeof r.name, "%.31s", text);
    Ini_GetString(section, "NATION", "DEFAULT", text, sizeof text, ini);
    r.nation = static_cast<u8>(Mission_NationFromName(text));
    // A place that far off the map is as empty as any other.
    r.x = SaveCheck_Counter(Ini_GetInt(section, "POSX", -1, ini));
    r.y = SaveCheck_Counter(Ini_GetInt(section, "POSY", -1, ini));
    i32 number = Ini_GetInt(section, "NUMBER", -1, ini);
    // NUMBER is clamped to -1 .. ARMADA_BOATS: 20 becomes 16 and -3 becomes -1; only a count of 0
    // or more is added to the reserve.
    r.number = number < 0 ? -1 : number > ARMADA_BOATS ? ARMADA_BOATS : number;
    if (r.number != -1)
        ArmadaBoatReserve += r.number;
    r.seuil = ByteOf(Ini_GetInt(section, "SEUIL", 0, ini));
    r.sailMax = Ini_GetInt(section, "SAILMAX", 2, ini);
    static const char* const PercentKeys[ARMADA_PERCENT_GOODS] = {
        "%CTU_MEN",       "%CTU_CANONS",  "%CTU_CANBALLS",  "%CTU_MERCHANDISE", "%CTU_MERCHANDISE1",
        "%CTU_MERCHANDISE2", "%CTU_PRECIOUS", "%CTU_PRECIOUS1", "%CTU_PRECIOUS2"};
    for (i32 g = 0; g < ARMADA_PERCENT_GOODS; ++g)
        r.percent[g] = ByteOf(Ini_GetInt(section, PercentKeys[g], 0, ini));
    // Hull and sails percentages default to 100 and are not clamped here; Percent clamps the
    // results when a boat is filled.
    r.hullPercent = Ini_GetInt(section, "%PVCOQUE", 100, ini);
    r.sailsPercent = Ini_GetInt(section, "%PVVOILE", 100, ini);
    r.gold = SaveCheck_Counter(Ini_GetInt(section, "CTU_GOLD", 0, ini));
    ReadTypes(r, section, ini);
    ReadNames(r, section, ini);
    r.character = LookUp(section, "CHARACTER", ini, Character_FindByName);
    r.item = LookUp(section, "ITEM", ini, Item_FindByName);
    i32 scenario = Ini_GetInt(section, "SCENARIO", -1, ini);
    // Scenarios outside 0 to 63 become none.
    r.scenario = scenario >= 0 && scenario < 64 ? scenario : -1;
}

i32 Armada_FindByName(const char* name)
{
    if (!name || !*name)
        return -1;
    // Case is ignored; reset records are named "INIT", so that name finds the first of them.
    for (i32 a = 0; a < ARMADA_RECORDS; ++a)
        if (strcasecmp(ArmadaTable[a].name, name) == 0)
            return a;
    return -1;
}

i32 Armada_CheckBoat(i32 k, i32 armada)
{
    if (!IsArmada(armada) || !IsEntry(k))
        return 0;
    ArmadaRecord& r = ArmadaTable[armada];
    i32 slot = r.boatSlots[k];
    // An entry never given a slot counts as still held.
    if (slot == -1)
        return 1;
    BoatRecord* boat = Boattab_Boat(slot);
    // The slot may since hold another boat; only one whose head owner equals the stored serial is
    // this entry's boat.
    bool ours = boat && boat->head.owner == static_cast<u32>(r.boatSerials[k]);
    if (ours && boat->hull > 0 && boat->nation == r.nation && r.boatFlags[k])
        return 1;
    // The entry keeps its slot, but with its flag at 0 every later call for it returns 0.
    r.boatFlags[k] = 0;
    // A slot reused by another boat keeps that boat's own armada fields.
    if (ours)
        boat->armada = boat->armadaIndex = -1;
    return 0;
}

static i32 Percent(i32 full, i32 percent)
{
    // Widened to 64 bits so capacity times percentage cannot overflow, then clamped to 0 .. full:
    // full 200 at 150 percent gives 300, clamped to 200.
    i64 v = static_cast<i64>(full) * percent / 100;
    return static_cast<i32>(v < 0 ? 0 : v > full ? full : v);
}

void Armada_FillBoat(i32 armada, i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!IsArmada(armada) || !boat || !BoatType_IsValid(boat->type))
        return;
    const ArmadaRecord& r = ArmadaTable[armada];
    const BoatTypeRecord& type = BoatTypes[boat->type];
    // Goods 1 to 9 take their share from percent[g - 1], so percent[0] feeds goods 1.
    for (i32 g = 1; g <= ARMADA_PERCENT_GOODS; ++g)
        boat->stock[g] = Percent(type.capacity[g], r.percent[g - 1]);
    // Gold is the armada's amount, capped by the capacity and floored at 0: capacity 5000 with
    // gold 8000 gives 5000, gold 3000 gives 3000.
    boat->stock[GOODS_GOLD] = Percent(type.capacity[GOODS_GOLD], 100) < r.gold
                                  ? type.capacity[GOODS_GOLD]
                                  : (r.gold < 0 ? 0 : r.gold);
    // Heads hold 1-based indices; each pass unlinks the head, and a head the unlink leaves
    // unchanged is cleared so the loop ends.
    while (boat->characterHead != 0) {
        u32 before = boat->characterHead;
        Character_Unlink(static_cast<i32>(before) - 1, &boat->characterHead);
        if (boat->characterHead == before)
            boat->characterHead = 0;
    }
    while (boat->itemHead != 0) {
        u32 before = boat->itemHead;
        Item_Unlink(static_cast<i32>(before) - 1, &boat->itemHead);
        if (boat->itemHead == before)
            boat->itemHead = 0;
    }
    // Hull and sails are the type's limits scaled by the armada's percentages, and
    // Boat_AfterDamage runs once both are set.
    boat->hull = Percent(BoatLimits[boat->type].hull, r.hullPercent);
    boat->sails = Percent(BoatLimits[boat->type].sails, r.sailsPercent);
    boat->supplyThreshold = r.seuil;
    Boat_AfterDamage(slot);
}

namespace {
// The fields in their order; one list serves both directions. The saved
// record ends with zero bytes up to its 855.
template <class Cursor, class Record> void ArmadaFields(Cursor& c, Record& r)
{
    // Each cursor call handles one field and returns the cursor, so the calls chain; this order is
    // the saved layout, 851 bytes by the header's count of field sizes.
    c(r.name)(r.nation)(r.x)(r.y)(r.number)(r.boatNames)(r.boatTypes)(r.boatSlots)(r.boatSerials);
    c(r.character)(r.item)(r.scenario)(r.seuil)(r.sailMax)(r.percent)(r.hullPercent)(r.sailsPercent);
    c(r.gold)(r.boatFlags);
}
}

void Armada_PackAll(u8* out)
{
    for (const ArmadaRecord& r : ArmadaTable)
    {
        // Zeroing the block first leaves the 4 bytes after the fields at 0; out must hold 16
        // blocks, 13680 bytes.
        std::memset(out, 0, ARMADA_SAVED_BYTES);
        PackCursor c{out};
        ArmadaFields(c, r);
        out += ARMADA_SAVED_BYTES;
    }
}

void Armada_UnpackAll(const u8* in)
{
    for (ArmadaRecord& r : ArmadaTable)
    {
        UnpackCursor c{in};
        ArmadaFields(c, r);
        // Saved names may lack a terminator, so the last byte of each is forced to 0.
        r.name[ARMADA_NAME_SIZE - 1] = 0;
        for (auto& name : r.boatNames)
            name[ARMADA_NAME_SIZE - 1] = 0;
        in += ARMADA_SAVED_BYTES;
    }
}
