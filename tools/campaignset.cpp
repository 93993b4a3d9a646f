#include "tools/campaignset.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "sea/world.h"
#include "tools/bookset.h"
#include "tools/bookwriter.h"
#include "tools/campaignrules.h"
#include "tools/missionrules.h"
#include "tools/missionworld.h"
#include "tools/worldset.h"

namespace {

const char* const CampaignCodes[4] = {"BLU", "RED", "YEL", "ORA"};
const int CampaignLasts[4] = {12, 12, 8, 8};
const char* const NationCodes[8] = {"000", "RED", "BLU", "GRE", "YEL", "ORA", "WHI", "BLA"};

int CampaignIndex(const std::string& code)
{
    for (int k = 0; k < 4; ++k)
        if (code == CampaignCodes[k])
            return k;
    return -1;
}

// What a mission asks, in steps.
enum Template {
    T_CARRY,      // fetch the charter at the port, carry it to the fortified town
    T_FORTIFY,    // the merchants' loan, then the fortress raised two levels
    T_PRIZE,      // take the rival's brig, sail her into the fortified town
    T_CONVOY,     // send our convoy home from the port, bring it in whole
    T_COURIER,    // take the codebook off the rival's courier, carry it in
    T_TREASURE,   // learn of the treasure fleet at the port, take two of its ships
    T_ENVOY,      // take the rival's envoy prisoner, bring him in
    T_FLOTILLA,   // hear of the pirates at the fortified town, destroy their flotilla
    T_SEIZE,      // soldiers from the fortified town, then the rival's island town taken
    T_ADMIRAL,    // the admiral's ship pointed out at the port, then sunk or taken
    T_CAPITAL,    // the admiral first, then the rival's capital taken
};

// Each nation's campaign, mission 2 first; every one ends on the capital.
const std::vector<Template> Campaigns[4] = {
    {T_CARRY, T_FORTIFY, T_PRIZE, T_CONVOY, T_COURIER, T_TREASURE, T_ENVOY, T_FLOTILLA, T_SEIZE, T_ADMIRAL,
     T_CAPITAL},
    {T_FORTIFY, T_CARRY, T_COURIER, T_PRIZE, T_CONVOY, T_ENVOY, T_TREASURE, T_SEIZE, T_FLOTILLA, T_ADMIRAL,
     T_CAPITAL},
    {T_CARRY, T_PRIZE, T_CONVOY, T_ENVOY, T_TREASURE, T_SEIZE, T_CAPITAL},
    {T_FORTIFY, T_COURIER, T_FLOTILLA, T_PRIZE, T_TREASURE, T_ADMIRAL, T_CAPITAL},
};

// The towns of a laid-out world, by their place in it (tools/missionworld).
enum { HOME = 0, CAPITAL = 1, PORT = 2, FORT = 3, LAIR = 4, WEST = 5, ISLE = 6 };
enum { PIRATES = 7, MERCHANTS = 6 };
// Above the hardest level's war point: at war on every level.
enum { CALM_AGGRESSION = 60, WAR_AGGRESSION = 200, PIRATE_WAR_AGGRESSION = 255 };

// Names the missions' own rows take, apart from the laid-out world's.
const std::vector<std::string> ExtraOwnNames = {"Resolve", "Swiftsure", "Intrepid", "Valour", "Sentinel", "Corsair"};
const std::vector<std::string> GuardNames = {"Warden", "Bulwark", "Rampart", "Sentry", "Halberd",
                                             "Lancer", "Cerberus", "Griffin", "Bastion"};
const std::vector<std::string> PrizeNames = {"Fortuna", "Aurora", "Serpent", "Peregrine", "Stormcrow", "Nightjar"};
const std::vector<std::string> CourierNames = {"Swallow", "Petrel", "Kite", "Dart", "Needle", "Wren"};
const std::vector<std::string> EnvoyShips = {"Majestic", "Sovereign", "Regent", "Monarch"};
const std::vector<std::string> AdmiralShips = {"Leviathan", "Colossus", "Titan", "Imperial"};
const std::vector<std::string> TraderNames = {"Good Venture", "Seafarer", "Wayfarer", "Pilgrim"};
const std::vector<std::string> PicketNames = {"Magpie", "Jackdaw", "Curlew", "Linnet"};
const std::vector<std::string> EnvoyNames = {"Count Aldemar", "Lord Whitcombe", "Don Esteban Ruiz", "Baron Vellacourt"};
const std::vector<std::string> GovernorNames = {"Marlowe", "Duval", "Castell", "Verhoef", "Almeida", "Hartley"};
const std::vector<std::string> PilotNames = {"Old Tobias", "Pilot Ines", "Pilot Sander"};

const std::vector<std::string> TreasureBoats = {"SILVER SWAN", "GILDED ROSE", "SEA BULLION"};
const std::vector<std::string> ConvoyBoats = {"PROVISION", "STOREHOUSE"};
const std::vector<std::string> FlotillaBoats = {"BLACK CAT", "SCAVENGER", "GALLOWS"};
// The admiral lies this many cells off the capital's harbour; the view
// stops this many cells short of the map's right edge.
enum { ADMIRAL_OFF_HARBOUR = 6, VIEW_EDGE_CELLS = 8 };
// The flotilla sails and grapples as one: its three ships are half manned,
// so that together they are about a match for the flagship's crew.
enum { FLOTILLA_MEN_PERCENT = 50 };
const std::vector<std::string> StrikeBoats = {"VANGUARD", "ONSLAUGHT", "BROADSWORD", "THUNDERER"};

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Num(int value) { return std::to_string(value); }
int PixelOf(int cell) { return cell * 32 + 16; }

const char AlwaysTrue[] = "ALWAYS_TRUE,-1,-1,-1";
std::string After(int objective) { return "OBJECTIVE_FINISHED," + Num(objective) + ",-1,-1"; }

// The one laid-out mission being composed.
class Builder {
public:
    Builder(int mission, const std::string& code, int attempt) : nation(CampaignIndex(code))
    {
        MissionPlan& p = m.plan;
        p.mission = mission;
        p.code = code;
        static const char* const Codes[6] = {"", "RED", "BLU", "GRE", "YEL", "ORA"};
        for (int n = 1; n <= 5; ++n)
            if (code == Codes[n])
                p.player = n;
        p.rival = p.player == 1 ? 2 : 1;
        p.neutral = p.player != 3 && p.rival != 3 ? 3 : 4;
        p.lagoon = false;
        p.lagoonPoint = {0, 0};
        int last = CampaignLasts[nation];
        step = mission - 2;
        f = static_cast<double>(step) / (last - 2);
        kind = Campaigns[nation][step];
        seed = static_cast<uint32_t>(mission * 7919 + nation * 104729 + attempt * 15485863) * 2654435761u;
        MissionWorld_LaySeeded(&p, seed);
        p.track = 3 + (step + nation) % 4;
        sea = MissionRules_Sea(p);
        rival = MissionSet_NationWord(p, SIDE_RIVAL);
        rivalName = BookSet_NationName(NationCodes[p.rival]);
        ownName = BookSet_NationName(code);
        neutralName = BookSet_NationName(NationCodes[p.neutral]);
    }

    CampaignMission m;
    int nation;
    int step;          // 0 for mission 2
    double f;          // 0 at mission 2, 1 at the last
    Template kind;
    uint32_t seed;
    MissionSea sea;
    std::string rival, rivalName, ownName, neutralName;
    int guardsUsed = 0, picketsUsed = 0;
    bool failed = false;

