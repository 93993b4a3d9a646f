// The campaign's missions played in the game itself: each loads and runs
// without a report, starts calm, pays its side tasks' rewards and is won
// by the plan its script follows, with the game's own orders, boardings,
// assaults and building works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/character.h"
#include "campaign/item.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/obj.h"
#include "campaign/objcond.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/app.h"
#include "engine/callup.h"
#include "engine/state.h"
#include "game/app.h"
#include "platform/syswin.h"
#include "sea/armada.h"
#include "sea/boattab.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/supply.h"
#include "tests/support/testkit.h"
#include "tools/campaignset.h"

namespace {

std::string Word(const std::string& value, size_t k = 0)
{
    size_t at = 0;
    for (size_t i = 0; i < k && at != std::string::npos; ++i)
        at = value.find(',', at) + 1;
    return value.substr(at, value.find(',', at) - at);
}

int NationOf(const std::string& code)
{
    for (int n = 1; n <= 5; ++n)
        if (code == NationCode[n])
            return n;
    return 0;
}

// Every boarding the player's ships are drawn into is fought out at once:
// the larger crew takes the other side's ships (or town), as the automatic
// boarding decides. The outcomes, for a failure's message.
std::string Outcomes;
void FightOutThePlayersBoardings()
{
    for (int e = 0; e < ENGAGEMENT_SLOTS; ++e) {
        BoardingEngagement& r = EngagementTable[e];
        if (!AboEngage_IsActive(e) || r.state != ENGAGEMENT_COUNTDOWN ||
            (r.sideA.nation != PlayerNation && r.sideB.nation != PlayerNation))
            continue;
        const BoatRecord* a = Boattab_Boat(r.description.boatsA[0]);
        const BoatRecord* b = r.description.countB > 0 ? Boattab_Boat(r.description.boatsB[0]) : nullptr;
        Outcomes += std::string(a ? a->name : "?") + " (" + std::to_string(r.sideA.crew) + ") against " +
                    (r.description.town >= 0 ? TownTable[r.description.town].name : b ? b->name : "?") + " (" +
                    std::to_string(r.sideB.crew) + ") at frame " + std::to_string(FrameCounter) + "; ";
        r.state = ENGAGEMENT_OUTCOME;
        AboEngage_Update();
    }
}

// The sea game's frame, run nested until a condition holds or the frames
// are spent.
StateOperation SeaFrame = nullptr;
int FramesLeft = 0;
std::function<bool()> Until;
void ConditionedSeaFrame()
{
    SeaFrame();
    FightOutThePlayersBoardings();
    // A mission that ends leaves the sea for its result screen, which waits
    // for a click no one gives here.
    if (--FramesLeft <= 0 || State_GetCurrent() != STATE_SEA || (Until && Until()))
        State_EndNested();
}

class CampaignPlayTest : public testing::TestWithParam<std::pair<int, std::string>> {
protected:
    void SetUp() override
    {
        std::string name = std::string("CampaignPlay_") + std::to_string(GetParam().first) + GetParam().second;
        root = TestKit_FreshDir(name);
        std::filesystem::copy(ZZ_GAME_DIR, root, std::filesystem::copy_options::recursive);
        ASSERT_EQ(TestKit_StartProgram(root), 1);
        SeaFrame = StateTable[STATE_SEA].run;
        SysWin_ClearBoxes();
    }

    void TearDown() override
    {
        if (State_GetCurrent() != STATE_EMPTY)
            State_Change(STATE_EMPTY);
        PlayerNation = 0;
        CurrentMission = 1;
        App_Shutdown();
        SysRun_StopHeadless();
    }

    void Load(int mission, const std::string& code)
    {
        CurrentMission = mission;
        PlayerNation = static_cast<u8>(NationOf(code));
        State_Change(STATE_MISSION);
        ASSERT_EQ(MissionMapMissing, 0);
    }

    // Sea frames until the condition holds; whether it did.
    static bool RunUntil(int frames, std::function<bool()> until)
    {
        if (until())
            return true;
        Until = std::move(until);
        FramesLeft = frames;
        State_SetRun(STATE_SEA, ConditionedSeaFrame);
        State_RunNested(STATE_SEA);
        State_SetRun(STATE_SEA, SeaFrame);
        bool held = Until();
        Until = nullptr;
        return held;
    }

    static int Boat(const std::string& name)
    {
        int slot = Boattab_FindByName(name.c_str());
        EXPECT_GE(slot, 0) << "no boat " << name;
        return slot;
    }
    static int Town(const std::string& name)
    {
        int town = Town_FindByName(name.c_str());
        EXPECT_GE(town, 0) << "no town " << name;
        return town;
    }

    // Where a boat is and what it does, for a failure's message.
    static std::string Describe(int slot)
    {
        const BoatRecord& b = BoatTable[slot];
        char text[256];
        std::snprintf(text, sizeof text,
                      "%s nation %d at (%.0f,%.0f) place %d/%d motion %d men %d hull %d engaged %d/%d "
                      "behaviour %d of %d, frame %d",
                      b.name, b.nation, b.position.x, b.position.y, b.placeKind, b.placeIndex, b.motionState,
                      b.stock[GOODS_MEN], b.hull, b.boatEngagement, b.townEngagement, TopBehaviour(slot),
                      b.behaviourCount, static_cast<int>(FrameCounter));
        return text;
    }

