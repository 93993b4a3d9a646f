/*
 * Loads every boat type from the boat-type data file into three parallel heap tables indexed by
 * type number, with long names from the language file and speed tables from the game-play file.
 * BoatType_LoadAll frees any earlier tables, opens the three files, reads TYPES_NUMBER, allocates
 * the tables and runs ReadType for each type, then closes the files that opened. ReadType and
 * every helper below it read through the file-scope handles, so they only work between that open
 * and close. Each key read through TypeInt gives MISSING when absent, and fields that must stay in
 * a range are clamped as they are read.
 */
#include "sea/boattype.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "campaign/savecheck.h"
#include "campaign/trade.h"
#include "engine/config.h"
#include "engine/ini.h"
#include "engine/lang.h"
#include "engine/ourmem.h"
#include "sea/fow.h"

// Parallel arrays of BoatTypeCount entries, indexed by type number.
BoatTypeRecord* BoatTypes = nullptr;
BoatTypeLimits* BoatLimits = nullptr;
BoatSpeedTables* BoatSpeeds = nullptr;
// Set only after all three tables are allocated, and reset to 0 by FreeTables, so BoatType_IsValid
// rejects every type while no tables exist.
i32 BoatTypeCount = 0;
// Each BoatType_LoadSpeedTables call rereads the same key, so after a load this holds the file's
// one setting.
i32 BoatNewSpeedMethod = 0;

// RADIUS and the hit points clamp it into range (RADIUS 999 becomes 29), while the u8 fields keep
// its low byte, 231.
enum : i32 { MISSING = 999 };

// Open only while the types load.
static IniHandle TypesFile;
// Long names, looked up by the short name.
static IniHandle LanguageFile;
// Handling speed tables and the new-method rows.
static IniHandle TuningFile;

// Expects low <= high: below low gives low, above high gives high.
static i32 Clamp(i32 value, i32 low, i32 high)
{
    return value < low ? low : value > high ? high : value;
}

// Type 7 gives "TN7"; the 16-byte buffers fit any i32.
static void SectionOf(i32 type, char* out, u32 size)
{
    std::snprintf(out, size, "TN%i", type);
}

static i32 TypeInt(i32 type, const char* key)
{
    char section[16];
    SectionOf(type, section, sizeof section);
    return Ini_GetInt(section, key, MISSING, &TypesFile);
}

// SHORTNAME names files: one to three letters, digits or "_".
static bool IsShortName(const char* text)
{
    size_t length = std::strlen(text);
    if (length < 1 || length > 3)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '_')
            return false;
    return true;
}

// STAMP names a picture: letters, digits, "_" and one ".".
static bool IsPlainFileName(const char* text)
{
    // Empty text is rejected; a path separator fails the character test, "SHIP.SPR" passes and
    // "A.B.C" fails only after the whole scan.
    int dots = 0;
    if (!*text)
        return false;
    for (const char* c = text; *c; ++c) {
        if (*c == '.')
            ++dots;
        else if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
            return false;
    }
    return dots <= 1;
}