    MissionPlan& P() { return m.plan; }
    std::string Town(int t) { return P().world.towns[t].name; }
    // A number from the mission's own sequence.
    int Pick(int salt, int count)
    {
        uint32_t h = (seed ^ static_cast<uint32_t>(salt) * 0x9E3779B9u) * 0x85EBCA6Bu;
        h ^= h >> 13;
        return count > 0 ? static_cast<int>(h % static_cast<uint32_t>(count)) : 0;
    }
    std::string Name(const std::vector<std::string>& pool, int salt)
    {
        return pool[static_cast<size_t>(Pick(salt, static_cast<int>(pool.size())))];
    }
    // Rises from low at mission 2 to high at the last.
    int Rising(int low, int high) { return low + static_cast<int>(std::lround((high - low) * f)); }

    MapPoint Cell(const MissionBoat& b) { return {b.cx, b.cy}; }
    int ViewBoat() { return MissionSet_ViewBoat(P()); }

    bool InViewBand(MapPoint c)
    {
        const MissionBoat& v = P().boats[ViewBoat()];
        return c.x - v.cx >= -5 && c.x - v.cx <= 9 && std::abs(c.y - v.cy) <= 4;
    }

    // Open water round the cell that the fleet reaches, clear of the other
    // rows and, for a target, of the views a game opens on.
    bool Free(MapPoint c, int clearance, bool farFromViews, bool townWaterToo)
    {
        if (c.x < 2 + clearance || c.y < 2 + clearance || c.x > sea.width - 3 - clearance ||
            c.y > sea.height - 3 - clearance)
            return false;
        for (int dy = -clearance; dy <= clearance; ++dy)
            for (int dx = -clearance; dx <= clearance; ++dx)
                if (!MissionRules_OpenWater(sea, c.x + dx, c.y + dy) || !MissionRules_Reaches(sea, c.x + dx, c.y + dy))
                    return false;
        if (!townWaterToo && Cell_Kind(sea.cells[c.y * sea.width + c.x]) == CELL_KIND_TOWN_WATER)
            return false;
        for (const MissionBoat& b : P().boats)
            if (std::hypot(b.cx - c.x, b.cy - c.y) < 4)
                return false;
        for (const MapPoint& a : armadas)
            if (std::hypot(a.x - c.x, a.y - c.y) < 7)
                return false;
        if (InViewBand(c))
            return false;
        if (farFromViews)
            for (int dy = -2; dy <= 2; dy += 4)
                for (int dx = -2; dx <= 2; dx += 4)
                    if (MissionRules_InOpeningView(sea, PixelOf(c.x + dx), PixelOf(c.y + dy)))
                        return false;
        return true;
    }

    // The free cell nearest the one wanted, ring by ring.
    MapPoint Find(MapPoint want, int clearance, bool farFromViews, bool townWaterToo = false)
    {
        for (int r = 0; r <= 16; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r)
                        continue;
                    MapPoint c = {want.x + dx, want.y + dy};
                    if (Free(c, clearance, farFromViews, townWaterToo))
                        return c;
                }
        failed = true;
        return want;
    }

    int Scenario(std::vector<MissionOrder> orders)
    {
        P().scenarios.push_back(std::move(orders));
        return static_cast<int>(P().scenarios.size()) - 1;
    }
    // Holds its post: back there after any chase.
    int Post(MapPoint c) { return Scenario({{"GOTO_POINT", {PixelOf(c.x), PixelOf(c.y)}}, {"WAIT", {300}}}); }
    int Guard(int town) { return Scenario({{"GOTO_TOWN", {town}}, {"WAIT", {300}}}); }

    // A computer row appended; the player's go before the view boat, which
    // stays the player's last row.
    MissionBoat& AddBoat(const std::string& name, MissionSide side, int type, MapPoint c, int scenario, int men)
    {
        MissionBoat b = {name, side, type, c.x, c.y, scenario, men, 8 * (type + 1), 30 + 20 * type, {}};
        std::vector<MissionBoat>& boats = P().boats;
        if (side == SIDE_PLAYER)
            return *boats.insert(boats.begin() + ViewBoat(), b);
        boats.push_back(b);
        return boats.back();
    }
    std::string NextGuardName()
    {
        size_t count = GuardNames.size();
        return GuardNames[(static_cast<size_t>(Pick(31, static_cast<int>(count))) + guardsUsed++) % count];
    }
    // A guard on the water of a rival town, fighting what sails in.
    std::string AddGuard(int town, int type)
    {
        const WorldTown& t = P().world.towns[town];
        MapPoint want = {(t.harbour.x1 + t.harbour.x2) / 2, (t.harbour.y1 + t.harbour.y2) / 2};
        std::string name = NextGuardName();
        AddBoat(name, SIDE_RIVAL, type, Find(want, 0, true, true), Guard(town), 40 * (type + 1));
        return Upper(name);
    }
    void AddSection(IniSection s) { P().sections.push_back(std::move(s)); }
    int CountSections(const char* prefix)
    {
        int n = 0;
        for (const IniSection& s : P().sections)
            n += s.name.rfind(prefix, 0) == 0;
        return n;
    }
    std::string Numbered(const char* prefix)
    {
        char name[32];
        std::snprintf(name, sizeof name, "%s%02d", prefix, CountSections(prefix));
        return name;
    }
    void AddItem(const std::string& name, const std::string& container)
    {
        AddSection({Numbered("ITEM_"), {{"NAME", name}, {"CONTAINER_NAME", container}}});
    }
    void AddCharacter(const std::string& name, const std::string& nationWord, const std::string& container)
    {
        AddSection({Numbered("CHARACTER_"),
                    {{"NAME", name}, {"NATION", nationWord}, {"TYPE", "1"}, {"CONTAINER_NAME", container}}});
    }
    std::vector<MapPoint> armadas;
    // An armada brought in by an objective: types, names, share of men.
    void AddArmada(const std::string& name, const std::string& nationWord, MapPoint c, int types,
                   const std::vector<std::string>& names, int menPercent, int scenario, int gold = 500)
    {
        std::string typeList, nameList;
        for (size_t k = 0; k < names.size(); ++k) {
            typeList += (k ? ",TN" : "TN") + Num(types);
            nameList += (k ? "," : "") + names[k];
        }
        armadas.push_back(c);
        AddSection({Numbered("ARMADA_"),
                    {{"NAME", name},
                     {"NATION", nationWord},
                     {"POSX", Num(PixelOf(c.x))},
                     {"POSY", Num(PixelOf(c.y))},
                     {"NUMBER", Num(static_cast<int>(names.size()))},
                     {"SEUIL", "0"},
                     {"SAILMAX", "2"},
                     {"%CTU_MEN", Num(menPercent)},
                     {"%CTU_CANONS", "100"},
                     {"%CTU_CANBALLS", "100"},
                     {"%CTU_PRECIOUS", "100"},
                     {"%PVCOQUE", "100"},
                     {"%PVVOILE", "100"},
                     {"CTU_GOLD", Num(gold)},
                     {"BOATTYPE", typeList},
                     {"BOATNAME", nameList},
                     {"SCENARIO", Num(scenario)}}});
    }

