#include "tools/missionworld.h"

#include <algorithm>
#include <cstdint>

#include "tools/missionrules.h"

namespace {

// xorshift32: the same sequence for a number on every host.
class Draw {
public:
    explicit Draw(uint32_t seed) : state(seed ? seed : 1u) {}
    int Range(int low, int high)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return high <= low ? low : low + static_cast<int>(state % static_cast<uint32_t>(high - low + 1));
    }
    template <typename T>
    void Shuffle(std::vector<T>& items)
    {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
            std::swap(items[i], items[Range(0, i)]);
    }
    // Distinct entries of a pool, in the order drawn.
    std::vector<std::string> Pick(std::vector<std::string> pool, size_t count)
    {
        Shuffle(pool);
        pool.resize(std::min(count, pool.size()));
        return pool;
    }

private:
    uint32_t state;
};

const std::vector<std::string> TownNames = {
    "PORTO BRAVO", "SAINT ORMES",  "LA DORADA",   "CAP NOIRAUD",  "MIRAFLOR",    "VILLA SECA",
    "FORT ARDENT", "SANTO REMO",   "BAIE CLAIRE", "LOS CAYOS",    "PUERTO LEAL", "ILE BASSE",
    "SAN FLORIAN", "ROCHEBRUNE",   "MARIGOT",     "CASTELNEGRO",  "PALMAREJO",   "ANSE ROUGE",
    "NUEVA TERRA", "SAINTE BRISE", "CORALINA",    "BOCA GRANDE",  "LA MERCED",   "VENTOSA",
};
const std::vector<std::string> PlayerNames = {"Dauntless", "Sea Lark", "Endeavour", "Mistral",
                                              "Albatross", "Gallant",  "Trident",   "Harbinger",
                                              "Vigilant",  "Osprey",   "Merlin",    "Steadfast"};
const std::vector<std::string> RivalNames = {"Viper",  "Marauder", "Scourge", "Falcon", "Dragon",
                                             "Raven",  "Tempesta", "Basilisk", "Fury",  "Talon"};
const std::vector<std::string> MerchantNames = {"Fair Trade", "Providence", "Good Fortune",
                                                "Bounty",     "Prosperity", "Plenty"};
const std::vector<std::string> PirateNames = {"Black Shark", "Red Moray", "Grim Tide",
                                              "Cutlass",     "Sea Wolf",  "Dead Reckon"};

struct Quarter {
    int x, y;   // its first cell
};

MapRect Rect(int x1, int x2, int y1, int y2) { return {x1, x2, y1, y2}; }

// A rectangular island inside a quarter, with room round it for its
// harbours, its road and (at home) the fleet below it.
WorldIsland RectIsland(Draw& draw, int number, Quarter q, int minWidth, int maxWidth)
{
    int width = draw.Range(minWidth, maxWidth), height = draw.Range(18, 21);
    int x0 = q.x + draw.Range(14, 50 - width + 1), y0 = q.y + draw.Range(10, 12);
    return {number, WORLD_ISLAND_RECT, x0, y0, x0 + width - 1, y0 + height - 1, 0, 0, 0};
}

// Towns by orientation on an island's edge, their harbour water beyond its
// coast, the fortress ground beside or above the town.
WorldTown SouthTown(Draw& draw, const std::string& name, const WorldIsland& i)
{
    int x = i.x0 + draw.Range(0, i.x1 - i.x0 - 9);
    return {name, 8, x, i.y1 - 7, i.number, Rect(x + 1, x + 6, i.y1 + 2, i.y1 + 6), -1, -1};
}

WorldTown NorthTown(Draw& draw, const std::string& name, const WorldIsland& i)
{
    int x = i.x0 + draw.Range(0, i.x1 - i.x0 - 14);
    return {name, 0, x, i.y0, i.number, Rect(x + 3, x + 9, i.y0 - 7, i.y0 - 2), x + 11, i.y0 + 2};
}

WorldTown EastTown(Draw& draw, const std::string& name, const WorldIsland& i)
{
    int y = i.y0 + draw.Range(4, i.y1 - i.y0 - 9);
    return {name, 4, i.x1 - 7, y, i.number, Rect(i.x1 + 2, i.x1 + 7, y, y + 8), i.x1 - 5, y - 4};
}

