/*
 * Works out who fights a boarding battle and on what ground, and loads that ground.
 * AboBattle_SetupSides reads the engagement at BattleEngIdx and makes the player's side the local
 * one. It gives each side its kind, its fighter kinds and a cap on its men from ABO.CRK sections,
 * and records the categories and the town in BattleSetup. AboBattle_FieldedMen then scales both
 * crews under those caps. The terrain section, the terrain files and the background are all chosen
 * from BattleSetup and the side kinds, so they are only correct after SetupSides has run, as
 * AboBattle_Enter orders it.
 */
#include "boarding/abobattle.h"

#include "engine/placeholder.h"

// The camera starts at the world's top-left; AboBattle_Enter moves it to 560, 308.
i32 BattleCamX = 0;
i32 BattleCamY = 0;

void AboBattle_Enter()
{
    // not yet built
}

void AboBattle_PrepFrame()
{
    // not yet built
    Placeholder_PresentScreen(0x4000);
}

void AboBattle_Leave()
{
    // not yet built
}

i32 AboBattle_Available()
{
    // not yet built
    return 0;
}

// A product of a ratio, truncated toward zero and held to the crew sizes
// that can be fielded at all.
static i32 TruncatedMen(double men)
{
    // Written as !(men > 0.0) so that zero, negative and NaN products all give 0 men.
    if (!(men > 0.0))
        return 0;
    // Held at 1e9 so that the cast to i32 cannot overflow, for example when a ratio of 1e300 is
    // multiplied by a cap.
    return men >= 1.0e9 ? 1000000000 : static_cast<i32>(men);
}

void AboBattle_FieldedMen(i32 localCrew, i32 oppCrew, i32 localCap, i32 oppCap, i32* localFielded,
                          i32* oppFielded)
{
    // Negative crews and caps count as 0.
    i32 l = localCrew > 0 ? localCrew : 0, o = oppCrew > 0 ? oppCrew : 0;
    i32 lmax = localCap > 0 ? localCap : 0, omax = oppCap > 0 ? oppCap : 0;
    // The ratio only matters when a crew exceeds its cap; otherwise each side fields its whole
    // crew, and the leader adds one more to each count.
    if (l > lmax || o > omax) {
        // With no local men the ratio is unbounded: a capped opponent then
        // still faces none.
        double r = l > 0 ? static_cast<double>(o) / l : 1.0e300;
        // Example: local 30 and opp 15 with both caps at 10 gives r 0.5; local becomes 10 and opp
        // 5, so the sides field 11 and 6.
        if (l > lmax) {
            l = lmax;
            o = TruncatedMen(lmax * r);
        }
        // Example: local 10 and opp 40 with both caps at 20 gives r 4; opp becomes 20 and local
        // 20/4 = 5, so the sides field 6 and 21. After the first cut, r is unchanged, so this
        // second cut leaves both sides within their caps.
        if (o > omax) {
            l = TruncatedMen(omax / r);
            o = omax;
        }
    }
    *localFielded = l + 1;
    *oppFielded = o + 1;
}

// ---------------------------------------------------------------------------
// The two sides, the terrain and the background

#include <cstdio>

#include "boarding/aboengage.h"
#include "boarding/abohex.h"
#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/ini.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/tga.h"
#include "sea/boattab.h"
#include "sea/boattype.h"

BattleSide SideLocal = {};
BattleSide SideOpp = {};
i32 EscAllowed = 1;
i32 OppMaySurrender = 1;
i32 LocalMaySurrender = 1;
i32 DragPending = 0, DragActive = 0, DragStartX = 0, DragStartY = 0;
// Cleared at each setup and filled as the sides are chosen.
BattleSetting BattleSetup = {};

// NAME_ROOM is the size of the file name buffers. CAP_DEFAULT is the cap used before any section
// is read and whenever a section has no MAX_MEN key.
enum : i32 { NAME_ROOM = 101, CAP_DEFAULT = 10 };

i32 AboBattle_NationIndex(i32 nation)
{
    // Examples: nation 3 gives 2, nation 8 gives 6, and nation 0 or 11 gives 0.
    if (nation >= 1 && nation <= 6)
        return nation - 1;
    return nation >= 7 && nation <= 10 ? 6 : 0;
}