    // The town nearest a cell, for "off LA DORADA".
    std::string NearestTown(MapPoint c)
    {
        int best = 0;
        double bestD = 1e9;
        for (size_t t = 0; t < P().world.towns.size(); ++t) {
            const WorldTown& w = P().world.towns[t];
            double d = std::hypot(w.x + 4 - c.x, w.y + 4 - c.y);
            if (d < bestD)
                bestD = d, best = static_cast<int>(t);
        }
        return Town(best);
    }
    // A post in open water beside the island at the index, on the side
    // farther from the boats already posted there: a ship that holds its
    // post is not to lie in the lane another one is sailed through.
    MapPoint PostBeside(int island, int salt)
    {
        const WorldIsland& i = P().world.islands[static_cast<size_t>(island)];
        auto at = [&](bool east) -> MapPoint {
            if (i.shape == WORLD_ISLAND_DIAMOND)
                return {east ? i.cx + i.radius + 4 : i.cx - i.radius - 4, i.cy};
            return {east ? i.x1 + 5 : i.x0 - 5, (i.y0 + i.y1) / 2 + Pick(salt + 1, 5) - 2};
        };
        auto room = [&](MapPoint c) {
            double nearest = 1e9;
            for (const MissionBoat& b : P().boats)
                if (b.side != SIDE_PLAYER)
                    nearest = std::min(nearest, std::hypot(b.cx - c.x, b.cy - c.y));
            // A squadron's ships spread round its point when it sails in.
            for (const MapPoint& a : armadas)
                nearest = std::min(nearest, std::hypot(a.x - c.x, a.y - c.y));
            return nearest;
        };
        bool east = Pick(salt, 2) == 0;
        if (room(at(!east)) > room(at(east)) + 8)
            east = !east;
        return Find(at(east), 2, true);
    }
    // ---- Objectives
    void Goal(const std::string& realization, const std::string& reward, const std::string& acti,
              const std::string& real, const std::string& fail = "")
    {
        int index = static_cast<int>(m.player.size());
        m.player.push_back({{"PRIMARY", index == 0 ? AlwaysTrue : After(index - 1), realization, reward},
                            acti, real, fail});
        ++goalSteps;
    }
    void Side(const std::string& realization, const std::string& reward, const std::string& acti,
              const std::string& real, const std::string& activation = AlwaysTrue)
    {
        sides.push_back({{"SECONDARY", activation, realization, reward}, acti, real, ""});
    }
    int goalSteps = 0;
    std::vector<CampaignObjective> sides;
    std::vector<std::string> sideTexts;   // for the briefing
    std::vector<std::string> later;       // what the computer nations do after the calm
    void Act(CampaignVerb verb, const std::string& boat, const std::string& target, const std::string& detail = "")
    {
        m.script.push_back({verb, boat, target, detail});
    }
};

std::string Flagship(Builder& b) { return Upper(b.P().boats[0].name); }

// ---------------------------------------------------------------------------
// The fleet: stronger ships and less gold as the campaign goes on.

int GoldOf(const MissionBoat& boat)
{
    for (const auto& [key, value] : boat.keys)
        if (key == "CTU_GOLD")
            return std::atoi(value.c_str());
    return 999;   // the loader's default
}

void SetGold(MissionBoat& boat, int gold)
{
    boat.keys.erase(std::remove_if(boat.keys.begin(), boat.keys.end(),
                                   [](const std::pair<std::string, std::string>& k) { return k.first == "CTU_GOLD"; }),
                    boat.keys.end());
    boat.keys.push_back({"CTU_GOLD", Num(gold)});
}

void LayFleet(Builder& b)
{
    MissionPlan& p = b.P();
    MissionBoat& flag = p.boats[0];
    flag.type = b.f >= 0.6 ? 3 : 2;
    flag.men = 40 * (flag.type + 1);
    flag.cannons = 8 * (flag.type + 1);
    flag.balls = 100;
    if (b.f >= 0.3) {
        MapPoint near = b.Find({flag.cx - 5, flag.cy + 2}, 0, false);
        b.AddBoat(b.Name(ExtraOwnNames, 11), SIDE_PLAYER, 1, near, -1, 80);
    }
    int gold = std::max(500, static_cast<int>(std::lround((3000 - 2500 * b.f) / 100)) * 100);
    // The works are paid with the merchants' loan.
    if (b.kind == T_FORTIFY)
        gold = 300;
    for (MissionBoat& boat : p.boats)
        if (boat.side == SIDE_PLAYER)
            SetGold(boat, &boat == &p.boats[0] ? gold : gold / 500 * 100);
}

// Every town of the player holds its governor: the town-attack planner
// leaves a town with a character alone, and the rival's attacks come from
// its squadron, on its clock.
void SeatGovernors(Builder& b)
{
    int k = b.Pick(41, 6);
    for (size_t t = 0; t < b.P().towns.size(); ++t)
        if (b.P().towns[t].owner == SIDE_PLAYER)
            b.AddCharacter("Governor " + GovernorNames[static_cast<size_t>(k++ % 6)], "PLAYER_NATION", b.Town(static_cast<int>(t)));
}

// The rival's towns grow stronger along the campaign.
void FortifyRival(Builder& b)
{
    MissionTown& capital = b.P().towns[CAPITAL];
    capital.fortress = b.f >= 0.5 ? 3 : 2;
    capital.house = b.Rising(1, 3);
    for (int g = 0; g < b.Rising(0, 2); ++g)
        b.AddGuard(CAPITAL, b.f >= 0.5 ? 2 : 1);
}

// ---------------------------------------------------------------------------
// The goals.

void Carry(Builder& b)
{
    std::string port = b.Town(PORT), fort = b.Town(FORT), item = "Sealed Charter";
    b.AddItem(item, port);
    b.m.goal = "Moor a ship at " + port + " to collect the " + item + ", then carry it into the harbour of " + fort + ".";
    b.m.targets = {port, item, fort};
    b.m.fleet = "";
    b.Goal("BOAT_IN_TOWN," + port + ",-1,-1", "GIVE_OBJECT," + port + "," + item + ",0",
           "Your orders: moor a ship at " + port + ", where the merchants hold the " + item + " for us.",
           "The merchants of " + port + " hand the " + item + " to your captain.");
    b.Goal("BOAT_IN_TOWN," + fort + ",-1," + item, "END_MISSION,1,0,0",
           "Carry the " + item + " into the harbour of " + fort + " and moor there.",
           "The " + item + " is safe in " + fort + ".", "The " + item + " is lost.");
    b.Act(CAMPAIGN_SAIL, Flagship(b), port);
    b.Act(CAMPAIGN_SAIL, Flagship(b), fort);
}

void Fortify(Builder& b)
{
    std::string port = b.Town(PORT), fort = b.Town(FORT);
    b.P().towns[FORT].fortress = 1;
    b.m.goal = "Moor at " + port + " for the merchants' loan, then raise the fortress of " + fort +
               " two levels on the buildings page.";
    b.m.targets = {port, fort};
    b.Goal("BOAT_IN_TOWN," + port + ",-1,-1", "GIVE_GOLD," + port + ",2000,0",
           "Your orders: moor at " + port + ": the merchants lend us 2000 gold for the walls of " + fort + ".",
           "2000 gold of the merchants' loan is aboard.");
    b.Goal("BUILDING_UPGRADED," + fort + ",FORTRESS,2", "END_MISSION,1,0,0",
           "Moor at " + fort + " and pay for its fortress twice on the buildings page.",
           "The fortress of " + fort + " stands at its full height.");
    b.Act(CAMPAIGN_SAIL, Flagship(b), port);
    b.Act(CAMPAIGN_SAIL, Flagship(b), fort);
    b.Act(CAMPAIGN_UPGRADE, Flagship(b), fort, "FORTRESS x2");
}