// Fills the three name fields of one type, falling back to "DEF" and "DEFAULT" when the file's
// values fail the checks above.
static void ReadNames(i32 type)
{
    BoatTypeRecord& record = BoatTypes[type];
    char section[16];
    SectionOf(type, section, sizeof section);
    Ini_GetString(section, "SHORTNAME", "DEF", record.shortName, sizeof record.shortName,
                  &TypesFile);
    if (!IsShortName(record.shortName))
        std::snprintf(record.shortName, sizeof record.shortName, "DEF");
    Ini_GetString(section, "STAMP", "DEFAULT", record.stamp, sizeof record.stamp, &TypesFile);
    if (!IsPlainFileName(record.stamp))
        std::snprintf(record.stamp, sizeof record.stamp, "DEFAULT");
    // The prefix overwrites the first two characters instead of being added: "XXBOAT.SPR" becomes
    // "V_BOAT.SPR".
    record.stamp[0] = 'V';
    record.stamp[1] = '_';
    char key[16];
    // "VS_TYPE_" plus at most three characters fits the key buffer; short name "gal" gives the
    // language key "VS_TYPE_GAL".
    std::snprintf(key, sizeof key, "VS_TYPE_%s", record.shortName);
    for (char* c = key; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    Ini_GetString("BOATTYPES", key, "DEFAULT", record.longName, sizeof record.longName,
                  &LanguageFile);
}

// A hold as large as a counter goes: a boat's stocks fill up to it, and a
// saved game keeps them as counters.
static void ReadCapacities(i32 type)
{
    i32* capacity = BoatTypes[type].capacity;
    capacity[GOODS_MEN] = SaveCheck_Counter(TypeInt(type, "CTU_MEN"));
    capacity[GOODS_CANNONS] = SaveCheck_Counter(TypeInt(type, "CTU_CANONS"));
    capacity[GOODS_CANNONBALLS] = SaveCheck_Counter(TypeInt(type, "CTU_CANBALLS"));
    capacity[GOODS_GOLD] = SaveCheck_Counter(TypeInt(type, "CTU_GOLD"));
    i32 merchandise = SaveCheck_Counter(TypeInt(type, "CTU_MERCHANDISE"));
    i32 precious = SaveCheck_Counter(TypeInt(type, "CTU_PRECIOUS"));
    // Goods codes 4 to 6 share the merchandise capacity and 7 to 9 the precious one.
    for (i32 k = 0; k < 3; ++k) {
        capacity[GOODS_MERCHANDISE1 + k] = merchandise;
        capacity[GOODS_PRECIOUS1 + k] = precious;
    }
}

// An edited SPEED (1e30, -5, nan) keeps the speed products in range.
float BoatType_ClampSpeed(double speed)
{
    constexpr double limit = BOAT_SPEED_LIMIT;
    // Written as !(speed > 0) so NaN fails too: NaN and -5 give 0, 1e30 gives 1000.
    if (!(speed > 0))
        return 0;
    return static_cast<float>(speed < limit ? speed : limit);
}

// Resets the per-game counters and reads one type. Handling must be read before
// BoatType_LoadSpeedTables, which picks its table by it, and the pixel sizes before
// BoatType_BuildOutline, which rotates them.
static void ReadType(i32 type)
{
    BoatTypeRecord& record = BoatTypes[type];
    record.liveCount = 0;
    record.buildable = 0;
    record.usedInMission = 0;
    ReadNames(type);
    record.masts = static_cast<u8>(TypeInt(type, "MATS"));
    record.decks = static_cast<u8>(TypeInt(type, "PONTS"));
    record.length = static_cast<u8>(TypeInt(type, "LONGUEUR"));
    record.width = static_cast<u8>(TypeInt(type, "LARGEUR"));
    record.pixLength = static_cast<u8>(TypeInt(type, "PIXLONG"));
    record.pixWidth = static_cast<u8>(TypeInt(type, "PIXLARG"));
    record.handling = static_cast<i8>(TypeInt(type, "MANIABILITE"));
    record.viewX = static_cast<u8>(TypeInt(type, "VIEWX"));
    record.viewY = static_cast<u8>(TypeInt(type, "VIEWY"));
    // DDLEVEL 1 is kept as 0.
    record.drydockLevel = static_cast<u8>(TypeInt(type, "DDLEVEL") - 1);
    ReadCapacities(type);
    record.radius = static_cast<u8>(Clamp(TypeInt(type, "RADIUS"), 0, BOAT_MAX_RADIUS));
    char section[16];
    SectionOf(type, section, sizeof section);
    // The float default 999 stays under the limit, so a missing SPEED keeps 999.
    record.speed = BoatType_ClampSpeed(Ini_GetFloat(section, "SPEED", 999.0f, &TypesFile));
    record.price = TypeInt(type, "PRICE");
    BoatType_ReadCategory(type);
    // Hit points live in signed bytes: 999 would read as -25.
    BoatLimits[type].hull = static_cast<i8>(Clamp(TypeInt(type, "PVCOQUE"), 1, 127));
    BoatLimits[type].sails = static_cast<i8>(Clamp(TypeInt(type, "PVVOILE"), 1, 127));
    // Not clamped: MISSING when absent.
    BoatLimits[type].shots = TypeInt(type, "TIRS");
    BoatType_LoadSpeedTables(type);
    BoatType_BuildOutline(type);
}

void BoatType_ReadCategory(i32 type)
{
    if (BoatType_IsValid(type))
        BoatTypes[type].category = static_cast<u8>(TypeInt(type, "CATEGORY"));
}

// One handling value, its key prefix in the tuning file's MANIABILITE section, and the defaults
// for its keys.
struct HandlingClass {
    i32 handling;
    const char* prefix;
    i32 defaults[9];   // _0 to _7, then _R
};

// Matched against the record's handling; any other value matches no entry.
static const HandlingClass HandlingClasses[] = {
    {-5, "MANIABILITE5", {4, 6, 8, 32, 64, 128, 90, 78, 66}},
    {-3, "MANIABILITE3", {4, 8, 32, 64, 92, 128, 102, 86, 70}},
    {-1, "MANIABILITE1", {4, 32, 64, 92, 128, 102, 102, 92, 76}},
};

// The table is zeroed first, so a handling with no entry keeps all zeros. For handling -3 the key
// for angle 5 is "MANIABILITE3_5", defaulting to 128.
static void ReadOldSpeedTable(i32 type)
{
    BoatSpeedTables& table = BoatSpeeds[type];
    table = {};
    for (const HandlingClass& handling : HandlingClasses) {
        if (handling.handling != BoatTypes[type].handling)
            continue;
        char key[32];
        for (i32 angle = 0; angle < 8; ++angle) {
            std::snprintf(key, sizeof key, "%s_%i", handling.prefix, angle);
            table.byAngle[angle] =
                Ini_GetInt("MANIABILITE", key, handling.defaults[angle], &TuningFile);
        }
        std::snprintf(key, sizeof key, "%s_R", handling.prefix);
        table.stern = Ini_GetInt("MANIABILITE", key, handling.defaults[8], &TuningFile);
    }
}

// Parses up to BOAT_SPEED_ANGLES numbers from key NEWVITESSE_<type> of the given section into one
// row of the type's record.
static void ReadNewSpeedRow(i32 type, i32 row, const char* section)
{
    char key[32];
    char text[INI_BUFFER_SIZE];
    std::snprintf(key, sizeof key, "NEWVITESSE_%i", type);
    Ini_GetString(section, key, "", text, sizeof text, &TuningFile);
    Trade_ParseIntList(text, BoatTypes[type].speedRows[row], BOAT_SPEED_ANGLES);
}

void BoatType_LoadSpeedTables(i32 type)
{
    if (!BoatType_IsValid(type))
        return;
    ReadOldSpeedTable(type);
    BoatNewSpeedMethod = Ini_GetInt("MANIABILITE", "NEWMETHODE", 0, &TuningFile);
    // Only the first BOAT_NEW_SPEED_TYPES types have NEWVITESSE keys; rows of later types are not
    // written here.
    if (type < BOAT_NEW_SPEED_TYPES) {
        ReadNewSpeedRow(type, 0, "VITESSEUSER1");
        ReadNewSpeedRow(type, 1, "VITESSEUSER2");
    }
}

// Truncates toward zero, then clamps to the i8 range: 130.7 gives 127, -3.9 gives -3.
static i8 SignedByte(float value)
{
    i32 truncated = static_cast<i32>(value);
    return static_cast<i8>(Clamp(truncated, -128, 127));
}

// Rotates the two corners at -b of the half-size hull rectangle through 16 headings, each π/8
// apart. With pixWidth 20 and pixLength 40, a = 10 and b = 20; at k = 4 the first corner (-10,
// -20) turns to (20, -10).
void BoatType_BuildOutline(i32 type)
{
    if (!BoatType_IsValid(type))
        return;
    BoatTypeRecord& record = BoatTypes[type];
    // Integer halving before the conversion: a width of 21 gives 10.
    float a = static_cast<float>(record.pixWidth / 2);
    float b = static_cast<float>(record.pixLength / 2);
    for (i32 k = 0; k < 16; ++k) {
        float t = static_cast<float>(k) * 0.3926991f;
        float c = std::cos(t), s = std::sin(t);
        const float corners[2][2] = {{-a, -b}, {a, -b}};
        for (i32 corner = 0; corner < 2; ++corner) {
            float x = corners[corner][0], y = corners[corner][1];
            record.outline[corner][k][0] = SignedByte(x * c - y * s);
            record.outline[corner][k][1] = SignedByte(x * s + y * c);
        }
    }
}

i32 BoatType_IsValid(i32 t)
{
    return BoatTypes && t >= 0 && t < BoatTypeCount;
}

i32 BoatType_NextBuildable(i32 t)
{
    // A negative t starts at type 0. With types 2 and 5 buildable, t = 2 gives 5 and t = 5 gives
    // -1.
    for (i32 k = t < 0 ? 0 : t + 1; k < BoatTypeCount; ++k)
        if (BoatTypes && BoatTypes[k].buildable)
            return k;
    return -1;
}

i32 BoatType_PrevBuildable(i32 t)
{
    // A t above the count starts from the last type; t <= 0 gives -1. With types 2 and 5
    // buildable, t = 5 gives 2.
    for (i32 k = (t > BoatTypeCount ? BoatTypeCount : t) - 1; k >= 0; --k)
        if (BoatTypes && BoatTypes[k].buildable)
            return k;
    return -1;
}

// Frees whichever tables exist, so it also cleans up after a partial AllocTables.
static void FreeTables()
{
    if (BoatTypes)
        OurMem_Free(&BoatTypes, ERR_MEM_FREE);
    if (BoatLimits)
        OurMem_Free(&BoatLimits, ERR_MEM_FREE);
    if (BoatSpeeds)
        OurMem_Free(&BoatSpeeds, ERR_MEM_FREE);
    BoatTypeCount = 0;
}

static bool AllocTables(i32 count)
{
    // count is at most BOAT_TYPE_MAX here, so the byte sizes stay small.
    u32 n = static_cast<u32>(count);
    BoatTypes = static_cast<BoatTypeRecord*>(OurMem_Alloc(n * sizeof(BoatTypeRecord), ERR_MEM_ALLOC));
    BoatLimits = static_cast<BoatTypeLimits*>(OurMem_Alloc(n * sizeof(BoatTypeLimits), ERR_MEM_ALLOC));
    BoatSpeeds =
        static_cast<BoatSpeedTables*>(OurMem_Alloc(n * sizeof(BoatSpeedTables), ERR_MEM_ALLOC));
    return BoatTypes && BoatLimits && BoatSpeeds;
}

void BoatType_LoadAll()
{
    Fow_ClearDiscCache();
    FreeTables();
    // A null path is passed as "", so Ini_Open always receives a string.
    Ini_Open(ConfigPaths.boatTypes ? ConfigPaths.boatTypes : "", &TypesFile);
    Ini_Open(LanguageFilePath ? LanguageFilePath : "", &LanguageFile);
    Ini_Open(ConfigPaths.gameplay ? ConfigPaths.gameplay : "", &TuningFile);
    // A missing TYPES_NUMBER reads as 999 and clamps to 254 types, each then read from defaults.
    i32 count = Clamp(Ini_GetInt("BOATS", "TYPES_NUMBER", MISSING, &TypesFile), 0, BOAT_TYPE_MAX);
    // A count of 0 or a failed allocation leaves no tables and BoatTypeCount at 0.
    if (count > 0 && AllocTables(count)) {
        BoatTypeCount = count;
        for (i32 type = 0; type < count; ++type)
            ReadType(type);
    } else {
        FreeTables();
    }
    // A file that could not be read has nothing to free: closing it would
    // only report that.
    for (IniHandle* handle : {&TypesFile, &LanguageFile, &TuningFile})
        if (handle->data)
            Ini_Close(handle);
}

// Releases the fog's disc cache and all three tables.
void BoatType_FreeAll()
{
    Fow_FreeDiscCache();
    FreeTables();
}