WorldTown WestTown(Draw& draw, const std::string& name, const WorldIsland& i)
{
    int y = i.y0 + draw.Range(0, i.y1 - i.y0 - 9);
    return {name, 12, i.x0, y, i.number, Rect(i.x0 - 7, i.x0 - 2, y + 1, y + 8), -1, -1};
}

WorldTown Lair(Draw& draw, const std::string& name, const WorldIsland& i)
{
    int y = i.y0 + draw.Range(9, i.y1 - i.y0 - 5);
    return {name, 24, i.x0 + 1, y, i.number, Rect(i.x0 - 8, i.x0 - 3, y - 2, y + 4), -1, -1};
}

// The merchants' port on the south tip of a diamond of radius 12.
WorldTown Port(const std::string& name, const WorldIsland& d)
{
    return {name, 20, d.cx - 4, d.cy + 1, d.number, Rect(d.cx - 3, d.cx + 2, d.cy + 13, d.cy + 18), -1, -1};
}

MissionBoat Boat(const std::string& name, MissionSide side, int type, int cx, int cy, int scenario)
{
    return {name, side, type, cx, cy, scenario, 40 * (type + 1), 8 * (type + 1), 60, {}};
}

MapPoint PixelPoint(int cx, int cy) { return {cx * 32 + 16, cy * 32 + 16}; }

enum { DRYDOCK_TOWN = 0, PORT_TOWN = 2, LAIR_TOWN = 4 };
// The scenarios every layout writes, by index.
enum { ROAD_SCENARIO = 0, TRADE_SCENARIO = 1, LAIR_SCENARIO = 2, HOLD_SCENARIO = 3, PATROL_SCENARIO = 4 };
// The squadron patrols this many cells along its row, toward the map's middle.
enum { PATROL_CELLS = 20 };

// The prize of the boarding lesson: a galleon at anchor with a small
// crew, in open water beside the fleet and out of the first view, so a
// newcomer reaches her early; her hull outlasts many broadsides of a first
// click's fight before the second click boards her.
MissionBoat Prize(const std::string& name, int cx, int cy)
{
    // She stays where she lies: a quarter of her room in men and cannons
    // (below it a computer boat sails off to resupply) and an empty hold
    // (with goods to sell it plans a trade route); half the men of a
    // player's brig.
    MissionBoat prize = {name, SIDE_RIVAL, 3, cx, cy, HOLD_SCENARIO, 40, 8, 60,
                         {{"CTU_MERCHANDISE", "0"}, {"CTU_PRECIOUS", "0"}}};
    return prize;
}

// The squadron to meet: two frigates, in open water below the rival's
// island, patrolling their row of open sea. Their guns outnumber a pair
// of brigs', so they stand and fight rather than flee, but on worn hulls
// and with half crews; they never leave to resupply (threshold 0): a
// damaged ship fights on until sunk or taken.
IniSection Squadron(const MissionPlan& plan, MapPoint at)
{
    return {"ARMADA_00",
            {{"NAME", MISSIONSET_ARMADA_NAME},
             {"NATION", MissionSet_NationWord(plan, SIDE_RIVAL)},
             {"POSX", std::to_string(at.x * 32 + 16)},
             {"POSY", std::to_string(at.y * 32 + 16)},
             {"NUMBER", "2"},
             {"SEUIL", "0"},
             {"SAILMAX", "2"},
             {"%CTU_MEN", "50"},
             {"%CTU_CANONS", "75"},
             {"%CTU_CANBALLS", "100"},
             {"%PVCOQUE", "40"},
             {"%PVVOILE", "100"},
             {"CTU_GOLD", "500"},
             {"BOATTYPE", "TN2,TN2"},
             {"BOATNAME", "ARGUS,BOREAS"},
             {"SCENARIO", std::to_string(PATROL_SCENARIO)}}};
}