void Prize(Builder& b)
{
    std::string fort = b.Town(FORT), name = b.Name(PrizeNames, 51);
    // Off the merchants' island: a prize sailed home from under the
    // pirates' lair and the rival's isle is a prize lost.
    MapPoint post = b.PostBeside(2, 52);
    b.AddBoat(name, SIDE_RIVAL, 1, post, b.Post(post), b.Rising(20, 40));
    std::string prize = Upper(name), near = b.NearestTown(post);
    b.m.goal = "Board the brig " + prize + " of " + b.rivalName + " off " + near + ", then sail her into the harbour of " +
               fort + ".";
    b.m.targets = {prize, fort};
    b.Goal("BOAT_CAPTURED," + prize + "," + b.rival + ",0", "NO_REWARD,0,0,0",
           "Your orders: board the brig " + prize + " of " + b.rivalName + ", which lies off " + near + ", and take her.",
           prize + " is ours: now bring her in.");
    b.Goal("BOATNAME_IN_TOWN," + fort + "," + prize + ",-1", "END_MISSION,1,0,0",
           "Sail " + prize + " herself into the harbour of " + fort + " and moor her there.",
           prize + " lies safe in " + fort + ".", prize + " is lost.");
    b.Act(CAMPAIGN_BOARD, Flagship(b), prize);
    b.Act(CAMPAIGN_SAIL, prize, fort);
}

void Convoy(Builder& b)
{
    std::string port = b.Town(PORT), fort = b.Town(FORT), convoy = "Relief Convoy";
    int hold = b.Scenario({{"WAIT", {1000}}});
    int home = b.Scenario({{"GOTO_TOWN", {FORT}}, {"WAIT", {1000}}});
    const WorldIsland& diamond = b.P().world.islands[2];
    MapPoint c = b.Find({diamond.cx + (b.Pick(61, 2) ? 18 : -18), diamond.cy}, 4, true);
    b.AddArmada(convoy, "PLAYER_NATION", c, 1, ConvoyBoats, 50, hold);
    b.m.goal = "Moor at " + port + " to send our " + convoy + " home, then bring it whole into the harbour of " +
               fort + ".";
    b.m.targets = {port, convoy, fort};
    b.Goal("BOAT_IN_TOWN," + port + ",-1,-1", "GIVE_ARMADA_SCENARIO," + convoy + "," + Num(home) + ",0",
           "Your orders: the " + convoy + " waits off " + port + " for its escort. Moor at " + port +
               " to send it home.",
           "The " + convoy + " weighs anchor for " + fort + ": guard it on its way.");
    b.Goal("ARMADA_IN_TOWN," + fort + "," + convoy + ",-4", "END_MISSION,1,0,0",
           "Bring the whole " + convoy + " into the harbour of " + fort + ".",
           "The " + convoy + " is in " + fort + ".", "The " + convoy + " is lost.");
    // The convoy sails in at once, holding its place until sent for.
    b.Side("ALWAYS_REALIZED,0,0,0", "CREATE_ARMADA," + convoy + ",0,0", "", "");
    b.Act(CAMPAIGN_SAIL, Flagship(b), port);
    b.Act(CAMPAIGN_WAIT, "", convoy, fort);
}

void Courier(Builder& b)
{
    std::string fort = b.Town(FORT), name = b.Name(CourierNames, 71), item = "Signal Codebook";
    // She calls at the merchants' island: taken off the rival's, the
    // codebook would be carried home past every gun of theirs.
    MapPoint post = b.PostBeside(2, 72);
    b.AddBoat(name, SIDE_RIVAL, 0, post, b.Post(post), b.Rising(15, 30));
    std::string courier = Upper(name), near = b.NearestTown(post);
    b.AddItem(item, courier);
    b.m.goal = "Board the sloop " + courier + " of " + b.rivalName + " off " + near + " for her " + item +
               ", then carry it into the harbour of " + fort + ".";
    b.m.targets = {courier, item, fort};
    b.Goal("OBJECT_CAPTURED," + item + ",0,0", "NO_REWARD,0,0,0",
           "Your orders: the sloop " + courier + " of " + b.rivalName + " carries the " + item + " off " + near +
               ". Board her and take it.",
           "The " + item + " is in our hands.", "The " + item + " is lost.");
    b.Goal("BOAT_IN_TOWN," + fort + ",-1," + item, "END_MISSION,1,0,0",
           "Carry the " + item + " into the harbour of " + fort + ".", "The " + item + " is safe in " + fort + ".",
           "The " + item + " is lost.");
    b.Act(CAMPAIGN_BOARD, Flagship(b), courier);
    b.Act(CAMPAIGN_SAIL, Flagship(b), fort);
}

void Treasure(Builder& b)
{
    std::string port = b.Town(PORT), fleet = "Silver Fleet";
    const WorldIsland& diamond = b.P().world.islands[2];
    // Off the port's side of the island: a ship sent from the port to board
    // her steers straight for her, and land between the two stops it.
    MapPoint c = b.Find({diamond.cx + (b.Pick(62, 2) ? 11 : -11), diamond.cy + diamond.radius + 8}, 4, true);
    b.AddArmada(fleet, b.rival, c, 2, TreasureBoats, b.Rising(15, 30), b.Post(c), 3000);
    b.m.goal = "Moor at " + port + " to learn where the " + fleet + " of " + b.rivalName +
               " lies, then board two of its three ships.";
    b.m.targets = {port, fleet};
    b.Goal("BOAT_IN_TOWN," + port + ",-1,-1", "CREATE_ARMADA," + fleet + ",0,0",
           "Your orders: the merchants of " + port + " know where the " + fleet + " lies. Moor there to learn it.",
           "The " + fleet + " rides at anchor off " + port + ": take two of its three ships.");
    b.Goal("ARMADA_CAPTURED," + fleet + ",2,0", "END_MISSION,1,0,0",
           "Board two ships of the " + fleet + " and take them.", "Two ships of the " + fleet + " are ours.",
           "Too few ships of the " + fleet + " are left to take.");
    // The merchants' spy points the fleet out as it comes in.
    b.Side("BOAT_IN_TOWN," + port + ",-1,-1", "CREATE_SPY,ARMADA," + fleet + ",PLAYER_NATION", "", "");
    b.Act(CAMPAIGN_SAIL, Flagship(b), port);
    b.Act(CAMPAIGN_BOARD, Flagship(b), TreasureBoats[0]);
    b.Act(CAMPAIGN_BOARD, Flagship(b), TreasureBoats[1]);
}

void Envoy(Builder& b)
{
    std::string fort = b.Town(FORT), ship = b.Name(EnvoyShips, 81), envoy = b.Name(EnvoyNames, 82);
    MapPoint post = b.PostBeside(2, 83);
    b.AddBoat(ship, SIDE_RIVAL, 1, post, b.Post(post), b.Rising(30, 60));
    std::string boat = Upper(ship), near = b.NearestTown(post);
    b.AddCharacter(envoy, b.rival, boat);
    b.m.goal = "Board the brig " + boat + " of " + b.rivalName + " off " + near + " and take " + envoy +
               " prisoner, then bring him into the harbour of " + fort + ".";
    b.m.targets = {boat, envoy, fort};
    b.Goal("CHARACTER_CAPTURED," + envoy + ",0,0", "NO_REWARD,0,0,0",
           "Your orders: " + envoy + " sails aboard the brig " + boat + " off " + near +
               " to buy the pirates' help. Board her and take him.",
           envoy + " is our prisoner.", envoy + " is dead.");
    b.Goal("BOAT_IN_TOWN," + fort + "," + envoy + ",-1", "END_MISSION,1,0,0",
           "Bring " + envoy + " into the harbour of " + fort + ".", envoy + " is in our cells at " + fort + ".",
           envoy + " is dead.");
    b.Act(CAMPAIGN_BOARD, Flagship(b), boat);
    b.Act(CAMPAIGN_SAIL, Flagship(b), fort);
}

