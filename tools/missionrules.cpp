/*
 * Checks a mission plan against the rules its maps, boats, towns, scenarios, goal and opening
 * minutes must keep. It also exposes the sea data that other tools test points against. Ground
 * builds everything once per plan: the built map, the map built without towns, the sea flooded
 * from the view boat and the first view's corner. Every check records deduplicated text lines
 * through Ground::Fault. MissionRules_Faults runs the checks in a fixed order and stops after the
 * view-boat check when the player has no boat. FirstMinutes replays the computer nations'
 * objective files to find the earliest frame at which anything is sent against the player. The
 * DefaultGround checks run only for mission 1.
 */
#include "tools/missionrules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>

#include "sea/world.h"
#include "tools/boatset.h"
#include "tools/campaignset.h"
#include "tools/objset.h"
#include "tools/textset.h"
#include "tools/townset.h"

// Tests whether an offset (dx, dy) in cells lies within a sight disc of radius r. t[row] holds the
// half-width plus one for each row counted from the disc's top. For example, r = 2 gives t = {2,
// 3, 3}: at dy = ±2 |dx| may be 1, and at dy = ±1 or 0 it may be 2. Radii are clamped to 0 to 29,
// and r = 0 sees only the same cell.
bool MissionRules_InSight(int r, int dx, int dy)
{
    // The disc's half-widths plus one, row by row from its top: a midpoint
    // circle, as the fog builds them.
    r = std::clamp(r, 0, 29);
    // Rows default to a half-width of 0 (stored as 1). The middle row t[r] is the full radius.
    std::vector<int> t(r + 1, 1);
    t[r] = r + 1;
    if (r >= 1) {
        int x = r, d = 1 - r, y = 0;
        do {
            ++y;
            if (d < 0) {
                d += 2 * y + 3;
            } else {
                d += 2 * (y - x) + 5;
                --x;
            }
            // Each step of the midpoint circle fills two rows by symmetry, one at distance x from
            // the middle and one at distance y.
            t[r - x] = y + 1;
            t[r - y] = x + 1;
        } while (x > y);
    }
    // Above or below the disc, row becomes negative and the result is false.
    int row = r - std::abs(dy);
    return row >= 0 && std::abs(dx) <= t[row] - 1;
}

namespace {

// Gives the centre pixel of a cell, for example cell 3 maps to 112.
int PixelOf(int cell) { return cell * 32 + 16; }

// Compares two names without regard to case; names of different lengths never match.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

double Distance(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// Cells from (x, y) to the nearest cell of a rectangle.
double DistanceToRect(int x, int y, int x1, int x2, int y1, int y2)
{
    // Each axis distance is 0 inside the rectangle's span, so a point inside the rectangle is at
    // distance 0.
    int dx = x < x1 ? x1 - x : x > x2 ? x - x2 : 0;
    int dy = y < y1 ? y1 - y : y > y2 ? y - y2 : 0;
    return std::hypot(dx, dy);
}

// Pixels from a point to the segment a-b.
double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    double vx = bx - ax, vy = by - ay, length = vx * vx + vy * vy;
    // t is the projection onto the segment, clamped to its ends. A segment whose two ends are the
    // same point is measured from a.
    double t = length > 0 ? std::clamp(((px - ax) * vx + (py - ay) * vy) / length, 0.0, 1.0) : 0;
    return Distance(px, py, ax + t * vx, ay + t * vy);
}

// Returns the first entry with an exact key, and "" when the key is absent.
std::string Value(const IniSection& section, const std::string& key)
{
    for (const auto& [k, v] : section.entries)
        if (k == key)
            return v;
    return "";
}

int TypeValue(int type, const char* key)
{
    // The types document is built once, on the first call, and is then shared by all later calls.
    static const IniDocument types = BoatSet_TypesDocument();
    for (const IniSection& s : types)
        if (s.name == "TN" + std::to_string(type))
            return std::atoi(Value(s, key).c_str());
    // A type with no TN section, or a key absent from the section, yields 0.
    return 0;
}

int RadiusOf(const MissionBoat& boat)
{
    // Types outside the BoatSetTypes table get radius 0, so such a boat sees only its own cell.
    return boat.type >= 0 && boat.type < BOATSET_TYPES ? BoatSetTypes[boat.type].radius : 0;
}

bool Sees(const MissionBoat& watcher, const MissionBoat& boat)
{
    return MissionRules_InSight(RadiusOf(watcher), boat.cx - watcher.cx, boat.cy - watcher.cy);
}

// The ground a plan stands on: its map as written, the islands alone (what
// the towns were built on), the sea reachable from the view boat and the
// first view centred on that boat.
class Ground {
public:
    // Everything here is computed from the plan once, and the checks only read it afterwards,
    // except for faults.
    explicit Ground(const MissionPlan& plan) : plan(plan), w(plan.world.width), h(plan.world.height)
    {
        cells = WorldSet_Build(plan.world).cells;
        WorldDescription bare = plan.world;
        bare.towns.clear();
        // Building the map with the towns removed gives the bare islands. CheckTowns needs this to
        // test that footprints stand on land the towns themselves did not create.
        islands = WorldSet_Build(bare).cells;
        view = MissionSet_ViewBoat(plan);
        if (view >= 0) {
            const MissionBoat& v = plan.boats[view];
            // Gives the first view's top-left cell when the view is centred on the boat. For
            // example, cx = 30 gives centre pixel 976, and (976 - 320) >> 5 gives column 20.
            left = (PixelOf(v.cx) - 320) >> 5;
            top = (PixelOf(v.cy) - 320) >> 5;
            // The flood only happens when a view boat exists. Otherwise reach stays empty and
            // Reached is false everywhere.
            Flood(v.cx, v.cy);
        }
    }

    const MissionPlan& plan;
    int w, h;
    std::vector<uint32_t> cells, islands;
    std::vector<uint8_t> reach;
    int view = -1, left = 0, top = 0;
    std::vector<std::string> faults;

    // Each fault once, however many cells or pairs show it.
    void Fault(const char* rule, const std::string& detail)
    {
        std::string line = std::string(rule) + ": " + detail;
        if (std::find(faults.begin(), faults.end(), line) == faults.end())
            faults.push_back(line);
    }

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // Cells off the map read as land, so off-map checks fail open water and block the flood.
    uint32_t At(int x, int y) const { return Inside(x, y) ? cells[y * w + x] : CELL_LAND; }
    bool OpenWater(int x, int y) const { return !(At(x, y) & (CELL_LAND | CELL_COAST)); }
    bool TownWater(int x, int y) const { return Cell_Kind(At(x, y)) == CELL_KIND_TOWN_WATER; }
    bool Reached(int x, int y) const { return Inside(x, y) && !reach.empty() && reach[y * w + x]; }

    // A point of pixels in the first view, or a cell whose middle is.
    bool PixelInView(int px, int py) const
    {
        int sx = px - left * 32, sy = py - top * 32;
        // The first view is 608 x 600 pixels from the corner cell (left, top).
        return sx >= 0 && sx < 608 && sy >= 0 && sy < 600;
    }
    bool CellInView(int x, int y) const { return PixelInView(PixelOf(x), PixelOf(y)); }
    // The view's rectangle is taken as 19 x 19 cells from its corner.
    double CellsToView(int x, int y) const { return DistanceToRect(x, y, left, left + 18, top, top + 18); }

