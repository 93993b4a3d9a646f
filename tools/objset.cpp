/*
 * Builds a mission's objective files and message file from its plan. ObjSet_GoalOf picks the goal
 * from the mission number, and PlayerObjectives turns the goal and plan into one ordered list of
 * objectives, each with its three messages. That one list feeds both the player's objective
 * document and the message text, so objective i and message section OBJ_i share their index. The
 * rival's and the pirates' files are short timers. ObjSet_Write writes all four files under the
 * mission's directory, or hands campaign missions to the campaign writer.
 */
#include "tools/objset.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/campaignset.h"
#include "tools/worldset.h"

IniDocument ObjSet_Document(const std::vector<ObjSetObjective>& objectives)
{
    IniDocument doc;
    for (size_t i = 0; i < objectives.size(); ++i) {
        char name[16];
        // Each objective's section is named after its position, so objective 3 becomes OBJ_03;
        // OBJECTIVE_FINISHED conditions and message sections refer to that same number.
        std::snprintf(name, sizeof name, "OBJ_%02d", static_cast<int>(i));
        const ObjSetObjective& o = objectives[i];
        doc.push_back({name,
                       {{"PRTY", o.priority},
                        {"ACTIVATION", o.activation},
                        {"REALIZATION", o.realization},
                        {"REWARD", o.reward}}});
    }
    return doc;
}

std::string ObjSet_MessageText(const std::vector<ObjSetMessages>& sections)
{
    std::string text;
    for (const ObjSetMessages& s : sections) {
        char header[16];
        // The header takes the objective number carried in the section, not its place in the
        // vector, so skipped objectives leave gaps such as OBJ_00 followed by OBJ_02.
        std::snprintf(header, sizeof header, "[OBJ_%02d]\r\n", s.objective);
        text += header;
        if (!s.activation.empty())
            text += "ACTI=" + s.activation + "\r\n";
        if (!s.realization.empty())
            text += "REAL=" + s.realization + "\r\n";
        if (!s.failure.empty())
            text += "FAIL=" + s.failure + "\r\n";
    }
    // The [OBJ_64] header is always appended after the last section, even when there are no
    // sections at all.
    return text + "[OBJ_64]\r\n";
}

// "SAN ALBARO" as "San Albaro": the loader compares names without case.
static std::string MixedCase(const std::string& name)
{
    std::string out = name;
    bool first = true;
    for (char& c : out) {
        c = first ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                  : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A letter is capitalised only when it follows a space, so "LYS D'OR" becomes "Lys D'or".
        first = c == ' ';
    }
    return out;
}

int ObjSet_HomeTown(const MissionPlan& plan)
{
    // Returns the first player town that has a drydock; failing that, the first player town; -1
    // when the player owns no town.
    int first = -1;
    for (size_t t = 0; t < plan.towns.size(); ++t) {
        if (plan.towns[t].owner != SIDE_PLAYER)
            continue;
        if (plan.towns[t].drydock > 0)
            return static_cast<int>(t);
        if (first < 0)
            first = static_cast<int>(t);
    }
    return first;
}

static std::string RivalFirstBoat(const MissionPlan& plan)
{
    // Takes the rival's first boat in plan order, in mixed case; the result is "NONE" when the
    // rival has no boat.
    for (const MissionBoat& b : plan.boats)
        if (b.side == SIDE_RIVAL)
            return MixedCase(b.name);
    return "NONE";
}