void Flotilla(Builder& b)
{
    std::string fort = b.Town(FORT), lair = b.Town(LAIR), flotilla = "Black Flotilla";
    // They raid the waters off the governor's town, in sight of its walls:
    // the ships sent out from there find them across open sea.
    const WorldTown& town = b.P().world.towns[FORT];
    MapPoint c = b.Find({(town.harbour.x1 + town.harbour.x2) / 2, town.harbour.y1 - 9}, 4, true);
    b.AddArmada(flotilla, "BLACK_1", c, b.f >= 0.5 ? 1 : 0, FlotillaBoats, FLOTILLA_MEN_PERCENT, b.Post(c), 200);
    b.m.goal = "Moor at " + fort + " to hear the governor, then sink or take every ship of the " + flotilla +
               " that raids off " + fort + ".";
    b.m.targets = {fort, flotilla};
    b.Goal("BOAT_IN_TOWN," + fort + ",-1,-1", "CREATE_ARMADA," + flotilla + ",0,0",
           "Your orders: the governor of " + fort + " has news of the pirates. Moor there to hear it.",
           "The " + flotilla + " of " + lair + " raids off " + fort + ": sink or take every ship of it.");
    b.Goal("ARMADA_DESTROYED," + flotilla + ",0,0", "END_MISSION,1,0,0",
           "Sink or take every ship of the " + flotilla + " off " + fort + ".",
           "The " + flotilla + " is no more.");
    b.Act(CAMPAIGN_SAIL, Flagship(b), fort);
    for (const std::string& boat : FlotillaBoats)
        b.Act(CAMPAIGN_BOARD, Flagship(b), boat);
}

void Seize(Builder& b)
{
    std::string fort = b.Town(FORT), isle = b.Town(ISLE);
    MissionTown& town = b.P().towns[ISLE];
    town.owner = SIDE_RIVAL;
    town.fortress = b.Rising(1, 3);
    town.house = b.Rising(1, 2);
    std::string guard = b.AddGuard(ISLE, 1);
    // The soldiers of the fortified town fill the flagship's decks.
    b.P().boats[0].men = b.P().boats[0].men * 3 / 5;
    b.m.goal = "Take soldiers aboard at " + fort + ", then sail into the harbour of " + isle + " and take the town from " +
               b.rivalName + ".";
    b.m.targets = {fort, isle};
    b.Goal("BOAT_IN_TOWN," + fort + ",-1,-1", "GIVE_GOODS," + fort + ",MEN,100",
           "Your orders: take soldiers aboard at " + fort + ", then take " + isle + " from " + b.rivalName + ".",
           "The soldiers of " + fort + " fill your decks.");
    b.Goal("TOWN_CAPTURED," + isle + "," + b.rival + ",0", "END_MISSION,1,0,0",
           "Sail into the harbour of " + isle + ", past " + guard + ", and take the town.",
           isle + " flies our flag.");
    b.Act(CAMPAIGN_SAIL, Flagship(b), fort);
    b.Act(CAMPAIGN_ASSAULT, Flagship(b), isle, CAMPAIGNSET_WITH_FLEET);
}

// The rival's flagship, holding its post with an escort.
std::string AddAdmiral(Builder& b, MapPoint post)
{
    std::string name = b.Name(AdmiralShips, 91);
    MissionBoat& admiral = b.AddBoat(name, SIDE_RIVAL, 2, post, b.Post(post), b.Rising(80, 120));
    admiral.keys.push_back({"BIGCHIEF", "1"});
    return Upper(name);
}

void Admiral(Builder& b)
{
    std::string port = b.Town(PORT);
    MapPoint post = b.PostBeside(1, 92);
    std::string ship = AddAdmiral(b, post), near = b.NearestTown(post);
    MapPoint beside = b.Find({post.x, post.y + 5}, 0, true);
    b.AddBoat(b.NextGuardName(), SIDE_RIVAL, 1, beside, b.Post(beside), 80);
    b.m.goal = "Moor at " + port + " to learn where the " + b.rivalName + " admiral lies, then sink or take his " + ship +
               " off " + near + ".";
    b.m.targets = {port, ship};
    b.Goal("BOAT_IN_TOWN," + port + ",-1,-1", "CREATE_SPY,BOAT," + ship + ",PLAYER_NATION",
           "Your orders: the merchants of " + port + " know where the " + b.rivalName + " admiral lies. Moor there.",
           "The admiral's " + ship + " lies off " + near + ": we see her now.");
    b.Goal("VESPARO_KILLED," + b.rival + ",0,0", "END_MISSION,1,0,0",
           "Sink or take " + ship + ", the " + b.rivalName + " admiral's ship, off " + near + ".",
           "The " + b.rivalName + " admiral is beaten.");
    b.Act(CAMPAIGN_SAIL, Flagship(b), port);
    b.Act(CAMPAIGN_BOARD, Flagship(b), ship);
}

void Capital(Builder& b)
{
    std::string capital = b.Town(CAPITAL);
    const WorldTown& t = b.P().world.towns[CAPITAL];
    // Before the harbour, or south of it when the map's edge is near,
    // which the view cannot come up to.
    MapPoint before = {t.harbour.x2 + ADMIRAL_OFF_HARBOUR, (t.harbour.y1 + t.harbour.y2) / 2};
    if (before.x >= b.P().world.width - VIEW_EDGE_CELLS)
        before = {(t.harbour.x1 + t.harbour.x2) / 2, t.harbour.y2 + ADMIRAL_OFF_HARBOUR};
    MapPoint post = b.Find(before, 1, true);
    std::string ship = AddAdmiral(b, post);
    // The frigate that comes over when the admiral falls is the harbour's
    // strongest guard: the town is stormed against its garrison and a brig.
    std::string turncoat = b.AddGuard(CAPITAL, 2);
    b.m.goal = "Sink or take " + ship + ", the " + b.rivalName + " admiral's ship before " + capital +
               ", then sail into the harbour of " + capital + " and take the town.";
    b.m.targets = {ship, capital};
    b.Goal("VESPARO_KILLED," + b.rival + ",0,0", "CHANGE_NATION,BOAT," + turncoat + ",PLAYER_NATION",
           "Your orders: sink or take " + ship + ", the admiral's ship that guards " + capital + ".",
           "The admiral is gone: the crew of " + turncoat + " comes over to us.");
    b.Goal("TOWN_CAPTURED," + capital + "," + b.rival + ",0", "END_MISSION,1,0,0",
           "Sail into the harbour of " + capital + " and take the town.", capital + " flies our flag: the war is won.");
    b.Act(CAMPAIGN_BOARD, Flagship(b), ship);
    b.Act(CAMPAIGN_ASSAULT, Flagship(b), capital, CAMPAIGNSET_WITH_FLEET);
}

// ---------------------------------------------------------------------------
// Side tasks: each rewards.

enum SideTask { S_GOLD, S_BUILD, S_MEN, S_JOIN, S_SHOT, S_PILOT, SIDE_TASKS };

// The town a side task is done at, -1 for one done at sea.
int SideTown(SideTask s)
{
    switch (s) {
    case S_GOLD:
    case S_SHOT:
    case S_PILOT: return PORT;
    case S_MEN: return FORT;
    default: return -1;
    }
}

bool Clashes(Template t, SideTask s)
{
    // A side task at the town of the goal's first step would do that step
    // before its time: the flotilla would sail in, or the convoy sail home
    // and the mission end, before the side tasks are done.
    return (t == T_FORTIFY && s == S_GOLD) || (t == T_SEIZE && s == S_MEN) || (t == T_CARRY && s == S_PILOT) ||
           (t == T_FLOTILLA && s == S_MEN) || (t == T_CONVOY && SideTown(s) == PORT);
}

