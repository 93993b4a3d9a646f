// The campaign's missions as the data set writes them: every nation plays
// to its last mission, every mission keeps the placement rules and the
// campaign's own, the goals use the objectives' kinds in steps, difficulty
// rises, and each of the campaign's rules refuses the mission that breaks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/testkit.h"
#include "tools/campaignrules.h"
#include "tools/campaignset.h"
#include "tools/missionrules.h"

namespace {

std::string Word(const std::string& value) { return value.substr(0, value.find(',')); }

bool IsStep(const CampaignObjective& o)
{
    return o.objective.priority == "PRIMARY" && Word(o.objective.realization) != "TIME_OUT";
}

bool HasFault(const std::vector<std::string>& faults, const std::string& rule)
{
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.rfind(rule + ":", 0) == 0; });
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Upper case, every run of blanks and line ends as one blank.
std::string Flat(const std::string& text)
{
    std::string flat;
    for (char c : Upper(text)) {
        bool blank = c == ' ' || c == '\r' || c == '\n';
        if (!blank)
            flat += c;
        else if (!flat.empty() && flat.back() != ' ')
            flat += ' ';
    }
    return flat;
}

int Gold(const MissionBoat& b)
{
    for (const auto& [key, value] : b.keys)
        if (key == "CTU_GOLD")
            return std::atoi(value.c_str());
    return 999;
}

}  // namespace

TEST(CampaignSet, EachNationPlaysToItsLastMissionAndEveryMissionKeepsTheRules)
{
    const std::pair<const char*, int> lasts[] = {{"BLU", 12}, {"RED", 12}, {"YEL", 8}, {"ORA", 8}, {"GRE", 0}};
    for (const auto& [code, last] : lasts)
        EXPECT_EQ(CampaignSet_LastMission(code), last) << code;
    std::string ini = TestKit_ReadFile(std::string(ZZ_GAME_DIR) + "/ZIZEZEDO.INI");
    for (const char* key : {"LASTMISSIONRED=12", "LASTMISSIONBLUE=12", "LASTMISSIONYELLOW=8", "LASTMISSIONORANGE=8"})
        EXPECT_NE(ini.find(key), std::string::npos) << key;
    EXPECT_EQ(CampaignSet_Written().size(), 11u + 11u + 7u + 7u);
    for (const auto& [mission, code] : CampaignSet_Written()) {
        const CampaignMission& m = CampaignSet_Mission(mission, code);
        std::vector<std::string> faults = MissionRules_Faults(m.plan);
        for (const std::string& f : CampaignRules_Faults(m))
            faults.push_back(f);
        EXPECT_TRUE(faults.empty()) << mission << " " << code << ": " << faults.front();
        EXPECT_EQ(MissionSet_Plan(mission, code).world.towns[0].name, m.plan.world.towns[0].name);
    }
    EXPECT_TRUE(CampaignRules_BriefingFaults().empty());
}

// Across each nation's campaign the goals go for what the objectives
// offer, in steps where finishing one activates the next, with side tasks
// that reward.
TEST(CampaignSet, TheGoalsUseTheObjectivesKindsInSteps)
{
    std::set<std::string> allRealizations, allRewards;
    std::map<std::string, std::set<std::string>> byNation;
    int chains = 0;
    for (const auto& [mission, code] : CampaignSet_Written()) {
        SCOPED_TRACE(std::to_string(mission) + " " + code);
        const CampaignMission& m = CampaignSet_Mission(mission, code);
        int steps = 0, rewarded = 0;
        for (size_t i = 0; i < m.player.size(); ++i) {
            const ObjSetObjective& o = m.player[i].objective;
            allRewards.insert(Word(o.reward));
            if (IsStep(m.player[i])) {
                ++steps;
                byNation[code].insert(Word(o.realization));
                allRealizations.insert(Word(o.realization));
                if (i > 0) {
                    EXPECT_EQ(o.activation, "OBJECTIVE_FINISHED," + std::to_string(i - 1) + ",-1,-1");
                    ++chains;
                }
            } else if (o.priority == "SECONDARY" && Word(o.reward) != "NO_REWARD") {
                ++rewarded;
            }
        }
        EXPECT_GE(steps, 2);
        EXPECT_GE(rewarded, 3);   // two side tasks and the rival's war at least
        EXPECT_EQ(m.player.back().objective.realization,
                  "TIME_OUT," + std::to_string(m.minutes * OBJSET_FRAMES_PER_MINUTE) + ",0,0");
        for (const CampaignComputerFile& c : m.computers)
            for (const CampaignObjective& o : c.objectives)
                allRewards.insert(Word(o.objective.reward));
        EXPECT_FALSE(m.script.empty());
    }
    for (const auto& [code, kinds] : byNation)
        EXPECT_GE(kinds.size(), 8u) << code;
    EXPECT_GE(allRealizations.size(), 8u);
    allRewards.erase("NO_REWARD");
    EXPECT_GE(allRewards.size(), 5u);
    EXPECT_GT(chains, 30);
    for (const char* left : {"CREATE_MUTINERY", "CREATE_CHARACTER"})
        EXPECT_EQ(allRewards.count(left), 0u) << left;
}

