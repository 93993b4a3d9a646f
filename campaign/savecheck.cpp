/*
 * Checks the decoded records of a saved game against a table of ranges and names the first field
 * found outside its range, or returns null when all hold. SaveCheck_FirstBadField points a Records
 * at the input, fills its map-dependent limits, unpacks the nation, engagement, ball, shot and
 * order records, then runs every row of Rules in table order and finally walks the boat free list.
 * Each row names a record set, an accessor that yields one field as a double, an element count and
 * two bounds. A bound is either a constant or a limit of the mission's map plus an offset. The
 * limits and the unpacked vectors must be filled before any row runs, because bounds read
 * Records::limit and several accessors read the vectors.
 */
#include "campaign/savecheck.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/character.h"
#include "campaign/construction.h"
#include "campaign/gamesnapshot.h"
#include "campaign/item.h"
#include "campaign/nation.h"
#include "campaign/obj.h"
#include "campaign/town.h"
#include "engine/config.h"
#include "interface/dash.h"
#include "sea/armada.h"
#include "sea/bgtir.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/canball.h"
#include "sea/fort.h"
#include "sea/order.h"
#include "sea/reload.h"
#include "sea/route.h"
#include "sea/select.h"
#include "sea/view.h"
#include "sea/wind.h"
#include "sea/world.h"