// The ships the side tasks send the player after lie by the merchants'
// island, away from every fort: a side task is a prize to be had, not a
// fight under a town's guns.
std::string AddPicket(Builder& b, int salt, MapPoint* at = nullptr)
{
    size_t count = PicketNames.size();
    std::string name = PicketNames[(static_cast<size_t>(b.Pick(121, static_cast<int>(count))) + b.picketsUsed++) % count];
    // The convoy waits by the merchants' island: a ship taken there would
    // lie in its way home.
    MapPoint post = b.PostBeside(b.kind == T_CONVOY ? 1 : 2, salt + 1);
    b.AddBoat(name, SIDE_RIVAL, 0, post, b.Post(post), b.Rising(20, 35));
    if (at)
        *at = post;
    return Upper(name);
}

void AddSide(Builder& b, SideTask s)
{
    std::string port = b.Town(PORT), fort = b.Town(FORT), home = b.Town(HOME);
    switch (s) {
    case S_GOLD:
        b.Side("BOAT_IN_TOWN," + port + ",-1,-1", "GIVE_GOLD," + port + ",1000,0",
               "Side task: moor at " + port + ": the merchants pay 1000 gold for news of the sea.",
               "1000 gold from the merchants of " + port + ".");
        b.sideTexts.push_back("at " + port + " the merchants pay 1000 gold for news");
        break;
    case S_BUILD: {
        MapPoint post;
        std::string boat = AddPicket(b, 121, &post), near = b.NearestTown(post);
        b.Side("BOAT_CAPTURED," + boat + "," + b.rival + ",0", "BUILD_BOAT," + home + ",TN0,0",
               "Side task: take the sloop " + boat + " of " + b.rivalName + " off " + near + ": the shipwrights of " +
                   home + " build us a sloop for her.",
               "The shipwrights of " + home + " lay down a sloop for us.");
        b.sideTexts.push_back("take the sloop " + boat + " off " + near + " and " + home + " builds us a sloop");
        break;
    }
    case S_MEN:
        b.Side("BOAT_IN_TOWN," + fort + ",-1,-1", "GIVE_GOODS," + fort + ",MEN,100",
               "Side task: moor at " + fort + ": its garrison fills a ship with men.",
               "The garrison of " + fort + " fills your decks.");
        b.sideTexts.push_back("at " + fort + " the garrison fills a ship with men");
        break;
    case S_JOIN: {
        MapPoint post;
        std::string picket = AddPicket(b, 131, &post), trader = b.Name(TraderNames, 101), near = b.NearestTown(post);
        MapPoint beside = b.Find({post.x, post.y + 5}, 0, true);
        b.AddBoat(trader, SIDE_NEUTRAL, 3, beside, b.Post(beside), 40);
        b.Side("BOAT_CAPTURED," + picket + "," + b.rival + ",0", "CHANGE_NATION,BOAT," + Upper(trader) + ",PLAYER_NATION",
               "Side task: the sloop " + picket + " of " + b.rivalName + " holds the " + b.neutralName + " trader " +
                   Upper(trader) + " off " + near + ". Take her and the trader will join us.",
               "Free of " + b.rivalName + ", " + Upper(trader) + " sails under our flag.");
        b.sideTexts.push_back("take the sloop " + picket + " off " + near + " and " + Upper(trader) + " joins us");
        break;
    }
    case S_SHOT:
        b.Side("BOAT_IN_TOWN," + port + ",-1,-1", "GIVE_GOODS," + port + ",AMMOS,100",
               "Side task: moor at " + port + ": the merchants fill a hold with shot.",
               "The merchants of " + port + " fill your hold with shot.");
        b.sideTexts.push_back("at " + port + " the merchants fill a hold with shot");
        break;
    case S_PILOT: {
        std::string pilot = b.Name(PilotNames, 111);
        b.AddCharacter(pilot, "PLAYER_NATION", port);
        b.Side("BOAT_IN_TOWN," + port + ",-1,-1", "GIVE_CHARACTER," + port + "," + pilot + ",0",
               "Side task: " + pilot + ", who knows these waters, waits at " + port + " for a ship.",
               pilot + " comes aboard.");
        b.sideTexts.push_back(pilot + " waits at " + port + " to come aboard");
        break;
    }
    default: break;
    }
}

// Two side tasks, each at its own town: two rewards for one mooring would
// be one task told twice.
void AddSides(Builder& b)
{
    int taken = 0, firstTown = -1;
    for (int k = 0; taken < 2 && k < SIDE_TASKS; ++k) {
        SideTask s = static_cast<SideTask>((2 * b.step + b.nation + k) % SIDE_TASKS);
        if (Clashes(b.kind, s) || (taken == 1 && SideTown(s) >= 0 && SideTown(s) == firstTown))
            continue;
        if (taken++ == 0)
            firstTown = SideTown(s);
        AddSide(b, s);
    }
}

// ---------------------------------------------------------------------------
// The first minutes belong to the player: the rival and the pirates start
// neither at peace nor at war with him, so nothing of theirs fires, boards
// or hunts; the calm ends at five minutes, told by the player's own
// objective, and only then do their plans turn on him.

std::string Row(const MissionPlan& p, int n)
{
    std::string row;
    for (int k = 1; k <= 10; ++k) {
        int value = 50;
        if (k == n)
            value = 0;
        else if (n == PIRATES && k <= 5)
            value = PIRATE_WAR_AGGRESSION;
        else if ((n == p.player && k == p.rival) || (n == p.rival && k == p.player))
            value = WAR_AGGRESSION;
        if ((n == p.player && (k == p.rival || k == PIRATES)) || ((n == p.rival || n == PIRATES) && k == p.player))
            value = CALM_AGGRESSION;
        row += (k > 1 ? "," : "") + Num(value);
    }
    return row;
}

void SetCalmRows(Builder& b)
{
    static const char* const Keys[8] = {"", "NATIONRED", "NATIONBLUE", "NATIONGREEN", "NATIONYELLOW",
                                        "NATIONORANGE", "NATIONMERCHANT", "NATIONPIRATE1"};
    for (int n : {b.P().player, b.P().rival, static_cast<int>(PIRATES)})
        b.P().relations.push_back({Keys[n], Row(b.P(), n)});
}

int Minutes(Builder& b) { return 20 + 5 * static_cast<int>(std::lround(2 * b.f)); }

