/*
 * Checks a campaign mission against a set of rules and returns fault lines of the form "rule:
 * detail". Check holds the mission, its plan and the sea computed once from the plan; it resolves
 * names to map cells and gathers faults without duplicates. The checks cover goal targets
 * (present, reachable by sea, outside the opening views), armada ship types, the clock, hostility
 * toward the player during the calm period, and what the briefing's first page names. The calm
 * period is judged with a Timeline that memoises, per nation and objective index, the earliest
 * frame an objective can activate and finish, through mutually recursive Activation and Finish. A
 * separate pass reports missions whose briefings open with the same first page.
 */
#include "tools/campaignrules.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>

#include "tools/missionrules.h"

namespace {

// Above this a nation is at war with another on the hardest level.
enum { HARDEST_WAR_POINT = 100 };

// Splits on commas without trimming and pads to at least four fields with "-1", so callers can
// read w[1] to w[3]. For example, "A,B" gives {"A", "B", "-1", "-1"} and an empty string gives
// {"", "-1", "-1", "-1"}.
std::vector<std::string> Words(const std::string& value)
{
    std::vector<std::string> words(1);
    for (char c : value) {
        if (c == ',')
            words.emplace_back();
        else
            words.back() += c;
    }
    while (words.size() < 4)
        words.push_back("-1");
    return words;
}

bool SameName(const std::string& a, const std::string& b)
{
    // Case-insensitive equality, comparing by toupper.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Case-insensitive substring test. An empty word is always found.
bool Holds(const std::string& text, const std::string& word)
{
    std::string a = text, b = word;
    for (char& c : a)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : b)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return a.find(b) != std::string::npos;
}

// Returns the first entry with the key. An absent key reads as an empty value.
std::string Value(const IniSection& s, const std::string& key)
{
    for (const auto& [k, v] : s.entries)
        if (k == key)
            return v;
    return "";
}

// A cell is 32 pixels wide and this gives its centre. For example, cell 3 gives 112; the >> 5 in
// Armada goes the other way.
int PixelOf(int cell) { return cell * 32 + 16; }

// Realizations and rewards the game carries out as the objectives say
// (each played through by the campaign's tests); CREATE_MUTINERY and
// CREATE_CHARACTER do nothing in the game and are left out.
const char* const WorkingRealizations[] = {"BOAT_IN_TOWN",   "BOATNAME_IN_TOWN", "BUILDING_UPGRADED", "ARMADA_DESTROYED",
                                           "ARMADA_IN_TOWN", "BOAT_CAPTURED",    "TOWN_CAPTURED",     "ARMADA_CAPTURED",
                                           "CHARACTER_CAPTURED", "TIME_OUT",     "OBJECT_CAPTURED",   "VESPARO_KILLED",
                                           "ALWAYS_REALIZED"};
const char* const WorkingRewards[] = {"END_MISSION",  "NO_REWARD",        "GIVE_GOLD",   "GIVE_GOODS",
                                      "GIVE_OBJECT",  "GIVE_CHARACTER",   "BUILD_BOAT",  "CREATE_ARMADA",
                                      "GIVE_ARMADA_SCENARIO", "UPDATE_AGRESSIVITY", "CHANGE_NATION", "CREATE_SPY"};

// The match is exact and case-sensitive.
template <size_t N>
bool Listed(const char* const (&list)[N], const std::string& word)
{
    return std::any_of(std::begin(list), std::end(list), [&](const char* w) { return word == w; });
}

// name is kept even when nothing is found, so fault texts can name the target. cell means
// something only when found is true.
struct Spot {
    std::string name;
    bool found;
    MapPoint cell;
};

// Holds references to the mission and its plan, so the CampaignMission must outlive the Check.
class Check {
public:
    explicit Check(const CampaignMission& m) : m(m), p(m.plan), sea(MissionRules_Sea(m.plan)) {}

    const CampaignMission& m;
    const MissionPlan& p;
    MissionSea sea;
    std::vector<std::string> faults;

    // A line already recorded is dropped, so a fault raised by several objectives appears once, in
    // order of first appearance.
    void Fault(const std::string& rule, const std::string& detail)
    {
        std::string line = rule + ": " + detail;
        if (std::find(faults.begin(), faults.end(), line) == faults.end())
            faults.push_back(line);
    }

