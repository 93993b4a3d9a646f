#include "tools/objset.h"

#include <cctype>
#include <cstdio>

#include "tools/worldset.h"

IniDocument ObjSet_Document(const std::vector<ObjSetObjective>& objectives)
{
    IniDocument doc;
    for (size_t i = 0; i < objectives.size(); ++i) {
        char name[16];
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
        std::snprintf(header, sizeof header, "[OBJ_%02d]\r\n", s.objective);
        text += header;
        if (!s.activation.empty())
            text += "ACTI=" + s.activation + "\r\n";
        if (!s.realization.empty())
            text += "REAL=" + s.realization + "\r\n";
        if (!s.failure.empty())
            text += "FAIL=" + s.failure + "\r\n";
    }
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
        first = c == ' ';
    }
    return out;
}

int ObjSet_HomeTown(const MissionPlan& plan)
{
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
    for (const MissionBoat& b : plan.boats)
        if (b.side == SIDE_RIVAL)
            return MixedCase(b.name);
    return "NONE";
}

static const char AlwaysTrue[] = "ALWAYS_TRUE,-1,-1,-1";

IniDocument ObjSet_PlayerFile(const MissionPlan& plan)
{
    int home = ObjSet_HomeTown(plan);
    std::string town = home >= 0 ? MixedCase(plan.world.towns[home].name) : "NONE";
    std::string rival = MissionSet_NationWord(plan, SIDE_RIVAL);
    return ObjSet_Document({
        {"PRIMARY", AlwaysTrue, "BOAT_IN_TOWN," + town + ",-1,-1", "END_MISSION,1,0,0"},
        {"PRIMARY", AlwaysTrue, "TIME_OUT,1260,0,0", "END_MISSION,0,0,0"},
        {"SECONDARY", AlwaysTrue, "BOAT_CAPTURED," + RivalFirstBoat(plan) + "," + rival + ",0",
         "UPDATE_AGRESSIVITY," + rival + ",PLAYER_NATION,0"},
    });
}

static bool HasArmada(const MissionPlan& plan)
{
    for (const IniSection& s : plan.sections)
        if (s.name == "ARMADA_00")
            return true;
    return false;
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

IniDocument ObjSet_PirateFile(const MissionPlan&)
{
    // The pirates hunt the player's flagship once their first objective is
    // done.
    return ObjSet_Document({
        {"SECONDARY", AlwaysTrue, "TIME_OUT,630,0,0", "NO_REWARD,0,0,0"},
        {"PRIMARY", "OBJECTIVE_FINISHED,0,-1,-1", "VESPARO_KILLED,PLAYER_NATION,0,0",
         "NO_REWARD,0,0,0"},
    });
}

std::string ObjSet_Messages(const MissionPlan& plan)
{
    int home = ObjSet_HomeTown(plan);
    std::string town = home >= 0 ? MixedCase(plan.world.towns[home].name) : "home";
    std::string boat = RivalFirstBoat(plan);
    return ObjSet_MessageText({
        {0, "  \"Bring a boat home into the harbour of " + town + ".\"", "", ""},
        {1, "The season is short: the mission is lost when time runs out.", "", ""},
        {2, "Take the " + boat + " from the rival.",
         "The " + boat + " is ours.\r\nHer crew stays aboard under our flag,\r\nand the rival "
         "will not forget it.",
         "The " + boat + " is out of reach now."},
    });
}

static const char* const NationCodes[8] = {"000", "RED", "BLU", "GRE", "YEL", "ORA", "WHI", "BLA"};

bool ObjSet_Write(const std::string& root, const MissionPlan& plan)
{
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", plan.mission);
    std::string dir = std::string("DATA\\MISSIONS\\MIS") + nn + "\\" + plan.code + "\\";
    std::string stem = WorldSet_MissionStem(plan.mission, plan.code);
    bool ok = IniWriter_Write(root, dir + stem + ".pl", ObjSet_PlayerFile(plan));
    std::string rival = std::string("MIS") + nn + NationCodes[plan.rival];
    ok &= IniWriter_Write(root, dir + rival + ".IA", ObjSet_RivalFile(plan));
    ok &= IniWriter_Write(root, dir + "MIS" + nn + "BLA.IA", ObjSet_PirateFile(plan));
    std::string text = ObjSet_Messages(plan);
    ok &= DataSet_WriteFile(root, dir + "MSG\\" + stem + ".ENG", Bytes(text.begin(), text.end()));
    return ok;
}
