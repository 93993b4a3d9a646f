// The missions' plans and their placement rules, before anything is
// written: every written mission keeps them, and each rule refuses the row
// that breaks it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sea/fow.h"
#include "tools/bookset.h"
#include "tools/campaignrules.h"
#include "tools/campaignset.h"
#include "tools/missionrules.h"
#include "tools/missionset.h"
#include "tools/objset.h"

namespace {

MissionBoat& BoatNamed(MissionPlan& plan, const std::string& name)
{
    for (MissionBoat& b : plan.boats)
        if (b.name == name)
            return b;
    ADD_FAILURE() << "no boat " << name;
    return plan.boats[0];
}

bool HasFault(const std::vector<std::string>& faults, const std::string& rule)
{
    for (const std::string& f : faults)
        if (f.rfind(rule + ":", 0) == 0)
            return true;
    return false;
}

}  // namespace

TEST(MissionSet, EveryWrittenMissionKeepsThePlacementRules)
{
    for (const auto& [mission, code] : MissionSet_Written()) {
        std::vector<std::string> faults = MissionRules_Faults(MissionSet_Plan(mission, code));
        EXPECT_TRUE(faults.empty()) << mission << " " << code << ": " << faults.front();
    }
}

// Each mission a world of its own: no two numbers share their islands or
// their towns' places, while the nations of one number share its world (the
// campaign's missions, laid per nation, each have their own).
// Its briefing names the nation as the language file does.
TEST(MissionSet, EveryWrittenMissionHasItsOwnWorldAndABriefingNamingItsNation)
{
    const std::pair<const char*, const char*> nations[] = {
        {"RED", "England"}, {"BLU", "France"}, {"GRE", "Portugal"}, {"YEL", "Spain"}, {"ORA", "Holland"}};
    std::vector<std::pair<int, std::string>> written = MissionSet_Written();
    auto layout = [](const MissionPlan& p) {
        std::string text;
        for (const WorldIsland& i : p.world.islands)
            text += std::to_string(i.x0) + "," + std::to_string(i.y0) + "," + std::to_string(i.cx) + ";";
        for (const WorldTown& t : p.world.towns)
            text += t.name + std::to_string(t.x) + "," + std::to_string(t.y) + ";";
        return text;
    };
    std::map<std::string, std::string> layouts;
    for (const auto& [mission, code] : written) {
        std::string text = layout(MissionSet_Plan(mission, code));
        // The campaign lays each nation's mission on its own world.
        std::string key = std::to_string(mission) + (CampaignSet_Is(mission, code) ? code : "");
        auto [at, fresh] = layouts.insert({key, text});
        EXPECT_EQ(at->second, text) << mission << " " << code;
        std::string briefing = BookSet_Briefing(code, mission);
        for (const auto& [c, name] : nations)
            if (code == c) {
                EXPECT_NE(briefing.find(name), std::string::npos) << mission << " " << code;
            }
        EXPECT_EQ(briefing.find(" fleet:"), std::string::npos) << mission << " " << code;
    }
    std::set<std::string> distinct;
    for (const auto& [mission, text] : layouts)
        distinct.insert(text);
    EXPECT_EQ(distinct.size(), layouts.size());
    EXPECT_EQ(layouts.size(), 1u + 4u + 5u + CampaignSet_Written().size());
}

TEST(MissionSet, EachPlacementRuleRefusesTheRowThatBreaksIt)
{
    struct Case {
        const char* rule;
        std::function<void(MissionPlan&)> breakIt;
    };
    auto move = [](const char* name, int cx, int cy) {
        return [=](MissionPlan& p) { BoatNamed(p, name).cx = cx, BoatNamed(p, name).cy = cy; };
    };
    const Case cases[] = {
        {"open-water", move("Hawk", 30, 30)},
        {"apart", move("Picket", 24, 47)},   // 72 px from Resolute
        {"view-band", move("Good Hope", 33, 45)},
        {"flagship", [](MissionPlan& p) { std::swap(p.boats[0], p.boats[1]); }},
        {"first-view", move("Resolute", 8, 49)},
        {"town-water", move("Swift", 24, 43)},
        {"reachable", move("Patience", 42, 90)},   // inside the lagoon's reef
        {"towns", [](MissionPlan& p) { p.towns[4].owner = SIDE_RIVAL; }},
        {"fortress", [](MissionPlan& p) { p.world.towns[0].fortX = -1; }},
        {"grounds", [](MissionPlan& p) { p.world.towns[0].fortX = 44; }},
        {"scenarios", [](MissionPlan& p) { p.scenarios[5][0].values[0] = 40; }},
        {"rows", [](MissionPlan& p) { p.boats.insert(p.boats.end(), 6, p.boats[3]); }},
        {"san-albaro", move("Valiant", 33, 44)},
        {"drydock-town", [](MissionPlan& p) { p.towns[6].stocks[0].second = "10"; }},
        {"tempest", move("Swift", 28, 61)},
        {"lookout", move("Lookout", 48, 25)},
        {"lookout", move("Shipwright", 49, 29)},
        {"the-way", move("Tempest", 28, 52)},
        {"boarding", move("Wanderer", 22, 52)},
        {"shipwright", [](MissionPlan& p) { std::swap(BoatNamed(p, "Shipwright"), BoatNamed(p, "Chandler")); }},
        {"pedlar", move("Pedlar", 88, 62)},
        {"chandler", move("Chandler", 36, 50)},
        {"chandler", move("Chandler", 52, 62)},   // 31 cells from SAN ALBARO's harbour
        {"pirates", move("Black Gull", 60, 70)},
        {"pirates", move("Black Gull", 36, 40)},   // in the first view with its character
        {"armada", [](MissionPlan& p) { p.sections.back().entries[2].second = "976"; }},
        {"rival-strength",
         [](MissionPlan& p) {
             for (MissionBoat& b : p.boats)
                 if (b.side == SIDE_RIVAL)
                     b.men = 20;
         }},
        {"view-item", [](MissionPlan& p) { p.sections.erase(p.sections.begin() + 2); }},
        {"goal", move("Valiant", 50, 68)},   // CORBIERE's harbour in its first view
        {"goal", [](MissionPlan& p) { p.world.towns[3].name = "CORBIERES"; }},
    };
    ASSERT_TRUE(MissionRules_Faults(MissionSet_Plan(1, "RED")).empty());
    for (const Case& c : cases) {
        MissionPlan plan = MissionSet_Plan(1, "RED");
        c.breakIt(plan);
        EXPECT_TRUE(HasFault(MissionRules_Faults(plan), c.rule)) << c.rule;
    }
}