static bool InUseEngagement(i32 index)
{
    // A slot is only in use when its index is in the table and its state is not ENGAGEMENT_FREE.
    return index >= 0 && index < ENGAGEMENT_SLOTS && EngagementTable[index].state != ENGAGEMENT_FREE;
}

static i32 BoatCategory(i32 slot)
{
    // A slot out of range, a free slot, an unknown type or an unloaded type table all give
    // category 0, so the section read is "CAT0".
    if (slot < 0 || slot >= BOAT_SLOTS || BoatTable[slot].type == BOAT_FREE_TYPE || !BoatTypes ||
        BoatTable[slot].type >= BoatTypeCount)
        return 0;
    return BoatTypes[BoatTable[slot].type].category;
}

static i32 BoatNation(i32 slot)
{
    // -1 for a slot out of range; sideOf then maps that nation to SideOpp.
    return slot >= 0 && slot < BOAT_SLOTS ? BoatTable[slot].nation : -1;
}

static i32 SectionCap(const char* section, const IniHandle* abo)
{
    return Ini_GetInt(section, "MAX_MEN", CAP_DEFAULT, abo);
}

// A side fought from a boat: the captain or the named captain leads it.
static void BoatSide(BattleSide* side, bool named)
{
    side->kind = SIDE_BOAT;
    // Leader kind 0 for a named captain and 1 otherwise. A non-pirate town side has these kinds
    // replaced further down.
    side->leaderKind = named ? 0 : 1;
    side->officerKind = 2;
    side->sailorKind = 3;
}

void AboBattle_SetupSides(const IniHandle* abo)
{
    // Everything is reset first, so an index that names no engagement leaves both sides with 0
    // fielded, no leader and engaged at 0. EscAllowed is only ever cleared here, and
    // AboBattle_Enter sets it back to 1 before this runs.
    SideLocal = {};
    SideOpp = {};
    SideLocal.leader = SideOpp.leader = -1;
    BattleSetup = {};
    BattleSetup.town = -1;
    OppMaySurrender = 1;
    LocalMaySurrender = 1;
    if (!InUseEngagement(BattleEngIdx))
        return;   // nobody is fielded
    const BoardingEngagement& e = EngagementTable[BattleEngIdx];
    BattleSetup.engaged = 1;
    // A is local when A is the player's nation, or when B is not. If neither side is the player's,
    // A is local. Example: A 2, B 5 and player 5 makes B local.
    bool localIsA = e.sideA.nation == PlayerNation || e.sideB.nation != PlayerNation;
    // These are copies, so the pirate override below does not change the engagement table.
    EngagementSide local = localIsA ? e.sideA : e.sideB;
    EngagementSide opp = localIsA ? e.sideB : e.sideA;
    SideLocal.nation = AboBattle_NationIndex(local.nation);
    SideOpp.nation = AboBattle_NationIndex(opp.nation);
    // A pirate side is always led by its named captain.
    if (local.nation >= 7)
        local.ledByNamedCaptain = 1;
    if (opp.nation >= 7)
        opp.ledByNamedCaptain = 1;
    // With its named captain leading, the local side can neither surrender nor leave by Escape.
    if (local.ledByNamedCaptain) {
        LocalMaySurrender = 0;
        EscAllowed = 0;
    }
    // Any nation other than the local one maps to SideOpp, including the -1 of a boat slot out of
    // range.
    auto sideOf = [&](i32 nation) { return nation == local.nation ? &SideLocal : &SideOpp; };
    auto named = [&](const BattleSide* side) {
        return (side == &SideLocal ? local : opp).ledByNamedCaptain != 0;
    };
    // Returns a reference, so assigning through it writes the side's cap in BattleSetup.
    auto cap = [&](const BattleSide* side) -> i32& {
        return side == &SideLocal ? BattleSetup.localCap : BattleSetup.oppCap;
    };
    BoatSide(&SideLocal, named(&SideLocal));
    BoatSide(&SideOpp, named(&SideOpp));
    BattleSetup.localCap = BattleSetup.oppCap = CAP_DEFAULT;

    char section[32];
    // The side of the engagement's first boat is found from that boat's nation, not from A or B.
    // Example: a leadA of category 2 takes its cap from "CAT2".
    BattleSetup.firstCategory = BoatCategory(e.leadA);
    BattleSide* first = sideOf(BoatNation(e.leadA));
    std::snprintf(section, sizeof(section), "CAT%i", BattleSetup.firstCategory);
    cap(first) = SectionCap(section, abo);
    BoatSide(first, named(first));
    BattleSide* second = first == &SideLocal ? &SideOpp : &SideLocal;
    i32 town = e.description.town;
    // When a town is in range, the second side is the town owner's side, which can be the same
    // side as the first.
    if (town >= 0 && town < TOWN_SLOTS) {
        const TownRecord& t = TownTable[town];
        BattleSetup.town = town;
        BattleSetup.townFolder = t.aboType != 0;
        second = t.owner == local.nation ? &SideLocal : &SideOpp;
        // Town kinds at TOWN_KIND_SITES or above are lairs.
        if (t.kind >= TOWN_KIND_SITES) {
            cap(second) = SectionCap("REPAIRE PIRATE", abo);
            BoatSide(second, named(second));
            second->kind = SIDE_LAIR;
        } else {
            cap(second) = SectionCap("VILLE", abo);
            BoatSide(second, named(second));
            second->kind = SIDE_TOWN;
            // Only a non-pirate town fights with kinds 6 and 5 and leader 4; a named captain still
            // leads with kind 0.
            if (second->nation != 6) {
                second->officerKind = 6;
                second->sailorKind = 5;
                second->leaderKind = named(second) ? 0 : 4;
            }
        }
    } else {
        std::snprintf(section, sizeof(section), "CAT%i", BoatCategory(e.leadB));
        cap(second) = SectionCap(section, abo);
        BoatSide(second, named(second));
    }
    // The categories of the player's boat and of the other one.
    bool firstIsLocal = first == &SideLocal;
    // With any town index of 0 or more, the second category repeats the first one.
    i32 secondCategory = town >= 0 ? BattleSetup.firstCategory : BoatCategory(e.leadB);
    BattleSetup.localCategory = firstIsLocal ? BattleSetup.firstCategory : secondCategory;
    BattleSetup.otherCategory = firstIsLocal ? secondCategory : BattleSetup.firstCategory;

    // The crews at the start are scaled by the caps set above, and every fielded man starts alive.
    AboBattle_FieldedMen(local.crewAtStart, opp.crewAtStart, BattleSetup.localCap,
                         BattleSetup.oppCap, &SideLocal.fielded, &SideOpp.fielded);
    SideLocal.alive = SideLocal.fielded;
    SideOpp.alive = SideOpp.fielded;
}