// Frames of the game's clock as m:ss.
std::string Clock(int frames)
{
    int seconds = frames * 60 / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// The rival keeps its fire until the goal's first step is done, and five
// minutes at the least: the war comes from what the player does, and the
// first leg of his orders is sailed in the calm.
std::string WarCause(Builder& b)
{
    std::string port = b.Town(PORT), fort = b.Town(FORT);
    switch (b.kind) {
    case T_CARRY: return "the merchants of " + port + " hand us the charter";
    case T_FORTIFY: return "the merchants of " + port + " lend us the gold for the walls";
    case T_PRIZE: return "its brig is taken";
    case T_CONVOY: return "our convoy weighs anchor at " + port;
    case T_COURIER: return "its codebook is taken";
    case T_TREASURE: return "the merchants of " + port + " tell us where its silver lies";
    case T_ENVOY: return "its envoy is taken";
    case T_FLOTILLA: return "we hear the governor of " + fort;
    case T_SEIZE: return "the soldiers of " + fort + " are aboard";
    case T_ADMIRAL: return "the merchants of " + port + " tell us where its admiral lies";
    case T_CAPITAL: return "its admiral is beaten";
    }
    return "";
}

void Computers(Builder& b)
{
    std::string home = b.Town(HOME);
    CampaignComputerFile pirates = {PIRATES, {{{"SECONDARY", AlwaysTrue, "TIME_OUT," + Num(CAMPAIGNSET_CALM_FRAMES) + ",0,0",
                                                "UPDATE_AGRESSIVITY,BLACK_1,PLAYER_NATION," + Num(PIRATE_WAR_AGGRESSION)},
                                               "", "", ""}}};
    std::string does = "0:00-5:00 nothing is sent against the player; at 5:00 the pirates go to war, and " +
                       b.rivalName + " once " + WarCause(b) + " (not before 5:00)";
    // The pirates hunt the flagship, the sooner the later the mission.
    if (b.f >= 0.25) {
        int wait = 3000 - static_cast<int>(2000 * b.f);
        pirates.objectives.push_back({{"SECONDARY", After(0), "TIME_OUT," + Num(wait) + ",0,0", "NO_REWARD,0,0,0"}, "", "", ""});
        pirates.objectives.push_back({{"PRIMARY", After(1), "VESPARO_KILLED,PLAYER_NATION,0,0", "NO_REWARD,0,0,0"}, "", "", ""});
        does += "; from about " + Clock(CAMPAIGNSET_CALM_FRAMES + wait) + " the pirates hunt the flagship";
        b.later.push_back("from about " + Clock(CAMPAIGNSET_CALM_FRAMES + wait) + " of the clock the pirates hunt your flagship");
    }
    b.m.computers.push_back(pirates);
    // From the middle of the campaign the rival's squadron sails against
    // the drydock town.
    if (b.f >= 0.4) {
        int count = b.Rising(1, 4), at = 7000 - static_cast<int>(1500 * b.f);
        std::string squadron = "Iron Squadron";
        const WorldIsland& i = b.P().world.islands[1];
        MapPoint c = b.Find({(i.x0 + i.x1) / 2, i.y1 + 9}, 4, true);
        std::vector<std::string> names(StrikeBoats.begin(), StrikeBoats.begin() + count);
        b.AddArmada(squadron, b.rival, c, b.f >= 0.7 ? 2 : 1, names, 100,
                    b.Scenario({{"GOTO_TOWN", {HOME}}, {"WAIT", {600}}}));
        b.m.computers.push_back({b.P().rival,
                                 {{{"SECONDARY", AlwaysTrue, "TIME_OUT," + Num(at) + ",0,0", "CREATE_ARMADA," + squadron + ",0,0"},
                                   "", "", ""}}});
        does += "; at about " + Clock(at + 63) + " the " + squadron + " (" + Num(count) + " ships) sails for " + home +
                ", which it attacks once at war";
        b.later.push_back("at about " + Clock(at + 63) + " the " + squadron + " of " + b.rivalName + ", " + Num(count) +
                          " ships, sails for " + home + ", to attack it once we are at war");
    }
    b.m.computersDo = does + ".";
}

// The calm's end, told; the clock last, naming the goal: its message is
// the newest the objectives window opens on.
void CalmAndClock(Builder& b)
{
    int calm = b.goalSteps + static_cast<int>(b.sides.size());
    b.Side("TIME_OUT," + Num(CAMPAIGNSET_CALM_FRAMES) + ",0,0", "NO_REWARD,0,0,0",
           "The pirates hold their fire for five minutes, and " + b.rivalName + " until " + WarCause(b) +
               ", five minutes at the least; then their ships and forts fire on ours.",
           "Five minutes are gone: the pirates are at war with us now.");
    b.Side("ALWAYS_REALIZED,0,0,0", "UPDATE_AGRESSIVITY," + b.rival + ",PLAYER_NATION," + Num(WAR_AGGRESSION), "",
           "Now that " + WarCause(b) + ", " + b.rivalName + " is at war with us: its ships and forts fire on ours.",
           "OBJECTIVE_FINISHED,0," + Num(calm) + ",-1");
    for (CampaignObjective& o : b.sides)
        b.m.player.push_back(o);
    b.m.minutes = Minutes(b);
    b.m.player.push_back({{"PRIMARY", AlwaysTrue, "TIME_OUT," + Num(b.m.minutes * OBJSET_FRAMES_PER_MINUTE) + ",0,0",
                           "END_MISSION,0,0,0"},
                          "You have about " + Num(b.m.minutes) + " minutes: the mission is lost when time runs out. " +
                              b.m.goal,
                          "Time has run out.", ""});
}

// ---------------------------------------------------------------------------
// The briefing.

std::string TypeName(int type)
{
    static const char* const Names[4] = {"sloop", "brig", "frigate", "galleon"};
    return type >= 0 && type < 4 ? Names[type] : "ship";
}

// The player's boats as types and gold, what the briefing compares.
std::pair<std::vector<int>, int> FleetOf(const MissionPlan& p)
{
    std::vector<int> types;
    int gold = 0;
    for (const MissionBoat& b : p.boats)
        if (b.side == SIDE_PLAYER) {
            types.push_back(b.type);
            gold += std::min(GoldOf(b), 5000 * (b.type + 1));
        }
    std::sort(types.begin(), types.end());
    return {types, gold};
}

std::string FleetSentence(const MissionPlan& p)
{
    std::string text;
    std::vector<const MissionBoat*> own;
    for (const MissionBoat& b : p.boats)
        if (b.side == SIDE_PLAYER)
            own.push_back(&b);
    for (size_t k = 0; k < own.size(); ++k) {
        text += k == 0 ? "the " : k + 1 == own.size() ? " and the " : ", the ";
        text += TypeName(own[k]->type) + " " + Upper(own[k]->name) + (k == 0 ? " (your flagship)" : "");
    }
    return "You sail with " + text + ", and " + Num(FleetOf(p).second) + " gold in their holds.";
}

std::vector<std::string> Lines(const std::string& text) { return ObjSet_WrapWords(text, 44); }

BookPage Page(int value, std::vector<BookItem> items)
{
    BookPage page;
    page.value = value;
    page.items = std::move(items);
    return page;
}

std::string Story(Builder& b)
{
    std::string port = b.Town(PORT), fort = b.Town(FORT), lair = b.Town(LAIR), isle = b.Town(ISLE),
                capital = b.Town(CAPITAL);
    switch (b.kind) {
    case T_CARRY: return "The merchants of " + port + " hold a charter that gives us the trade of these islands.";
    case T_FORTIFY: return "Word is that " + b.rivalName + " means to strike at " + fort + ", and its walls are old.";
    case T_PRIZE: return "A brig of " + b.rivalName + " lies at anchor with a thin crew: a fine prize for our yard.";
    case T_CONVOY: return "Our convoy has crossed the ocean with stores for " + fort + ".";
    case T_COURIER: return "A fast sloop of " + b.rivalName + " carries its signals by way of the merchants' port.";
    case T_TREASURE: return "A treasure fleet of " + b.rivalName + " rides heavy with silver in these waters.";
    case T_ENVOY: return b.rivalName + " has sent an envoy to buy the pirates of " + lair + ".";
    case T_FLOTILLA: return "Pirates from " + lair + " have been burning our fishing boats.";
    case T_SEIZE: return isle + " watches over the pirates' waters for " + b.rivalName + ": it must be ours.";
    case T_ADMIRAL: return "The " + b.rivalName + " admiral has come to these islands to end our war.";
    case T_CAPITAL: return "The war ends at " + capital + ", the strongest town of " + b.rivalName + ".";
    }
    return "";
}

void Brief(Builder& b)
{
    CampaignMission& m = b.m;
    std::string title = "Mission " + Num(m.plan.mission);
    std::string orders = b.ownName + " calls upon you, captain. " + Story(b) + " " + m.goal + " You have " +
                         ObjSet_TimeAllowed(m.minutes) + "; lose the flagship or the whole fleet and the mission is lost.";
    std::vector<BookPage> pages = {Page(0, {BookWriter_Paragraph(Lines(orders), true)})};
    std::string sea = "For five minutes the pirates hold their fire, and " + b.rivalName + " until " + WarCause(b) +
                      ", five minutes at the least: nothing of theirs is sent against you till then, and you may "
                      "trade, refit and sail where you will. " +
                      "After that they are at war with us: their ships fight ours where they meet and their forts fire.";
    pages.push_back(Page(0, {BookWriter_Paragraph(Lines(sea))}));
    if (!b.later.empty()) {
        std::string later;
        for (size_t k = 0; k < b.later.size(); ++k)
            later += (k ? "; " : "") + b.later[k];
        pages.push_back(Page(0, {BookWriter_Paragraph(Lines("Then, " + later + "."))}));
    }
    // What the player starts with, when the last mission gave him other ships or gold.
    const MissionPlan previous = m.plan.mission == 2 ? MissionSet_Plan(1, m.plan.code)
                                                     : CampaignSet_Mission(m.plan.mission - 1, m.plan.code).plan;
    std::string fleet = m.fleet;
    if (FleetOf(previous) != FleetOf(m.plan))
        fleet = "Your fleet is not the last mission's. " + fleet;
    std::string sides;
    for (size_t k = 0; k < b.sideTexts.size(); ++k)
        sides += (k ? "; " : "") + b.sideTexts[k];
    std::vector<BookItem> items = {BookWriter_Paragraph(Lines(fleet))};
    if (!sides.empty())
        items.push_back(BookWriter_Paragraph(Lines("Side tasks: " + sides + ".")));
    pages.push_back(Page(0, items));
    pages.push_back(Page(0, {BookWriter_Paragraph(Lines("Good luck and fair winds, captain."))}));
    m.briefing = BookWriter_Text(title, pages);
}

}  // namespace