static std::string Upper(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

static int TownNamed(const MissionPlan& plan, const std::string& name)
{
    // The match is exact and case-sensitive against the world's town names.
    for (size_t t = 0; t < plan.world.towns.size(); ++t)
        if (plan.world.towns[t].name == name)
            return static_cast<int>(t);
    return -1;
}

static int MerchantPort(const MissionPlan& plan)
{
    // Reads plan.towns and plan.world.towns with the same index t, treating the two lists as
    // parallel; the first merchant town whose world kind is 20 is returned.
    for (size_t t = 0; t < plan.towns.size(); ++t)
        if (plan.towns[t].owner == SIDE_MERCHANT && plan.world.towns[t].kind == 20)
            return static_cast<int>(t);
    return -1;
}

// The rival's boat a boarding party can best take: the smallest crew.
static int WeakestRival(const MissionPlan& plan)
{
    int weakest = -1;
    for (size_t b = 0; b < plan.boats.size(); ++b)
        if (plan.boats[b].side == SIDE_RIVAL && (weakest < 0 || plan.boats[b].men < plan.boats[weakest].men))
            weakest = static_cast<int>(b);
    return weakest;
}

// The first item its section puts with a holder (a boat's or a town's
// name), "" when none.
static std::string ItemHeldBy(const MissionPlan& plan, const std::string& holderName)
{
    // The holder and each container are both uppercased, so the match ignores case. name is set
    // only once, so the first matching ITEM_ section in plan order wins.
    std::string holder = Upper(holderName), name;
    for (const IniSection& s : plan.sections) {
        // rfind starting at position 0 only tests whether the section name begins with "ITEM_".
        if (s.name.rfind("ITEM_", 0) != 0)
            continue;
        std::string itemName, container;
        // Within one section, a repeated NAME or CONTAINER_NAME key overwrites the earlier one, so
        // the last occurrence counts.
        for (const auto& [key, value] : s.entries) {
            if (key == "NAME")
                itemName = value;
            if (key == "CONTAINER_NAME")
                container = Upper(value);
        }
        if (container == holder && name.empty())
            name = itemName;
    }
    return name;
}

ObjSetGoal ObjSet_GoalOf(const MissionPlan& plan)
{
    int minutes = plan.minutes;
    // The mission number alone picks the goal kind; every number not listed falls to capturing the
    // rival's boat with the smallest crew.
    switch (plan.mission) {
    case 1: {
        // The chart waits at the merchants' port, across the sea east of the
        // fleet; CORBIERE lies across the water south of it, out of the
        // first view: sailing straight there wins nothing, and the drydock
        // town beside the fleet stays free for trade.
        int port = TownNamed(plan, "PORT AUBRAC");
        // The chart is an empty item name when PORT AUBRAC is missing or holds no item.
        std::string chart = port < 0 ? "" : ItemHeldBy(plan, plan.world.towns[port].name);
        // The port goes in as the goal's from field, which makes this goal fetch the item first
        // and then carry it.
        return {GOAL_CARRY_TO_TOWN, TownNamed(plan, "CORBIERE"), -1, chart, minutes, port};
    }
    case 21:
    case 31:
    case 34: return {GOAL_REACH_TOWN, MerchantPort(plan), -1, "", minutes};
    case 22: return {GOAL_UPGRADE, ObjSet_HomeTown(plan), -1, "", minutes};
    case 23:
    case 33: return {GOAL_SINK_ARMADA, -1, -1, "", minutes};
    default: return {GOAL_CAPTURE_BOAT, -1, WeakestRival(plan), "", minutes};
    }
}

ObjSetGoal ObjSet_HomeGoal(const MissionPlan& plan)
{
    // The time is fixed at 20 minutes, whatever plan.minutes holds.
    return {GOAL_REACH_TOWN, ObjSet_HomeTown(plan), -1, "", 20};
}

static std::string TownWord(const MissionPlan& plan, int town, bool mixed)
{
    // An index out of range, such as a goal's -1, prints as "NONE".
    if (town < 0 || town >= static_cast<int>(plan.world.towns.size()))
        return "NONE";
    return mixed ? MixedCase(plan.world.towns[town].name) : plan.world.towns[town].name;
}

static std::string BoatWord(const MissionPlan& plan, int boat, bool mixed)
{
    if (boat < 0 || boat >= static_cast<int>(plan.boats.size()))
        return "NONE";
    // Sentences take boat names in upper case and condition strings take them in mixed case; town
    // names in sentences are used exactly as stored.
    return mixed ? MixedCase(plan.boats[boat].name) : Upper(plan.boats[boat].name);
}

std::string ObjSet_GoalSentence(const MissionPlan& plan, const ObjSetGoal& goal)
{
    std::string town = TownWord(plan, goal.town, false);
    switch (goal.kind) {
    case GOAL_REACH_TOWN: return "Sail a boat into the harbour of " + town + " and moor there.";
    case GOAL_CARRY_TO_TOWN:
        // A from town gives the fetch-and-carry wording; without one, the item is taken to be
        // aboard goal.boat already.
        if (goal.from >= 0)
            return "Fetch the " + goal.item + " from " + TownWord(plan, goal.from, false) +
                   " and carry it into the harbour of " + town + ", and moor there.";
        return "Carry the " + goal.item + " aboard " + BoatWord(plan, goal.boat, false) +
               " into the harbour of " + town + " and moor there.";
    case GOAL_UPGRADE:
        return "Sell your cargo at a town and pay with the gold for a better drydock at " + town + ".";
    case GOAL_SINK_ARMADA:
        return std::string("Sink or take every ship of the rival's ") + MISSIONSET_ARMADA_NAME +
               " once it sails in.";
    case GOAL_CAPTURE_BOAT:
        return "Board the rival's " + BoatWord(plan, goal.boat, false) + " and take her.";
    }
    return "";
}

std::string ObjSet_TimeAllowed(int minutes) { return "about " + std::to_string(minutes) + " minutes"; }

// Builds the goal's completion condition in WORD,P1,P2,P3 form. For example, an upgrade goal at
// "SAN ALBARO" gives BUILDING_UPGRADED,San Albaro,DRYDOCK,1.
static std::string Realization(const MissionPlan& plan, const ObjSetGoal& goal)
{
    std::string town = TownWord(plan, goal.town, true);
    switch (goal.kind) {
    case GOAL_REACH_TOWN: return "BOAT_IN_TOWN," + town + ",-1,-1";
    case GOAL_CARRY_TO_TOWN: return "BOAT_IN_TOWN," + town + ",-1," + goal.item;
    case GOAL_UPGRADE: return "BUILDING_UPGRADED," + town + ",DRYDOCK,1";
    case GOAL_SINK_ARMADA: return std::string("ARMADA_DESTROYED,") + MISSIONSET_ARMADA_NAME + ",0,0";
    case GOAL_CAPTURE_BOAT:
        return "BOAT_CAPTURED," + BoatWord(plan, goal.boat, true) + "," +
               MissionSet_NationWord(plan, SIDE_RIVAL) + ",0";
    }
    // A goal kind not handled above gets the ALWAYS_FALSE condition.
    return "ALWAYS_FALSE,-1,-1,-1";
}

static const char AlwaysTrue[] = "ALWAYS_TRUE,-1,-1,-1";

// Only a positive warFrame declares war. A warFrame of 0 still opens the side task, since
// HasSideTask accepts 0, but with no war objective to wait on, the task activates at once.
bool ObjSet_DeclaresWar(const MissionPlan& plan) { return plan.warFrame > 0; }

// The campaign's and the open missions' side task, once the war is on; a
// training keeps to its one lesson.
static bool HasSideTask(const MissionPlan& plan, const ObjSetGoal& goal)
{
    // A negative warFrame marks a training here.
    return plan.warFrame >= 0 && goal.kind != GOAL_CAPTURE_BOAT;
}

static std::string LowerFirst(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::vector<std::string> ObjSet_WrapWords(const std::string& text, size_t width)
{
    std::vector<std::string> lines;
    std::string line, word;
    auto flush = [&]() {
        if (word.empty())
            return;
        // A word joins the current line only if the line, one space and the word together fit
        // width; an empty line takes the word whatever its length. With width 10, "aa bbbb cccccc"
        // gives "aa bbbb" and then "cccccc".
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text) {
        // Only spaces split words. Repeated spaces produce empty words, which flush skips, and
        // every other character, CR and LF included, stays inside its word.
        if (c == ' ')
            flush();
        else
            word += c;
    }
    flush();
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Lines of the message window's width.
static std::string Wrapped(const std::string& text, size_t width = 46)
{
    std::string out;
    for (const std::string& line : ObjSet_WrapWords(text, width))
        out += (out.empty() ? "" : "\r\n") + line;
    return out;
}

static bool HasArmada(const MissionPlan& plan)
{
    for (const IniSection& s : plan.sections)
        if (s.name == "ARMADA_00")
            return true;
    return false;
}

// Eight points of the compass from a to b, in map pixels (y grows south).
static std::string CompassWord(int ax, int ay, int bx, int by)
{
    static const char* const Words[8] = {"east",      "south-east", "south",      "south-west",
                                         "west",      "north-west", "north",      "north-east"};
    double angle = std::atan2(static_cast<double>(by - ay), static_cast<double>(bx - ax));
    // The angle divided by a quarter turn and rounded gives an octant from -4 to 4. Because y
    // grows south, a positive angle points south: dx=-10, dy=10 gives 3 quarter turns, index 3,
    // "south-west"; due west gives 4 or -4, and both land on index 4.
    int octant = static_cast<int>(std::lround(angle / (std::acos(-1.0) / 4)));
    return Words[(octant % 8 + 8) % 8];
}

static int SectionInt(const IniSection& section, const char* key)
{
    // Returns the first matching key's value read with atoi, or -1 when the key is absent.
    for (const auto& [k, v] : section.entries)
        if (k == key)
            return std::atoi(v.c_str());
    return -1;
}

std::string ObjSet_SquadronWhereabouts(const MissionPlan& plan)
{
    for (const IniSection& s : plan.sections) {
        // Only the ARMADA_00 section counts, and plan.boats[0] is taken as the flagship, so a plan
        // with no boats gives "".
        if (s.name != "ARMADA_00" || plan.boats.empty())
            continue;
        int x = SectionInt(s, "POSX"), y = SectionInt(s, "POSY");
        const MissionBoat& flagship = plan.boats[0];
        int nearest = -1;
        double best = 0;
        for (size_t t = 0; t < plan.world.towns.size(); ++t) {
            const MapRect& h = plan.world.towns[t].harbour;
            // (x1+x2)*16+16 is the harbour's middle cell times 32 plus 16. For example, x1=4 and
            // x2=6 give 176, the same measure as the flagship's cx*32+16.
            double dx = (h.x1 + h.x2) * 16 + 16 - x, dy = (h.y1 + h.y2) * 16 + 16 - y;
            // Squared distances are compared without taking the root; on a tie, the earlier town
            // keeps its place.
            if (nearest < 0 || dx * dx + dy * dy < best) {
                nearest = static_cast<int>(t);
                best = dx * dx + dy * dy;
            }
        }
        std::string where = "it sails the open sea " +
                            CompassWord(flagship.cx * 32 + 16, flagship.cy * 32 + 16, x, y) + " of your fleet";
        return nearest < 0 ? where : where + ", off " + plan.world.towns[nearest].name;
    }
    return "";
}

std::string ObjSet_WarMessage(const MissionPlan& plan)
{
    static const char* const Numbers[11] = {"No",  "One", "Two",   "Three", "Four", "Five",
                                            "Six", "Seven", "Eight", "Nine",  "Ten"};
    std::string rival = MissionSet_NationWord(plan, SIDE_RIVAL);
    // Frames are turned into whole minutes, with a floor of 1: 5000 gives "Five minutes are gone",
    // 12000 gives "12 minutes are gone", and 500 gives "One minute is gone".
    int minutes = std::max(1, plan.warFrame / OBJSET_FRAMES_PER_MINUTE);
    std::string gone = minutes <= 10 ? Numbers[minutes] : std::to_string(minutes);
    return Wrapped(gone + (minutes == 1 ? " minute is" : " minutes are") + " gone: " + rival +
                   " declares war on us. Its ships will fight ours and attack our towns, and the pirates set "
                   "out to take your flagship.");
}

namespace {

// One of the player's objectives with its three messages.
struct PlayerObjective {
    ObjSetObjective objective;
    std::string activation, realization, failure;
};

}  // namespace

// The player's objectives in file order: the fetching of the goal's item
// when it waits in a town, the goal, the watch over a prize to take, the
// war the rival declares once the first minutes are over and the side task
// it opens, the time-out last: activated in that order, the time-out's
// message is the newest the window opens on.
static std::vector<PlayerObjective> PlayerObjectives(const MissionPlan& plan, const ObjSetGoal& goal,
                                                     int timeOutFrames)
{
    std::string rival = MissionSet_NationWord(plan, SIDE_RIVAL);
    std::string sentence = ObjSet_GoalSentence(plan, goal), time = ObjSet_TimeAllowed(goal.minutes);
    std::string orders = Wrapped("Your orders: " + LowerFirst(sentence) + " You have " + time + ".");
    std::vector<PlayerObjective> list;
    // The squadron's goal, and its message, wait for the rival's objective
    // that brings it in.
    std::string activation = goal.kind == GOAL_SINK_ARMADA ? "OTHER_OBJECTIVE_FINISHED," + rival + ",0,-1"
                                                           : std::string(AlwaysTrue);
    std::string goalMessage = orders, lostMessage;
    // The fetch objective takes index 0, which is why the goal then activates on
    // OBJECTIVE_FINISHED,0. The orders move onto the fetch objective, so the goal's own activation
    // message is cleared, and the goal's failure text becomes the lost-item message.
    if (goal.kind == GOAL_CARRY_TO_TOWN && goal.from >= 0) {
        std::string from = TownWord(plan, goal.from, true);
        list.push_back({{"PRIMARY", AlwaysTrue, "BOAT_IN_TOWN," + from + ",-1,-1",
                         "GIVE_OBJECT," + from + "," + goal.item + ",0"},
                        orders,
                        Wrapped("The " + goal.item + " is aboard. Carry it into the harbour of " +
                                TownWord(plan, goal.town, false) + " and moor there."),
                        ""});
        activation = "OBJECTIVE_FINISHED,0,-1,-1";
        goalMessage = "";
        lostMessage = Wrapped("The " + goal.item + " is lost, and the mission with it.");
    }
    if (goal.kind == GOAL_SINK_ARMADA) {
        std::string where = ObjSet_SquadronWhereabouts(plan);
        goalMessage = Wrapped(std::string("The ") + MISSIONSET_ARMADA_NAME + " is at sea" +
                              (where.empty() ? "" : ": " + where) + ". " + sentence +
                              " The season still runs out after " + time + " in all.");
    }
    // The goal ends the mission with END_MISSION,1; the time-out below uses END_MISSION,0 with its
    // losing message.
    list.push_back({{"PRIMARY", activation, Realization(plan, goal), "END_MISSION,1,0,0"}, goalMessage, "",
                    lostMessage});
    if (goal.kind == GOAL_CAPTURE_BOAT) {
        // A prize gone to the bottom cannot be taken: the watch fails when
        // its slot is free, and the mission with it.
        std::string prize = BoatWord(plan, goal.boat, false);
        // The watch's failure message tells of the sunken prize, and its reward is NO_REWARD.
        list.push_back({{"PRIMARY", AlwaysTrue, "BOATNAME_IN_TOWN,ANY," + BoatWord(plan, goal.boat, true) + ",-1",
                         "NO_REWARD,0,0,0"},
                        "",
                        "",
                        Wrapped("The " + prize + " has gone down: there is no prize left to take, and the "
                                "mission is lost.")});
    }
    int war = -1;
    if (ObjSet_DeclaresWar(plan)) {
        // The war objective's index is recorded so the side task can wait on it through
        // OBJECTIVE_FINISHED.
        war = static_cast<int>(list.size());
        // warFrame is used directly as the TIME_OUT frame count, and the reward sets the rival's
        // aggression toward the player to OBJSET_WAR_AGGRESSION.
        list.push_back({{"SECONDARY", AlwaysTrue, "TIME_OUT," + std::to_string(plan.warFrame) + ",0,0",
                         "UPDATE_AGRESSIVITY," + rival + ",PLAYER_NATION," + std::to_string(OBJSET_WAR_AGGRESSION)},
                        "",
                        ObjSet_WarMessage(plan),
                        ""});
    }
    if (HasSideTask(plan, goal)) {
        std::string boat = RivalFirstBoat(plan);
        // The side task activates when the war objective finishes, or at once when there is no war
        // objective.
        list.push_back({{"SECONDARY", war < 0 ? std::string(AlwaysTrue) : "OBJECTIVE_FINISHED," + std::to_string(war) + ",-1,-1",
                         "BOAT_CAPTURED," + boat + "," + rival + ",0",
                         "UPDATE_AGRESSIVITY," + rival + ",PLAYER_NATION,0"},
                        "Take the " + boat + " from the rival.",
                        "The " + boat + " is ours.\r\nHer crew stays aboard under our flag,\r\nand the rival "
                        "will not forget it.",
                        "The " + boat + " is out of reach now."});
    }
    // The caller supplies the time-out in frames; the data's own missions pass goal.minutes*1000,
    // so 20 minutes gives TIME_OUT,20000.
    list.push_back({{"PRIMARY", AlwaysTrue, "TIME_OUT," + std::to_string(timeOutFrames) + ",0,0",
                     "END_MISSION,0,0,0"},
                    Wrapped("You have " + time + ": the mission is lost when time runs out. " + sentence),
                    "",
                    ""});
    return list;
}

IniDocument ObjSet_PlayerFileWith(const MissionPlan& plan, const ObjSetGoal& goal, int timeOutFrames)
{
    std::vector<ObjSetObjective> objectives;
    for (const PlayerObjective& o : PlayerObjectives(plan, goal, timeOutFrames))
        objectives.push_back(o.objective);
    return ObjSet_Document(objectives);
}

IniDocument ObjSet_PlayerFile(const MissionPlan& plan)
{
    ObjSetGoal goal = ObjSet_GoalOf(plan);
    // Minutes are turned into frames: a 20-minute goal times out at frame 20000.
    return ObjSet_PlayerFileWith(plan, goal, goal.minutes * OBJSET_FRAMES_PER_MINUTE);
}

IniDocument ObjSet_RivalFile(const MissionPlan& plan)
{
    // The squadron sails in before the rival's first attack plan, whose
    // members the success's reset would stop.
    if (HasArmada(plan))
        return ObjSet_Document({{"SECONDARY", AlwaysTrue, "TIME_OUT,441,0,0",
                                 std::string("CREATE_ARMADA,") + MISSIONSET_ARMADA_NAME + ",0,0"}});
    return ObjSet_Document({{"SECONDARY", AlwaysTrue, "TIME_OUT,441,0,0", "NO_REWARD,0,0,0"}});
}

IniDocument ObjSet_PirateFileWith(const MissionPlan&, int huntFrame)
{
    // The hunt starts with the pirates' war on the player.
    return ObjSet_Document({
        {"SECONDARY", AlwaysTrue, "TIME_OUT," + std::to_string(huntFrame) + ",0,0",
         "UPDATE_AGRESSIVITY,BLACK_1,PLAYER_NATION,255"},
        {"PRIMARY", "OBJECTIVE_FINISHED,0,-1,-1", "VESPARO_KILLED,PLAYER_NATION,0,0", "NO_REWARD,0,0,0"},
    });
}

IniDocument ObjSet_PirateFile(const MissionPlan& plan)
{
    // Once the first minutes are over the pirates hunt the player's
    // flagship; in a training they keep to their lair.
    if (plan.warFrame < 0)
        return ObjSet_Document({{"SECONDARY", AlwaysTrue, "TIME_OUT,630,0,0", "NO_REWARD,0,0,0"}});
    return ObjSet_PirateFileWith(plan, plan.warFrame);
}

std::string ObjSet_MessagesWith(const MissionPlan& plan, const ObjSetGoal& goal)
{
    std::vector<ObjSetMessages> sections;
    std::vector<PlayerObjective> list = PlayerObjectives(plan, goal, goal.minutes * OBJSET_FRAMES_PER_MINUTE);
    for (size_t i = 0; i < list.size(); ++i) {
        const PlayerObjective& o = list[i];
        // An objective with no text gets no section. The index i is kept, so each section's number
        // stays equal to its objective's number.
        if (!o.activation.empty() || !o.realization.empty() || !o.failure.empty())
            sections.push_back({static_cast<int>(i), o.activation, o.realization, o.failure});
    }
    return ObjSet_MessageText(sections);
}

std::string ObjSet_Messages(const MissionPlan& plan) { return ObjSet_MessagesWith(plan, ObjSet_GoalOf(plan)); }

static const char* const NationCodes[8] = {"000", "RED", "BLU", "GRE", "YEL", "ORA", "WHI", "BLA"};

bool ObjSet_Write(const std::string& root, const MissionPlan& plan)
{
    // Campaign missions are handed to the campaign writer and skip everything below.
    if (CampaignSet_Is(plan.mission, plan.code))
        return CampaignSet_WriteObjectives(root, CampaignSet_Mission(plan.mission, plan.code));
    char nn[8];
    // The mission number gets two digits, so mission 7 writes under DATA\MISSIONS\MIS07\<code>\.
    std::snprintf(nn, sizeof nn, "%02d", plan.mission);
    std::string dir = std::string("DATA\\MISSIONS\\MIS") + nn + "\\" + plan.code + "\\";
    std::string stem = WorldSet_MissionStem(plan.mission, plan.code);
    bool ok = IniWriter_Write(root, dir + stem + ".pl", ObjSet_PlayerFile(plan));
    // plan.rival indexes NationCodes and must lie between 0 and 7: rival 2 in mission 7 gives
    // MIS07BLU.IA. The pirates' file always uses BLA.
    std::string rival = std::string("MIS") + nn + NationCodes[plan.rival];
    // ok &= keeps writing the remaining files after a failure, and the function returns false if
    // any write failed.
    ok &= IniWriter_Write(root, dir + rival + ".IA", ObjSet_RivalFile(plan));
    ok &= IniWriter_Write(root, dir + "MIS" + nn + "BLA.IA", ObjSet_PirateFile(plan));
    std::string text = ObjSet_Messages(plan);
    ok &= DataSet_WriteFile(root, dir + "MSG\\" + stem + ".ENG", Bytes(text.begin(), text.end()));
    return ok;
}