// Nothing is sent against the player before the first minutes are over
// (a training's whole time), and the goal leaves 15 minutes to play: each
// case below is refused with the words that say what would come.
TEST(MissionSet, TheFirstMinutesRuleRefusesWhatComesTooEarly)
{
    struct Case {
        int mission;
        const char* words;   // in one of the faults
        std::function<void(MissionPlan&)> breakIt;
    };
    const Case cases[] = {
        // The war and the pirates' hunt a minute in.
        {1, "sends a hunt of the flagship at frame 1000", [](MissionPlan& p) { p.warFrame = 1000; }},
        {1, "at war plans a town attack", [](MissionPlan& p) { p.warFrame = 1000; }},
        // At war from the start, a rival boat sent to the player's town.
        {1, "at war sails for the player's town",
         [](MissionPlan& p) {
             p.warFrame = 0;
             for (size_t t = 0; t < p.towns.size(); ++t)
                 if (p.towns[t].owner == SIDE_PLAYER)
                     p.scenarios[BoatNamed(p, "Tempest").scenario] = {{"GOTO_TOWN", {static_cast<int>(t)}}};
         }},
        // A training's war, declared five minutes into its twenty.
        {21, "sends a hunt of the flagship at frame 5000", [](MissionPlan& p) { p.warFrame = 5000; }},
        {35, "sends a hunt of the flagship at frame 0", [](MissionPlan& p) { p.warFrame = 0; }},
        {1, "less than 15 minutes to play", [](MissionPlan& p) { p.minutes = 14; }},
        {23, "less than 15 minutes to play", [](MissionPlan& p) { p.minutes = 10; }},
    };
    for (const Case& c : cases) {
        MissionPlan plan = MissionSet_Plan(c.mission, "BLU");
        ASSERT_TRUE(MissionRules_Faults(plan).empty()) << c.mission;
        c.breakIt(plan);
        std::string all;
        for (const std::string& f : MissionRules_Faults(plan))
            all += f + "\n";
        EXPECT_NE(all.find(c.words), std::string::npos) << c.mission << " " << c.words << ":\n" << all;
    }
}

// The pirates are wary of the player's nation (hostile to the rival's)
// until their hunt: the same objective turns them on the player. In a
// training they never do.
TEST(MissionSet, ThePiratesTurnOnThePlayerWhenTheirHuntBegins)
{
    for (int mission : {1, 21, 31, 35}) {
        MissionPlan plan = MissionSet_Plan(mission, "BLU");
        EXPECT_EQ(MissionSet_Aggression(plan, 7, plan.player), MISSIONSET_WARY) << mission;
        EXPECT_EQ(MissionSet_Aggression(plan, 7, plan.rival), 255) << mission;
        IniDocument pirates = ObjSet_PirateFile(plan);
        ASSERT_FALSE(pirates.empty());
        bool training = MissionSet_IsTraining(plan);
        EXPECT_EQ(pirates[0].entries[2].second, training ? "TIME_OUT,630,0,0" : "TIME_OUT,5000,0,0") << mission;
        EXPECT_EQ(pirates[0].entries[3].second,
                  training ? "NO_REWARD,0,0,0" : "UPDATE_AGRESSIVITY,BLACK_1,PLAYER_NATION,255")
            << mission;
    }
}