    const MissionBoat* Boat(const char* name) const
    {
        for (const MissionBoat& b : plan.boats)
            if (SameName(b.name, name))
                return &b;
        return nullptr;
    }
    int Town(const char* name) const
    {
        for (size_t t = 0; t < plan.world.towns.size(); ++t)
            if (SameName(plan.world.towns[t].name, name))
                return static_cast<int>(t);
        return -1;
    }

private:
    // Breadth-first fill over the four neighbours, starting from the view boat's cell. It passes
    // through every cell that is not land (coast cells included) and marks them in reach.
    void Flood(int x, int y)
    {
        reach.assign(cells.size(), 0);
        std::deque<std::pair<int, int>> open;
        auto visit = [&](int cx, int cy) {
            if (Inside(cx, cy) && !reach[cy * w + cx] && !(At(cx, cy) & CELL_LAND)) {
                reach[cy * w + cx] = 1;
                open.push_back({cx, cy});
            }
        };
        visit(x, y);
        while (!open.empty()) {
            auto [cx, cy] = open.front();
            open.pop_front();
            visit(cx + 1, cy);
            visit(cx - 1, cy);
            visit(cx, cy + 1);
            visit(cx, cy - 1);
        }
    }
};

bool IsOrdinary(uint8_t kind) { return kind < 16; }

// The fort cell of a town: its fortress's position (set by the map load
// from the ground's first cell) / 32 + 3.
MapPoint FortCell(const WorldTown& town)
{
    // Turns the stored fort position back into the fort cell. For example, fortX = 10 and fortY =
    // 10 give ((320 - 14) / 32 + 3, (320 - 41) / 32 + 3) = (12, 11).
    return {(town.fortX * 32 - 14) / 32 + 3, (town.fortY * 32 - 41) / 32 + 3};
}

// The mooring point of an ordinary town, from its drydock's position.
MapPoint DockCell(const WorldTown& town)
{
    // Kind 0 shifts the drydock 100 pixels to the right. The kind divided by 4 picks one of four
    // pixel offsets, which covers the ordinary kinds 0 to 15.
    int x = town.x * 32 + (town.kind == 0 ? 100 : 0), y = town.y * 32;
    static const int Offsets[4][2] = {{142, -9}, {290, 114}, {77, 286}, {-26, 112}};
    const int* d = Offsets[town.kind / 4];
    // For example, x = 10, y = 5 and kind 4 give (320 + 290) >> 5 = 19 and (160 + 114) >> 5 = 8.
    return {(x + d[0]) >> 5, (y + d[1]) >> 5};
}

MapPoint HarbourCentrePixel(const WorldTown& town)
{
    // Gives the centre pixel of the harbour rectangle's middle. For example, x1 = 10 and x2 = 12
    // give 22 * 16 + 16 = 368, which is the centre of cell 11.
    return {(town.harbour.x1 + town.harbour.x2) * 16 + 16, (town.harbour.y1 + town.harbour.y2) * 16 + 16};
}

// ---------------------------------------------------------------------------
// What every mission keeps.

void CheckRows(Ground& g)
{
    const MissionPlan& p = g.plan;
    if (p.boats.size() > MISSIONSET_BOAT_ROWS)
        g.Fault("rows", std::to_string(p.boats.size()) + " boats past BOATS_NUMBER");
    // Town rows must pair one-to-one with the map's towns, because the other checks index both
    // lists with the same number.
    if (p.towns.size() != p.world.towns.size() || p.towns.size() > 32)
        g.Fault("rows", "town rows do not match the map's towns");
    if (p.scenarios.size() > 64)
        g.Fault("rows", "more scenarios than the table holds");
    for (size_t a = 0; a < p.boats.size(); ++a) {
        if (p.boats[a].name.size() > 14)
            g.Fault("names", p.boats[a].name + " is longer than a boat name");
        // Each unordered pair is compared once. With three boats of one name, the same line is
        // produced twice and stored once.
        for (size_t b = a + 1; b < p.boats.size(); ++b)
            if (SameName(p.boats[a].name, p.boats[b].name))
                g.Fault("names", "two boats named " + p.boats[a].name);
    }
    for (size_t a = 0; a < p.world.towns.size(); ++a)
        for (size_t b = a + 1; b < p.world.towns.size(); ++b)
            if (SameName(p.world.towns[a].name, p.world.towns[b].name))
                g.Fault("names", "two towns named " + p.world.towns[a].name);
}

void CheckBoats(Ground& g)
{
    const MissionPlan& p = g.plan;
    for (size_t a = 0; a < p.boats.size(); ++a) {
        const MissionBoat& boat = p.boats[a];
        // A boat needs open water at least two cells inside every edge. Only boats that pass this
        // are also tested for being reachable by sea from the view boat.
        if (!g.OpenWater(boat.cx, boat.cy) || boat.cx < 2 || boat.cy < 2 || boat.cx > g.w - 3 ||
            boat.cy > g.h - 3)
            g.Fault("open-water", boat.name);
        else if (!g.Reached(boat.cx, boat.cy))
            g.Fault("reachable", boat.name);
        if (boat.side == SIDE_PLAYER && g.TownWater(boat.cx, boat.cy))
            g.Fault("town-water", boat.name + " of the player on a town's water");
        for (size_t b = a + 1; b < p.boats.size(); ++b)
            if (Distance(boat.cx * 32, boat.cy * 32, p.boats[b].cx * 32, p.boats[b].cy * 32) < 96)
                g.Fault("apart", boat.name + " and " + p.boats[b].name + " closer than 96 px");
    }
    bool rival = false;
    int flagships = 0;
    for (const MissionBoat& boat : p.boats) {
        rival |= boat.side == SIDE_RIVAL;
        for (const auto& [key, value] : boat.keys)
            flagships += key == "BIGCHIEF" && value == "1" && boat.side == SIDE_PLAYER;
    }
    if (!rival)
        g.Fault("rival", "the rival has no boat");
    // Boat 0 must be the player's and must carry BIGCHIEF=1, and the player must have exactly one
    // such key in total.
    bool firstIsFlagship = !p.boats.empty() && p.boats[0].side == SIDE_PLAYER &&
                           std::count(p.boats[0].keys.begin(), p.boats[0].keys.end(),
                                      std::make_pair(std::string("BIGCHIEF"), std::string("1")));
    if (!firstIsFlagship || flagships != 1)
        g.Fault("flagship", "boat 0 is not the player's one flagship");
}

// The view boat: the player's last row, with open sea from 4 cells left to
// 8 right and 3 up and down, and no other boat there.
void CheckViewBoat(Ground& g)
{
    // Every later check uses boats[view]; MissionRules_Faults returns before them in this case.
    if (g.view < 0) {
        g.Fault("view-band", "the player has no boat");
        return;
    }
    const MissionBoat& v = g.plan.boats[g.view];
    // The band is 7 rows by 13 columns. Each blocked cell or boat gives its own fault line.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -4; dx <= 8; ++dx) {
            if (!g.OpenWater(v.cx + dx, v.cy + dy))
                g.Fault("view-band", "no open sea at " + std::to_string(dx) + "," + std::to_string(dy));
            for (const MissionBoat& b : g.plan.boats)
                if (&b != &v && b.cx == v.cx + dx && b.cy == v.cy + dy)
                    g.Fault("view-band", b.name + " in the view boat's band");
        }
    // The views a game opens on, centred on the view boat (the network
    // launch) or on boat 0 (the menus), keep off the map's edge cells.
    for (const MissionBoat* b : {&v, &g.plan.boats[0]}) {
        int left = (PixelOf(b->cx) - 320) >> 5, top = (PixelOf(b->cy) - 320) >> 5;
        // The 19-cell view must stay between the map's first and last columns and rows, leaving
        // one edge cell free on each side.
        if (left < 1 || top < 1 || left + 19 > g.w - 1 || top + 19 > g.h - 1)
            g.Fault("first-view", "the view on " + b->name + " reaches the map's edge");
    }
}