// ---------------------------------------------------------------------------

int CampaignSet_LastMission(const std::string& code)
{
    int k = CampaignIndex(code);
    return k < 0 ? 0 : CampaignLasts[k];
}

bool CampaignSet_Is(int mission, const std::string& code)
{
    return mission >= 2 && mission <= CampaignSet_LastMission(code);
}

std::vector<std::pair<int, std::string>> CampaignSet_Written()
{
    std::vector<std::pair<int, std::string>> written;
    for (int k = 0; k < 4; ++k)
        for (int mission = 2; mission <= CampaignLasts[k]; ++mission)
            written.push_back({mission, CampaignCodes[k]});
    return written;
}

std::string CampaignSet_ActionText(const CampaignAction& a)
{
    switch (a.verb) {
    case CAMPAIGN_SAIL: return "Select " + a.boat + ", click " + a.target + " and moor there.";
    case CAMPAIGN_BOARD:
        return "Select " + a.boat + ", click " + a.target + " once to fight and again to board, and win the battle.";
    case CAMPAIGN_ASSAULT:
        if (a.detail == CAMPAIGNSET_WITH_FLEET)
            return "Gather the fleet off " + a.target + ", select it and sail into the harbour: each ship that moors there joins the assault.";
        return "Select " + a.boat + ", sail into the harbour of " + a.target + ": mooring there assaults the town.";
    case CAMPAIGN_UPGRADE:
        return "With " + a.boat + " moored at " + a.target + ", open the buildings page and pay for the " + a.detail + ".";
    case CAMPAIGN_WAIT: return "Wait until the " + a.target + " has moored at " + a.detail + ".";
    }
    return "";
}

CampaignMission CampaignSet_Compose(int mission, const std::string& code, int attempt)
{
    Builder b(mission, code, attempt);
    LayFleet(b);
    SeatGovernors(b);
    if (b.kind != T_CAPITAL)
        FortifyRival(b);
    switch (b.kind) {
    case T_CARRY: Carry(b); break;
    case T_FORTIFY: Fortify(b); break;
    case T_PRIZE: Prize(b); break;
    case T_CONVOY: Convoy(b); break;
    case T_COURIER: Courier(b); break;
    case T_TREASURE: Treasure(b); break;
    case T_ENVOY: Envoy(b); break;
    case T_FLOTILLA: Flotilla(b); break;
    case T_SEIZE: Seize(b); break;
    case T_ADMIRAL: Admiral(b); break;
    case T_CAPITAL:
        b.P().towns[CAPITAL].fortress = 3;
        b.P().towns[CAPITAL].house = 3;
        b.AddGuard(CAPITAL, 1);
        Capital(b);
        break;
    }
    AddSides(b);
    Computers(b);
    SetCalmRows(b);
    CalmAndClock(b);
    b.m.fleet = FleetSentence(b.P());
    Brief(b);
    if (b.failed)
        b.m.goal.clear();   // no room found: the rules refuse it
    return b.m;
}

// Where a mission's sequence of layouts starts. On the first layouts of
// these missions their plans do not hold: the flagship's course to the
// town of its orders runs round an island whose two ways are alike long
// and it turns back and forth between them, or a rival frigate trades at
// the port when the war comes and sinks the flagship moored there.
struct LayoutStart {
    int mission;
    const char* code;
    int attempt;
};
const LayoutStart LayoutStarts[] = {{2, "YEL", 1}, {6, "RED", 1}, {12, "BLU", 5}};

static int FirstLayout(int mission, const std::string& code)
{
    for (const LayoutStart& s : LayoutStarts)
        if (s.mission == mission && code == s.code)
            return s.attempt;
    return 0;
}

const CampaignMission& CampaignSet_Mission(int mission, const std::string& code)
{
    static std::map<std::pair<int, std::string>, CampaignMission> laid;
    auto found = laid.find({mission, code});
    if (found != laid.end())
        return found->second;
    CampaignMission m;
    for (int attempt = FirstLayout(mission, code); attempt < 24; ++attempt) {
        m = CampaignSet_Compose(mission, code, attempt);
        if (!m.goal.empty() && MissionRules_Faults(m.plan).empty() && CampaignRules_Faults(m).empty())
            break;
    }
    return laid.emplace(std::make_pair(mission, code), std::move(m)).first->second;
}

std::string CampaignSet_Messages(const CampaignMission& m)
{
    std::vector<ObjSetMessages> sections;
    auto wrap = [](const std::string& text) {
        std::string out;
        for (const std::string& line : ObjSet_WrapWords(text, 46))
            out += (out.empty() ? "" : "\r\n") + line;
        return out;
    };
    for (size_t i = 0; i < m.player.size(); ++i) {
        const CampaignObjective& o = m.player[i];
        if (!o.activation.empty() || !o.realization.empty() || !o.failure.empty())
            sections.push_back({static_cast<int>(i), wrap(o.activation), wrap(o.realization), wrap(o.failure)});
    }
    return ObjSet_MessageText(sections);
}

static std::vector<ObjSetObjective> Objectives(const std::vector<CampaignObjective>& list)
{
    std::vector<ObjSetObjective> out;
    for (const CampaignObjective& o : list)
        out.push_back(o.objective);
    return out;
}

bool CampaignSet_WriteObjectives(const std::string& root, const CampaignMission& m)
{
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", m.plan.mission);
    std::string dir = std::string("DATA\\MISSIONS\\MIS") + nn + "\\" + m.plan.code + "\\";
    std::string stem = WorldSet_MissionStem(m.plan.mission, m.plan.code);
    bool ok = IniWriter_Write(root, dir + stem + ".pl", ObjSet_Document(Objectives(m.player)));
    for (const CampaignComputerFile& c : m.computers)
        ok &= IniWriter_Write(root, dir + "MIS" + nn + NationCodes[std::clamp(c.nation, 0, 7)] + ".IA",
                              ObjSet_Document(Objectives(c.objectives)));
    std::string text = CampaignSet_Messages(m);
    ok &= DataSet_WriteFile(root, dir + "MSG\\" + stem + ".ENG", Bytes(text.begin(), text.end()));
    return ok;
}