    static int TopBehaviour(int slot)
    {
        const BoatRecord& b = BoatTable[slot];
        return b.behaviourCount > 0 ? static_cast<int>(b.behaviours[b.behaviourCount - 1].kind) : -1;
    }
    // Whether the boat still follows an order of that kind.
    static bool Follows(int slot, int kind)
    {
        const BoatRecord& b = BoatTable[slot];
        for (int k = 0; k < b.behaviourCount && k < BOAT_BEHAVIOURS; ++k)
            if (static_cast<int>(b.behaviours[k].kind) == kind)
                return true;
        return false;
    }

    // The boat sent to the town as a click on it does, until it lies there;
    // sent again when a fight on the way took it off its course.
    static bool Sail(int slot, int town)
    {
        auto moored = [=] { return ObjCond_BoatAtTown(slot, town, 1) != 0; };
        for (int round = 0; round < 4 && !moored() && BoatTable[slot].nation == PlayerNation; ++round) {
            Group_SendBoatToTown(&BoatTable[slot], town);
            RunUntil(12000, [=] { return moored() || !Follows(slot, BEHAVIOUR_PLAYER); });
        }
        EXPECT_TRUE(moored()) << Describe(slot) << " bound for " << TownTable[town].name << "; " << Outcomes;
        return moored();
    }

    // Sailed toward the target until the player sees it, then the two
    // clicks on it: a fight broadside, then the boarding, fought out. Done
    // when the target is taken, or sunk by the broadsides.
    static bool Board(int slot, int target)
    {
        auto taken = [=] { return !Boattab_Boat(target) || BoatTable[target].hull <= 0 || BoatTable[target].nation == PlayerNation; };
        for (int round = 0; round < 4 && !taken() && BoatTable[slot].nation == PlayerNation; ++round) {
            if (!Boat_IsFadedIn(target)) {
                Select_Only(&BoatTable[slot]);
                Group_MoveSelectionTo(BoatTable[target].head.x, BoatTable[target].head.y);
                RunUntil(12000, [=] { return Boat_IsFadedIn(target) != 0 || !Follows(slot, BEHAVIOUR_PLAYER); });
                if (!Boat_IsFadedIn(target))
                    continue;
            }
            Order_PushBehaviour(slot, BEHAVIOUR_PF, PRIORITY_PLAYER, 1);
            Order_AppendCommand(slot, target, 4);
            EXPECT_EQ(Order_FightTargetState(slot, target), FIGHT_STATE_FIGHTING);
            Order_PushBehaviour(slot, BEHAVIOUR_GOBOARDING, PRIORITY_PLAYER, 1);
            Order_AppendCommand(slot, target, 2);
            BoatTable[slot].commandMode = 2;
            BoatTable[slot].orderedTarget = target;
            RunUntil(12000, [=] { return taken() || !Follows(slot, BEHAVIOUR_GOBOARDING); });
        }
        EXPECT_TRUE(taken()) << Describe(slot) << " boarding " << Describe(target) << "; " << Outcomes;
        return taken();
    }

    // Into the town's harbour: mooring there assaults it.
    static bool Assault(int slot, int town)
    {
        auto taken = [=] { return TownTable[town].owner == PlayerNation; };
        for (int round = 0; round < 4 && !taken() && BoatTable[slot].nation == PlayerNation; ++round) {
            Group_SendBoatToTown(&BoatTable[slot], town);
            RunUntil(12000, [=] { return taken() || !Follows(slot, BEHAVIOUR_PLAYER); });
        }
        EXPECT_TRUE(taken()) << Describe(slot) << " assaulting " << TownTable[town].name << "; " << Outcomes;
        return taken();
    }

    // The buildings page's payment, as often as asked, each work finished.
    static bool Upgrade(int slot, int town, int kind, int times)
    {
        for (int k = 0; k < times; ++k) {
            BuildingRecord* b = &TownTable[town].buildings[kind];
            int price = Trade_BuildingUpgradePrice(PlayerNation, b);
            EXPECT_LE(price, BoatTable[slot].stock[GOODS_GOLD]) << "upgrade " << k;
            if (price > BoatTable[slot].stock[GOODS_GOLD] || b->state != 0)
                return false;
            Building_StartUpgrade(b);
            Supply_PayGold(slot, price, town);
            if (!RunUntil(2000, [=] { return b->state == 0; }))
                return false;
        }
        return true;
    }

    static int PlayersBoats()
    {
        int n = 0;
        for (int s = BoatListHead[PlayerNation]; s >= 0 && n < BOAT_SLOTS; s = BoatTable[s].nationNext)
            ++n;
        return n;
    }

