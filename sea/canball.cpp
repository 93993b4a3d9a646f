/*
 * Runs cannonballs fired by boats and forts: spawning, moving each tick, hitting boats, landing,
 * and the saved-game form. Live balls sit packed in balls[0..last]; Canball_Remove fills a hole
 * with the last ball, which is why Canball_UpdateAll walks from last down to 0. While a ball is
 * younger than BALL_HIT_AGE, Canball_Move checks the occupancy map for a boat to strike; after
 * that the ball only flies until its age reaches its lifetime and Canball_Land acts on whatever
 * occupies the cell. Ranges and damage come from the [CANBALLS] settings, and damage is scaled by
 * the shooter's cannon count.
 */
#include "sea/canball.h"

#include <climits>

#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/err.h"
#include "engine/ini.h"
#include "engine/layer.h"
#include "engine/pixel.h"
#include "engine/util.h"
#include "interface/alert.h"
#include "sea/boattab.h"
#include "sea/effect.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/proximity.h"
#include "sea/world.h"
#include "sound/sndevent.h"
#include "engine/pack.h"

// last = -1 marks an empty table.
CannonballTableRecord CannonballTable = {{}, -1};
CannonballSettings CanballSettings = {};

static const char* const Section = "CANBALLS";

// ---------------------------------------------------------------------------
// Settings

static void ReadParts(const char* key, i32 parts[BALL_PART_CODES])
{
    // Each call leaves all BALL_PART_CODES entries defined, whatever the list holds.
    char text[INI_BUFFER_SIZE];
    Ini_GetString(Section, key, "", text, sizeof text, &GameplayIni);
    for (i32 k = 0; k < BALL_PART_CODES; ++k)
        parts[k] = 0;   // codes the list leaves out hit the hull
    Trade_ParseIntList(text, parts, BALL_PART_CODES);
}

void Canball_LoadParams()
{
    Canball_ClearAll();
    Canball_ReadSettings();
}

void Canball_ReadSettings()
{
    // An absent range key reads as BALL_SETTING_DEFAULT_RANGE and an absent damage key as 1.
    static const char* const RangeKeys[BALL_KINDS] = {"RANGE_NORMAL", "RANGE_CHAIN", "RANGE_EXPLOSIVE",
                                                      "RANGE_CROCKERY", "RANGE_FORTRESS"};
    // No fort damage key: DamageOf gives fort balls the normal damage.
    static const char* const DamageKeys[BALL_FORTRESS] = {"DAMAGE_NORMAL", "DAMAGE_CHAIN",
                                                          "DAMAGE_EXPLOSIVE", "DAMAGE_CROCKERY"};
    CannonballSettings& s = CanballSettings;
    for (i32 k = 0; k < BALL_KINDS; ++k)
        s.range[k] = Ini_GetInt(Section, RangeKeys[k], BALL_SETTING_DEFAULT_RANGE, &GameplayIni);
    ReadParts("NORMAL", s.normalParts);
    ReadParts("EXPLO", s.exploParts);
    for (i32 k = 0; k < BALL_FORTRESS; ++k)
        s.damage[k] = Ini_GetInt(Section, DamageKeys[k], 1, &GameplayIni);
}

// Only resets the count; the old records stay but IsBall no longer reaches them.
void Canball_ClearAll() { CannonballTable.last = -1; }

// BALL_FORTRESS and any other kind outside 0 to 3 leave the boat's ammunition unchanged.
void Canball_SetBoatAmmo(i32 slot, i32 kind)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (boat && kind >= BALL_NORMAL && kind <= BALL_CROCKERY)
        boat->ammunition = static_cast<u8>(kind);
}

// ---------------------------------------------------------------------------
// Spawn and flight

static bool IsBall(i32 index) { return index >= 0 && index <= CannonballTable.last; }

// A boat's nation; otherwise the owner of the map town at that index, or 0 when the index is no
// map town.
static i32 NationOfShooter(const BoatRecord* boat, i32 shooter)
{
    if (boat)
        return boat->nation;
    return Town_IsMapTown(shooter) ? TownTable[shooter].owner : 0;
}

