// A scripted player of the data set's missions. From a mission's plan
// (tools/missionset) and its goal (ObjSet_GoalOf) it walks the menus into
// the mission and gives the clicks a player would: it selects a boat in the
// view, sends it by a click on the minimap or on a town's ground, opens the
// dashboard's pages, clicks an enemy twice to board her, and in the battle
// on deck boxes its men and sends them at an enemy. Coordinates come from
// the plan (the minimap's scale, where the towns lie) and from the state
// the game dumps: each look at the game replays it headless from the start
// with the events given so far, which the runs' determinism makes exact.
// By default one game runs under --live for all the looks (the same state
// as a replay, without the replays' cost).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/livegame.h"
#include "tests/e2e/playdump.h"
#include "tools/campaignset.h"
#include "tools/missionset.h"
#include "tools/objset.h"

class PlanPlayer {
public:
    // A fresh copy of the data set named after the test, for the mission
    // and nation code of the menus.
    PlanPlayer(const std::string& name, int mission, const std::string& code);

    // The mission the menus lead to or the sea plays; the next one's once
    // the office offers it (TurnTo).
    MissionPlan plan;
    ObjSetGoal goal;
    const std::string dir;

    // ---- Time, looks and the events given
    int Now() const { return now; }
    void Wait(int ms) { now += ms; }
    // The state at the current time: a replay with the events so far.
    PlayDump Look();
    // A look once any battle on deck the game is in has been fought out
    // (FightTheBattle).
    PlayDump Settle(int limit);
    // Looks every step ms until the test holds or limit ms have passed.
    bool WaitFor(const std::function<bool(const PlayDump&)>& test, int limit, int step);
    // Looks taken, for the wall-time record.
    int Replays() const { return replays; }
    // Extra switches for every run (after the data folder's own); given
    // before the first look.
    void SetArguments(const std::string& arguments) { extra = arguments; }

    void Click(int x, int y);
    void RightClick(int x, int y);
    void Key(const std::string& name);
    void Type(char c);
    // A rubber band from (x1, y1) to (x2, y2), pressed and released.
    void Drag(int x1, int y1, int x2, int y2);

    // The screen at now, written as a picture; its path.
    std::string Screenshot();
    // The media log of the whole run up to now (every sound, music and
    // video call); its path. The live game ends there to write it.
    std::string MediaLog();
    void Move(int x, int y);
    // The developer console (the run needs /7): opened with Ctrl+Shift+F7,
    // the command typed and entered, the console closed.
    void Console(const std::string& command);

    // ---- The menus
    // Start screen, PLAY, the office item of the mission's kind, the mission
    // on its page, the nation on the nation page, validate: the briefing's
    // first page stands open.
    void WalkToTheBriefing();
    // The briefing's validate; true once the mission's sea is up.
    bool EnterTheSea();
    // Both.
    bool WalkIn();

    // ---- From one mission to the next
    // With the mission ended: Space on the result screen (a press before
    // it is up is dropped, so it is pressed again until taken); true once
    // the office shows what follows: the next briefing, the same one after
    // a defeat, or the office's own menu after the closing video.
    bool PassTheResultScreen(int limit);
    // The plan and goal of another mission of the same nation, the one
    // the briefing now offers: its validate leads into that sea.
    void TurnTo(int mission);
    // The clock of the mission planned, in ms of play.
    int MissionMs() const;

    // ---- The sea
    // The map pixel's place on the minimap.
    void MinimapPoint(int mapX, int mapY, int* x, int* y) const;
    // A right click on the minimap there: the view comes to that point.
    void ShowOnScreen(int mapX, int mapY);
    // The boat's place on the screen from a look, false when it lies out of
    // the view's safe middle.
    bool OnScreen(const PlayDump& d, const PlayBoat& b, int* x, int* y) const;
    // The boat's place on the screen, the view brought to her first (a
    // right click on the minimap) when she lies out of it; the look is
    // then taken anew.
    bool BringIntoView(PlayDump* d, const std::string& name, int* x, int* y);
    // A click on the boat (the view brought to it first when needed): she
    // becomes the selection.
    bool SelectBoat(const std::string& name);
    // The selection sent to a map point by a click on the minimap.
    void SailTo(int mapX, int mapY);
    // The selection sent to a town by one click on its ground on the
    // minimap.
    void MinimapClickOnTown(int town);
    // The selection sent to a town: a click on its ground when the town is
    // in view, else on its harbour on the minimap; true once the boat lies
    // moored there (within limit ms).
    bool MoorAt(const std::string& boat, int town, int limit);
    // The boat (or the whole fleet with her) sent after a foreign boat:
    // the fleet gathers short of her first, then the first click fights
    // her, the second boards her; true once the boat is grappled.
    bool Board(const std::string& boat, const std::string& target, int limit, bool withFleet = false);
    // The battle on deck, once the grappling hands it over: a box round the
    // men leaving the captain behind them, a click on an enemy, the battle's
    // end answered; true once back at sea.
    bool FightTheBattle(int limit);
    // The deck's camera moved by about that many pixels with the arrow
    // keys (a move under the slack is not made).
    void PanTheDeck(int dx, int dy);
    // The deck point brought into the view (the look taken anew when the
    // camera moved); false once the fight is over.
    bool LookOnDeck(PlayDump* d, int x, int y);
    // A box round the men in view on the side of the captain (at that
    // deck point) that holds most of them, the idle ones only when asked;
    // false when none stands there.
    bool BoxTheMen(const PlayDump& d, int leaderX, int leaderY, bool idleOnly);
    // The boxed men sent at that enemy, or to a free cell beside the
    // captain for none (-1); the camera goes where the click is given.
    bool SendTheBoxed(PlayDump* d, int target, const std::set<std::pair<int, int>>& deck);
    // The dashboard: the site strip's k-th button (0 shipyard, 1 buildings,
    // 2 exchange, 3 trade), a page button by its panel position.
    void SiteButton(int k);
    void PanelClick(int panelX, int y);
    // The game's verdict: 1 won, 2 lost, 0 still at sea.
    int Outcome();