namespace {

// ---------------------------------------------------------------------------
// The records, as the rules read them

i32 WordAt(const u8* data, size_t at)
{
    // Copies the four bytes instead of casting the pointer, so a word at any offset of a packed
    // record can be read without an alignment requirement. The bytes are taken in the host's
    // order.
    i32 value;
    std::memcpy(&value, data + at, 4);
    return value;
}
// Same as WordAt, for a float stored in four bytes.
float FloatAt(const u8* data, size_t at)
{
    float value;
    std::memcpy(&value, data + at, 4);
    return value;
}

// Where the rules find the fields of records kept packed in the file.
enum : u32 {
    // Armada field offsets chain from the name. The nation is one byte, then the x, y and
    // boat-count words follow. The boat types come only after the count word and ARMADA_BOATS
    // names. Each slot entry takes 8 bytes, where a type takes 4.
    ARMADA_NATION_AT = ARMADA_NAME_SIZE,
    ARMADA_X_AT = ARMADA_NATION_AT + 1,
    ARMADA_Y_AT = ARMADA_X_AT + 4,
    ARMADA_NUMBER_AT = ARMADA_Y_AT + 4,
    ARMADA_TYPES_AT = ARMADA_NUMBER_AT + 4 + ARMADA_BOATS * ARMADA_NAME_SIZE,
    ARMADA_SLOTS_AT = ARMADA_TYPES_AT + 4 * ARMADA_BOATS,
    ARMADA_CHARACTER_AT = ARMADA_SLOTS_AT + 8 * ARMADA_BOATS,
    ARMADA_ITEM_AT = ARMADA_CHARACTER_AT + 4,
    ARMADA_SCENARIO_AT = ARMADA_ITEM_AT + 4,
    CHARACTER_NATION_AT = CHARACTER_NAME_SIZE + 8,
    CONSTRUCTION_SLOT_BYTES = 12,
    OBJECTIVE_BYTES = sizeof(ObjectiveRecord),
    OBJECTIVE_WORDS = OBJECTIVE_BYTES / 4,
};
// Ties the offsets above to the serialised size. If a field is added or resized before the
// scenario word, this sum no longer matches and compilation stops until the offsets are updated.
static_assert(ARMADA_SCENARIO_AT + 4 + 1 + 4 + ARMADA_PERCENT_GOODS + 12 + 4 * ARMADA_BOATS ==
              ArmadaSerialisedBytes, "the armada's saved fields in order");

// How far a gun may lie from its boat's centre.
constexpr i32 GunOffsetReach = 4 * WORLD_CELL_PIXELS;

// The file's records in the form the rules read, each unpacked once.
struct Records {
    // in is borrowed, not owned, and must outlive the check. limit is indexed by Limit values and
    // holds only the slots that ComputeLimits fills.
    const SaveCheckInput* in;
    std::vector<NationRecord> nations;
    std::vector<BoardingEngagement> engagements;
    std::vector<CannonballRecord> balls;
    std::vector<ShotQueueEntry> shots;
    std::vector<BoatOrder> orders;
    double limit[16];
};

// None of these accessors check bounds. Callers pass k below SetSize of the rule's set, and towns
// below mapTowns.
const BoatRecord& BoatOf(const Records& r, i32 slot) { return r.in->boats[slot]; }
const TownRecord& TownOf(const Records& r, i32 town) { return r.in->towns[town]; }
const u8* ArmadaAt(const Records& r, i32 a)
{
    // Armada a lies in the snapshot at SNAP_ARMADAS plus a times ARMADA_SAVED_BYTES. The rules
    // read only the described part of that stride, whose layout is given by the offsets above.
    return r.in->snapshot + SNAP_ARMADAS + static_cast<size_t>(a) * ARMADA_SAVED_BYTES;
}
const u8* ObjectiveAt(const u8* table, i32 o)
{
    return table + static_cast<size_t>(o) * OBJECTIVE_BYTES;
}

// ---------------------------------------------------------------------------
// Bounds: a constant, or a size of the mission's map plus an offset

enum Limit : u8 {
    // Each value indexes Records::limit. L_ZERO is filled with 0, so a constant bound is simply
    // its offset.
    L_ZERO,
    L_MAP_X_PIXELS,   // width in pixels
    L_MAP_Y_PIXELS,
    L_MAP_X_CELLS,
    L_MAP_Y_CELLS,
    L_MAP_CELLS,      // width x height
    L_MAP_TOWNS,
    L_BOAT_TYPES,
    L_SCROLL_X,       // the view's last scroll cell
    L_SCROLL_Y,
    L_ISLAND_SPAN,    // the larger side in pixels
};

// A bound's value is limit[base] + offset, evaluated when a rule runs against the loaded mission's
// map.
struct Bound {
    Limit base;
    double offset;
};
constexpr Bound K(double v) { return {L_ZERO, v}; }
constexpr Bound At(Limit base, double offset = 0) { return {base, offset}; }

// Counters lie in [-SAVE_COUNTER_LIMIT, SAVE_COUNTER_LIMIT - 1], a two's-complement-like span
// around zero.
constexpr Bound CounterLow = K(-SAVE_COUNTER_LIMIT);
constexpr Bound CounterHigh = K(SAVE_COUNTER_LIMIT - 1);
// A pixel position may lie up to SAVE_POSITION_MARGIN outside the map on either side. For example,
// the high x bound is the map width in pixels plus the margin.
constexpr Bound PixelLowX = K(-SAVE_POSITION_MARGIN), PixelHighX = At(L_MAP_X_PIXELS, SAVE_POSITION_MARGIN);
constexpr Bound PixelLowY = K(-SAVE_POSITION_MARGIN), PixelHighY = At(L_MAP_Y_PIXELS, SAVE_POSITION_MARGIN);
constexpr Bound LastBoat = K(BOAT_SLOTS - 1);

// Derives the limits from the map's size in cells. For instance, with cells of 32 pixels, a
// 64-by-48 map gives 2048 and 1536 pixels, 3072 cells, and an island span of 2048. Must run before
// any rule, since every bound reads these slots.
void ComputeLimits(Records* r)
{
    const SaveCheckInput& in = *r->in;
    const double w = in.mapWidth, h = in.mapHeight, cell = WORLD_CELL_PIXELS;
    // The view's scroll stops at the size minus its margin, never below
    // its first cell.
    auto scrollLast = [](i32 cells) {
        // For example, a map only a few cells wider than VIEW_LIMIT_MARGIN could give a last cell
        // below VIEW_SCROLL_MIN. It is raised to VIEW_SCROLL_MIN, so a scroll of that cell still
        // passes on small maps.
        i32 last = cells - VIEW_LIMIT_MARGIN;
        return static_cast<double>(last < VIEW_SCROLL_MIN ? i32{VIEW_SCROLL_MIN} : last);
    };
    r->limit[L_ZERO] = 0;
    r->limit[L_MAP_X_PIXELS] = w * cell;
    r->limit[L_MAP_Y_PIXELS] = h * cell;
    r->limit[L_MAP_X_CELLS] = w;
    r->limit[L_MAP_Y_CELLS] = h;
    r->limit[L_MAP_CELLS] = w * h;
    r->limit[L_MAP_TOWNS] = in.mapTowns;
    r->limit[L_BOAT_TYPES] = BoatTypeCount;
    r->limit[L_SCROLL_X] = scrollLast(in.mapWidth);
    r->limit[L_SCROLL_Y] = scrollLast(in.mapHeight);
    // Island points are checked against the larger side of the map, so a square bound fits both
    // axes.
    r->limit[L_ISLAND_SPAN] = (w > h ? w : h) * cell;
}

// ---------------------------------------------------------------------------
// The sets of records a rule runs over

enum RecordSet : u8 {
    // Which records a row of the table runs over. SetSize gives how many there are, and InSet
    // skips the ones a row does not apply to.
    LIVE_BOATS,
    MAP_TOWNS,
    MAP_BUILDINGS,        // town x 4 + kind
    NATIONS,
    ARMADAS,
    DESCRIBED_ARMADAS,    // a boat count given
    ENGAGEMENTS,
    ACTIVE_ENGAGEMENTS,
    BALLS_IN_FLIGHT,
    RELOADS_LISTED,
    SHOTS_QUEUED,
    SNAPSHOT,
    CONSTRUCTION,
    ISLANDS,
    SNAPSHOT_OBJECTIVES,
    CHUNK_OBJECTIVES,
    ATTACK_GROUPS,
    ATTACK_MEMBERS,
    FORT_SHOTS,
    ROUTES,
    ROUTE_POINTS,
    CHARACTERS,
    SAVED_ORDERS,
    GAME,                 // the one-word chunks
};

// Fixed tables give their capacity. The ball, reload and shot sets give their last used index plus
// one, so a last index of -1 gives no records and their rows pass without reading anything.
// SNAPSHOT and GAME count one record, and their accessors ignore k. ATTACK_GROUPS and
// ATTACK_MEMBERS leave one nation out of the count.
i32 SetSize(const Records& r, RecordSet set)
{
    const SaveCheckInput& in = *r.in;
    switch (set) {
    case LIVE_BOATS: return BOAT_SLOTS;
    case MAP_TOWNS: return in.mapTowns;
    case MAP_BUILDINGS: return in.mapTowns * BUILDING_KINDS;
    case NATIONS: return NATION_COUNT;
    case ARMADAS:
    case DESCRIBED_ARMADAS: return ARMADA_RECORDS;
    case ENGAGEMENTS:
    case ACTIVE_ENGAGEMENTS: return ENGAGEMENT_SLOTS;
    case BALLS_IN_FLIGHT: return in.ballLast + 1;
    case RELOADS_LISTED: return in.reloadLast + 1;
    case SHOTS_QUEUED: return in.shotLast + 1;
    case CONSTRUCTION: return CONSTRUCTION_SLOTS;
    case ISLANDS: return WORLD_ISLAND_TABLE;
    case SNAPSHOT_OBJECTIVES:
    case CHUNK_OBJECTIVES: return OBJ_NATIONS * OBJ_PER_NATION;
    case ATTACK_GROUPS: return (NATION_COUNT - 1) * NATION_ATTACK_GROUPS;
    case ATTACK_MEMBERS: return (NATION_COUNT - 1) * NATION_ATTACK_GROUPS * NATION_ATTACK_MEMBERS;
    case FORT_SHOTS: return FORT_SHOT_RECORDS;
    case ROUTES: return ROUTE_SLOTS;
    case ROUTE_POINTS: return static_cast<i32>(in.routePointCount);
    case CHARACTERS: return CHARACTER_RECORDS;
    case SAVED_ORDERS: return static_cast<i32>(r.orders.size());
    case SNAPSHOT:
    case GAME: return 1;
    }
    // Reached only for a value outside the enum; a set of zero records makes its rows hold
    // trivially.
    return 0;
}

// Only three sets filter. LIVE_BOATS skips free slots, DESCRIBED_ARMADAS keeps records whose boat
// count word is not negative, and ACTIVE_ENGAGEMENTS skips free engagements. The ARMADAS rows
// therefore check every armada record, described or not.
bool InSet(const Records& r, RecordSet set, i32 k)
{
    switch (set) {
    case LIVE_BOATS: return BoatOf(r, k).type != BOAT_FREE_TYPE;
    case DESCRIBED_ARMADAS: return WordAt(ArmadaAt(r, k), ARMADA_NUMBER_AT) >= 0;
    case ACTIVE_ENGAGEMENTS: return r.engagements[static_cast<size_t>(k)].state != ENGAGEMENT_FREE;
    default: return true;
    }
}

// ---------------------------------------------------------------------------
// The table: which field of which records, and its range

typedef double (*FieldValue)(const Records& r, i32 k, i32 e);

// value is called once for each record in the set and each element index from 0 to elements - 1.
// Every value must lie in [low, high] for the row to hold.
struct FieldRule {
    RecordSet set;
    const char* field;
    i32 elements;         // array fields: each element in turn
    FieldValue value;     // NaN is outside every range
    Bound low, high;
};

// Each macro expands to a captureless lambda, which converts to FieldValue. k is the record index
// and e the element index. The (void) casts only silence unused-variable warnings for rows that
// ignore them.
#define BOAT(expr) [](const Records& r, i32 k, i32 e) -> double { const BoatRecord& b = BoatOf(r, k); (void)e; return (expr); }
#define TOWN(expr) [](const Records& r, i32 k, i32 e) -> double { const TownRecord& t = TownOf(r, k); (void)e; return (expr); }
// Building k belongs to town k / BUILDING_KINDS, at kind k % BUILDING_KINDS. With four kinds, k =
// 9 is town 2, building 1.
#define BUILDING(expr) [](const Records& r, i32 k, i32 e) -> double { const BuildingRecord& b = TownOf(r, k / BUILDING_KINDS).buildings[k % BUILDING_KINDS]; (void)e; return (expr); }
#define NATION(expr) [](const Records& r, i32 k, i32 e) -> double { const NationRecord& n = r.nations[static_cast<size_t>(k)]; (void)e; return (expr); }
// An array field of an armada is read as consecutive words: element e sits at at + 4e from the
// record's start.
#define ARMADA(at) [](const Records& r, i32 k, i32 e) -> double { return WordAt(ArmadaAt(r, k), (at) + 4 * static_cast<size_t>(e)); }
#define ENGAGEMENT(expr) [](const Records& r, i32 k, i32 e) -> double { const BoardingEngagement& g = r.engagements[static_cast<size_t>(k)]; const EngagementDescription& d = g.description; (void)d; (void)e; return (expr); }
#define BALL(expr) [](const Records& r, i32 k, i32) -> double { const CannonballRecord& b = r.balls[static_cast<size_t>(k)]; return (expr); }
#define SHOT(expr) [](const Records& r, i32 k, i32) -> double { const ShotQueueEntry& s = r.shots[static_cast<size_t>(k)]; return (expr); }
#define ORDER(expr) [](const Records& r, i32 k, i32) -> double { const BoatOrder& o = r.orders[static_cast<size_t>(k)]; return (expr); }
// Reads word at + 4e of the snapshot itself. An array row such as "capacities" walks 26
// consecutive words from its start.
#define SNAP(at) [](const Records& r, i32, i32 e) -> double { return WordAt(r.in->snapshot, (at) + 4 * static_cast<size_t>(e)); }
// Reads the word at offset at + 4e within record k of a table whose records are bytes long,
// starting at base. base is evaluated inside the lambda, so it may name r.
#define WORD_OF(base, bytes, at) [](const Records& r, i32 k, i32 e) -> double { return WordAt(base, static_cast<size_t>(k) * (bytes) + (at) + 4 * static_cast<size_t>(e)); }
// Reads one named field of objective k through offsetof. OBJECTIVE reads word e of the same
// record, which lets one row cover every word as a counter.
#define OBJECTIVE_FIELD(base, name) [](const Records& r, i32 k, i32) -> double { return WordAt(ObjectiveAt(base, k), offsetof(ObjectiveRecord, name)); }
#define OBJECTIVE(base) [](const Records& r, i32 k, i32 e) -> double { return WordAt(ObjectiveAt(base, k), 4 * static_cast<size_t>(e)); }

// Positions in pixels: on the map, within the margin.
#define PIXEL_X(set, name, expr) {set, name, 1, expr, PixelLowX, PixelHighX}
#define PIXEL_Y(set, name, expr) {set, name, 1, expr, PixelLowY, PixelHighY}
// A counter row with any element count, bounded by CounterLow and CounterHigh.
#define COUNTER(set, name, elements, expr) {set, name, elements, expr, CounterLow, CounterHigh}

// Rows run in this order, and the first failing row's name is the one reported, so moving a row
// changes which name a damaged file gets. Later rows may depend on earlier ones: the engagement
// side counts are range-checked before the "engagement boats" row indexes the boat lists by them.
const FieldRule Rules[] = {
    // Boats: where they lie and are bound, how they sail, what they point at.
    PIXEL_X(LIVE_BOATS, "boat pixel x", BOAT(b.head.x)),
    PIXEL_Y(LIVE_BOATS, "boat pixel y", BOAT(b.head.y)),
    PIXEL_X(LIVE_BOATS, "boat position x", BOAT(b.position.x)),
    PIXEL_Y(LIVE_BOATS, "boat position y", BOAT(b.position.y)),
    PIXEL_X(LIVE_BOATS, "boat current target x", BOAT(b.currentTarget.x)),
    PIXEL_Y(LIVE_BOATS, "boat current target y", BOAT(b.currentTarget.y)),
    PIXEL_X(LIVE_BOATS, "boat given destination x", BOAT(b.givenDestination.x)),
    PIXEL_Y(LIVE_BOATS, "boat given destination y", BOAT(b.givenDestination.y)),
    PIXEL_X(LIVE_BOATS, "boat final destination x", BOAT(b.finalDestination.x)),
    PIXEL_Y(LIVE_BOATS, "boat final destination y", BOAT(b.finalDestination.y)),
    PIXEL_X(LIVE_BOATS, "boat alternative goal x", BOAT(b.alternativeGoal.x)),
    PIXEL_Y(LIVE_BOATS, "boat alternative goal y", BOAT(b.alternativeGoal.y)),
    PIXEL_X(LIVE_BOATS, "boat order destination x", BOAT(b.orderDestination.x)),
    PIXEL_Y(LIVE_BOATS, "boat order destination y", BOAT(b.orderDestination.y)),
    PIXEL_X(LIVE_BOATS, "boat right aim x", BOAT(b.rightAim.x)),
    PIXEL_Y(LIVE_BOATS, "boat right aim y", BOAT(b.rightAim.y)),
    PIXEL_X(LIVE_BOATS, "boat left aim x", BOAT(b.leftAim.x)),
    PIXEL_Y(LIVE_BOATS, "boat left aim y", BOAT(b.leftAim.y)),
    {LIVE_BOATS, "boat waypoint x", BOAT_WAYPOINTS, BOAT(b.waypoints[e].x), PixelLowX, PixelHighX},
    {LIVE_BOATS, "boat waypoint y", BOAT_WAYPOINTS, BOAT(b.waypoints[e].y), PixelLowY, PixelHighY},
    {LIVE_BOATS, "boat direction x", 1, BOAT(b.direction.x), K(-2), K(2)},
    {LIVE_BOATS, "boat direction y", 1, BOAT(b.direction.y), K(-2), K(2)},
    {LIVE_BOATS, "boat separation x", 1, BOAT(b.separation.x), K(-WORLD_CELL_PIXELS), K(WORLD_CELL_PIXELS)},
    {LIVE_BOATS, "boat separation y", 1, BOAT(b.separation.y), K(-WORLD_CELL_PIXELS), K(WORLD_CELL_PIXELS)},
    {LIVE_BOATS, "boat heading", 1, BOAT(b.heading), K(0), K(HEADING_COUNT - 1)},
    {LIVE_BOATS, "boat target heading", 1, BOAT(b.targetHeading), K(0), K(HEADING_COUNT - 1)},
    {LIVE_BOATS, "boat speed", 1, BOAT(b.speed), K(0), K(BOATMOVE_MAX_SPEED)},
    {LIVE_BOATS, "boat sail level", 1, BOAT(b.sailLevel), K(0), K(2)},
    {LIVE_BOATS, "boat sail setting", 1, BOAT(b.sailSetting), K(0), K(2)},
    COUNTER(LIVE_BOATS, "boat sail ticks", 1, BOAT(b.sailTicks)),
    COUNTER(LIVE_BOATS, "boat sail ticks target", 1, BOAT(b.sailTicksTarget)),
    {LIVE_BOATS, "boat motion state", 1, BOAT(b.motionState), K(0), K(MOTION_SIDESTEP)},
    {LIVE_BOATS, "boat rock amplitude", 1, BOAT(b.rockAmplitude), K(0), K(2)},
    {LIVE_BOATS, "boat rock phase", 1, BOAT(b.rockPhase), K(-2), K(2)},
    {LIVE_BOATS, "boat waypoint count", 1, BOAT(b.waypointCount), K(0), K(BOAT_WAYPOINTS)},
    {LIVE_BOATS, "boat occupied cell", BOAT_CELLS, BOAT(b.occupiedCells[e]), K(-1), At(L_MAP_CELLS, -1)},
    {LIVE_BOATS, "boat ammunition", 1, BOAT(b.ammunition), K(0), K(BALL_KINDS - 1)},
    {LIVE_BOATS, "boat damage class", 1, BOAT(b.damageClass), K(0), K(2)},
    {LIVE_BOATS, "boat last attacker", 1, BOAT(b.lastAttacker), K(-1), K(BOAT_NATIONS)},
    {LIVE_BOATS, "boat previous", 1, BOAT(b.prev), K(-1), LastBoat},
    {LIVE_BOATS, "boat nation previous", 1, BOAT(b.nationPrev), K(-1), LastBoat},
    {LIVE_BOATS, "boat last pushed behaviour", 1, BOAT(b.lastPushed), K(-1), K(BOAT_BEHAVIOURS - 1)},
    {LIVE_BOATS, "boat behaviour kind", BOAT_BEHAVIOURS, BOAT(b.behaviours[e].kind), K(0), K(BEHAVIOUR_MAX - 1)},
    {LIVE_BOATS, "boat chosen target", 1, BOAT(b.chosenTarget), K(-1), LastBoat},
    {LIVE_BOATS, "boat ordered target", 1, BOAT(b.orderedTarget), K(-1), LastBoat},
    {LIVE_BOATS, "boat nearest boat", 1, BOAT(b.nearestBoat), K(-1), LastBoat},
    {LIVE_BOATS, "boat place kind", 1, BOAT(b.placeKind), K(PLACE_OPEN_SEA), K(PLACE_DRYDOCK)},
    {LIVE_BOATS, "boat place town", 1, BOAT(b.placeIndex), K(-1), K(TOWN_SLOTS - 1)},
    {LIVE_BOATS, "boat boat engagement", 1, BOAT(b.boatEngagement), K(0), K(ENGAGEMENT_SLOTS)},
    {LIVE_BOATS, "boat town engagement", 1, BOAT(b.townEngagement), K(0), K(ENGAGEMENT_SLOTS)},
    {LIVE_BOATS, "boat armada", 1, BOAT(b.armada), K(-1), K(ARMADA_RECORDS - 1)},
    {LIVE_BOATS, "boat armada entry", 1, BOAT(b.armadaIndex), K(-1), K(ARMADA_BOATS - 1)},
    {LIVE_BOATS, "boat attack member", 1, BOAT(b.attackMember), K(-1), K(NATION_ATTACK_MEMBERS - 1)},
    {LIVE_BOATS, "boat command mode", 1, BOAT(b.commandMode), K(0), K(2)},
    {LIVE_BOATS, "boat attack group", 1, BOAT(b.attackGroup), K(-1), K(NATION_COUNT * NATION_ATTACK_GROUPS - 1)},
    PIXEL_X(LIVE_BOATS, "boat guard x", BOAT(b.guardX)),
    PIXEL_Y(LIVE_BOATS, "boat guard y", BOAT(b.guardY)),
    COUNTER(LIVE_BOATS, "boat stock", GOODS_COUNT, BOAT(b.stock[e])),
    // A hull never holds more than its type's full points, a signed byte.
    {LIVE_BOATS, "boat hull", 1, BOAT(b.hull), K(0), K(INT8_MAX)},
    COUNTER(LIVE_BOATS, "boat sails", 1, BOAT(b.sails)),
    COUNTER(LIVE_BOATS, "boat reload", 1, BOAT(b.reload)),
    COUNTER(LIVE_BOATS, "boat morale", 1, BOAT(b.morale)),
    COUNTER(LIVE_BOATS, "boat hit flash", 1, BOAT(b.hitFlash)),
    COUNTER(LIVE_BOATS, "boat countdown", 1, BOAT(b.countdown)),
    COUNTER(LIVE_BOATS, "boat order ticks", 1, BOAT(b.orderTicks)),
    COUNTER(LIVE_BOATS, "boat order steps", 1, BOAT(b.orderSteps)),
    COUNTER(LIVE_BOATS, "boat target seen frame", 1, BOAT(b.targetSeenFrame)),
    COUNTER(LIVE_BOATS, "boat sighting count", 1, BOAT(b.sightingCount)),
    COUNTER(LIVE_BOATS, "boat nearest distance", 1, BOAT(b.nearestDistance)),
    COUNTER(LIVE_BOATS, "boat target distance", 1, BOAT(b.targetDistance)),
    COUNTER(LIVE_BOATS, "boat crews and guns", 4, BOAT((&b.ownGuns)[e])),

    // Towns: cells on the map, harbour boxes inside it, their buildings.
    {MAP_TOWNS, "town x", 1, TOWN(t.x), K(0), At(L_MAP_X_CELLS, -1)},
    {MAP_TOWNS, "town y", 1, TOWN(t.y), K(0), At(L_MAP_Y_CELLS, -1)},
    {MAP_TOWNS, "town owner", 1, TOWN(t.owner), K(0), K(TOWN_OWNERS - 1)},
    {MAP_TOWNS, "town previous", 1, TOWN(t.prev), K(-1), At(L_MAP_TOWNS, -1)},
    {MAP_TOWNS, "town kind", 1, TOWN(t.kind), K(0), K(TOWN_KIND_LAIR + 3)},
    {MAP_TOWNS, "town orientation", 1, TOWN(t.orientation), K(0), K(TOWN_KIND_LAIR)},
    {MAP_TOWNS, "town market", 1, TOWN(t.marketIndex), K(-1), K(TOWN_SLOTS - 1)},
    {MAP_TOWNS, "town harbour x", 1, TOWN(t.harbourX), K(-1), At(L_MAP_X_CELLS)},
    {MAP_TOWNS, "town harbour y", 1, TOWN(t.harbourY), K(-1), At(L_MAP_Y_CELLS)},
    {MAP_TOWNS, "town harbour width", 1, TOWN(t.harbourW), K(-1), At(L_MAP_X_CELLS)},
    {MAP_TOWNS, "town harbour height", 1, TOWN(t.harbourH), K(-1), At(L_MAP_Y_CELLS)},
    {MAP_TOWNS, "town drydock boat", 1, TOWN(t.drydockBoat), K(-1), LastBoat},
    PIXEL_X(MAP_TOWNS, "town post x", TOWN(t.postPos.x)),
    PIXEL_Y(MAP_TOWNS, "town post y", TOWN(t.postPos.y)),
    PIXEL_X(MAP_TOWNS, "town flag x", TOWN(t.flagPos.x)),
    PIXEL_Y(MAP_TOWNS, "town flag y", TOWN(t.flagPos.y)),
    COUNTER(MAP_TOWNS, "town stock", TOWN_STOCKS, TOWN(t.stock[e])),
    COUNTER(MAP_TOWNS, "town stage length", 1, TOWN(t.stageLength)),
    COUNTER(MAP_TOWNS, "town fort reload", 1, TOWN(t.fortReload)),
    COUNTER(MAP_TOWNS, "town gun ready", TOWN_GUNS, TOWN(t.gunReady[e])),
    PIXEL_X(MAP_BUILDINGS, "building x", BUILDING(b.head.x)),
    PIXEL_Y(MAP_BUILDINGS, "building y", BUILDING(b.head.y)),
    {MAP_BUILDINGS, "building kind", 1, BUILDING(b.kind), K(0), K(BUILDING_KINDS - 1)},
    {MAP_BUILDINGS, "building state", 1, BUILDING(b.state), K(0), K(3)},
    {MAP_BUILDINGS, "building level", 1, BUILDING(b.level), K(-1), K(BUILDING_LEVELS - 1)},
    {MAP_BUILDINGS, "building town", 1, BUILDING(b.town), K(-1), At(L_MAP_TOWNS, -1)},
    COUNTER(MAP_BUILDINGS, "building work left", 1, BUILDING(b.workLeft)),
    COUNTER(MAP_BUILDINGS, "building repair left", 1, BUILDING(b.repairLeft)),
    COUNTER(MAP_BUILDINGS, "building health", 1, BUILDING(b.health)),

    // Nations: times are frames, home a pixel or none.
    {NATIONS, "nation reputation", 1, NATION(n.reputation), K(0), K(99)},
    {NATIONS, "nation boat count", 1, NATION(n.boatCount), K(0), K(BOAT_SLOTS)},
    {NATIONS, "nation home x", 1, NATION(n.homeX), K(-1), PixelHighX},
    {NATIONS, "nation home y", 1, NATION(n.homeY), K(-1), PixelHighY},
    {NATIONS, "nation attack pool", 1, NATION(n.attackGroupPool), K(NATION_NO_POOL), K(NATION_COUNT - 1)},
    COUNTER(NATIONS, "nation attack frequency", 1, NATION(n.attackFrequency)),
    COUNTER(NATIONS, "nation last attack", 1, NATION(n.lastAttackTime)),
    COUNTER(NATIONS, "nation gold on new boat", 1, NATION(n.goldOnNewBoat)),
    COUNTER(NATIONS, "nation multiply men", 1, NATION(n.multiplyMen)),
    COUNTER(NATIONS, "nation town taken time", NATION_COUNT, NATION(n.townTakenTime[e])),
    COUNTER(NATIONS, "nation boat taken time", NATION_COUNT, NATION(n.boatTakenTime[e])),
    COUNTER(NATIONS, "nation forget timer", NATION_COUNT, NATION(n.aggression[e].forgetTimer)),
    COUNTER(NATIONS, "nation act count", NATION_COUNT, NATION(n.aggression[e].actCount)),
    {NATIONS, "nation buildings health", 1, NATION(n.buildingsHealthMod), K(-SAVE_COUNTER_LIMIT), K(SAVE_COUNTER_LIMIT)},
    {NATIONS, "nation tactics ratio", 1, NATION(n.tacticsRatio), K(-SAVE_COUNTER_LIMIT), K(SAVE_COUNTER_LIMIT)},

    // Armadas: a place anywhere (off the map its boats never come), a
    // squadron to come of any nation the mission file can name (one that
    // names none is nation 0, whose boats are never built).
    COUNTER(ARMADAS, "armada x", 1, ARMADA(ARMADA_X_AT)),
    COUNTER(ARMADAS, "armada y", 1, ARMADA(ARMADA_Y_AT)),
    {ARMADAS, "armada boat count", 1, ARMADA(ARMADA_NUMBER_AT), K(-1), K(ARMADA_BOATS)},
    {ARMADAS, "armada boat type", ARMADA_BOATS, ARMADA(ARMADA_TYPES_AT), K(-1), At(L_BOAT_TYPES, -1)},
    {ARMADAS, "armada boat slot", ARMADA_BOATS, ARMADA(ARMADA_SLOTS_AT), K(-1), LastBoat},
    {ARMADAS, "armada character", 1, ARMADA(ARMADA_CHARACTER_AT), K(-1), K(CHARACTER_RECORDS - 1)},
    {ARMADAS, "armada item", 1, ARMADA(ARMADA_ITEM_AT), K(-1), K(ITEM_RECORDS - 1)},
    {DESCRIBED_ARMADAS, "armada nation",  1,
     [](const Records& r, i32 k, i32) -> double { return ArmadaAt(r, k)[ARMADA_NATION_AT]; }, K(0), K(BOAT_NATIONS)},

    // Engagements: a free record holds no boat; a live one its mode, its
    // sides' distinct boat slots and its town. A slot freed since the
    // engagement's last update (a boat sunk in this frame, or while drawing
    // is off) stays listed until the next update drops it.
    {ENGAGEMENTS, "engagement state", 1, ENGAGEMENT(g.state), K(ENGAGEMENT_FREE), K(ENGAGEMENT_OUTCOME)},
    {ENGAGEMENTS, "engagement side A count", 1, ENGAGEMENT(d.countA), K(0), K(ENGAGEMENT_MAX_BOATS)},
    {ENGAGEMENTS, "engagement side B count", 1, ENGAGEMENT(d.countB), K(0), K(ENGAGEMENT_MAX_BOATS)},
    {ENGAGEMENTS, "engagement total", 1, ENGAGEMENT(d.total - d.countA - d.countB), K(0), K(0)},
    {ENGAGEMENTS, "engagement boat count", 1, ENGAGEMENT(d.total), K(0), K(ENGAGEMENT_MAX_BOATS)},
    {ACTIVE_ENGAGEMENTS, "engagement mode", 1, ENGAGEMENT(g.mode), K(BOARDING_AUTOMATIC), K(BOARDING_TACTICAL)},
    {ACTIVE_ENGAGEMENTS, "engagement nation A", 1, ENGAGEMENT(d.nationA), K(1), K(BOAT_NATIONS)},
    {ACTIVE_ENGAGEMENTS, "engagement nation B", 1, ENGAGEMENT(d.nationB), K(0), K(BOAT_NATIONS)},
    {ACTIVE_ENGAGEMENTS, "engagement side nation", 2, ENGAGEMENT(e ? g.sideB.nation : g.sideA.nation), K(0), K(BOAT_NATIONS)},
    {ACTIVE_ENGAGEMENTS, "engagement town", 1, ENGAGEMENT(d.town), K(-1), At(L_MAP_TOWNS, -1)},
    {ACTIVE_ENGAGEMENTS, "engagement leading boat A", 1, ENGAGEMENT(g.leadA), K(-1), LastBoat},
    {ACTIVE_ENGAGEMENTS, "engagement leading boat B", 1, ENGAGEMENT(g.leadB), K(-1), LastBoat},
    {ACTIVE_ENGAGEMENTS, "engagement boats", 1,
     [](const Records& r, i32 k, i32) -> double {
         // Yields 1 only when every slot listed on either side lies in 0..BOAT_SLOTS-1 and appears
         // once, and 0 otherwise. The bounds K(1), K(1) then refuse a 0. For example, side A
         // holding {3, 5} and side B holding {5} finds bit 5 already set and yields 0.
         const EngagementDescription& d = r.engagements[static_cast<size_t>(k)].description;
         u64 seen = 0;
         for (i32 i = 0; i < d.countA + d.countB; ++i) {
             i32 slot = i < d.countA ? d.boatsA[i] : d.boatsB[i - d.countA];
             if (slot < 0 || slot >= BOAT_SLOTS || (seen >> slot & 1))
                 return 0;
             seen |= u64{1} << slot;
         }
         return 1;
     }, K(1), K(1)},
    COUNTER(ACTIVE_ENGAGEMENTS, "engagement countdown", 1, ENGAGEMENT(g.countdown)),
    COUNTER(ACTIVE_ENGAGEMENTS, "engagement stalled rounds", 1, ENGAGEMENT(g.stalledRounds)),
    COUNTER(ACTIVE_ENGAGEMENTS, "engagement crews", 8,
            ENGAGEMENT((&(e < 4 ? g.sideA : g.sideB).sailors)[e % 4])),
    {ACTIVE_ENGAGEMENTS, "engagement strength", 1, ENGAGEMENT(g.percent), K(0), K(100)},

    // Balls in flight, reload entries and queued shots.
    PIXEL_X(BALLS_IN_FLIGHT, "ball x", BALL(b.x)),
    PIXEL_Y(BALLS_IN_FLIGHT, "ball y", BALL(b.y)),
    {BALLS_IN_FLIGHT, "ball speed x", 1, BALL(b.vx), K(-WORLD_CELL_PIXELS), K(WORLD_CELL_PIXELS)},
    {BALLS_IN_FLIGHT, "ball speed y", 1, BALL(b.vy), K(-WORLD_CELL_PIXELS), K(WORLD_CELL_PIXELS)},
    {BALLS_IN_FLIGHT, "ball kind", 1, BALL(b.kind), K(0), K(BALL_KINDS - 1)},
    {BALLS_IN_FLIGHT, "ball shooter", 1, BALL(b.shooter), K(0), LastBoat},
    {BALLS_IN_FLIGHT, "ball shooter nation", 1, BALL(b.shooterNation), K(0), K(BOAT_NATIONS)},
    COUNTER(BALLS_IN_FLIGHT, "ball lifetime", 1, BALL(b.lifetime)),
    COUNTER(BALLS_IN_FLIGHT, "ball age", 1, BALL(b.age)),
    COUNTER(BALLS_IN_FLIGHT, "ball shooter cannons", 1, BALL(b.shooterCannons)),
    {RELOADS_LISTED, "reload boat", 1, WORD_OF(r.in->reloads, 4, 0), K(0), LastBoat},
    {SHOTS_QUEUED, "shot boat", 1, SHOT(s.slot), K(0), LastBoat},
    {SHOTS_QUEUED, "shot heading", 1, SHOT(s.heading), K(0), K(HEADING_COUNT - 1)},
    {SHOTS_QUEUED, "shot gun x", 1, SHOT(s.dx), K(-GunOffsetReach), K(GunOffsetReach)},
    {SHOTS_QUEUED, "shot gun y", 1, SHOT(s.dy), K(-GunOffsetReach), K(GunOffsetReach)},
    COUNTER(SHOTS_QUEUED, "shot range", 1, SHOT(s.range)),
    COUNTER(SHOTS_QUEUED, "shot delay", 1, SHOT(s.delay)),

    // Orders of the boats' behaviours: a kind of the order table.
    {SAVED_ORDERS, "order kind", 1, ORDER(o.kind), K(ORDER_NONE), K(ORDER_MAX - 1)},
    COUNTER(SAVED_ORDERS, "order duration", 1, ORDER(o.duration)),
    COUNTER(SAVED_ORDERS, "order words", 6, [](const Records& r, i32 k, i32 e) -> double {
        // The six words starting at status are read as one array from its address, one element per
        // e.
        return (&r.orders[static_cast<size_t>(k)].status)[e];
    }),

    // The snapshot's words.
    {SNAPSHOT, "difficulty", 1, SNAP(SNAP_DIFFICULTY), K(0), K(2)},
    {SNAPSHOT, "armada reserve", 1, SNAP(SNAP_ARMADA_RESERVE), K(0), K(BOAT_SLOTS - 1 + ARMADA_RECORDS * ARMADA_BOATS)},
    COUNTER(SNAPSHOT, "game-over countdown", 1, SNAP(SNAP_GAME_OVER)),
    {SNAPSHOT, "objective period", 1, SNAP(SNAP_OBJ_TIME), K(0), CounterHigh},
    COUNTER(SNAPSHOT, "aggression settings", 8, SNAP(SNAP_AG_VALUES)),
    COUNTER(SNAPSHOT, "decay times", 3, SNAP(SNAP_DECAY)),
    COUNTER(SNAPSHOT, "reputation settings", 8, SNAP(SNAP_REP_VALUES)),
    COUNTER(SNAPSHOT, "reputation times", 2, SNAP(SNAP_REPUTATION)),
    {SNAPSHOT, "mission town count", 1, SNAP(SNAP_TOWNS_NUMBER), K(0), K(TOWN_SLOTS)},
    {SNAPSHOT, "boarding start flag", 1, SNAP(SNAP_BOARDING_START), K(0), K(1)},
    COUNTER(SNAPSHOT, "boarding losses", 20 * 12, SNAP(SNAP_TABLO1)),
    {SNAPSHOT, "battle engagement", 1, SNAP(SNAP_BATTLE_WORDS), K(-1), K(ENGAGEMENT_SLOTS - 1)},
    COUNTER(SNAPSHOT, "capacities", 2 * 13, SNAP(SNAP_REPAIR_CAPACITY)),
    COUNTER(SNAPSHOT, "production period", 1, SNAP(SNAP_SETTINGS + 8)),
    COUNTER(SNAPSHOT, "production amounts", 4, SNAP(SNAP_SETTINGS + 12)),
    {SNAPSHOT, "production counter", 1, SNAP(SNAP_SETTINGS + 28), K(0), CounterHigh},
    {SNAPSHOT, "current selected boat", 1, SNAP(SNAP_PANEL_WORDS), K(-1), K(SELECTION_SIZE - 1)},
    {SNAPSHOT, "path-finders per frame", 1, SNAP(SNAP_PANEL_WORDS + 24), K(0), CounterHigh},
    {SNAPSHOT, "view scroll x", 1, SNAP(SNAP_SCROLL), K(0), At(L_SCROLL_X)},
    {SNAPSHOT, "view scroll y", 1, SNAP(SNAP_SCROLL + 4), K(0), At(L_SCROLL_Y)},
    {SNAPSHOT, "partner boat", DASH_PARTNERS, SNAP(SNAP_PARTNERS), K(-1), LastBoat},
    {CONSTRUCTION, "construction steps", 1, WORD_OF(r.in->snapshot + SNAP_CONSTRUCTION + 4, CONSTRUCTION_SLOT_BYTES, 0),
     K(0), K(CONSTRUCTION_MAX_STEPS)},
    {CONSTRUCTION, "construction progress", 1,
     [](const Records& r, i32 k, i32) -> double {
         // The construction block starts 4 bytes past SNAP_CONSTRUCTION. Each slot takes 12 bytes:
         // a step word, then this float at offset 4. A NaN progress fails its range.
         return FloatAt(r.in->snapshot + SNAP_CONSTRUCTION + 4, static_cast<size_t>(k) * CONSTRUCTION_SLOT_BYTES + 4);
     }, K(-1), K(CONSTRUCTION_MAX_STEPS + 1)},
    {ISLANDS, "island point", 2, WORD_OF(r.in->snapshot + SNAP_ISLANDS, SNAP_ISLAND_BYTES, 0),
     K(-1), At(L_ISLAND_SPAN, SAVE_POSITION_MARGIN)},

    // Objectives, in the snapshot and in their own chunk: codes of their
    // tables, parameters that count.
    {SNAPSHOT_OBJECTIVES, "objective realization code", 1, OBJECTIVE_FIELD(r.in->snapshot + SNAP_OBJECTIVES, realizationCode), K(-1), K(REAL_COUNT - 1)},
    {SNAPSHOT_OBJECTIVES, "objective activation code", 1, OBJECTIVE_FIELD(r.in->snapshot + SNAP_OBJECTIVES, activationCode), K(-1), K(ACT_COUNT - 1)},
    {SNAPSHOT_OBJECTIVES, "objective reward code", 1, OBJECTIVE_FIELD(r.in->snapshot + SNAP_OBJECTIVES, reward), K(-1), K(REW_COUNT - 1)},
    COUNTER(SNAPSHOT_OBJECTIVES, "objective words", OBJECTIVE_WORDS, OBJECTIVE(r.in->snapshot + SNAP_OBJECTIVES)),
    {CHUNK_OBJECTIVES, "objective realization code", 1, OBJECTIVE_FIELD(r.in->objectives, realizationCode), K(-1), K(REAL_COUNT - 1)},
    {CHUNK_OBJECTIVES, "objective activation code", 1, OBJECTIVE_FIELD(r.in->objectives, activationCode), K(-1), K(ACT_COUNT - 1)},
    {CHUNK_OBJECTIVES, "objective reward code", 1, OBJECTIVE_FIELD(r.in->objectives, reward), K(-1), K(REW_COUNT - 1)},
    COUNTER(CHUNK_OBJECTIVES, "objective words", OBJECTIVE_WORDS, OBJECTIVE(r.in->objectives)),

    // The pools' records: towns, groups and boats they name.
    {ATTACK_GROUPS, "attack group towns", 2, WORD_OF(r.in->attackGroups, sizeof(AttackGroupRecord), sizeof(PoolLink)),
     K(-1), K(TOWN_SLOTS - 1)},
    {ATTACK_GROUPS, "attack group member pool", 1,
     WORD_OF(r.in->attackGroups, sizeof(AttackGroupRecord), offsetof(AttackGroupRecord, memberPool)),
     K(0), K(NATION_COUNT * NATION_ATTACK_GROUPS - 1)},
    {ATTACK_MEMBERS, "attack member boat", 1,
     WORD_OF(r.in->attackMembers, sizeof(AttackMemberRecord), offsetof(AttackMemberRecord, boat)), K(-1), LastBoat},
    {FORT_SHOTS, "fort shot town", 1, WORD_OF(r.in->fortShots, sizeof(FortShot), offsetof(FortShot, town)),
     K(-1), K(TOWN_SLOTS - 1)},
    {FORT_SHOTS, "fort shot direction", FORT_GUNS,
     WORD_OF(r.in->fortShots, sizeof(FortShot), offsetof(FortShot, direction)), K(-1), K(FORT_DIRECTIONS - 1)},
    COUNTER(FORT_SHOTS, "fort shot delay", 1, WORD_OF(r.in->fortShots, sizeof(FortShot), offsetof(FortShot, delay))),
    COUNTER(FORT_SHOTS, "fort shot distance", FORT_GUNS,
            WORD_OF(r.in->fortShots, sizeof(FortShot), offsetof(FortShot, distance))),
    {ROUTE_POINTS, "road point kind", 1, WORD_OF(r.in->routePoints, sizeof(RoutePoint), 0),
     K(ROUTE_POINT_POSITION), K(ROUTE_POINT_BOAT)},
    COUNTER(ROUTE_POINTS, "road point words", 2, WORD_OF(r.in->routePoints, sizeof(RoutePoint), 4)),
    {CHARACTERS, "character nation", 1,
     [](const Records& r, i32 k, i32) -> double {
         // The nation is a single byte at CHARACTER_NATION_AT within each CHARACTER_SAVED_BYTES
         // record, past the name and 8 more bytes.
         return r.in->characters[static_cast<size_t>(k) * CHARACTER_SAVED_BYTES + CHARACTER_NATION_AT];
     }, K(0), K(NATION_COUNT - 1)},

    // The one-word chunks.
    {GAME, "frame counter", 1, [](const Records& r, i32, i32) -> double { return r.in->frame; }, K(0), CounterHigh},
    {GAME, "wind strength", 1, [](const Records& r, i32, i32) -> double { return r.in->windStrength; },
     K(0), K(WIND_MAX_STRENGTH)},
    {GAME, "wind direction", 1, [](const Records& r, i32, i32) -> double { return r.in->windDirection; },
     K(0), K(HEADING_COUNT - 1)},
};

#undef BOAT
#undef TOWN
#undef BUILDING
#undef NATION
#undef ARMADA
#undef ENGAGEMENT
#undef BALL
#undef SHOT
#undef ORDER
#undef SNAP
#undef WORD_OF
#undef OBJECTIVE
#undef OBJECTIVE_FIELD
#undef PIXEL_X
#undef PIXEL_Y
#undef COUNTER

// Evaluated once per rule. limit must already be filled by ComputeLimits.
double BoundValue(const Records& r, Bound b)
{
    return r.limit[b.base] + b.offset;
}

// NaN fails both comparisons, an infinity the one on its side.
bool RuleHolds(const Records& r, const FieldRule& rule)
{
    // The comparison is written negated, so a NaN, which fails both comparisons, is refused. The
    // loop stops at the first value outside the range, which makes the table's order decide what
    // is reported.
    double low = BoundValue(r, rule.low), high = BoundValue(r, rule.high);
    i32 records = SetSize(r, rule.set);
    for (i32 k = 0; k < records; ++k) {
        if (!InSet(r, rule.set, k))
            continue;
        for (i32 e = 0; e < rule.elements; ++e) {
            double v = rule.value(r, k, e);
            if (!(v >= low && v <= high))
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Lists the rows cannot say: the boat free list

// -1 only when every slot is taken; otherwise a free slot, and the chain
// through the free slots' links holds each of them once.
bool FreeListIsSound(const Records& r)
{
    // The list head is the snapshot word at SNAP_PANEL_WORDS + 20, and each free slot's next field
    // links to the following one. With no free slot, the head is -1, the walk is empty, and 0 == 0
    // holds.
    i32 head = WordAt(r.in->snapshot, SNAP_PANEL_WORDS + 20);
    i32 freeSlots = 0;
    for (i32 s = 0; s < BOAT_SLOTS; ++s)
        freeSlots += BoatOf(r, s).type == BOAT_FREE_TYPE;
    u64 seen = 0;
    i32 length = 0;
    // Each step must land on a free slot not yet visited. A cycle therefore fails at its first
    // repeat instead of looping, and a link to a live boat or out of range fails at once. For
    // example, free slots 4 and 7 chained 4 → 7 → -1 give length 2, which holds; had 7 linked back
    // to 4, the seen bit would refuse it.
    for (i32 at = head; at != -1; at = BoatOf(r, at).next) {
        if (at < 0 || at >= BOAT_SLOTS || BoatOf(r, at).type != BOAT_FREE_TYPE || (seen >> at & 1))
            return false;
        seen |= u64{1} << at;
        ++length;
    }
    // The length must match the count, so a chain that ends early and leaves a free slot off the
    // list is refused too.
    return length == freeSlots;
}

// Nations, engagements and balls are decoded from their serialised strides by their modules' own
// unpackers. The shot queue is copied whole, byte for byte, though only the first shotLast + 1
// entries are checked.
void Unpack(Records* r)
{
    const SaveCheckInput& in = *r->in;
    r->nations.resize(NATION_COUNT);
    for (i32 n = 0; n < NATION_COUNT; ++n)
        Nation_UnpackRecord(in.nations + static_cast<size_t>(n) * NATION_SAVED_BYTES,
                            &r->nations[static_cast<size_t>(n)]);
    r->engagements.resize(ENGAGEMENT_SLOTS);
    for (i32 e = 0; e < ENGAGEMENT_SLOTS; ++e)
        AboEngage_UnpackRecord(in.engagements + static_cast<size_t>(e) * EngagementSerialisedBytes,
                               &r->engagements[static_cast<size_t>(e)]);
    r->balls.resize(BALL_TABLE_SIZE);
    for (i32 b = 0; b < BALL_TABLE_SIZE; ++b)
        Canball_UnpackRecord(in.balls + static_cast<size_t>(b) * CANNONBALL_SAVED_BYTES,
                             &r->balls[static_cast<size_t>(b)]);
    r->shots.resize(SHOT_QUEUE_SIZE);
    std::memcpy(r->shots.data(), in.shots, sizeof(ShotQueueEntry) * SHOT_QUEUE_SIZE);
    // Each order's own fields, whichever boat it belongs to.
    r->orders.resize(in.orderCount);
    if (in.orderCount)
        std::memcpy(r->orders.data(), in.orders, sizeof(BoatOrder) * in.orderCount);
}

} // namespace

// Returns the table's string for the first failing row, "boat free list", or null when everything
// holds. Each is a literal with static storage, so the pointer stays valid after the call. The
// limits and unpacking must come first, since the rows read both, and the free list is walked only
// after every row has held.
const char* SaveCheck_FirstBadField(const SaveCheckInput& in)
{
    Records r;
    r.in = &in;
    ComputeLimits(&r);
    Unpack(&r);
    for (const FieldRule& rule : Rules)
        if (!RuleHolds(r, rule))
            return rule.field;
    // Runs after the rows, which have already bounded the snapshot and boat fields it would
    // otherwise meet out of range.
    if (!FreeListIsSound(r))
        return "boat free list";
    return nullptr;
}