    // Returns the index of the first town in p.world.towns whose name matches ignoring case, or -1
    // when none does.
    int TownIndex(const std::string& name) const
    {
        for (size_t t = 0; t < p.world.towns.size(); ++t)
            if (SameName(p.world.towns[t].name, name))
                return static_cast<int>(t);
        return -1;
    }
    Spot Town(const std::string& name) const
    {
        int t = TownIndex(name);
        if (t < 0)
            return {name, false, {}};
        // A town's target cell is its mooring cell, as MissionRules_MooringCell gives it.
        return {name, true, MissionRules_MooringCell(p.world.towns[t])};
    }
    // The section name must start with prefix, and its NAME value is compared ignoring case. The
    // first match wins.
    const IniSection* Section(const char* prefix, const std::string& name) const
    {
        for (const IniSection& s : p.sections)
            if (s.name.rfind(prefix, 0) == 0 && SameName(Value(s, "NAME"), name))
                return &s;
        return nullptr;
    }
    Spot Armada(const std::string& name) const
    {
        const IniSection* s = Section("ARMADA_", name);
        if (!s)
            return {name, false, {}};
        // POSX and POSY are pixels shifted down to cells. For example, POSX 100 gives cell 3. A
        // missing value reads as 0 through atoi.
        return {name, true, {std::atoi(Value(*s, "POSX").c_str()) >> 5, std::atoi(Value(*s, "POSY").c_str()) >> 5}};
    }
    // A mission boat, or one an armada brings in.
    Spot Boat(const std::string& name) const
    {
        // Mission boats are searched first. A boat listed in an armada's BOATNAME takes that
        // armada's cell.
        for (const MissionBoat& b : p.boats)
            if (SameName(b.name, name))
                return {name, true, {b.cx, b.cy}};
        for (const IniSection& s : p.sections)
            if (s.name.rfind("ARMADA_", 0) == 0)
                for (const std::string& boat : Words(Value(s, "BOATNAME")))
                    if (SameName(boat, name))
                        return {name, true, Armada(Value(s, "NAME")).cell};
        return {name, false, {}};
    }
    // An item or a character where its section puts it.
    Spot Held(const char* prefix, const std::string& name) const
    {
        const IniSection* s = Section(prefix, name);
        if (!s)
            return {name, false, {}};
        // The holder is taken as a town when a town has that name, and as a boat otherwise. A
        // holder that is neither leaves the spot not found even though the section exists.
        std::string holder = Value(*s, "CONTAINER_NAME");
        Spot at = TownIndex(holder) >= 0 ? Town(holder) : Boat(holder);
        return {name, at.found, at.cell};
    }
    int NationOf(MissionSide side) const
    {
        switch (side) {
        case SIDE_PLAYER: return p.player;
        case SIDE_RIVAL: return p.rival;
        // Merchants are 6 and pirates 7, the positions of WHITE and BLACK_1 in NationWord. Any
        // other side gives the plan's neutral nation.
        case SIDE_MERCHANT: return 6;
        case SIDE_PIRATE: return 7;
        default: return p.neutral;
        }
    }
    // A nation word of the files: PLAYER_NATION, RED .. ORANGE, WHITE, BLACK_1.
    int NationWord(const std::string& word) const
    {
        // Index 0 is never matched, so an unknown word gives 0, which the loop never returns for a
        // real nation. PLAYER_NATION resolves to the plan's player.
        static const char* const Words[8] = {"", "RED", "BLUE", "GREEN", "YELLOW", "ORANGE", "WHITE", "BLACK_1"};
        if (SameName(word, "PLAYER_NATION"))
            return p.player;
        for (int n = 1; n <= 7; ++n)
            if (SameName(word, Words[n]))
                return n;
        return 0;
    }
    Spot Flagship(const std::string& nationWord) const
    {
        // Returns the first boat of that nation carrying BIGCHIEF=1.
        for (const MissionBoat& b : p.boats)
            if (NationOf(b.side) == NationWord(nationWord))
                for (const auto& [key, value] : b.keys)
                    if (key == "BIGCHIEF" && value == "1")
                        return {b.name, true, {b.cx, b.cy}};
        return {"the flagship of " + nationWord, false, {}};
    }
    bool PlayersTown(int t) const
    {
        // An index outside p.towns, including -1 from a failed TownIndex, counts as not the
        // player's.
        return t >= 0 && t < static_cast<int>(p.towns.size()) && p.towns[t].owner == SIDE_PLAYER;
    }