void CheckTowns(Ground& g)
{
    const MissionPlan& p = g.plan;
    int ports = 0, lairs = 0, playerTowns = 0;
    // Gives the index of the town that owns each cell, or -1 for none. This catches footprints or
    // fort grounds that overlap other towns or themselves.
    std::vector<int> claimed(g.cells.size(), -1);
    for (size_t i = 0; i < p.world.towns.size() && i < p.towns.size(); ++i) {
        int t = static_cast<int>(i);
        const WorldTown& town = p.world.towns[i];
        const MissionTown& row = p.towns[i];
        // Counts merchants' ports (kind 20), pirate lairs (kind 24) and ordinary player towns with
        // a drydock.
        ports += town.kind == 20 && row.owner == SIDE_MERCHANT;
        lairs += town.kind == 24 && row.owner == SIDE_PIRATE;
        playerTowns += IsOrdinary(town.kind) && row.owner == SIDE_PLAYER && row.drydock > 0;
        bool ground = town.fortX >= 0;
        if ((town.kind == 0 || town.kind == 4) && !ground)
            g.Fault("fortress", town.name + " of kind " + std::to_string(town.kind) + " has no fortress ground");
        // Fortress ground exists exactly when FORTRESS is positive, and only ordinary towns may
        // have either.
        if (ground != (row.fortress > 0) || (!IsOrdinary(town.kind) && (ground || row.fortress > 0)))
            g.Fault("fortress", town.name + ": fortress ground and FORTRESS differ");
        // Footprint and fortress ground on the island's land, no cell twice.
        int across, down;
        WorldSet_FootprintSize(town.kind, &across, &down);
        auto claim = [&](int x, int y) {
            // Each cell claimed must lie on the map, be island land in the town-free build and be
            // free of earlier claims. A failed claim leaves the cell unclaimed.
            if (!g.Inside(x, y) || !(g.islands[y * g.w + x] & CELL_LAND) || claimed[y * g.w + x] >= 0)
                g.Fault("grounds", town.name + " at " + std::to_string(x) + "," + std::to_string(y));
            else
                claimed[y * g.w + x] = t;
        };
        for (int dy = 0; dy < down; ++dy)
            for (int dx = 0; dx < across; ++dx)
                claim(town.x + dx, town.y + dy);
        // The fort ground is a 4 x 3 cell block from (fortX, fortY).
        for (int dy = 0; ground && dy < 3; ++dy)
            for (int dx = 0; dx < 4; ++dx)
                claim(town.fortX + dx, town.fortY + dy);
        // Its own harbour water, and a way there by sea.
        MapPoint centre = HarbourCentrePixel(town);
        uint32_t water = g.At(centre.x >> 5, centre.y >> 5);
        // The harbour centre's cell must be town water whose id is this town's index.
        if (Cell_Kind(water) != CELL_KIND_TOWN_WATER || Cell_Id(water) != static_cast<uint32_t>(t))
            g.Fault("harbours", town.name + "'s harbour centre is not its water");
        // Ordinary towns moor at their drydock cell and the other kinds at their harbour centre.
        // MissionRules_MooringCell gives the same result.
        MapPoint moor = IsOrdinary(town.kind) ? DockCell(town) : MapPoint{centre.x >> 5, centre.y >> 5};
        if (!g.Reached(moor.x, moor.y))
            g.Fault("harbours", town.name + " cannot be reached by sea");
    }
    // Towns are counted from the map, but ports and lairs only among towns that also have a row.
    if (p.world.towns.size() < 5 || ports < 1 || lairs < 1)
        g.Fault("towns", "fewer than five towns with a merchants' port and a lair");
    if (playerTowns < 1)
        g.Fault("towns", "the player has no town with a drydock");
}

void CheckScenarios(Ground& g)
{
    const MissionPlan& p = g.plan;
    for (const MissionBoat& boat : p.boats)
        if (boat.side != SIDE_PLAYER && (boat.scenario < 0 || boat.scenario >= static_cast<int>(p.scenarios.size())))
            g.Fault("scenarios", boat.name + " has no scenario");
    for (const std::vector<MissionOrder>& orders : p.scenarios)
        for (const MissionOrder& order : orders) {
            // An order with no values uses -1, which fails both index tests.
            int first = order.values.empty() ? -1 : order.values[0];
            if ((order.kind == "FOLLOW_ROAD" && (first < 0 || first >= static_cast<int>(p.roads.size()))) ||
                (order.kind == "GOTO_TOWN" && (first < 0 || first >= static_cast<int>(p.towns.size()))))
                g.Fault("scenarios", order.kind + " " + std::to_string(first) + " names nothing");
            if (order.kind == "GOTO_POINT" &&
                (order.values.size() != 2 || !g.Reached(order.values[0] >> 5, order.values[1] >> 5)))
                g.Fault("scenarios", "GOTO_POINT off the sea");
        }
    for (const std::vector<MapPoint>& road : p.roads)
        for (const MapPoint& point : road)
            if (!g.OpenWater(point.x >> 5, point.y >> 5) || !g.Reached(point.x >> 5, point.y >> 5))
                g.Fault("scenarios", "a road point off the open sea");
}

// A squadron sails in out of the first view, with room to spread.
void CheckArmadas(Ground& g)
{
    for (const IniSection& s : g.plan.sections) {
        // Only sections whose names start with ARMADA_ are squadrons.
        if (s.name.rfind("ARMADA_", 0) != 0)
            continue;
        // POSX and POSY are pixels. A missing value reads as 0, which is cell (0, 0).
        int ax = std::atoi(Value(s, "POSX").c_str()) >> 5, ay = std::atoi(Value(s, "POSY").c_str()) >> 5;
        if (g.CellInView(ax, ay))
            g.Fault("armada", s.name + " in the first view");
        // The whole 9 x 9 square around the squadron must be open and reachable; one bad cell
        // faults it.
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (!g.OpenWater(ax + dx, ay + dy) || !g.Reached(ax + dx, ay + dy))
                    g.Fault("armada", s.name + " without open water 4 cells round");
    }
}