    // A side task done as its message asks, with the flagship; its reward
    // seen where the game puts it.
    static void DoSideTask(const CampaignMission& m, size_t index, int flagship)
    {
        const ObjSetObjective& o = m.player[index].objective;
        std::string kind = Word(o.realization), reward = Word(o.reward);
        SCOPED_TRACE(o.realization + " for " + o.reward);
        const BoatRecord& f = BoatTable[flagship];
        int gold = f.stock[GOODS_GOLD], boats = PlayersBoats();
        if (kind == "BOAT_IN_TOWN")
            ASSERT_TRUE(Sail(flagship, Town(Word(o.realization, 1))));
        else if (kind == "BOAT_CAPTURED")
            ASSERT_TRUE(Board(flagship, Boat(Word(o.realization, 1))));
        else
            return;   // the convoy's coming in, the calm's end: no task
        ObjectiveRecord& r = ObjectiveTable[PlayerNation][index];
        ASSERT_TRUE(RunUntil(400, [&] { return r.succeeded != 0; }));
        const i32* capacity = BoatTypes[f.type].capacity;
        if (reward == "GIVE_GOLD") {
            EXPECT_GE(f.stock[GOODS_GOLD], gold + std::atoi(Word(o.reward, 2).c_str()));
        } else if (reward == "GIVE_GOODS") {
            int g = Word(o.reward, 2) == "MEN" ? GOODS_MEN : GOODS_CANNONBALLS;
            EXPECT_EQ(f.stock[g], capacity[g]) << Word(o.reward, 2);
        } else if (reward == "GIVE_CHARACTER") {
            int c = Character_FindByName(Word(o.reward, 2).c_str());
            EXPECT_TRUE(c >= 0 && Character_IsInList(c, &f.characterHead));
        } else if (reward == "CHANGE_NATION") {
            EXPECT_EQ(BoatTable[Boat(Word(o.reward, 2))].nation, PlayerNation);
        } else if (reward == "BUILD_BOAT") {
            int town = Town(Word(o.reward, 1));
            EXPECT_TRUE(PlayersBoats() > boats || TownTable[town].drydockBoat >= 0);
        } else {
            ADD_FAILURE() << "no check for " << reward;
        }
    }

    std::string root;
};

// Every mission of the campaign, as the game loads it and plays on. The
// sanitizer tree, many times slower, plays the first and the last of each
// nation's later missions.

TEST_P(CampaignPlayTest, IsWonByItsScriptAndItsSideTasksPay)
{
    if (!OptimisedBuild && GetParam().first != 2 && GetParam().first != CampaignSet_LastMission(GetParam().second))
        GTEST_SKIP() << "the whole campaign is played in the optimised build";
    {
        const auto& [mission, code] = GetParam();
        SCOPED_TRACE(std::to_string(mission) + " " + code);
        const CampaignMission& m = CampaignSet_Mission(mission, code);
        Outcomes.clear();
        Load(mission, code);
        int player = PlayerNation, rival = m.plan.rival;
        RunUntil(20, [] { return false; });
        EXPECT_EQ(SysWin_BoxCount(), 0);
        EXPECT_EQ(Nation_Aggression(rival, player), 60);
        EXPECT_EQ(Nation_Aggression(player, rival), 60);
        EXPECT_EQ(Nation_Aggression(7, player), 60);

        int flagship = Boat(m.plan.boats[0].name);
        for (size_t k = 0; k < m.player.size(); ++k)
            if (m.player[k].objective.priority == "SECONDARY" && !m.player[k].activation.empty())
                DoSideTask(m, k, flagship);

        for (const CampaignAction& a : m.script) {
            SCOPED_TRACE(CampaignSet_ActionText(a));
            switch (a.verb) {
            case CAMPAIGN_SAIL:
                EXPECT_TRUE(Sail(Boat(a.boat), Town(a.target)));
                break;
            case CAMPAIGN_BOARD:
                // A squadron's ship sails in with the reward of the step before.
                RunUntil(400, [&] { return Boattab_FindByName(a.target.c_str()) >= 0; });
                EXPECT_TRUE(Board(Boat(a.boat), Boat(a.target)));
                break;
            case CAMPAIGN_ASSAULT:
                // The flagship alone storms the town here; the fleet that
                // gathers to join her is the scripted player's.
                EXPECT_TRUE(Assault(Boat(a.boat), Town(a.target)));
                break;
            case CAMPAIGN_UPGRADE:
                EXPECT_TRUE(Upgrade(Boat(a.boat), Town(a.target), BUILDING_FORTRESS, 2));
                break;
            case CAMPAIGN_WAIT: {
                int armada = Armada_FindByName(a.target.c_str());
                EXPECT_TRUE(RunUntil(20000, [] { return GameOverState.objectivesEnded != 0; }))
                    << a.target << " (" << armada << ") for " << a.detail << "; " << Outcomes;
                break;
            }
            }
        }
        EXPECT_TRUE(RunUntil(500, [] { return GameOverState.objectivesEnded != 0; }));
        EXPECT_EQ(GameOverState.objectivesFailed, 0);
        EXPECT_EQ(SysWin_BoxCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignPlayTest, testing::ValuesIn(CampaignSet_Written()),
                         [](const testing::TestParamInfo<std::pair<int, std::string>>& info) {
                             return std::to_string(info.param.first) + info.param.second;
                         });

}  // namespace