i32 Canball_Spawn(const SpritePos* source, i32 fromBoat, i32 dx, i32 dy, i32 range, i32 heading)
{
    if (!source)
        return -1;
    // At most BALL_TABLE_LIMIT balls, indices 0 to 299.
    if (CannonballTable.last + 1 >= BALL_TABLE_LIMIT) {
        Err_Report(ERR_BALL_TABLE_FULL, ERR_HERE);
        return -1;
    }
    i32 shooter = static_cast<i32>(source->pick & 0xFFFF);
    const BoatRecord* boat = fromBoat ? Boattab_Boat(shooter) : nullptr;
    CannonballRecord ball = {};
    ball.x = source->x + dx;
    ball.y = source->y + dy;
    ball.shooter = static_cast<u32>(shooter);
    // Kept with the slot so ShooterReplaced and AttackGroupOf can later tell whether the slot
    // still holds this boat.
    ball.shooterSerial = source->owner;
    // The cannon count at firing time, used by Multiplier on a hit.
    ball.shooterCannons = boat ? boat->stock[GOODS_CANNONS] : 0;
    ball.shooterNation = static_cast<u8>(NationOfShooter(boat, shooter));
    // A null boat, whether fromBoat is 0 or the slot holds no boat, makes a fort ball.
    ball.kind = boat ? boat->ammunition : static_cast<u8>(BALL_FORTRESS);
    // An out-of-range ammunition byte falls back to a normal ball.
    if (ball.kind >= BALL_KINDS)
        ball.kind = BALL_NORMAL;
    // Four times the unit vector, truncated, then doubled: 8 px a tick along
    // the axes, a little less on the slants.
    Vector2 u = HeadingTable[(heading - 4) & 15];
    // A diagonal unit vector (0.707, 0.707) gives 2.83, truncated to 2, doubled to 4 px on each
    // axis; heading 2 wraps to table index 14.
    ball.vx = 2 * static_cast<i32>(4.0f * u.x);
    ball.vy = 2 * static_cast<i32>(4.0f * u.y);
    // The kind's range setting caps the requested range.
    i32 limit = CanballSettings.range[ball.kind];
    i32 r = range < limit ? range : limit;
    // (r >> 6) + (r >> 3) is about 9r/64 ticks: r = 256 gives 4 + 32 - 2 = 30 ticks plus the
    // random part, which at 8 px a tick carries the ball about 9r/8 px.
    ball.lifetime = Util_Random(7) + (r >> 6) + (r >> 3) - 2;
    i32 index = ++CannonballTable.last;
    CannonballTable.balls[index] = ball;
    return index;
}

// Removing the last ball copies it onto itself. Ball order changes, so indices held across a
// removal can name another ball.
void Canball_Remove(i32 index)
{
    if (!IsBall(index))
        return;
    CannonballTable.balls[index] = CannonballTable.balls[CannonballTable.last];
    --CannonballTable.last;
}

static bool IsFortBall(const CannonballRecord& ball) { return ball.kind == BALL_FORTRESS; }

// A boat's ball whose shooter's slot now holds a newer boat hits nothing: it
// cannot tell friend from foe. A sunk shooter's ball still hits.
static bool ShooterReplaced(const CannonballRecord& ball)
{
    if (IsFortBall(ball))
        return false;
    const BoatRecord* boat = Boattab_Boat(static_cast<i32>(ball.shooter));
    return boat && boat->head.owner != ball.shooterSerial;
}

// 32-pixel cells: (70, 40) falls in row 1, column 2, cell MapWidth + 2; off-map positions give -1.
static i32 CellOf(const CannonballRecord& ball)
{
    if (ball.x < 0 || ball.y < 0 || ball.x >= MapPixelWidth || ball.y >= MapPixelHeight)
        return -1;
    return (ball.y >> 5) * MapWidth + (ball.x >> 5);
}