// More and stronger rival boats, fortified towns and less gold; the last
// mission the hardest; never less than 15 minutes.
TEST(CampaignSet, DifficultyRisesAlongEachCampaign)
{
    for (const char* code : {"BLU", "RED", "YEL", "ORA"}) {
        SCOPED_TRACE(code);
        int last = CampaignSet_LastMission(code);
        auto strength = [&](int mission) {
            int men = 0;
            for (const MissionBoat& b : CampaignSet_Mission(mission, code).plan.boats)
                men += b.side == SIDE_RIVAL ? b.men : 0;
            return men;
        };
        auto gold = [&](int mission) { return Gold(CampaignSet_Mission(mission, code).plan.boats[0]); };
        EXPECT_GT(strength(last), strength(2));
        EXPECT_GT(strength(last - 1), strength(3));
        // Gold falls, but for the missions whose orders lend gold for walls.
        auto lends = [&](int mission) {
            const CampaignMission& m = CampaignSet_Mission(mission, code);
            return std::any_of(m.player.begin(), m.player.end(), [](const CampaignObjective& o) {
                return Word(o.objective.realization) == "BUILDING_UPGRADED";
            });
        };
        int before = 1 << 30, first = 0;
        for (int mission = 2; mission <= last; ++mission) {
            if (lends(mission))
                continue;
            EXPECT_LE(gold(mission), before) << mission;
            before = gold(mission);
            first = first ? first : before;
        }
        EXPECT_LT(gold(last), first);
        const CampaignMission& final = CampaignSet_Mission(last, code);
        EXPECT_EQ(final.plan.towns[1].fortress, 3);
        EXPECT_EQ(final.plan.towns[1].house, 3);
        int longest = 0;
        for (int mission = 2; mission <= last; ++mission) {
            int minutes = CampaignSet_Mission(mission, code).minutes;
            EXPECT_GE(minutes, 15);
            longest = std::max(longest, minutes);
        }
        EXPECT_EQ(final.minutes, longest);
        // A squadron and a hunt in the last missions.
        EXPECT_GE(final.computers.size(), 2u);
    }
}

// The goal's targets and the time are told on the briefing's first page
// and in the message the objectives window opens on (the clock's, the
// newest at the start); the briefing says what the fleet starts with.
TEST(CampaignSet, EachMissionTellsItsGoalWhereThePlayerFirstLooks)
{
    for (const auto& [mission, code] : CampaignSet_Written()) {
        SCOPED_TRACE(std::to_string(mission) + " " + code);
        const CampaignMission& m = CampaignSet_Mission(mission, code);
        std::string first = Upper(CampaignRules_PageWords(m.briefing, 0));
        std::string messages = CampaignSet_Messages(m);
        size_t last = messages.rfind("[OBJ_", messages.rfind("[OBJ_") - 1);
        std::string newest = Upper(messages.substr(last));
        newest = Flat(newest);
        char clock[32];
        std::snprintf(clock, sizeof clock, "[OBJ_%02d]", static_cast<int>(m.player.size()) - 1);
        EXPECT_EQ(newest.rfind(clock, 0), 0u) << newest;
        for (const std::string& target : m.targets) {
            EXPECT_NE(first.find(Upper(target)), std::string::npos) << target << " in " << first;
            EXPECT_NE(newest.find(Upper(target)), std::string::npos) << target << " in " << newest;
        }
        std::string time = std::to_string(m.minutes) + " MINUTES";
        EXPECT_NE(first.find(time), std::string::npos);
        EXPECT_NE(newest.find(time), std::string::npos);
        EXPECT_NE(m.briefing.find(Upper(m.plan.boats[0].name)), std::string::npos);
        EXPECT_NE(m.briefing.find("gold"), std::string::npos);
    }
}