// An item in each of the player's towns: the rival's attack planner never
// picks a town that holds one, so the war the battle lesson's guns may
// start stays at sea.
void GuardThePlayersTowns(MissionPlan* plan)
{
    int item = 0;
    for (size_t t = 0; t < plan->towns.size(); ++t)
        if (plan->towns[t].owner == SIDE_PLAYER) {
            const std::string& name = plan->world.towns[t].name;
            plan->sections.push_back({"ITEM_0" + std::to_string(item++),
                                      {{"NAME", "Baton of " + name}, {"CONTAINER_NAME", name}}});
        }
}

// One layout of the sequence.
void Lay(MissionPlan* plan, Draw& draw)
{
    bool training = MissionSet_IsTraining(*plan);
    std::vector<Quarter> quarters = {{0, 0}, {64, 0}, {0, 64}, {64, 64}};
    draw.Shuffle(quarters);
    const Quarter home = quarters[0], rivalQ = quarters[1], portQ = quarters[2], lairQ = quarters[3];
    std::vector<std::string> names = draw.Pick(TownNames, 7);

    WorldDescription& w = plan->world;
    w = {128, 128, {}, {}, {}, {}};
    w.islands.push_back(RectIsland(draw, 1, home, 26, 32));
    w.islands.push_back(RectIsland(draw, 2, rivalQ, 26, 32));
    w.islands.push_back({3, WORLD_ISLAND_DIAMOND, 0, 0, 0, 0, portQ.x + draw.Range(26, 36),
                         portQ.y + draw.Range(20, 22), 12});
    w.islands.push_back(RectIsland(draw, 4, lairQ, 24, 30));
    const WorldIsland &homeI = w.islands[0], &rivalI = w.islands[1], &portI = w.islands[2],
                      &lairI = w.islands[3];

    // Towns: 0 the player's drydock town, 1 the rival's, 2 the port, 3 the
    // player's fortified town, 4 the lair; the open missions add two.
    w.towns = {SouthTown(draw, names[0], homeI), EastTown(draw, names[1], rivalI), Port(names[2], portI),
               NorthTown(draw, names[3], homeI), Lair(draw, names[4], lairI)};
    plan->towns = {
        {SIDE_PLAYER, 1, 0, 0, 2, 1, {{"CTU_MEN", "60"}, {"CTU_MERCHANDISE", "80"}}},
        {SIDE_RIVAL, 1, 0, 2, 1, 1, {{"CTU_MERCHANDISE", "150"}}},
        {SIDE_MERCHANT, 0, 0, 0, 0, 2, {{"CTU_MERCHANDISE", "300"}, {"CTU_PRECIOUS", "100"}}},
        {SIDE_PLAYER, 0, 0, 1, 1, 1, {}},
        {SIDE_PIRATE, 0, 0, 0, 0, 1, {}},
    };
    if (!training) {
        w.towns.push_back(WestTown(draw, names[5], rivalI));
        w.towns.push_back(NorthTown(draw, names[6], lairI));
        plan->towns.push_back({SIDE_RIVAL, 0, 1, 0, 1, 1, {}});
        plan->towns.push_back({draw.Range(0, 1) ? SIDE_PLAYER : SIDE_RIVAL, 0, 0, 1, 1, 1, {}});
    }

    // The rival's road round its island.
    int rx0 = rivalI.x0 - 4, rx1 = rivalI.x1 + 4, ry0 = rivalI.y0 - 4, ry1 = rivalI.y1 + 4;
    plan->roads = {{PixelPoint(rx0, ry0), PixelPoint(rx1, ry0), PixelPoint(rx1, ry1), PixelPoint(rx0, ry1)}};
    // Below the rival's island, with room to spread and a row of open sea
    // to patrol.
    MapPoint squadron = {rivalQ.x + 32, rivalQ.y + 50};
    MapPoint patrolEnd = {squadron.x + (rivalQ.x == 0 ? PATROL_CELLS : -PATROL_CELLS), squadron.y};
    plan->scenarios = {
        {{"FOLLOW_ROAD", {0}}},
        {{"GOTO_TOWN", {DRYDOCK_TOWN}}, {"WAIT", {200}}, {"GOTO_TOWN", {PORT_TOWN}}, {"WAIT", {200}}},
        {{"GOTO_TOWN", {LAIR_TOWN}}, {"WAIT", {400}}},
        {{"WAIT", {1000}}},
        {{"GOTO_POINT", {PixelPoint(patrolEnd.x, patrolEnd.y).x, PixelPoint(patrolEnd.x, patrolEnd.y).y}},
         {"WAIT", {300}},
         {"GOTO_POINT", {PixelPoint(squadron.x, squadron.y).x, PixelPoint(squadron.x, squadron.y).y}},
         {"WAIT", {300}}},
    };

    // The fleet by the drydock town's harbour: the flagship first, beside
    // the harbour (a game begun from the menus opens on it, the town in
    // view), the view boat last below it with its free band east of the
    // others.
    const MapRect& harbour = w.towns[0].harbour;
    int vx = harbour.x2 + draw.Range(2, 4), vy = homeI.y1 + draw.Range(10, 11);
    std::vector<std::string> own = draw.Pick(PlayerNames, 3), rivals = draw.Pick(RivalNames, 3);
    std::vector<std::string> merchants = draw.Pick(MerchantNames, 2), pirates = draw.Pick(PirateNames, 1);
    plan->boats = {Boat(own[0], SIDE_PLAYER, training ? 1 : 2, harbour.x1 - 3, homeI.y1 + 4, -1)};
    plan->boats[0].keys = {{"BIGCHIEF", "1"}};
    plan->boats.push_back(Boat(rivals[0], SIDE_RIVAL, 1, rx0, ry0, ROAD_SCENARIO));
    plan->boats.push_back(Boat(rivals[1], SIDE_RIVAL, 0, rx1, ry1, ROAD_SCENARIO));
    if (!training)
        plan->boats.push_back(Boat(rivals[2], SIDE_RIVAL, 1, rx1, ry0, HOLD_SCENARIO));
    plan->boats.push_back(Boat(merchants[0], SIDE_MERCHANT, 3, portI.cx, portI.cy + 21, TRADE_SCENARIO));
    if (!training)
        plan->boats.push_back(Boat(merchants[1], SIDE_MERCHANT, 2, portI.cx - 17, portI.cy, TRADE_SCENARIO));
    plan->boats.push_back(Boat(pirates[0], SIDE_PIRATE, 1, lairI.x0 - 6, w.towns[LAIR_TOWN].y + 7, LAIR_SCENARIO));
    if (!training)
        plan->boats.push_back(Boat(own[2], SIDE_PLAYER, 0, vx - 7, vy - 2, -1));
    plan->boats.push_back(Boat(own[1], SIDE_PLAYER, 1, vx, vy, -1));

    // The trading lesson's fleet sails with full holds and little gold: the
    // gold for its drydock comes from what it sells.
    if (plan->mission == 22)
        for (MissionBoat& b : plan->boats)
            if (b.side == SIDE_PLAYER)
                b.keys.push_back({"CTU_GOLD", "100"});
    plan->sections.clear();
    if (plan->mission == 23 || plan->mission == 33)
        plan->sections.push_back(Squadron(*plan, squadron));
    if (plan->mission == 23)
        GuardThePlayersTowns(plan);
    // The boarding lesson's prize, east of the view boat or, where the
    // map's edge is near, west of the flagship.
    if (plan->mission == 24) {
        const MissionBoat& flagship = plan->boats[0];
        MapPoint at = home.x == 0 ? MapPoint{vx + 14, vy} : MapPoint{flagship.cx - 15, vy};
        plan->boats.insert(plan->boats.begin() + 1, Prize(rivals[2], at.x, at.y));
        // The lesson's fleet carries no shot: its first click on her sails
        // at her, and no broadside sinks the prize before the second boards.
        for (MissionBoat& b : plan->boats)
            if (b.side == SIDE_PLAYER)
                b.balls = 0;
    }
}

}  // namespace

void MissionWorld_Lay(MissionPlan* plan)
{
    MissionWorld_LaySeeded(plan, static_cast<uint32_t>(plan->mission) * 2654435761u);
}

void MissionWorld_LaySeeded(MissionPlan* plan, uint32_t seed)
{
    Draw draw(seed);
    for (int attempt = 0; attempt < 64; ++attempt) {
        Lay(plan, draw);
        if (MissionRules_Faults(*plan).empty())
            return;
    }
}