// The boat a ball in flight would strike in this cell, or -1.
static i32 BoatInCell(const CannonballRecord& ball, i32 cell)
{
    if (!OccupancyMap || cell < 0)
        return -1;
    u16 word = OccupancyMap[cell];
    i32 index = word & OCC_INDEX_MASK;
    // The class bits say what the cell holds; the index bits name a boat slot or, for several
    // boats, a proximity grid cell.
    switch (word & OCC_CLASS_MASK) {
    case OCC_ONE_BOAT: return index;
    case OCC_SEVERAL_BOATS: {
        // A fort ball names a town, not a boat: the first listed boat.
        const ProximityCell& listed = ProximityGrid.cells[index];
        // A boat's ball skips its own shooter's slot, so it does not stop on the boat that fired
        // it when both share the cell.
        for (i32 k = 0; k < listed.count && k < PROXIMITY_SLOTS; ++k)
            if (IsFortBall(ball) || listed.slots[k] != ball.shooter)
                return listed.slots[k];
        return -1;
    }
    default: return -1;
    }
}

i32 Canball_Move(i32 index)
{
    if (!IsBall(index))
        return 0;
    CannonballRecord& ball = CannonballTable.balls[index];
    // Wide sums: a saved game's record may hold any numbers.
    i64 x = static_cast<i64>(ball.x) + ball.vx, y = static_cast<i64>(ball.y) + ball.vy;
    if (x < 0 || y < 0 || x >= MapPixelWidth || y >= MapPixelHeight) {
        Canball_Remove(index);
        return 0;
    }
    ball.x = static_cast<i32>(x);
    ball.y = static_cast<i32>(y);
    i32 cell = CellOf(ball);
    // Saturates so a huge saved age cannot overflow.
    if (ball.age < INT_MAX)
        ++ball.age;
    // The trail is drawn only over cells with a nonzero fog sight count, and never for crockery.
    if (ball.kind != BALL_CROCKERY && Fow_SightCount(ball.x >> 5, ball.y >> 5) != 0)
        Pixel_Add(ball.x, ball.y, BALL_TRAIL_COLOUR);
    // From BALL_HIT_AGE on, or once the shooter is replaced, the ball only flies until UpdateAll
    // lands it.
    if (ball.age >= BALL_HIT_AGE || ShooterReplaced(ball))
        return 1;
    i32 slot = BoatInCell(ball, cell);
    if (slot < 0 || !Canball_IsValidTarget(index, slot))
        return 1;
    // A hit removes the ball at once: it never lands.
    Canball_HitBoat(index, slot);
    Canball_Remove(index);
    return 0;
}

void Canball_UpdateAll()
{
    // Keeps the walk inside the array.
    if (CannonballTable.last >= BALL_TABLE_SIZE)
        CannonballTable.last = BALL_TABLE_SIZE - 1;   // a bad saved game
    // A ball moved into slot i by a removal came from a higher index, already handled this tick.
    // Move returns 1 only while the ball still sits at i, so reading it afterward is valid.
    for (i32 i = CannonballTable.last; i >= 0; --i)
        if (Canball_Move(i) && CannonballTable.balls[i].age >= CannonballTable.balls[i].lifetime)
            Canball_Land(i);
}

// ---------------------------------------------------------------------------
// Hits

i32 Canball_IsValidTarget(i32 index, i32 slot)
{
    // Same nation is never a target; fort balls carry the town owner's nation.
    const BoatRecord* boat = Boattab_Boat(slot);
    if (!IsBall(index) || !boat)
        return 0;
    if (CannonballTable.balls[index].shooterNation == boat->nation)
        return 0;
    // Engagements are stored plus one, 0 meaning none, and the town engagement is checked in place
    // of the boat one when both are set. An engaged boat is a target only while
    // AboEngage_IsResolving gives 0 or less for it.
    i32 engagement = boat->townEngagement != 0 ? boat->townEngagement : boat->boatEngagement;
    if (engagement != 0)
        return AboEngage_IsResolving(engagement - 1) <= 0;
    return 1;
}