// The town section the sides face: the lair's or the town's.
static const char* TownSection()
{
    // Either side being a lair selects the lair's section.
    return SideLocal.kind == SIDE_LAIR || SideOpp.kind == SIDE_LAIR ? "REPAIRE PIRATE" : "VILLE";
}

static bool TownInvolved()
{
    return SideLocal.kind != SIDE_BOAT || SideOpp.kind != SIDE_BOAT;
}

// The section comes from the side that is not a boat, if either side isn't one. Examples: a town
// with first category 3 gives "V1B3"; two boats with other category 2 and local category 1 give
// "B2B1".
void AboBattle_TerrainSection(char* out, i32 size)
{
    i32 kind = SideLocal.kind == SIDE_BOAT ? SideOpp.kind : SideLocal.kind;
    if (kind == SIDE_TOWN)
        std::snprintf(out, static_cast<size_t>(size), "V1B%i", BattleSetup.firstCategory);
    else if (kind == SIDE_LAIR)
        std::snprintf(out, static_cast<size_t>(size), "P1B%i", BattleSetup.firstCategory);
    else
        std::snprintf(out, static_cast<size_t>(size), "B%iB%i", BattleSetup.otherCategory,
                      BattleSetup.localCategory);
}

// A file name of ABO.CRK: one the data folder refuses counts as absent,
// which is the key's default.
static void NameKey(const char* section, const char* key, char* out, const IniHandle* abo)
{
    Ini_GetString(section, key, "DEFAULT", out, NAME_ROOM, abo);
    // A missing key yields "DEFAULT" from the Ini default, and a name the data folder refuses is
    // replaced by it too.
    if (!Path_CheckDataName(out))
        std::snprintf(out, NAME_ROOM, "DEFAULT");
}