// Nothing is sent against the player before five minutes: the rival and
// the pirates start neither at peace nor at war with him, the player's own
// objective ends the calm at five minutes and says so, and the computer
// nations' plans against him wait for it.
TEST(CampaignSet, TheFirstFiveMinutesBelongToThePlayer)
{
    const CampaignMission& m = CampaignSet_Mission(12, "BLU");
    IniDocument file = MissionSet_MissionFileOf(m.plan);
    std::map<std::string, std::string> rows(file[0].entries.begin(), file[0].entries.end());
    EXPECT_EQ(rows["NATIONBLUE"], "60,0,50,50,50,50,60,50,50,50");
    EXPECT_EQ(rows["NATIONRED"], "0,60,50,50,50,50,50,50,50,50");
    EXPECT_EQ(rows["NATIONPIRATE1"], "255,60,255,255,255,50,0,50,50,50");
    // The calm ends at five minutes; the rival's war waits for it and for
    // the goal's first step.
    int calm = -1;
    for (size_t k = 0; k < m.player.size(); ++k)
        if (m.player[k].objective.realization == "TIME_OUT,5000,0,0") {
            EXPECT_NE(m.player[k].activation.find("five minutes"), std::string::npos);
            calm = static_cast<int>(k);
        }
    ASSERT_GE(calm, 0);
    auto war = std::find_if(m.player.begin(), m.player.end(), [](const CampaignObjective& o) {
        return Word(o.objective.reward) == "UPDATE_AGRESSIVITY";
    });
    ASSERT_NE(war, m.player.end());
    EXPECT_EQ(war->objective.reward, "UPDATE_AGRESSIVITY,RED,PLAYER_NATION,200");
    EXPECT_EQ(war->objective.activation, "OBJECTIVE_FINISHED,0," + std::to_string(calm) + ",-1");
    EXPECT_NE(war->realization.find("at war"), std::string::npos);
    ASSERT_EQ(m.computers.size(), 2u);
    EXPECT_EQ(m.computers[0].nation, 7);
    EXPECT_EQ(m.computers[0].objectives[0].objective.realization, "TIME_OUT,5000,0,0");
    EXPECT_EQ(m.computers[0].objectives.back().objective.activation, "OBJECTIVE_FINISHED,1,-1,-1");
    EXPECT_EQ(m.computers[1].nation, 1);
    int at = std::atoi(m.computers[1].objectives[0].objective.realization.substr(9).c_str());
    EXPECT_GE(at, CAMPAIGNSET_CALM_FRAMES);
    EXPECT_NE(m.computersDo.find("0:00-5:00 nothing"), std::string::npos);
}

namespace {

CampaignMission Copy(int mission, const std::string& code) { return CampaignSet_Mission(mission, code); }

CampaignObjective& Find(std::vector<CampaignObjective>& list, const std::string& start)
{
    for (CampaignObjective& o : list)
        if (o.objective.realization.rfind(start, 0) == 0 || o.objective.reward.rfind(start, 0) == 0)
            return o;
    ADD_FAILURE() << "no objective " << start;
    return list.front();
}

MissionBoat& BoatNamed(CampaignMission& m, const std::string& name)
{
    for (MissionBoat& b : m.plan.boats)
        if (Upper(b.name) == name)
            return b;
    ADD_FAILURE() << "no boat " << name;
    return m.plan.boats.front();
}

}  // namespace