// The goal lies beyond one click: out of the views a game opens on (on the
// view boat, or on boat 0 from the menus), with the town where its item
// waits, and everything it names exists; the clock gives a game its time.
void CheckGoal(Ground& g)
{
    const MissionPlan& p = g.plan;
    ObjSetGoal goal = ObjSet_GoalOf(p);
    int towns = static_cast<int>(p.world.towns.size());
    // The goal kinds need a town, a source town (a carry with from >= 0) or a boat (a capture, or
    // a carry with no source).
    bool town = goal.kind == GOAL_REACH_TOWN || goal.kind == GOAL_CARRY_TO_TOWN || goal.kind == GOAL_UPGRADE;
    bool fetch = goal.kind == GOAL_CARRY_TO_TOWN && goal.from >= 0;
    bool boat = goal.kind == GOAL_CAPTURE_BOAT || (goal.kind == GOAL_CARRY_TO_TOWN && !fetch);
    // The index checks happen before any use, and the early return keeps the code below from
    // indexing with bad values.
    if ((town && (goal.town < 0 || goal.town >= towns)) || (fetch && (goal.from >= towns || goal.from == goal.town)) ||
        (boat && (goal.boat < 0 || goal.boat >= static_cast<int>(p.boats.size()))) ||
        (goal.kind == GOAL_CARRY_TO_TOWN && goal.item.empty())) {
        g.Fault("goal", "the goal names nothing");
        return;
    }
    bool armada = false;
    for (const IniSection& s : p.sections)
        armada |= s.name == "ARMADA_00";
    if (goal.kind == GOAL_SINK_ARMADA && !armada)
        g.Fault("goal", "no squadron to sink");
    if (goal.minutes < 15)
        g.Fault("goal", "less than 15 minutes to play");
    std::vector<MapPoint> targets;
    if (goal.kind == GOAL_REACH_TOWN || goal.kind == GOAL_CARRY_TO_TOWN)
        targets.push_back(HarbourCentrePixel(p.world.towns[goal.town]));
    if (fetch)
        targets.push_back(HarbourCentrePixel(p.world.towns[goal.from]));
    if (goal.kind == GOAL_CAPTURE_BOAT)
        targets.push_back({PixelOf(p.boats[goal.boat].cx), PixelOf(p.boats[goal.boat].cy)});
    for (const MapPoint& target : targets)
        for (const MissionBoat* b : {&p.boats[g.view], &p.boats[0]}) {
            int left = ((PixelOf(b->cx) - 320) >> 5) * 32, top = ((PixelOf(b->cy) - 320) >> 5) * 32;
            if (target.x >= left && target.x < left + 608 && target.y >= top && target.y < top + 600)
                g.Fault("goal", "the goal lies in the view on " + b->name);
        }
}

// ---------------------------------------------------------------------------
// The first minutes belong to the player: no computer boat is sent against
// his boats or towns before the grace's end, nor in a training before its
// clock runs out, as far as the plan tells it: the computer nations'
// objectives (their hunts and the towns they send their boats to), the war
// at the start or declared by an objective's reward (the attack planner
// then picks a town), and the scenarios of boats at war from the start.

enum : int { NEVER = 1 << 30, PLANNER_PERIOD = 128, LEVELS = 3 };

// The tuning value of a nation section, the lowest or highest over the
// difficulty levels.
int TuningExtreme(const std::string& section, const char* key, bool highest)
{
    // Starts at the far end so the first value found replaces it. A section found at no level
    // leaves ±NEVER.
    int result = highest ? -NEVER : NEVER;
    for (int level = 0; level < LEVELS; ++level)
        for (const IniSection& s : TextSet_NationSections(level))
            if (s.name == section) {
                int v = std::atoi(Value(s, key).c_str());
                result = highest ? std::max(result, v) : std::min(result, v);
            }
    return result;
}

// War means an aggression above this, at the level that goes to war soonest.
int LowestWarPoint() { return TuningExtreme("AGRESSIV", "WAR_POINT", false); }

std::string NationSection(int nation)
{
    // Numbers outside 0 to 10 are clamped; 0 gives plain "NATION".
    static const char* const Names[11] = {"",       "RED",    "BLUE",   "GREEN",  "YELLOW", "ORANGE",
                                          "WHITE",  "BLACK1", "BLACK2", "BLACK3", "BLACK4"};
    return std::string("NATION") + Names[std::clamp(nation, 0, 10)];
}

std::vector<std::string> Words(const std::string& value)
{
    std::vector<std::string> words;
    size_t start = 0;
    // Splits on every comma, so empty words between commas are kept.
    for (size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1)
        words.push_back(value.substr(start, comma - start));
    words.push_back(value.substr(start));
    // Pads the list to at least four words, so callers may read [0] to [3] safely. For example,
    // "TIME_OUT,600" gives {"TIME_OUT", "600", "", ""}.
    words.resize(std::max<size_t>(words.size(), 4));
    return words;
}

// The objective files of a plan, read back as the loader would: a nation's
// objectives in order, each with its words.
struct PlannedObjective {
    std::string priority;
    std::vector<std::string> activation, realization, reward;
};

// Works out, from the plan's own files, the soonest frame at which a computer nation can act
// against the player. It faults anything that happens before horizon.
class FirstMinutes {
public:
    explicit FirstMinutes(Ground& g) : g(g), p(g.plan), warPoint(LowestWarPoint())
    {
        // Files are keyed by nation number. The player and the rival use their plan numbers, and 7
        // holds the pirate file.
        files[p.player] = Read(ObjSet_PlayerFile(p));
        files[p.rival] = Read(ObjSet_RivalFile(p));
        files[7] = Read(ObjSet_PirateFile(p));
        // A training mission is held to its whole clock; every other mission is held to the grace
        // period.
        horizon = MissionSet_IsTraining(p) ? p.minutes * OBJSET_FRAMES_PER_MINUTE : int(OBJSET_GRACE_FRAMES);
    }

    void Check()
    {
        for (int n = 1; n <= 7; ++n) {
            // The player's own nation and nation 6 are not checked.
            if (n == p.player || n == 6)
                continue;
            CheckHunts(n);
            CheckPlanner(n);
            CheckScenarios(n);
        }
    }

private:
    Ground& g;
    const MissionPlan& p;
    int warPoint;
    int horizon;
    std::map<int, std::vector<PlannedObjective>> files;

    static std::vector<PlannedObjective> Read(const IniDocument& doc)
    {
        // Keeps 64 slots. Unused slots have an empty priority, which Objective treats as absent,
        // and their padded words keep indexing safe.
        std::vector<PlannedObjective> objectives(64, {"", Words(""), Words(""), Words("")});
        for (const IniSection& s : doc) {
            // The objective number is read from the digits after the first four characters of the
            // section name. Names outside 0 to 63 are dropped.
            int i = s.name.size() > 4 ? std::atoi(s.name.c_str() + 4) : -1;
            if (i >= 0 && i < 64)
                objectives[i] = {Value(s, "PRTY"), Words(Value(s, "ACTIVATION")), Words(Value(s, "REALIZATION")),
                                 Words(Value(s, "REWARD"))};
        }
        return objectives;
    }

    int NationOf(const std::string& word) const
    {
        static const char* const Names[11] = {"",       "RED",     "BLUE",    "GREEN",   "YELLOW", "ORANGE",
                                              "WHITE",  "BLACK_1", "BLACK_2", "BLACK_3", "BLACK_4"};
        if (SameName(word, "PLAYER_NATION"))
            return p.player;
        if (SameName(word, "BLACK"))
            return 7;
        for (int n = 1; n <= 10; ++n)
            if (SameName(word, Names[n]))
                return n;
        // A word that is not a nation name gives 0.
        return 0;
    }