// "Abordage\Terrains\<folder>[_2]\<name>" under the data directory.
static const char* TerrainPath(const char* folder, const char* name, bool second)
{
    char relative[180];
    // A longer path is cut to fit the 180-byte buffer.
    std::snprintf(relative, sizeof(relative), "Abordage\\Terrains\\%s%s\\%s", folder,
                  second ? "_2" : "", name);
    return Path_InData(relative);
}

void AboBattle_LoadTerrain(const IniHandle* abo)
{
    char section[32];
    AboBattle_TerrainSection(section, sizeof(section));
    // The "_2" folders are used only when a town or lair is in the battle and its townFolder flag
    // is set.
    bool second = TownInvolved() && BattleSetup.townFolder;
    char name[NAME_ROOM];
    NameKey(section, "MAP", name, abo);
    AboHex_LoadHexFile(TerrainPath("Hex", name, second));
    NameKey(section, "ZONES", name, abo);
    AboHex_LoadZones(TerrainPath("Zones", name, second));
    NameKey(section, "WAY", name, abo);
    AboHex_LoadWay(TerrainPath("Way", name, second));
    // The previous gangplanks are dropped before this section's are added.
    AboHex_FreeGangplanks();
    for (i32 i = 1; i <= GANGPLANKS_MAX; ++i) {
        char kx[16], ky[16];
        std::snprintf(kx, sizeof(kx), "BOARDX%i", i);
        std::snprintf(ky, sizeof(ky), "BOARDY%i", i);
        // 9999 marks a missing key, so a pair with either coordinate missing is skipped. Keys are
        // read from BOARDX1/BOARDY1 up to GANGPLANKS_MAX.
        i32 x = Ini_GetInt(section, kx, 9999, abo), y = Ini_GetInt(section, ky, 9999, abo);
        if (x != 9999 && y != 9999)
            AboHex_AddGangplank(x, y);   // a pixel off the world is ignored
    }
}

// A 16-bit picture, or none (null pixels) when it cannot be read as one.
static TgaImage LoadPicture(const char* path)
{
    TgaImage image = {};
    // A failed load or a depth other than 15 frees any pixels already allocated and returns a
    // zeroed image, so callers only need to test pixels.
    if (Tga_Load(path, &image) != TGA_OK || image.depth != 15) {
        if (image.pixels)
            OurMem_Free(&image.pixels, ERR_MEM_FREE);
        image = {};
    }
    return image;
}

void AboBattle_LoadBackground(const IniHandle* abo)
{
    char upper[32], lower[32];
    bool townUpper = TownInvolved();
    // With a town, the upper picture comes from the town or lair section and the lower one from
    // the first boat's category. Otherwise the upper picture is the other boat's and the lower one
    // the player's. Y_HAUT is read from the upper section and Y_BAS from the lower one, each 0
    // when missing.
    if (townUpper) {
        std::snprintf(upper, sizeof(upper), "%s", TownSection());
        std::snprintf(lower, sizeof(lower), "CAT%i", BattleSetup.firstCategory);
    } else {
        std::snprintf(upper, sizeof(upper), "CAT%i", BattleSetup.otherCategory);
        std::snprintf(lower, sizeof(lower), "CAT%i", BattleSetup.localCategory);
    }
    i32 yHaut = Ini_GetInt(upper, "Y_HAUT", 0, abo);
    i32 yBas = Ini_GetInt(lower, "Y_BAS", 0, abo);
    char name[NAME_ROOM];
    NameKey(upper, "SPRITE", name, abo);
    TgaImage top = LoadPicture(TerrainPath("BitMap", name, townUpper && BattleSetup.townFolder));
    NameKey(lower, "SPRITE", name, abo);
    // Only the upper picture can come from a "_2" folder.
    TgaImage bottom = LoadPicture(TerrainPath("BitMap", name, false));
    AboHex_BuildBackground(reinterpret_cast<const u16*>(top.pixels), static_cast<i32>(top.width),
                           static_cast<i32>(top.height), yHaut,
                           reinterpret_cast<const u16*>(bottom.pixels),
                           static_cast<i32>(bottom.width), static_cast<i32>(bottom.height), yBas);
    // Both pictures are freed as soon as the background has been built.
    if (top.pixels)
        OurMem_Free(&top.pixels, ERR_MEM_FREE);
    if (bottom.pixels)
        OurMem_Free(&bottom.pixels, ERR_MEM_FREE);
}