static void EffectAt(i32 kind, i32 loops, SpritePos* follow, i32 x, i32 y, i32 nation)
{
    // With no array for the plane, no effect is made.
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(BALL_EFFECT_PLANE, &array, &capacity);
    if (array)
        Effect_CreateKind(array, BALL_EFFECT_PLANE, follow, nullptr, x, y, kind, 1, loops, nation);
}

// Damage a hit does: the setting (never below 0) times the multiplier.
static i32 DamageOf(i32 kind, i32 m)
{
    // Fort balls index the normal damage. A setting of 3 with multiplier 4 gives 12; the i64
    // product caps at INT_MAX.
    i32 base = CanballSettings.damage[kind < BALL_FORTRESS ? kind : BALL_NORMAL];
    i64 d = static_cast<i64>(base < 0 ? 0 : base) * m;
    return d > INT_MAX ? INT_MAX : static_cast<i32>(d);
}

static i32 Multiplier(const CannonballRecord& ball)
{
    // A boat with 35 cannons gives 3; 15 or fewer give 1, since any result below 2, 0 included,
    // becomes 1.
    i32 m = IsFortBall(ball) ? Building_FortressCannons(0) / 48 : ball.shooterCannons / 10;
    return m < 2 ? 1 : m;
}

static void DamageByKind(i32 slot, i32 kind, i32 d)
{
    // Normal and fort balls both strike the hull and a random normal part; chain strikes sails,
    // explosive the hull and a random explosive part, crockery the men.
    switch (kind) {
    case BALL_NORMAL:
    case BALL_FORTRESS:
        Boat_ApplyDamage(slot, DAMAGE_HULL, d);
        Boat_DamageRandomNormal(slot, d);
        break;
    case BALL_CHAIN: Boat_ApplyDamage(slot, DAMAGE_SAILS, d); break;
    case BALL_EXPLOSIVE:
        Boat_ApplyDamage(slot, DAMAGE_HULL, d);
        Boat_DamageRandomExplosive(slot, d);
        break;
    case BALL_CROCKERY: Boat_ApplyDamage(slot, DAMAGE_MEN, d); break;
    default: break;
    }
}

void Canball_HitBoat(i32 index, i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!IsBall(index) || !boat)
        return;
    // A copy, so the fields stay the same for the rest of the hit whatever the calls below do to
    // the table.
    const CannonballRecord ball = CannonballTable.balls[index];
    bool fort = IsFortBall(ball);
    if (!fort) {
        // Checked only for boat balls: a fort ball's shooter is a town index, which could equal a
        // boat slot number.
        if (static_cast<u32>(slot) == ball.shooter)
            return;
        boat->lastAttacker = ball.shooterNation;
    }
    SndEvent_PlayEffectAtWorld(3, 2, 0, boat->head.x, boat->head.y);
    EffectAt(BALL_HIT_EFFECT, 1, &boat->head, 0, 0, boat->nation);
    DamageByKind(slot, ball.kind, DamageOf(ball.kind, Multiplier(ball)));
    // The slot is fetched again: when damage leaves no boat there, no alert is raised, and fort
    // hits raise none either.
    if (fort || !Boattab_Boat(slot))
        return;
    Alert_BoatAttacked(slot, static_cast<i32>(ball.shooter));
    if (boat->nation == PlayerNation)
        Boat_MarkUnderFire(slot);
}

// ---------------------------------------------------------------------------
// Landing

static i32 AttackGroupOf(const CannonballRecord& ball)
{
    // -1 for fort balls and for a shooter slot that is empty or holds a newer boat.
    if (IsFortBall(ball))
        return -1;
    const BoatRecord* boat = Boattab_Boat(static_cast<i32>(ball.shooter));
    return boat && boat->head.owner == ball.shooterSerial ? boat->attackGroup : -1;
}

// Cells name towns up to 127; only the map's towns have records.
static i32 TownOfCell(MapCell v)
{
    u32 town = Cell_Id(v);
    return town < static_cast<u32>(MapTownCount) ? static_cast<i32>(town) : -1;
}