    const PlannedObjective* Objective(int nation, const std::string& number) const
    {
        auto file = files.find(nation);
        // An empty number, a number outside 0 to 63, an unknown nation or an empty slot gives
        // null.
        int i = number.empty() ? -1 : std::atoi(number.c_str());
        if (file == files.end() || i < 0 || i >= 64 || file->second[i].priority.empty())
            return nullptr;
        return &file->second[i];
    }

    // The soonest frame an objective can be active, or realised: a time-out
    // of P frames is realised no sooner than P frames after its activation,
    // anything else (but never) at once.
    int Activated(int nation, const PlannedObjective& o, int depth) const
    {
        const std::vector<std::string>& a = o.activation;
        // Past 64 levels of references the answer becomes frame 0, the soonest. This ends cycles
        // between objectives by assuming the worst case.
        if (depth > 64)
            return 0;
        if (SameName(a[0], "OBJECTIVE_FINISHED") || SameName(a[0], "ONE_OF_OBJECTIVE_FINISHED")) {
            bool all = SameName(a[0], "OBJECTIVE_FINISHED");
            // OBJECTIVE_FINISHED needs all its references, so it waits for the latest.
            // ONE_OF_OBJECTIVE_FINISHED needs any one, so it takes the earliest.
            int frame = all ? 0 : NEVER;
            for (int k = 1; k <= 3; ++k) {
                const PlannedObjective* ref = a[k] == "-1" ? nullptr : Objective(nation, a[k]);
                // "-1" marks an empty reference slot. A reference to a missing objective makes an
                // all-of activation never happen, and ends a one-of activation with the best frame
                // found so far.
                if (!ref && a[k] != "-1")
                    return all ? NEVER : frame;
                if (ref)
                    frame = all ? std::max(frame, Realised(nation, *ref, depth + 1))
                                : std::min(frame, Realised(nation, *ref, depth + 1));
            }
            return frame == NEVER && !all ? NEVER : frame;
        }
        if (SameName(a[0], "OTHER_OBJECTIVE_FINISHED")) {
            const PlannedObjective* ref = Objective(NationOf(a[1]), a[2]);
            // The reference names another nation's file with a nation word and an objective
            // number.
            return ref ? Realised(NationOf(a[1]), *ref, depth + 1) : NEVER;
        }
        // Any other activation counts as active from frame 0.
        return 0;
    }

    int Realised(int nation, const PlannedObjective& o, int depth) const
    {
        int active = Activated(nation, o, depth);
        if (active >= NEVER || SameName(o.realization[0], "ALWAYS_FALSE"))
            return NEVER;
        if (SameName(o.realization[0], "TIME_OUT"))
            return std::min<long long>(NEVER, active + std::max(0LL, std::atoll(o.realization[1].c_str())));
        return active;
    }

    bool PlayersTown(const std::string& word) const
    {
        for (size_t t = 0; t < p.towns.size(); ++t)
            if (p.towns[t].owner == SIDE_PLAYER && SameName(p.world.towns[t].name, word))
                return true;
        return false;
    }

    bool PlayersBoat(const std::string& word) const
    {
        const MissionBoat* b = g.Boat(word.c_str());
        return b && b->side == SIDE_PLAYER;
    }

    // An item or a character that starts with the player: hunting it hunts
    // his boat.
    bool HeldByThePlayer(const std::string& name) const
    {
        for (const IniSection& s : p.sections)
            if ((s.name.rfind("ITEM_", 0) == 0 || s.name.rfind("CHARACTER_", 0) == 0) &&
                SameName(Value(s, "NAME"), name)) {
                std::string holder = Value(s, "CONTAINER_NAME");
                return PlayersTown(holder) || PlayersBoat(holder);
            }
        return false;
    }

    // What a computer nation's pursuit of this realization sends against
    // the player, "" for nothing.
    std::string Sends(const std::vector<std::string>& r) const
    {
        // Each case turns one kind of realization aimed at the player into a description. The
        // first match wins, and anything else sends nothing.
        if (SameName(r[0], "VESPARO_KILLED") && NationOf(r[1]) == p.player)
            return "a hunt of the flagship";
        if ((SameName(r[0], "BOAT_IN_TOWN") || SameName(r[0], "ARMADA_IN_TOWN") || SameName(r[0], "TOWN_CAPTURED")) &&
            PlayersTown(r[1]))
            return "its boats to " + r[1];
        if (SameName(r[0], "TOWN_CAPTURED") && SameName(r[1], "ALL") && NationOf(r[2]) == p.player)
            return "a war on every town of the player";
        if ((SameName(r[0], "CHARACTER_CAPTURED") || SameName(r[0], "OBJECT_CAPTURED")) && HeldByThePlayer(r[1]))
            return "a hunt of the " + r[1];
        return "";
    }

    void CheckHunts(int n)
    {
        auto file = files.find(n);
        if (file == files.end())
            return;
        // Only PRIMARY objectives are checked. The check uses the activation frame, because the
        // pursuit begins once the objective is active.
        for (const PlannedObjective& o : file->second) {
            if (!SameName(o.priority, "PRIMARY"))
                continue;
            std::string sent = Sends(o.realization);
            int frame = Activated(n, o, 0);
            if (!sent.empty() && frame < horizon)
                g.Fault("first-minutes", NationSection(n) + " sends " + sent + " at frame " + std::to_string(frame));
        }
    }

    bool AtWarFromTheStart(int n) const
    {
        // War in either direction counts, using the lowest war point over all levels.
        return MissionSet_Aggression(p, n, p.player) > warPoint || MissionSet_Aggression(p, p.player, n) > warPoint;
    }

    // The first frame n is at war with the player: at the start, or when an
    // objective's reward sets the relation above the war point.
    int WarFrame(int n) const
    {
        if (AtWarFromTheStart(n))
            return 0;
        int frame = NEVER;
        // Looks through every nation's file, since an aggression reward between n and the player
        // can come from any of them.
        for (const auto& [nation, objectives] : files)
            for (const PlannedObjective& o : objectives) {
                const std::vector<std::string>& w = o.reward;
                int a = NationOf(w[1]), b = NationOf(w[2]);
                bool between = (a == n && b == p.player) || (a == p.player && b == n);
                // w[3] is the new aggression value. The war begins at the earliest frame such an
                // objective can be realised.
                if (SameName(w[0], "UPDATE_AGRESSIVITY") && between && std::atoi(w[3].c_str()) > warPoint)
                    frame = std::min(frame, Realised(nation, o, 0));
            }
        return frame;
    }

    // The attack planner's first turn at or after a frame: it runs on the
    // 128-frame ticks once ATTACK_FREQUENCY frames have passed since its
    // last run, the first counted from frequency x n / 11.
    int PlannerTurn(int n, int from) const
    {
        int frequency = TuningExtreme(NationSection(n), "ATTACK_FREQUENCY", false);
        // For example, frequency 1000 for nation 2 gives last = 181. The first tick with f - last
        // > 1000 is 1280. If from is later than that, last becomes 1280 and the next turn is 2304.
        long long last = static_cast<long long>(frequency) * n / 11;
        for (long long f = PLANNER_PERIOD; f < NEVER; f += PLANNER_PERIOD)
            if (f - last > frequency) {
                if (f >= from)
                    return static_cast<int>(f);
                last = f;
            }
        return NEVER;
    }