    // What a realization goes for.
    std::vector<Spot> Targets(const std::string& realization) const
    {
        // The fields read depend on the realization kind. In BOAT_IN_TOWN, "-1" in the second or
        // third field means no character or item. Kinds not listed, such as TIME_OUT, give no
        // targets.
        std::vector<std::string> w = Words(realization);
        const std::string& kind = w[0];
        std::vector<Spot> spots;
        if (kind == "BOAT_IN_TOWN") {
            spots.push_back(Town(w[1]));
            if (w[2] != "-1")
                spots.push_back(Held("CHARACTER_", w[2]));
            if (w[3] != "-1")
                spots.push_back(Held("ITEM_", w[3]));
        } else if (kind == "BOATNAME_IN_TOWN") {
            spots = {Town(w[1]), Boat(w[2])};
        } else if (kind == "BUILDING_UPGRADED" || kind == "TOWN_CAPTURED") {
            spots = {Town(w[1])};
        } else if (kind == "ARMADA_DESTROYED" || kind == "ARMADA_CAPTURED") {
            spots = {Armada(w[1])};
        } else if (kind == "ARMADA_IN_TOWN") {
            spots = {Town(w[1]), Armada(w[2])};
        } else if (kind == "BOAT_CAPTURED") {
            spots = {Boat(w[1])};
        } else if (kind == "CHARACTER_CAPTURED") {
            spots = {Held("CHARACTER_", w[1])};
        } else if (kind == "OBJECT_CAPTURED") {
            spots = {Held("ITEM_", w[1])};
        } else if (kind == "VESPARO_KILLED") {
            spots = {Flagship(w[1])};
        }
        return spots;
    }
};

bool IsGoalStep(const ObjSetObjective& o)
{
    // A goal step is a primary objective other than a timer.
    return o.priority == "PRIMARY" && Words(o.realization)[0] != "TIME_OUT";
}

// Every goal step's targets: there, reachable, out of the first views.
void CheckTargets(Check& c)
{
    int steps = 0;
    // Every player objective is checked for a known realization and reward kind, but only goal
    // steps are checked for their targets.
    for (const CampaignObjective& co : c.m.player) {
        const ObjSetObjective& o = co.objective;
        if (!Listed(WorkingRealizations, Words(o.realization)[0]))
            c.Fault("kind", o.realization + " is no realization the campaign has shown to work");
        if (!Listed(WorkingRewards, Words(o.reward)[0]))
            c.Fault("kind", o.reward + " is no reward the campaign has shown to work");
        if (!IsGoalStep(o))
            continue;
        ++steps;
        std::vector<Spot> spots = c.Targets(o.realization);
        if (spots.empty())
            c.Fault("target", o.realization + " names no target");
        for (const Spot& s : spots) {
            // A missing target skips the reach and view checks, which need a cell.
            if (!s.found) {
                c.Fault("target", s.name + " of " + o.realization + " is missing");
                continue;
            }
            if (!MissionRules_Reaches(c.sea, s.cell.x, s.cell.y))
                c.Fault("reach", s.name + " cannot be reached by sea from the fleet");
            // The cell is turned into its centre pixel before the view test.
            if (MissionRules_InOpeningView(c.sea, PixelOf(s.cell.x), PixelOf(s.cell.y)))
                c.Fault("opening-view", s.name + " lies in a view the game opens on");
        }
        std::vector<std::string> w = Words(o.realization);
        // An upgrade must be in a town the player owns, and a capture must not be in one.
        if (w[0] == "BUILDING_UPGRADED" && !c.PlayersTown(c.TownIndex(w[1])))
            c.Fault("target", w[1] + " to upgrade is not the player's");
        if (w[0] == "TOWN_CAPTURED" && c.PlayersTown(c.TownIndex(w[1])))
            c.Fault("target", w[1] + " to take is the player's already");
    }
    if (steps == 0)
        c.Fault("target", "the mission has no goal");
}

// The game brings an armada in only with ships of the types the mission
// lets be built.
void CheckArmadaTypes(Check& c)
{
    std::vector<std::string> buildable;
    // BUILDABLE_BOATS comes from the mission file's MISSION section, and the last such section
    // wins. Without it, the list stays empty and every armada type faults.
    for (const IniSection& s : MissionSet_MissionFileOf(c.p))
        if (s.name == "MISSION")
            buildable = Words(Value(s, "BUILDABLE_BOATS"));
    for (const IniSection& s : c.p.sections) {
        if (s.name.rfind("ARMADA_", 0) != 0)
            continue;
        for (const std::string& type : Words(Value(s, "BOATTYPE"))) {
            if (type == "-1")
                continue;   // past the list
            // The type number is everything after the first two characters, compared as text. For
            // example, "BT3" gives "3", which would not match "03".
            std::string number = type.size() > 2 ? type.substr(2) : "";
            if (std::find(buildable.begin(), buildable.end(), number) == buildable.end())
                c.Fault("target", Value(s, "NAME") + " has ships of type " + type +
                                      ", which the mission does not build: it never sails in");
        }
    }
}

void CheckClock(Check& c)
{
    // Takes the longest primary TIME_OUT whose reward starts with "END_MISSION,0". With none,
    // frames stays -1 and the fault is raised. Both this timer and m.minutes must reach 15
    // minutes.
    int frames = -1;
    for (const CampaignObjective& co : c.m.player) {
        std::vector<std::string> w = Words(co.objective.realization);
        if (co.objective.priority == "PRIMARY" && w[0] == "TIME_OUT" && co.objective.reward.rfind("END_MISSION,0", 0) == 0)
            frames = std::max(frames, std::atoi(w[1].c_str()));
    }
    if (frames < 15 * OBJSET_FRAMES_PER_MINUTE || c.m.minutes < 15)
        c.Fault("clock", "less than 15 minutes to play");
}

// ---------------------------------------------------------------------------
// The first five minutes.

enum : int { NEVER = INT_MAX / 4 };

// files maps each nation to its objective list. finish and active memoise frames keyed by (nation,
// objective index).
struct Timeline {
    std::map<int, const std::vector<CampaignObjective>*> files;
    std::map<std::pair<int, int>, int> finish, active;
};

int Finish(Check& c, Timeline& t, int nation, int index, int depth);

// OBJECTIVE_FINISHED waits for the latest listed finish and ONE_OF_OBJECTIVE_FINISHED for the
// earliest, skipping negative fields such as the "-1" padding. For example, with objective 2
// finishing at 300 and objective 4 at 900, the first gives 900 and the second 300. Any other
// activation kind counts as active from frame 0.
int Activation(Check& c, Timeline& t, int nation, int index, int depth)
{
    auto known = t.active.find({nation, index});
    if (known != t.active.end())
        return known->second;
    auto file = t.files.find(nation);
    // A bad nation or index, or a chain deeper than 64, gives NEVER. Values are stored only on the
    // way back, so objectives that wait on each other in a cycle recurse down to this limit and
    // end as NEVER.
    if (depth > 64 || file == t.files.end() || index < 0 || index >= static_cast<int>(file->second->size()))
        return NEVER;
    std::vector<std::string> w = Words((*file->second)[static_cast<size_t>(index)].objective.activation);
    int at = 0;
    if (w[0] == "OBJECTIVE_FINISHED" || w[0] == "ONE_OF_OBJECTIVE_FINISHED") {
        bool all = w[0] == "OBJECTIVE_FINISHED";
        // With no usable field, the all-of form gives 0 and the one-of form gives NEVER.
        at = all ? 0 : NEVER;
        for (int k = 1; k <= 3; ++k) {
            int o = std::atoi(w[static_cast<size_t>(k)].c_str());
            if (o < 0)
                continue;
            int done = Finish(c, t, nation, o, depth + 1);
            at = all ? std::max(at, done) : std::min(at, done);
        }
    } else if (w[0] == "OTHER_OBJECTIVE_FINISHED") {
        at = Finish(c, t, c.NationWord(w[1]), std::atoi(w[2].c_str()), depth + 1);
    }
    t.active[{nation, index}] = at;
    return at;
}

// The finish is the activation frame plus the timer length for TIME_OUT (a negative length counts
// as 0), or NEVER for ALWAYS_FALSE. Any other realization is taken to finish the moment it
// activates, which gives the earliest possible time.
int Finish(Check& c, Timeline& t, int nation, int index, int depth)
{
    auto known = t.finish.find({nation, index});
    if (known != t.finish.end())
        return known->second;
    int at = Activation(c, t, nation, index, depth);
    auto file = t.files.find(nation);
    if (at < NEVER && file != t.files.end()) {
        std::vector<std::string> w = Words((*file->second)[static_cast<size_t>(index)].objective.realization);
        if (w[0] == "TIME_OUT")
            at += std::max(0, std::atoi(w[1].c_str()));
        else if (w[0] == "ALWAYS_FALSE")
            at = NEVER;
    }
    t.finish[{nation, index}] = at;
    return at;
}

// Whether a scenario sends its boats to one of the player's towns.
bool GoesAtPlayer(const Check& c, int scenario)
{
    // A GOTO_TOWN order's first value is read as an index into the plan's towns.
    if (scenario < 0 || scenario >= static_cast<int>(c.p.scenarios.size()))
        return false;
    for (const MissionOrder& order : c.p.scenarios[static_cast<size_t>(scenario)])
        if (order.kind == "GOTO_TOWN" && !order.values.empty() && c.PlayersTown(order.values[0]))
            return true;
    return false;
}

// The aggression rows as the mission file writes them, by nation.
std::map<int, std::vector<int>> Rows(const MissionPlan& p)
{
    // Each of nations 1 to 7 gets a row of ten values, padded with zeros or cut to ten. Missing
    // fields read as 0 or -1 through Words and atoi.
    static const char* const Keys[7] = {"NATIONRED",    "NATIONBLUE",     "NATIONGREEN",  "NATIONYELLOW",
                                        "NATIONORANGE", "NATIONMERCHANT", "NATIONPIRATE1"};
    std::map<int, std::vector<int>> rows;
    for (const IniSection& s : MissionSet_MissionFileOf(p))
        if (s.name == "MISSION")
            for (int n = 1; n <= 7; ++n) {
                std::vector<int> row;
                for (const std::string& word : Words(Value(s, Keys[n - 1])))
                    row.push_back(std::atoi(word.c_str()));
                row.resize(10, 0);
                rows[n] = row;
            }
    return rows;
}

void CheckFirstMinutes(Check& c)
{
    const MissionPlan& p = c.p;
    std::map<int, std::vector<int>> rows = Rows(p);
    // toward gives nation from's aggression toward nation to, or 50 when from has no row or to is
    // outside 1 to 10. A 0 in either direction counts as peace.
    auto toward = [&](int from, int to) { return rows.count(from) && to >= 1 && to <= 10 ? rows[from][to - 1] : 50; };
    auto atPeace = [&](int n) { return toward(n, p.player) == 0 || toward(p.player, n) == 0; };
    // A nation not at peace faults when either direction is above HARDEST_WAR_POINT from the
    // start.
    for (int n = 1; n <= 7; ++n)
        if (n != p.player && !atPeace(n) &&
            (toward(n, p.player) > HARDEST_WAR_POINT || toward(p.player, n) > HARDEST_WAR_POINT))
            c.Fault("first-minutes", "nation " + std::to_string(n) + " starts at war with the player");
    for (const MissionBoat& b : p.boats)
        if (b.side != SIDE_PLAYER && !atPeace(c.NationOf(b.side)) && GoesAtPlayer(c, b.scenario))
            c.Fault("first-minutes", b.name + "'s scenario sails at the player's town");

    // Holds the player's file and each computer nation's file. All objective times are frames
    // counted from the mission's start.
    Timeline t;
    t.files[p.player] = &c.m.player;
    for (const CampaignComputerFile& f : c.m.computers)
        t.files[f.nation] = &f.objectives;
    for (const auto& [nation, file] : t.files)
        for (size_t i = 0; i < file->size(); ++i) {
            const ObjSetObjective& o = (*file)[i].objective;
            int index = static_cast<int>(i);
            int active = Activation(c, t, nation, index, 0), done = Finish(c, t, nation, index, 0);
            std::vector<std::string> r = Words(o.realization), g = Words(o.reward);
            std::string where = "objective " + std::to_string(index) + " of nation " + std::to_string(nation);
            // A computer primary objective active before the calm period ends faults if it hunts
            // the player's flagship or is aimed at one of the player's towns.
            if (nation != p.player && o.priority == "PRIMARY" && active < CAMPAIGNSET_CALM_FRAMES) {
                bool hunts = r[0] == "VESPARO_KILLED" && c.NationWord(r[1]) == p.player;
                bool toTown = (r[0] == "BOAT_IN_TOWN" || r[0] == "TOWN_CAPTURED" || r[0] == "ARMADA_IN_TOWN") &&
                              c.PlayersTown(c.TownIndex(r[1]));
                if (hunts || toTown)
                    c.Fault("first-minutes", where + " sends its boats against the player before five minutes");
            }
            // Rewards count only if their objective can finish before the calm period ends.
            if (done >= CAMPAIGNSET_CALM_FRAMES)
                continue;
            int a = c.NationWord(g[1]), b = c.NationWord(g[2]);
            // UPDATE_AGRESSIVITY takes two nation words and a value. It faults when one of the two
            // nations is the player and the value goes above HARDEST_WAR_POINT.
            if (g[0] == "UPDATE_AGRESSIVITY" && a != b && (a == p.player || b == p.player) &&
                std::atoi(g[3].c_str()) > HARDEST_WAR_POINT)
                c.Fault("first-minutes", where + " goes to war with the player before five minutes");
            if (g[0] == "CREATE_ARMADA" || g[0] == "GIVE_ARMADA_SCENARIO") {
                const IniSection* s = c.Section("ARMADA_", g[1]);
                // CREATE_ARMADA uses the armada section's SCENARIO, and GIVE_ARMADA_SCENARIO gives
                // it in field 2. Either way the armada's section must exist and its NATION must
                // not be the player's.
                int scenario = g[0] == "CREATE_ARMADA" ? (s ? std::atoi(Value(*s, "SCENARIO").c_str()) : -1)
                                                       : std::atoi(g[2].c_str());
                if (s && c.NationWord(Value(*s, "NATION")) != p.player && GoesAtPlayer(c, scenario))
                    c.Fault("first-minutes", where + " sends a squadron at the player before five minutes");
            }
        }
}

// The first page names every target of the goal's steps and the time.
void CheckBriefing(Check& c)
{
    // All name tests are case-insensitive substring tests on the first page's joined words. The
    // time must appear as, for example, "25 minutes".
    std::string first = CampaignRules_PageWords(c.m.briefing, 0);
    for (const CampaignObjective& co : c.m.player)
        if (IsGoalStep(co.objective))
            for (const Spot& s : c.Targets(co.objective.realization))
                if (!Holds(first, s.name))
                    c.Fault("briefing", "its first page does not name " + s.name);
    if (!Holds(first, std::to_string(c.m.minutes) + " minutes"))
        c.Fault("briefing", "its first page does not give the time");
}

}  // namespace