TEST(CampaignRules, EachRuleRefusesTheMissionThatBreaksIt)
{
    // Mission 4 of BLUE: the rival's brig to take and sail in.
    const CampaignMission& prize = CampaignSet_Mission(4, "BLU");
    ASSERT_EQ(Word(prize.player[0].objective.realization), "BOAT_CAPTURED");
    const std::string target = prize.targets[0];
    struct Case {
        const char* rule;
        std::function<void(CampaignMission&)> breakIt;
    };
    const Case cases[] = {
        {"target", [](CampaignMission& m) { m.player[1].objective.realization = "BOATNAME_IN_TOWN,NOWHERE,X,-1"; }},
        {"target", [&](CampaignMission& m) { BoatNamed(m, target).name = "Elsewhere"; }},
        {"reach",
         [&](CampaignMission& m) {
             const WorldIsland& home = m.plan.world.islands[0];
             BoatNamed(m, target).cx = (home.x0 + home.x1) / 2, BoatNamed(m, target).cy = (home.y0 + home.y1) / 2;
         }},
        {"opening-view",
         [&](CampaignMission& m) {
             BoatNamed(m, target).cx = m.plan.boats[0].cx + 3, BoatNamed(m, target).cy = m.plan.boats[0].cy;
         }},
        {"clock", [](CampaignMission& m) { m.player.back().objective.realization = "TIME_OUT,12000,0,0"; }},
        {"clock", [](CampaignMission& m) { m.minutes = 12; }},
        {"kind", [](CampaignMission& m) { m.player[2].objective.reward = "CREATE_MUTINERY,BOAT,RAVEN,0"; }},
        {"first-minutes", [](CampaignMission& m) { m.plan.relations[1].second = "0,200,50,50,50,50,60,50,50,50"; }},
        // The war on the goal's first step alone: a step done at once.
        {"first-minutes", [](CampaignMission& m) { Find(m.player, "UPDATE_AGRESSIVITY").objective.activation = "OBJECTIVE_FINISHED,0,-1,-1"; }},
        {"first-minutes",
         [](CampaignMission& m) {
             m.computers.push_back({1, {{{"PRIMARY", "ALWAYS_TRUE,-1,-1,-1", "TOWN_CAPTURED," + m.plan.world.towns[3].name + ",BLUE,0",
                                          "NO_REWARD,0,0,0"}, "", "", ""}}});
         }},
        {"first-minutes",
         [](CampaignMission& m) {
             for (MissionBoat& b : m.plan.boats)
                 if (b.side == SIDE_RIVAL)
                     m.plan.scenarios[static_cast<size_t>(b.scenario)] = {{"GOTO_TOWN", {0}}, {"WAIT", {100}}};
         }},
        {"briefing", [&](CampaignMission& m) { m.briefing = "Mission 4\r\n>PAGE\r\n>TEXT\r\nSail.\r\n>T.\r\n>P.\r\n>B.\r\n"; }},
    };
    ASSERT_TRUE(CampaignRules_Faults(prize).empty());
    int index = 0;
    for (const Case& c : cases) {
        CampaignMission m = Copy(4, "BLU");
        c.breakIt(m);
        EXPECT_TRUE(HasFault(CampaignRules_Faults(m), c.rule)) << c.rule << " case " << index;
        ++index;
    }
    // A squadron sent at the home town before five minutes: mission 12.
    CampaignMission squadron = Copy(12, "BLU");
    ASSERT_TRUE(CampaignRules_Faults(squadron).empty());
    ASSERT_GE(squadron.computers.size(), 2u);
    // A squadron of ships the mission does not build never sails in.
    CampaignMission galleons = squadron;
    for (IniSection& section : galleons.plan.sections)
        for (auto& [key, value] : section.entries)
            if (key == "BOATTYPE")
                value = "TN3,TN3";
    EXPECT_TRUE(HasFault(CampaignRules_Faults(galleons), "target"));
    // The pirates' hunt is sent before five minutes, or the squadron is.
    const std::function<void(CampaignMission&)> early[] = {
        [](CampaignMission& m) { m.computers[0].objectives.back().objective.activation = "ALWAYS_TRUE,-1,-1,-1"; },
        [](CampaignMission& m) { m.computers[0].objectives[0].objective.realization = "TIME_OUT,3000,0,0"; },
        [](CampaignMission& m) { m.computers[1].objectives[0].objective.realization = "TIME_OUT,1000,0,0"; },
    };
    for (const auto& breakIt : early) {
        CampaignMission m = squadron;
        breakIt(m);
        EXPECT_TRUE(HasFault(CampaignRules_Faults(m), "first-minutes"));
    }
    // Two briefings that open alike.
    CampaignMission twin = Copy(5, "BLU");
    EXPECT_TRUE(CampaignRules_RepeatedBriefings({&prize, &twin}).empty());
    twin.briefing = prize.briefing;
    EXPECT_FALSE(CampaignRules_RepeatedBriefings({&prize, &twin}).empty());
}