    // A group can be formed when one boat is not more than the nation's
    // share of its fleet for an attack, or its shipyard may grow the fleet.
    bool CanFormAGroup(int n) const
    {
        // Any nation that is neither the rival nor nation 7 is counted as neutral.
        MissionSide side = n == p.rival ? SIDE_RIVAL : n == 7 ? SIDE_PIRATE : SIDE_NEUTRAL;
        int boats = 0;
        for (const MissionBoat& b : p.boats)
            boats += b.side == side;
        bool shipyard = false;
        for (const MissionTown& t : p.towns)
            shipyard |= t.owner == side && t.drydock > 0;
        int share = TuningExtreme(NationSection(n), "MAX_PERCENT_OF_FLEET_IN_ATTACK", true);
        // For example, four boats give 100 / 4 = 25 percent per boat, which passes when the
        // highest share over the levels is 25 or more. With no boats, only a shipyard passes.
        return shipyard || (boats > 0 && 100 / boats <= share);
    }

    bool AnOpenTown() const
    {
        for (size_t t = 0; t < p.towns.size(); ++t) {
            if (p.towns[t].owner != SIDE_PLAYER)
                continue;
            // A player town holding any item or character is not an open target. The check passes
            // if at least one player town is free.
            bool held = false;
            for (const IniSection& s : p.sections)
                held |= (s.name.rfind("ITEM_", 0) == 0 || s.name.rfind("CHARACTER_", 0) == 0) &&
                        SameName(Value(s, "CONTAINER_NAME"), p.world.towns[t].name);
            if (!held)
                return true;
        }
        return false;
    }

    void CheckPlanner(int n)
    {
        int war = WarFrame(n);
        // No fault when the war comes too late, when there is nothing to attack, or when no group
        // can be formed.
        if (war >= horizon || !AnOpenTown() || !CanFormAGroup(n))
            return;
        // Finds the first planner turn at or after the war's start.
        int turn = PlannerTurn(n, war);
        if (turn < horizon)
            g.Fault("first-minutes", NationSection(n) + " at war plans a town attack at frame " + std::to_string(turn));
    }

    // Boats and armadas at war from the start never sail for the player's
    // towns.
    void CheckScenarios(int n)
    {
        if (!AtWarFromTheStart(n))
            return;
        auto goesToThePlayer = [&](int scenario) {
            if (scenario < 0 || scenario >= static_cast<int>(p.scenarios.size()))
                return false;
            for (const MissionOrder& order : p.scenarios[scenario]) {
                int town = order.values.empty() ? -1 : order.values[0];
                // The order's first value is a town index. Only GOTO_TOWN orders aimed at a
                // player-owned town count.
                if (order.kind == "GOTO_TOWN" && town >= 0 && town < static_cast<int>(p.towns.size()) &&
                    p.towns[town].owner == SIDE_PLAYER)
                    return true;
            }
            return false;
        };
        MissionSide side = n == p.rival ? SIDE_RIVAL : n == 7 ? SIDE_PIRATE : SIDE_NEUTRAL;
        for (const MissionBoat& b : p.boats)
            if (b.side == side && goesToThePlayer(b.scenario))
                g.Fault("first-minutes", b.name + " at war sails for the player's town");
        for (const IniSection& s : p.sections)
            if (s.name.rfind("ARMADA_", 0) == 0 && NationOf(Value(s, "NATION")) == n &&
                goesToThePlayer(std::atoi(Value(s, "SCENARIO").c_str())))
                g.Fault("first-minutes", s.name + " at war sails for the player's town");
    }
};

// ---------------------------------------------------------------------------
// What the default mission's demonstrations stand on.

struct DefaultGround {
    Ground& g;
    const MissionBoat *view, *swift, *tempest, *lookout, *picket, *wanderer, *shipwright, *pedlar,
        *chandler;
    int sanAlbaro, islaVerde;
};

bool FindDefaultRows(Ground& g, DefaultGround* d)
{
    // The view boat is known to exist, because MissionRules_Faults has already returned when it is
    // missing.
    d->view = &g.plan.boats[g.view];
    const char* names[] = {"Swift", "Tempest", "Lookout", "Picket", "Wanderer", "Shipwright", "Pedlar", "Chandler"};
    const MissionBoat** rows[] = {&d->swift, &d->tempest, &d->lookout, &d->picket,
                                  &d->wanderer, &d->shipwright, &d->pedlar, &d->chandler};
    bool found = true;
    // Every missing name is reported before the function returns, and the pointers of missing
    // boats stay null.
    for (size_t k = 0; k < std::size(names); ++k)
        if (!(*rows[k] = g.Boat(names[k]))) {
            g.Fault("default-rows", std::string(names[k]) + " is missing");
            found = false;
        }
    d->sanAlbaro = g.Town("SAN ALBARO");
    d->islaVerde = g.Town("ISLA VERDE");
    // ISLA VERDE must also have fort ground, because FortCell is used on it later.
    if (d->sanAlbaro < 0 || d->islaVerde < 0 || g.plan.world.towns[d->islaVerde].fortX < 0) {
        g.Fault("default-rows", "SAN ALBARO or ISLA VERDE's fort is missing");
        found = false;
    }
    return found;
}

double CellsApart(const MissionBoat& a, const MissionBoat& b) { return Distance(a.cx, a.cy, b.cx, b.cy); }
double CellsApart(const MissionBoat& a, MapPoint p) { return Distance(a.cx, a.cy, p.x, p.y); }