// pages starts at -1 and counts lines beginning ">PA", so the title line before the first page is
// left out and the first page is 0. Tag lines are skipped and text lines are joined by single
// spaces. Only one trailing CR is removed, so the extra CR and the backtick of a drop-capital line
// stay in the words.
std::string CampaignRules_PageWords(const std::string& book, int page)
{
    std::string words;
    int pages = -1;
    size_t at = 0;
    while (at < book.size()) {
        size_t end = book.find('\n', at);
        if (end == std::string::npos)
            end = book.size();
        std::string line = book.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(">PA", 0) == 0)
            ++pages;
        else if (pages == page && !line.empty() && line[0] != '>')
            words += (words.empty() ? "" : " ") + line;
    }
    return words;
}

std::vector<std::string> CampaignRules_Faults(const CampaignMission& m)
{
    Check c(m);
    // Without a player boat the mission gets this one fault and no other check runs. Otherwise all
    // five checks run in order into the same list.
    if (MissionSet_ViewBoat(m.plan) < 0) {
        c.Fault("target", "the player has no boat");
        return c.faults;
    }
    CheckTargets(c);
    CheckArmadaTypes(c);
    CheckClock(c);
    CheckFirstMinutes(c);
    CheckBriefing(c);
    return c.faults;
}

std::vector<std::string> CampaignRules_RepeatedBriefings(const std::vector<const CampaignMission*>& missions)
{
    std::vector<std::string> faults;
    std::map<std::string, const CampaignMission*> seen;
    for (const CampaignMission* m : missions) {
        // The key is the exact first-page text. The first mission with a given text is kept, and
        // each later one faults naming it, so the input order decides which mission is reported.
        auto [at, fresh] = seen.insert({CampaignRules_PageWords(m->briefing, 0), m});
        if (!fresh)
            faults.push_back("briefing: mission " + std::to_string(m->plan.mission) + " " + m->plan.code +
                             " opens like mission " + std::to_string(at->second->plan.mission) + " " +
                             at->second->plan.code);
    }
    return faults;
}

std::vector<std::string> CampaignRules_BriefingFaults()
{
    std::vector<const CampaignMission*> all;
    // Covers every campaign mission CampaignSet_Written lists.
    for (const auto& [mission, code] : CampaignSet_Written())
        all.push_back(&CampaignSet_Mission(mission, code));
    return CampaignRules_RepeatedBriefings(all);
}