// The effect and sound play over any fortress cell; the alert and damage need a town with a
// record.
static void LandOnFortress(const CannonballRecord& ball, MapCell v)
{
    EffectAt(BALL_IMPACT_EFFECT, 3, nullptr, ball.x, ball.y, 0);
    SndEvent_PlayEffectAtWorld(3, 1, 0, ball.x, ball.y);
    i32 town = TownOfCell(v);
    if (town < 0)
        return;
    Alert_TownAttacked(town, ball.shooterNation, AttackGroupOf(ball));
    Building_HitFortress(town, ball.kind, ball.shooterNation);
}

// The sound plays about one landing in two. Only drydocks and lighthouses take damage and raise
// the alert.
static void LandOnBuilding(const CannonballRecord& ball, MapCell v)
{
    EffectAt(BALL_IMPACT_EFFECT, 3, nullptr, ball.x, ball.y, 0);
    if (Util_Random(2) == 0)
        SndEvent_PlayEffectAtWorld(3, 1, 0, ball.x, ball.y);
    i32 town = TownOfCell(v);
    u32 kind = Cell_Kind(v);
    if (town < 0 || (kind != CELL_KIND_DRYDOCK && kind != CELL_KIND_LIGHTHOUSE))
        return;
    Alert_TownAttacked(town, ball.shooterNation, AttackGroupOf(ball));
    if (kind == CELL_KIND_DRYDOCK)
        Building_HitDrydock(town, ball.kind, ball.shooterNation);
    else
        Building_HitLighthouse(town, ball.kind, ball.shooterNation);
}

// Crockery lands with no effect; outside the sea section an impact shows instead of a splash.
static void LandOnWater(const CannonballRecord& ball, MapCell v)
{
    if (ball.kind == BALL_CROCKERY)
        return;
    if ((v & CELL_SECTION_MASK) != CELL_SEA_SECTION) {
        EffectAt(BALL_IMPACT_EFFECT, 3, nullptr, ball.x, ball.y, 0);
        return;
    }
    EffectAt(BALL_SPLASH_EFFECT, 1, nullptr, ball.x, ball.y, 0);
    if (Util_Random(2) == 0)
        SndEvent_PlayEffectAtWorld(3, 0, 0, ball.x, ball.y);
}

void Canball_Land(i32 index)
{
    if (!IsBall(index))
        return;
    const CannonballRecord ball = CannonballTable.balls[index];
    i32 cell = CellOf(ball);
    if (cell >= 0 && MapGrid && OccupancyMap) {
        MapCell v = MapGrid[cell];
        u16 word = OccupancyMap[cell];
        // A replaced shooter's ball over a boat, fortress or building lands as if on empty water.
        // A cell of several boats matches no case and lands with no effect.
        u16 kind = ShooterReplaced(ball) ? static_cast<u16>(OCC_FREE) : static_cast<u16>(word & OCC_CLASS_MASK);
        i32 slot = word & OCC_INDEX_MASK;
        switch (kind) {
        case OCC_FORTRESS: LandOnFortress(ball, v); break;
        case OCC_ONE_BOAT:
            if (Canball_IsValidTarget(index, slot))
                Canball_HitBoat(index, slot);
            break;
        case OCC_FREE: LandOnWater(ball, v); break;
        case OCC_BUILDING: LandOnBuilding(ball, v); break;
        default: break;
        }
    }
    // Removed in every case, including balls off the map.
    Canball_Remove(index);
}

// ---------------------------------------------------------------------------
// Saved-game form

template <class Cursor, class Record> static void BallFields(Cursor c, Record& r)
{
    // The call order is the saved order, 41 bytes in all; reordering it changes the saved format.
    c(r.x)(r.y)(r.shooterSerial)(r.shooterCannons)(r.shooterNation)(r.spare)(r.vx)(r.vy)(r.lifetime)(r.age)(r.shooter)(r.kind);
}

void Canball_PackRecord(const CannonballRecord* ball, u8* out)
{
    BallFields(PackCursor{out}, *ball);
}

void Canball_UnpackRecord(const u8* in, CannonballRecord* ball)
{
    *ball = {};
    // The record is cleared first, so padding holds zeros.
    BallFields(UnpackCursor{in}, *ball);
}