    // ---- The lessons' steps
    // A box dragged round the player's free boats (the view brought to
    // them first), or the dashboard's select-all button when they lie too
    // far apart for one: they become the selection; their number. The look
    // given is taken for the current state.
    int SelectTheFleet(const PlayDump* known = nullptr);
    // With the boat moored in a town: the trade page, its sell tab, all
    // the goods at once moved to the town and paid; true once the hold
    // is sold.
    bool SellTheHold(const std::string& boat);
    // With the boat moored in its town: the buildings page, which opens
    // on the drydock, and its pay button; true once the work is paid.
    bool PayForTheDrydock(const std::string& boat);
    // The Fight button of the first engagement panel shown: the boarding
    // goes to the deck (left alone, it is fought out at sea).
    void PanelFight();
    // The selection sent at every boat of that nation's squadron in turn,
    // a click on each (a fight, not a boarding), until none is left
    // afloat under that nation; true once they are gone.
    bool SinkTheSquadron(const std::vector<std::string>& names, int limit);

    // The boat sent at a rival's boat (Board) and kept at it: battles on
    // deck fought, the engagement panel's Fight taken when fightOnDeck,
    // boarded again when she breaks away; true once she is the player's,
    // gone, or the mission has ended.
    bool TakeTheBoat(const std::string& boat, const std::string& target, int limit, bool withFleet,
                     bool fightOnDeck);
    // The boat (or the whole fleet, gathered off the harbour first) sailed
    // into a foreign town's harbour until the town is the player's (mooring
    // there assaults it, a battle on deck may follow).
    bool Assault(const std::string& boat, int town, int limit, bool withFleet = false);
    // The player's free ships gathered short of the town's harbour on
    // their side; true once all lie near the point.
    bool GatherOff(int town, int limit);
    // With the boat moored in the town: the buildings page, its next
    // arrow to the building kind (0 drydock, 1 lighthouse, 2 fortress,
    // 3 governor's house), the pay button, and the work waited for; as
    // many times as asked.
    bool PayForBuilding(const std::string& boat, int town, int kind, int times);
    // Battles on deck fought meanwhile, until every ship of the armada lies
    // moored in the town (or the mission has ended).
    bool WaitForArmadaIn(const std::string& armada, int town, int limit);
    // One step of a campaign mission's script, through the pages and clicks.
    bool PlayTheAction(const CampaignAction& action, int limit);
    // The mission planned, from the start of its sea: mission 1's goal, a
    // later one's script, then the end waited for; "" once it is over (won
    // or lost: Outcome), else the step that could not be played.
    std::string PlayTheMission(int limit);

    // The mission's goal as its lesson or briefing tells it, played with
    // the steps above from the start of the sea; true once the game says
    // the mission is won. The boat that plays it is the view boat.
    bool PlayTheGoal(int limit);
    // The boat the player starts with in view, as the dump names it.
    std::string ViewBoat() const;

private:
    int now = 0;
    int replays = 0;
    int lookNumber = 0;
    std::string script, extra;
    // The live game and how much of the script it has been given.
    LiveGame live;
    size_t sent = 0;
    // The look at now into the dump (and the screenshot); live, or a
    // replay when ZZ_PLAY_REPLAY is set.
    void LookInto(const std::string& dump, const std::string& shot);
    // Where the live game writes its media log when it ends.
    std::string LiveMediaLog() const;
    void Event(int ms, const std::string& text);
    int OfficeItemY() const;
    int MissionItemY() const;
    int NationIndex() const;
    int MinimapShift() const;
};

// The first nation the menus offer for the mission.
std::string PlanPlayer_FirstCode(int mission);
// The building kind of a campaign script's detail ("FORTRESS x2") and
// how many times it is paid for; -1 for a word it does not name.
int PlanPlayer_BuildingOf(const std::string& detail, int* times);
// The town of that name in the plan, -1 when none.
int PlanPlayer_Town(const MissionPlan& plan, const std::string& name);
