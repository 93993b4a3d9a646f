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
#include "tools/missionrules.h"
#include "tools/missionset.h"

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
// their towns' places, while the nations of one number share its world.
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
    std::map<int, std::string> layouts;
    for (const auto& [mission, code] : written) {
        std::string text = layout(MissionSet_Plan(mission, code));
        auto [at, fresh] = layouts.insert({mission, text});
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
    EXPECT_EQ(layouts.size(), 1u + 4u + 5u);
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
    };
    ASSERT_TRUE(MissionRules_Faults(MissionSet_Plan(1, "RED")).empty());
    for (const Case& c : cases) {
        MissionPlan plan = MissionSet_Plan(1, "RED");
        c.breakIt(plan);
        EXPECT_TRUE(HasFault(MissionRules_Faults(plan), c.rule)) << c.rule;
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