// SAN ALBARO in the first view: its flag clear of every boat, its drydock,
// lighthouse and house cells, the lighthouse's health bar point, and its
// harbour centre near the view boat but outside its free band.
void CheckSanAlbaro(DefaultGround& d)
{
    Ground& g = d.g;
    const WorldTown& town = g.plan.world.towns[d.sanAlbaro];
    // The flag's pixel sits at a fixed offset from a kind-8 town's corner.
    int fx = town.x * 32 + 137, fy = town.y * 32 + 160;
    if (town.kind != 8 || !g.PixelInView(fx, fy))
        g.Fault("san-albaro", "its flag is not in the first view");
    for (const MissionBoat& b : g.plan.boats)
        if (Distance(fx, fy, PixelOf(b.cx), PixelOf(b.cy)) < 64)
            g.Fault("san-albaro", b.name + " within 2 cells of its flag");
    int houses = 0;
    // Scans the town's 10 x 8 cell area. Every drydock and lighthouse cell must be in view, and at
    // least one house cell must be.
    for (int y = town.y; y < town.y + 8; ++y)
        for (int x = town.x; x < town.x + 10; ++x) {
            uint32_t kind = Cell_Kind(g.At(x, y));
            if ((kind == CELL_KIND_DRYDOCK || kind == CELL_KIND_LIGHTHOUSE) && !g.CellInView(x, y))
                g.Fault("san-albaro", "a drydock or lighthouse cell outside the first view");
            houses += kind == CELL_KIND_HOUSE && g.CellInView(x, y);
        }
    // Gives the lighthouse bar's pixel position relative to the first view's corner. It must fall
    // within 32 to 559 across and 32 to 511 down.
    int barX = (town.x - g.left) * 32 + 154, barY = (town.y - g.top) * 32 + 154;
    if (!houses || barX < 32 || barX > 559 || barY < 32 || barY > 511)
        g.Fault("san-albaro", "no house cell or the lighthouse's bar point outside the first view");
    MapPoint centre = HarbourCentrePixel(town);
    int cx = centre.x >> 5, cy = centre.y >> 5;
    // Uses the same band as CheckViewBoat, 4 cells left to 8 right and 3 cells up and down from
    // the view boat.
    bool inBand = cx - d.view->cx >= -4 && cx - d.view->cx <= 8 && std::abs(cy - d.view->cy) <= 3;
    if (!g.PixelInView(centre.x, centre.y) || CellsApart(*d.view, MapPoint{cx, cy}) > 8 || inBand)
        g.Fault("san-albaro", "its harbour centre is not 8 cells from the view boat outside its band");
    // Stocked for every goods and first among the player's towns by name.
    std::vector<std::string> names;
    for (size_t t = 0; t < g.plan.towns.size(); ++t)
        if (g.plan.towns[t].owner == SIDE_PLAYER && IsOrdinary(g.plan.world.towns[t].kind))
            names.push_back(g.plan.world.towns[t].name);
    // The player's ordinary towns are sorted by name. The first one with a drydock must be SAN
    // ALBARO, and it must also be among the first four names.
    std::sort(names.begin(), names.end());
    std::string first;
    for (const std::string& name : names)
        if (first.empty() && g.plan.towns[g.Town(name.c_str())].drydock > 0)
            first = name;
    auto rank = std::find(names.begin(), names.end(), town.name) - names.begin();
    if (first != town.name || rank >= 4)
        g.Fault("drydock-town", "SAN ALBARO is not the first drydock town on the list's first page");
    static const char* const Keys[9] = {"CTU_MEN",          "CTU_CANONS",    "CTU_CANBALLS",
                                        "CTU_MERCHANDISE",  "CTU_MERCHANDISE1", "CTU_MERCHANDISE2",
                                        "CTU_PRECIOUS",     "CTU_PRECIOUS1", "CTU_PRECIOUS2"};
    // Goods 1 to 9 pair with the key table in order. A missing key reads as stock 0 and faults.
    for (int goods = 1; goods <= 9; ++goods) {
        int stock = 0;
        for (const auto& [key, value] : g.plan.towns[d.sanAlbaro].stocks)
            if (key == Keys[goods - 1])
                stock = std::atoi(value.c_str());
        if (stock < 50 || stock > TownSet_Capacity(0, goods))
            g.Fault("drydock-town", std::string(Keys[goods - 1]) + " not 50 or more within the cap");
    }
}

// TEMPEST has SWIFT in its sight and nothing else of the player near;
// LOOKOUT lies under ISLA VERDE's fort out of the rival's sight.
void CheckCombat(DefaultGround& d)
{
    Ground& g = d.g;
    // Counts in cells: the sight radius plus a margin of three.
    int reach = RadiusOf(*d.tempest) + 3;
    if (!Sees(*d.tempest, *d.swift))
        g.Fault("tempest", "SWIFT is not in TEMPEST's sight");
    for (const MissionBoat& b : g.plan.boats)
        if (b.side == SIDE_PLAYER && &b != d.swift && CellsApart(b, *d.tempest) < reach)
            g.Fault("tempest", b.name + " within TEMPEST's sight and 3 cells");
    // CellsToView is the distance from TEMPEST to the nearest cell of the first view.
    if (g.CellsToView(d.tempest->cx, d.tempest->cy) < reach)
        g.Fault("tempest", "the first view within TEMPEST's sight and 3 cells");
    MapPoint fort = FortCell(g.plan.world.towns[d.islaVerde]);
    // LOOKOUT must be within the fort radius minus one cell of the fort cell, and not on any
    // town's water.
    if (CellsApart(*d.lookout, fort) > TOWNSET_FORTRESS_RADIUS - 1 || g.TownWater(d.lookout->cx, d.lookout->cy))
        g.Fault("lookout", "LOOKOUT is not on open sea within the fort's radius - 1");
    for (const MissionBoat& b : g.plan.boats)
        if (b.side == SIDE_RIVAL && Sees(b, *d.lookout))
            g.Fault("lookout", b.name + " sees LOOKOUT at the start");
    if (Sees(*d.lookout, *d.chandler))
        g.Fault("chandler", "CHANDLER in LOOKOUT's sight");
    // Clear of the straight way from the view boat to SAN ALBARO's harbour.
    MapPoint centre = HarbourCentrePixel(g.plan.world.towns[d.sanAlbaro]);
    for (const MissionBoat* b : {d.tempest, d.lookout, d.shipwright})
        if (DistanceToSegment(PixelOf(b->cx), PixelOf(b->cy), PixelOf(d.view->cx), PixelOf(d.view->cy),
                              centre.x, centre.y) < 9 * 32)
            g.Fault("the-way", b->name + " within 9 cells of the way to SAN ALBARO");
}

// PICKET and WANDERER: side by side in the first view, clear of the view
// boat's band, the warship and the fort.
void CheckBoarding(DefaultGround& d)
{
    Ground& g = d.g;
    MapPoint fort = FortCell(g.plan.world.towns[d.islaVerde]);
    for (const MissionBoat* b : {d.picket, d.wanderer}) {
        // Uses the same view-boat band as CheckViewBoat.
        bool inBand = b->cx - d.view->cx >= -4 && b->cx - d.view->cx <= 8 && std::abs(b->cy - d.view->cy) <= 3;
        if (!g.CellInView(b->cx, b->cy) || inBand || g.TownWater(b->cx, b->cy))
            g.Fault("boarding", b->name + " not on open sea in the first view outside the band");
        if (CellsApart(*b, *d.tempest) < 11 || CellsApart(*b, fort) < 9)
            g.Fault("boarding", b->name + " near TEMPEST or the fort");
    }
    double apart = CellsApart(*d.picket, *d.wanderer);
    // The pointers index plan.boats, so d.picket > d.view means PICKET's row comes after the view
    // boat's.
    if (apart < 3 || apart > 4 || d.wanderer->side != SIDE_NEUTRAL || d.picket > d.view)
        g.Fault("boarding", "PICKET and WANDERER are not 3 to 4 cells apart, neutral, before the view boat");
}