// The rules see with the fog's own discs.
TEST(MissionSet, SightDiscsAreTheFogsOwn)
{
    for (int r = 0; r < FOW_DISC_RADII; ++r) {
        const u8* spans = Fow_BuildDiscSpans(r);
        ASSERT_NE(spans, nullptr);
        for (int dy = -r - 1; dy <= r + 1; ++dy)
            for (int dx = -r - 1; dx <= r + 1; ++dx) {
                int row = r - std::abs(dy);
                bool fog = row >= 0 && std::abs(dx) <= spans[row] - 1;
                ASSERT_EQ(MissionRules_InSight(r, dx, dy), fog) << r << " " << dx << "," << dy;
            }
    }
    Fow_FreeDiscCache();
}

namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Every written mission tells its goal and its time on the briefing's first
// page and in the message the objectives window opens on (the last
// section), and its player file lasts that long; every paragraph of the
// briefing ends its sentence.
TEST(MissionSet, EveryMissionTellsItsGoalAndTimeWhereThePlayerFirstLooks)
{
    for (const auto& [mission, code] : MissionSet_Written()) {
        if (CampaignSet_Is(mission, code))
            continue;   // the campaign's own test tells its goals
        SCOPED_TRACE(std::to_string(mission) + " " + code);
        MissionPlan plan = MissionSet_Plan(mission, code);
        ObjSetGoal goal = ObjSet_GoalOf(plan);
        std::string name = goal.kind == GOAL_SINK_ARMADA    ? Upper(MISSIONSET_ARMADA_NAME)
                           : goal.kind == GOAL_CAPTURE_BOAT ? Upper(plan.boats[goal.boat].name)
                                                            : plan.world.towns[goal.town].name;
        std::string time = std::to_string(goal.minutes) + " minutes";
        EXPECT_GE(goal.minutes, 15);
        std::string first = Upper(CampaignRules_PageWords(BookSet_Briefing(code, mission), 0));
        EXPECT_NE(first.find(name), std::string::npos) << first;
        EXPECT_NE(first.find(Upper(time)), std::string::npos) << first;
        std::string messages = ObjSet_Messages(plan);
        size_t last = messages.rfind("[OBJ_", messages.rfind("[OBJ_") - 1);
        std::string newest = Upper(messages.substr(last));
        for (char& c : newest)
            c = c == '\r' || c == '\n' ? ' ' : c;
        EXPECT_NE(newest.find(name), std::string::npos) << newest;
        EXPECT_NE(newest.find(Upper(time)), std::string::npos) << newest;
        IniDocument file = ObjSet_PlayerFile(plan);
        EXPECT_EQ(file.back().entries[2].second,
                  "TIME_OUT," + std::to_string(goal.minutes * OBJSET_FRAMES_PER_MINUTE) + ",0,0");
        std::string briefing = BookSet_Briefing(code, mission);
        // Each paragraph's last line, the one before its end mark.
        for (size_t at = briefing.find("\n>T."); at != std::string::npos; at = briefing.find("\n>T.", at + 1)) {
            size_t start = briefing.rfind('\n', at - 1);
            std::string line = briefing.substr(start + 1, at - start - 1);
            while (!line.empty() && line.back() == '\r')
                line.pop_back();
            EXPECT_TRUE(!line.empty() && line.back() == '.') << line;
        }
    }
}

// The trainings are won by what they name, the campaign's first mission and
// the open missions by a goal beyond the first view (the rules hold that).
TEST(MissionSet, EachTrainingIsWonByItsLesson)
{
    const std::pair<int, const char*> lessons[] = {
        {21, "BOAT_IN_TOWN,"}, {22, "BUILDING_UPGRADED,"}, {23, "ARMADA_DESTROYED,"}, {24, "BOAT_CAPTURED,"}};
    for (const auto& [mission, realization] : lessons)
        for (const char* code : {"BLU", "RED"}) {
            MissionPlan plan = MissionSet_Plan(mission, code);
            IniDocument file = ObjSet_PlayerFile(plan);
            // The lesson and the time; the boarding lesson's prize watched
            // between them.
            ASSERT_EQ(file.size(), mission == 24 ? 3u : 2u) << mission;
            EXPECT_EQ(file[0].entries[2].second.rfind(realization, 0), 0u) << file[0].entries[2].second;
            ObjSetGoal goal = ObjSet_GoalOf(plan);
            if (goal.kind == GOAL_REACH_TOWN) {   // another island than the fleet's
                EXPECT_NE(plan.world.towns[goal.town].island, plan.world.towns[ObjSet_HomeTown(plan)].island);
            }
            if (goal.kind == GOAL_UPGRADE) {      // gold short of the price: the sale pays
                for (const MissionBoat& b : plan.boats) {
                    if (b.side == SIDE_PLAYER) {
                        EXPECT_NE(std::find(b.keys.begin(), b.keys.end(), std::make_pair(std::string("CTU_GOLD"), std::string("100"))), b.keys.end());
                    }
                }
            }
        }
    IniDocument first = ObjSet_PlayerFile(MissionSet_Plan(1, "BLU"));
    EXPECT_EQ(first[0].entries[2].second, "BOAT_IN_TOWN,Port Aubrac,-1,-1");
    EXPECT_EQ(first[1].entries[2].second, "BOAT_IN_TOWN,Corbiere,-1,Sea Chart");
}