// The builder on ISLA VERDE's water as the rival's last row; the pedlar by
// the port; the armada, CHANDLER and the pirates away from the first view.
void CheckTraders(DefaultGround& d)
{
    Ground& g = d.g;
    uint32_t water = g.At(d.shipwright->cx, d.shipwright->cy);
    bool last = true;
    // Walks the rows after SHIPWRIGHT; any rival boat among them means SHIPWRIGHT is not the
    // rival's last row. CHANDLER's row must also come before SHIPWRIGHT's.
    for (const MissionBoat* b = d.shipwright + 1; b < g.plan.boats.data() + g.plan.boats.size(); ++b)
        last &= b->side != SIDE_RIVAL;
    if (Cell_Kind(water) != CELL_KIND_TOWN_WATER || Cell_Id(water) != static_cast<uint32_t>(d.islaVerde) ||
        !last || d.chandler > d.shipwright)
        g.Fault("shipwright", "SHIPWRIGHT is not on ISLA VERDE's water as the rival's last row after CHANDLER");
    for (const MissionBoat& b : g.plan.boats)
        if (b.side == SIDE_PLAYER && Sees(b, *d.shipwright))
            g.Fault("shipwright", b.name + " sees SHIPWRIGHT at the start");
    for (size_t t = 0; t < g.plan.world.towns.size(); ++t) {
        const WorldTown& port = g.plan.world.towns[t];
        // Applied to each merchants' port (kind 20): PEDLAR must be off town water and within 3
        // cells of that port's harbour rectangle.
        if (port.kind == 20 &&
            (g.TownWater(d.pedlar->cx, d.pedlar->cy) ||
             DistanceToRect(d.pedlar->cx, d.pedlar->cy, port.harbour.x1, port.harbour.x2, port.harbour.y1,
                            port.harbour.y2) > 3))
            g.Fault("pedlar", "PEDLAR is not on open sea within 3 cells of the port's harbour");
    }
    if (g.CellInView(d.chandler->cx, d.chandler->cy))
        g.Fault("chandler", "CHANDLER in the first view");
    // Near enough that its scenario alone would moor it there within 20 s.
    const WorldTown& home = g.plan.world.towns[d.sanAlbaro];
    double toHarbour = DistanceToRect(d.chandler->cx, d.chandler->cy, home.harbour.x1, home.harbour.x2,
                                      home.harbour.y1, home.harbour.y2);
    // Allows 18 to 22 cells, measured to the nearest cell of the harbour rectangle.
    if (toHarbour < 18 || toHarbour > 22)
        g.Fault("chandler", "CHANDLER is not 20 cells from SAN ALBARO's harbour");
    // A pirate carrying a character starts out of the first view.
    for (const IniSection& s : g.plan.sections) {
        const MissionBoat* holder =
            s.name.rfind("CHARACTER_", 0) == 0 ? g.Boat(Value(s, "CONTAINER_NAME").c_str()) : nullptr;
        if (holder && holder->side == SIDE_PIRATE && g.CellInView(holder->cx, holder->cy))
            g.Fault("pirates", holder->name + " carries a character in the first view");
    }
    for (const MissionBoat& b : g.plan.boats) {
        // Pirates already inside the first view are skipped here.
        if (b.side != SIDE_PIRATE || g.CellInView(b.cx, b.cy))
            continue;
        // Across the map's edges too: the shorter way round.
        int dx = std::abs(b.cx - d.view->cx), dy = std::abs(b.cy - d.view->cy);
        // Each axis takes the shorter of the direct gap and the gap round the map's edge. For
        // example, dx = 90 on a map 120 wide counts as 30.
        if (std::hypot(std::min(dx, g.w - dx), std::min(dy, g.h - dy)) < 70)
            g.Fault("pirates", b.name + " starts within 70 cells of the view boat");
    }
}

// The planner's strength test: two rival boats or more whose crews beat
// the largest garrison of the player's towns.
void CheckRivalStrength(DefaultGround& d)
{
    Ground& g = d.g;
    int garrison = 0;
    for (const MissionTown& town : g.plan.towns)
        if (town.owner == SIDE_PLAYER)
            garrison = std::max(garrison, TownSet_HouseMen[std::clamp(town.house - 1, 0, 2)]);
    int strong = 0;
    for (const MissionBoat& b : g.plan.boats)
        strong += b.side == SIDE_RIVAL &&
                  std::min(b.men, TypeValue(b.type, "CTU_MEN")) >= garrison + garrison / 10 + 1;
    if (strong < 2)
        g.Fault("rival-strength", "fewer than two rival boats beat the garrison of " + std::to_string(garrison));
}

// The item aboard the view boat, with a picture no other section shows.
void CheckViewItem(DefaultGround& d)
{
    Ground& g = d.g;
    int aboard = 0;
    for (const IniSection& s : g.plan.sections) {
        if (s.name.rfind("ITEM_", 0) != 0 || !SameName(Value(s, "CONTAINER_NAME"), d.view->name))
            continue;
        std::string stamp = Value(s, "STAMP");
        // An item with no STAMP never counts. Otherwise no other section may show the same stamp,
        // compared without case.
        bool own = !stamp.empty();
        for (const IniSection& other : g.plan.sections)
            own &= &other == &s || !SameName(Value(other, "STAMP"), stamp);
        aboard += own;
    }
    if (!aboard)
        g.Fault("view-item", "no item with a stamp of its own aboard the view boat");
}

}  // namespace

std::vector<std::string> MissionRules_Faults(const MissionPlan& plan)
{
    Ground g(plan);
    CheckRows(g);
    CheckViewBoat(g);
    // Every later check indexes plan.boats with g.view, so it must not be negative.
    if (g.view < 0)
        return g.faults;
    CheckBoats(g);
    CheckTowns(g);
    CheckScenarios(g);
    CheckArmadas(g);
    // A campaign mission's goals and first minutes are its own files',
    // checked by its rules.
    if (!CampaignSet_Is(plan.mission, plan.code)) {
        CheckGoal(g);
        FirstMinutes(g).Check();
    }
    // The aggregate starts with null rows and -1 towns. Its checks run only after FindDefaultRows
    // has filled them all.
    DefaultGround d = {g, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, -1, -1};
    if (plan.mission == 1 && FindDefaultRows(g, &d)) {
        CheckSanAlbaro(d);
        CheckCombat(d);
        CheckBoarding(d);
        CheckTraders(d);
        CheckRivalStrength(d);
        CheckViewItem(d);
    }
    return g.faults;
}

MissionSea MissionRules_Sea(const MissionPlan& plan)
{
    // Builds the same Ground as MissionRules_Faults, so both see the same map, flood and views.
    Ground g(plan);
    MissionSea sea;
    sea.width = g.w;
    sea.height = g.h;
    sea.cells = g.cells;
    sea.reach = g.reach;
    // views[0] is centred on the view boat and views[1] on boat 0. With no view boat, both keep
    // their defaults.
    for (int k = 0; k < 2 && g.view >= 0; ++k) {
        const MissionBoat& b = plan.boats[k == 0 ? g.view : 0];
        sea.views[k] = {(PixelOf(b.cx) - 320) >> 5, (PixelOf(b.cy) - 320) >> 5};
    }
    return sea;
}

bool MissionRules_Reaches(const MissionSea& sea, int cx, int cy)
{
    // Off the map, or with no flood (no view boat), the answer is false.
    return cx >= 0 && cy >= 0 && cx < sea.width && cy < sea.height && !sea.reach.empty() &&
           sea.reach[cy * sea.width + cx];
}

// Off the map the answer is false, the same as Ground::OpenWater, which reads off-map cells as
// land.
bool MissionRules_OpenWater(const MissionSea& sea, int cx, int cy)
{
    return cx >= 0 && cy >= 0 && cx < sea.width && cy < sea.height &&
           !(sea.cells[cy * sea.width + cx] & (CELL_LAND | CELL_COAST));
}

bool MissionRules_InOpeningView(const MissionSea& sea, int px, int py)
{
    // True when the pixel falls inside either of the two opening views of 608 x 600 pixels.
    for (const MapPoint& v : sea.views) {
        int sx = px - v.x * 32, sy = py - v.y * 32;
        if (sx >= 0 && sx < 608 && sy >= 0 && sy < 600)
            return true;
    }
    return false;
}

// Gives the same mooring cell that CheckTowns tests for reachability: the drydock cell for
// ordinary towns and the harbour centre's cell for the others.
MapPoint MissionRules_MooringCell(const WorldTown& town)
{
    if (IsOrdinary(town.kind))
        return DockCell(town);
    MapPoint centre = HarbourCentrePixel(town);
    return {centre.x >> 5, centre.y >> 5};
}
