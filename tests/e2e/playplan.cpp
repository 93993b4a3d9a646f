#include "tests/e2e/playplan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "boarding/abohex.h"
#include "sea/world.h"
#include "tests/e2e/e2erun.h"
#include "tools/abopanelset.h"
#include "tools/boatset.h"
#include "tools/frontset.h"
#include "tools/worldset.h"

namespace {

// The office's pages: item k of the main menu and of the open missions'
// page is centred 55 k below the first, the trainings' 60 k.
enum : int {
    FIRST_ITEM_Y = 218, ITEM_STEP = 55, FIRST_TRAINING_Y = 225, TRAINING_STEP = 60, ITEM_X = 276,
    PLAY_X = 280, PLAY_Y = 244, NEXT_NATION_X = 490, NEXT_NATION_Y = 514, VALIDATE_X = 530, VALIDATE_Y = 477,
};
enum : int { OFFICE_TRAINING = 0, OFFICE_CAMPAIGN = 1, OFFICE_OPEN = 2 };
// The sea view, the panel and the minimap on the screen.
enum : int {
    VIEW_WIDTH = 608, VIEW_HEIGHT = 600, SAFE_MARGIN = 40, PANEL_X = 608, MINIMAP_X = 642, MINIMAP_Y = 414,
    SITE_Y = 344,
};
// Where the mouse rests between clicks: low in the view, where it neither
// scrolls nor covers the engagement panel.
enum : int { REST_X = 300, REST_Y = 560 };
// How near the view's border a boat is clicked when the view can come no
// closer to her.
enum : int { EDGE_MARGIN = 10 };
// The dashboard's bottom button that selects all the player's boats.
enum : int { SELECT_ALL_X = 608 + 64 + 32, SELECT_ALL_Y = 584 };
// The pause between a move and its click: what lies under the cursor is
// found a frame late. The sea takes one mouse event a frame, and a busy
// frame runs long: the pointer stays on a click for RELEASE_MS, or the
// release, read away from the press, ends a selection box instead.
enum : int { HOVER_MS = 200, CLICK_MS = 100, RELEASE_MS = 500 };
// A boat under sail covers about 16 pixels a second; a look after the
// time the distance takes at this pace, then again every few seconds.
enum : int { PIXELS_PER_SECOND = 12, LOOK_STEP_MS = 5000 };
// Within this of its harbour a town is out of the fog and its ground can
// be clicked.
enum : int { NEAR_HARBOUR = 320 };
// Within this of a boat to board, the clicks on her begin.
constexpr double NEAR_TARGET = 320;
// Alongside a boat to board: a grapple's reach and a little more.
constexpr double ALONGSIDE = 80;
// On deck: the orders are looked at again this often.
enum : int { BATTLE_LOOK_MS = 2000 };
// How far off the view's middle the camera is moved, in deck pixels; how
// far apart men may stand to be boxed together; the last of the fighters'
// idle states (then walking, fighting, ...).
enum : int { DECK_PAN_SLACK = 150, DECK_BOX_REACH_X = 240, DECK_BOX_REACH_Y = 200, FIGHTER_LAST_IDLE_STATE = 2 };
// Men this near the captain guard him (an idle man defends what comes
// within a few cells); an enemy this near him is the men's target.
constexpr double GUARD_REACH = 110, CAPTAIN_THREAT = 260;
// The captain walks into a knot of at least so many men this near him.
constexpr double CAPTAIN_WALK_REACH = 420;
// An enemy this near the captain sends him a step back.
constexpr double CAPTAIN_STEP_BACK = 150;
enum : int { KNOT_MEN = 4, BATTLE_PACE_KEYS = 2 };
// A fleet that storms a town meets this far off its harbour, all its free
// ships within the reach, for at most the time given.
constexpr double GATHER_OFF_HARBOUR = 400, GATHER_REACH = 260;
enum : int { GATHER_MS = 180000 };


int OfficeItemOf(int mission)
{
    if (mission >= 21 && mission <= 24)
        return OFFICE_TRAINING;
    return mission >= 31 ? OFFICE_OPEN : OFFICE_CAMPAIGN;
}

// The nations a mission's nation page offers, in its order.
std::vector<std::string> OfferedCodes(int mission)
{
    static const char* const Codes[6] = {"", "RED", "BLU", "GRE", "YEL", "ORA"};
    static const char* const Words[6] = {"", "RED", "BLUE", "GREEN", "YELLOW", "ORANGE"};
    if (mission >= 21 && mission <= 24)
        return {"BLU", "RED"};
    if (mission < 31)
        return {"BLU", "RED", "YEL", "ORA"};
    std::vector<std::string> codes;
    for (const IniSection& s : FrontSet_CustomMissions())
        if (s.name == "MIS" + std::to_string(mission))
            for (int n = 1; n <= 5; ++n)
                for (const auto& [key, value] : s.entries)
                    if (key == Words[n] && std::atoi(value.c_str()) != 0)
                        codes.push_back(Codes[n]);
    return codes;
}

std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

}  // namespace

int PlanPlayer_Town(const MissionPlan& plan, const std::string& name)
{
    for (size_t t = 0; t < plan.world.towns.size(); ++t)
        if (plan.world.towns[t].name == name)
            return static_cast<int>(t);
    return -1;
}

std::string PlanPlayer_FirstCode(int mission)
{
    std::vector<std::string> codes = OfferedCodes(mission);
    return codes.empty() ? "BLU" : codes[0];
}

PlanPlayer::PlanPlayer(const std::string& name, int mission, const std::string& code)
    : plan(MissionSet_Plan(mission, code)), goal(ObjSet_GoalOf(plan)), dir(CopyOfGameData(name))
{
}

void PlanPlayer::Event(int ms, const std::string& text) { script += std::to_string(ms) + " " + text + "\n"; }

void PlanPlayer::LookInto(const std::string& dump, const std::string& shot)
{
    ++replays;
    std::string arguments = extra.empty() ? "" : " " + extra;
    if (std::getenv("ZZ_PLAY_REPLAY")) {
        EXPECT_EQ(RunInside(dir, "--until " + std::to_string(now) + " --script " + WriteScript(dir, script) +
                                     " --state-dump " + dump + (shot.empty() ? "" : " --screenshot " + shot) +
                                     arguments),
                  0);
        return;
    }
    if (!live.Running() && !live.Start(dir, arguments + " --media-log " + LiveMediaLog())) {
        ADD_FAILURE() << "the live game did not start";
        return;
    }
    EXPECT_TRUE(live.Look(script.substr(sent), now, dump, shot)) << "the live game ended before its look at " << now;
    sent = script.size();
}

PlayDump PlanPlayer::Look()
{
    std::string dump = dir + "/look" + std::to_string(lookNumber++) + ".txt";
    LookInto(dump, std::getenv("ZZ_PLAY_TRACE") ? dump.substr(0, dump.size() - 4) + ".png" : "");
    PlayDump d = PlayDump_Read(dump);
    // ZZ_PLAY_TRACE set: each look told on standard output, with a
    // screenshot of the moment.
    if (std::getenv("ZZ_PLAY_TRACE")) {
        std::printf("look %d at %d ms: frame %d end %d battle %d%s\n", lookNumber - 1, now, d.frame, d.endCode,
                    d.battle, d.phase.c_str());
        for (const PlayBoat& b : d.boats)
            if (b.nation == plan.player || b.Engaged())
                std::printf("  %s n%d at %d,%d hull %d men %d gold %d place %d/%d motion %d eng %d/%d\n",
                            b.name.c_str(), b.nation, b.x, b.y, b.hull, b.Men(), b.Gold(), b.place, b.placeIndex,
                            b.motion, b.boatEngagement, b.townEngagement);
        for (const PlayEngagement& e : d.engagements)
            std::printf("  engagement %d state %d mode %d\n", e.index, e.state, e.mode);
        if (d.battle) {
            int leader = d.sides.empty() ? -1 : d.sides[0].leader;
            std::printf("  camera %d,%d leader %d\n", d.cameraX, d.cameraY, leader);
            for (const PlayFighter& f : d.fighters)
                std::printf("   f%d n%d k%d at %d,%d st %d hp %d sel %d\n", f.index, f.nation, f.kind, f.column, f.row,
                            f.state, f.hp, f.selected);
        }
    }
    return d;
}

PlayDump PlanPlayer::Settle(int limit)
{
    PlayDump d = Look();
    for (int k = 0; k < 4 && d.battle; ++k) {
        FightTheBattle(limit);
        d = Look();
    }
    return d;
}

bool PlanPlayer::WaitFor(const std::function<bool(const PlayDump&)>& test, int limit, int step)
{
    for (int waited = 0; waited <= limit; waited += step) {
        if (test(Look()))
            return true;
        Wait(step);
    }
    return false;
}

void PlanPlayer::Click(int x, int y)
{
    if (std::getenv("ZZ_PLAY_TRACE"))
        std::printf("click %d,%d at %d\n", x, y, now);
    Event(now, "move " + Point(x, y));
    Event(now + HOVER_MS, "click " + Point(x, y));
    Event(now + HOVER_MS + RELEASE_MS, "move " + Point(REST_X, REST_Y));
    now += HOVER_MS + RELEASE_MS + CLICK_MS;
}

void PlanPlayer::RightClick(int x, int y)
{
    Event(now, "move " + Point(x, y));
    Event(now + HOVER_MS, "rdown");
    Event(now + HOVER_MS + 50, "rup");
    Event(now + HOVER_MS + CLICK_MS, "move " + Point(REST_X, REST_Y));
    now += HOVER_MS + 2 * CLICK_MS;
}

void PlanPlayer::Key(const std::string& name)
{
    Event(now, "key " + name + " down");
    Event(now + 50, "key " + name + " up");
    now += CLICK_MS;
}

void PlanPlayer::Type(char c)
{
    Event(now, std::string("char ") + c);
    now += 60;
}

void PlanPlayer::Drag(int x1, int y1, int x2, int y2)
{
    Event(now, "move " + Point(x1, y1));
    Event(now + HOVER_MS, "ldown");
    Event(now + HOVER_MS + CLICK_MS, "move " + Point((x1 + x2) / 2, (y1 + y2) / 2));
    Event(now + HOVER_MS + 2 * CLICK_MS, "move " + Point(x2, y2));
    Event(now + HOVER_MS + 3 * CLICK_MS, "lup");
    Event(now + HOVER_MS + 4 * CLICK_MS, "move " + Point(REST_X, REST_Y));
    now += HOVER_MS + 5 * CLICK_MS;
}

// ---- The menus

int PlanPlayer::OfficeItemY() const { return FIRST_ITEM_Y + ITEM_STEP * OfficeItemOf(plan.mission); }

int PlanPlayer::MissionItemY() const
{
    if (OfficeItemOf(plan.mission) == OFFICE_TRAINING)
        return FIRST_TRAINING_Y + TRAINING_STEP * (plan.mission - 21);
    return FIRST_ITEM_Y + ITEM_STEP * (plan.mission - 31);
}

int PlanPlayer::NationIndex() const
{
    std::vector<std::string> codes = OfferedCodes(plan.mission);
    auto at = std::find(codes.begin(), codes.end(), plan.code);
    EXPECT_NE(at, codes.end()) << "the menus do not offer " << plan.code << " for mission " << plan.mission;
    return at == codes.end() ? 0 : static_cast<int>(at - codes.begin());
}

std::string PlanPlayer::Screenshot()
{
    std::string path = dir + "/shot" + std::to_string(lookNumber++) + ".png";
    LookInto(dir + "/shot" + std::to_string(lookNumber - 1) + ".txt", path);
    return path;
}

std::string PlanPlayer::MediaLog()
{
    std::string path = dir + "/media" + std::to_string(lookNumber++) + ".txt";
    if (std::getenv("ZZ_PLAY_REPLAY")) {
        EXPECT_EQ(RunInside(dir, "--until " + std::to_string(now) + " --script " + WriteScript(dir, script) +
                                     " --media-log " + path + (extra.empty() ? "" : " " + extra)),
                  0);
        ++replays;
        return path;
    }
    // The live game writes its log when it ends: it is brought to now and
    // stopped there; a later look starts it again from the script.
    LookInto(path + ".dump", "");
    EXPECT_EQ(live.Stop(), 0);
    sent = 0;
    std::filesystem::rename(LiveMediaLog(), path);
    return path;
}

std::string PlanPlayer::LiveMediaLog() const { return dir + "/media-live.txt"; }

void PlanPlayer::Move(int x, int y)
{
    Event(now, "move " + Point(x, y));
    now += HOVER_MS;
}

void PlanPlayer::Console(const std::string& command)
{
    const char* const keys[6] = {"CTRL down", "SHIFT down", "F7 down", "F7 up", "SHIFT up", "CTRL up"};
    for (int k = 0; k < 6; ++k)
        Event(now + (k < 4 ? 10 * k : 300 + 10 * (k - 4)), std::string("key ") + keys[k]);
    now += 800;
    Event(now, "type " + command);
    now += 300;
    for (int k = 0; k < 2; ++k) {
        Key("ENTER");
        Wait(200);
    }
}

void PlanPlayer::WalkToTheBriefing()
{
    now = 500;
    Key("SPACE");
    now = 1500;
    Click(PLAY_X, PLAY_Y);
    now = 4000;
    Click(ITEM_X, OfficeItemY());
    // The campaign's item opens the nation page itself.
    if (OfficeItemOf(plan.mission) != OFFICE_CAMPAIGN) {
        now = 9000;
        Click(ITEM_X, MissionItemY());
    }
    now = 15000;
    for (int k = 0; k < NationIndex(); ++k) {
        Click(NEXT_NATION_X, NEXT_NATION_Y);
        Wait(1500);
    }
    Wait(3500);
    Click(VALIDATE_X, VALIDATE_Y);
    // The briefing turns its first page in.
    Wait(5500);
}

bool PlanPlayer::EnterTheSea()
{
    // The briefing's validate arrow stands where the nation page's did.
    Click(VALIDATE_X, VALIDATE_Y);
    Wait(2000);
    return WaitFor([&](const PlayDump& d) { return d.atSea && d.mission == plan.mission && d.frame > 5; }, 8000,
                   2000);
}

bool PlanPlayer::WalkIn()
{
    WalkToTheBriefing();
    return EnterTheSea();
}

// ---- From one mission to the next

bool PlanPlayer::PassTheResultScreen(int limit)
{
    // The mission's last word shows first; the result screen still has the
    // mission's world loaded, the office that follows it no longer.
    return WaitFor(
        [&](const PlayDump& d) {
            if (d.endCode != 0 && d.atSea)
                Key("SPACE");
            return d.endCode != 0 && !d.atSea;
        },
        limit, 2000);
}

void PlanPlayer::TurnTo(int mission)
{
    plan = MissionSet_Plan(mission, plan.code);
    goal = ObjSet_GoalOf(plan);
}

int PlanPlayer::MissionMs() const
{
    int minutes = CampaignSet_Is(plan.mission, plan.code) ? CampaignSet_Mission(plan.mission, plan.code).minutes
                                                          : plan.minutes;
    return minutes * 60000;
}

// ---- The sea

int PlanPlayer::MinimapShift() const
{
    int shift = 0;
    for (int width = plan.world.width; width > 128; width /= 2)
        ++shift;
    return shift;
}

void PlanPlayer::MinimapPoint(int mapX, int mapY, int* x, int* y) const
{
    *x = MINIMAP_X + (mapX >> (5 + MinimapShift()));
    *y = MINIMAP_Y + (mapY >> (5 + MinimapShift()));
}

void PlanPlayer::ShowOnScreen(int mapX, int mapY)
{
    int x, y;
    MinimapPoint(mapX, mapY, &x, &y);
    RightClick(x, y);
}

bool PlanPlayer::OnScreen(const PlayDump& d, const PlayBoat& b, int* x, int* y) const
{
    *x = b.x - d.ViewLeft();
    *y = b.y - d.ViewTop();
    return *x >= SAFE_MARGIN && *x < VIEW_WIDTH - SAFE_MARGIN && *y >= SAFE_MARGIN && *y < VIEW_HEIGHT - SAFE_MARGIN;
}

bool PlanPlayer::BringIntoView(PlayDump* d, const std::string& name, int* x, int* y)
{
    const PlayBoat* b = d->Boat(name);
    if (!b)
        return false;
    if (OnScreen(*d, *b, x, y))
        return true;
    ShowOnScreen(b->x, b->y);
    *d = Look();
    b = d->Boat(name);
    if (!b)
        return false;
    if (OnScreen(*d, *b, x, y))
        return true;
    // The view stops short of the map's edge: a boat by it is clicked
    // nearer the view's border.
    const int edge = EDGE_MARGIN;
    return *x >= edge && *x < VIEW_WIDTH - edge && *y >= edge && *y < VIEW_HEIGHT - edge;
}

bool PlanPlayer::SelectBoat(const std::string& name)
{
    PlayDump d = Look();
    int x, y;
    if (!BringIntoView(&d, name, &x, &y))
        return false;
    Click(x, y);
    return true;
}

void PlanPlayer::SailTo(int mapX, int mapY)
{
    int x, y;
    MinimapPoint(mapX, mapY, &x, &y);
    Click(x, y);
}

void PlanPlayer::SiteButton(int k)
{
    static const int SiteX[4] = {1, 49, 97, 145};
    PanelClick(SiteX[std::clamp(k, 0, 3)] + 23, SITE_Y);
}

void PlanPlayer::PanelClick(int panelX, int y) { Click(PANEL_X + panelX, y); }

namespace {

double Apart(int ax, int ay, int bx, int by) { return std::hypot(ax - bx, ay - by); }

// A cell of the town's own ground with no building on it: a click there
// sends the selection into the town.
bool GroundCell(const MissionPlan& plan, int town, int* cx, int* cy)
{
    BuiltWorld built = WorldSet_Build(plan.world);
    const WorldTown& t = plan.world.towns[town];
    double best = 1e9;
    for (int y = 0; y < built.height; ++y)
        for (int x = 0; x < built.width; ++x) {
            u32 cell = built.cells[static_cast<size_t>(y) * built.width + x];
            u32 kind = Cell_Kind(cell);
            bool ground = kind == CELL_KIND_GROUND5 || kind == CELL_KIND_GROUND6 || kind == CELL_KIND_HOUSE;
            if (!ground || Cell_Id(cell) != static_cast<u32>(town))
                continue;
            // The open ground first, the house's plot where the town has no other.
            double d = Apart(x, y, (t.harbour.x1 + t.harbour.x2) / 2, (t.harbour.y1 + t.harbour.y2) / 2) +
                       (kind == CELL_KIND_HOUSE ? 1000 : 0);
            if (d < best) {
                best = d;
                *cx = x;
                *cy = y;
            }
        }
    return best < 1e9;
}

}  // namespace

bool PlanPlayer::MoorAt(const std::string& boat, int town, int limit)
{
    if (town < 0 || town >= static_cast<int>(plan.world.towns.size()))
        return false;
    int start = now;
    const MapRect& h = plan.world.towns[town].harbour;
    int hx = (h.x1 + h.x2) * 16 + 16, hy = (h.y1 + h.y2) * 16 + 16;
    int gx = -1, gy = -1;
    if (!GroundCell(plan, town, &gx, &gy))
        return false;
    // A mission that ends as she moors leaves the sea: the end answers too.
    auto moored = [&](const PlayDump& look) {
        if (look.endCode != 0)
            return true;
        const PlayBoat* m = look.Boat(boat);
        return m && m->place >= 1 && m->place <= 3 && m->placeIndex == town && m->motion == 0;
    };
    // Far off, the town lies in the fog: the selection sails for its
    // harbour by the minimap first.
    for (;;) {
        PlayDump d = Settle(limit);
        const PlayBoat* b = d.Boat(boat);
        if (d.endCode != 0)
            return true;
        if (!b || now - start > limit)
            return false;
        double apart = Apart(b->x, b->y, hx, hy);
        if (apart <= double(NEAR_HARBOUR))
            break;
        SailTo(hx, hy);
        Wait(std::min(static_cast<int>(apart - NEAR_HARBOUR / 2) * 1000 / PIXELS_PER_SECOND + 1000, 60000));
    }
    // Near, a click on the town's ground moors her (the harbour's anchor
    // mark is open water). Ground still in the fog takes no click: when
    // she stays where she is, she sails into the harbour first; stopped
    // short (a boat in the harbour's way), she is sent again.
    bool there = false;
    auto stopped = [&](const PlayDump& look) {
        const PlayBoat* m = look.Boat(boat);
        there = moored(look);
        return there || !m || m->motion == 0;
    };
    for (int tries = 0; tries < 6 && now - start <= limit; ++tries) {
        PlayDump d = Look();
        int sx = gx * 32 + 16 - d.ViewLeft(), sy = gy * 32 + 16 - d.ViewTop();
        if (sx < SAFE_MARGIN || sx >= VIEW_WIDTH - SAFE_MARGIN || sy < SAFE_MARGIN || sy >= VIEW_HEIGHT - SAFE_MARGIN) {
            ShowOnScreen(gx * 32 + 16, gy * 32 + 16);
            d = Look();
            sx = gx * 32 + 16 - d.ViewLeft(), sy = gy * 32 + 16 - d.ViewTop();
        }
        const PlayBoat* before = d.Boat(boat);
        int bx = before ? before->x : 0, by = before ? before->y : 0;
        Click(sx, sy);
        // She weighs anchor a frame late: the first look after she is under way.
        Wait(2000);
        if (WaitFor(stopped, std::max(0, std::min(limit - (now - start), 40000)), 4000) && there)
            return true;
        d = Look();
        const PlayBoat* after = d.Boat(boat);
        if (after && after->x == bx && after->y == by) {
            SailTo(hx, hy);
            Wait(2000);
            WaitFor(stopped, std::max(0, std::min(limit - (now - start), 40000)), 4000);
        }
    }
    return false;
}

void PlanPlayer::MinimapClickOnTown(int town)
{
    int gx = 0, gy = 0;
    if (GroundCell(plan, town, &gx, &gy))
        SailTo(gx * 32 + 16, gy * 32 + 16);
}

bool PlanPlayer::Board(const std::string& boat, const std::string& target, int limit, bool withFleet)
{
    int start = now;
    auto reselect = [&](const PlayDump& d) { return withFleet ? SelectTheFleet(&d) > 0 : SelectBoat(boat); };
    bool closing = false;
    while (now - start <= limit) {
        PlayDump d = Settle(limit);
        if (d.endCode != 0)
            return true;
        const PlayBoat* m = d.Boat(boat);
        const PlayBoat* t = d.Boat(target);
        if (!m || !t || m->nation != plan.player)
            return false;
        if (m->Engaged() || t->nation == m->nation)
            return true;
        // The boat, or the fleet's farthest free boat, still far off: sail
        // for a point short of her, so that the fleet comes in together.
        double apart = Apart(m->x, m->y, t->x, t->y);
        if (withFleet)
            for (const PlayBoat& b : d.boats)
                if (b.nation == plan.player && !b.Engaged())
                    apart = std::max(apart, Apart(b.x, b.y, t->x, t->y));
        if (apart > NEAR_TARGET) {
            double k = std::min(1.0, NEAR_TARGET * 0.6 / std::max(1.0, Apart(m->x, m->y, t->x, t->y)));
            int rx = static_cast<int>(t->x + (m->x - t->x) * k), ry = static_cast<int>(t->y + (m->y - t->y) * k);
            if (!reselect(d))
                return false;
            SailTo(rx, ry);
            Wait(std::min(static_cast<int>(apart) * 1000 / PIXELS_PER_SECOND / 2 + 1000, 20000));
            continue;
        }
        // Alongside before the first shot: a boat under fire flees the
        // stronger, and a sloop outsails the fleet.
        double nearest = Apart(m->x, m->y, t->x, t->y);
        if (withFleet)
            for (const PlayBoat& b : d.boats)
                if (b.nation == plan.player && !b.Engaged())
                    nearest = std::min(nearest, Apart(b.x, b.y, t->x, t->y));
        if (!closing && nearest > ALONGSIDE) {
            if (!reselect(d))
                return false;
            SailTo(t->x, t->y);
            Wait(std::min(static_cast<int>(nearest - ALONGSIDE / 2) * 1000 / PIXELS_PER_SECOND, 15000));
            closing = true;
            continue;
        }
        closing = false;
        if (!reselect(d))
            return false;
        d = Look();
        int x, y;
        if (!BringIntoView(&d, target, &x, &y))
            continue;
        // The first click fights her, the second, on the same boat, boards.
        Click(x, y);
        Wait(300);
        d = Look();
        t = d.Boat(target);
        if (t && OnScreen(d, *t, &x, &y))
            Click(x, y);
        bool grappled = WaitFor(
            [&](const PlayDump& look) {
                const PlayBoat* me = look.Boat(boat);
                return !me || me->Engaged();
            },
            30000, 3000);
        if (grappled)
            return true;
    }
    return false;
}

namespace {

// A man of the battle, his cell and his place on the deck in deck pixels.
struct DeckPlace {
    int index, column, row, x, y;
    bool idle;
};
using DeckCells = std::set<std::pair<int, int>>;

bool InDeckView(const PlayDump& d, int x, int y)
{
    return x - d.cameraX >= 20 && x - d.cameraX < VIEW_WIDTH - 20 && y - d.cameraY >= 20 &&
           y - d.cameraY < VIEW_HEIGHT - 20;
}

// The men of the battle's pool by side: the local side's (its leader
// apart) and the other's, those still standing.
void DeckSides(const PlayDump& d, std::vector<DeckPlace>* men, std::vector<DeckPlace>* enemies,
               DeckPlace* leader)
{
    // The local side is listed first; its men wear its nation's index.
    int leaderIndex = d.sides.empty() ? -1 : d.sides[0].leader;
    int ours = d.sides.empty() ? 0 : d.sides[0].nation;
    *leader = {-1, 0, 0, -1000, -1000, false};
    men->clear();
    enemies->clear();
    for (const PlayFighter& f : d.fighters) {
        if (f.hp <= 0)
            continue;
        DeckPlace place = {f.index, f.column, f.row, 0, 0, f.state <= FIGHTER_LAST_IDLE_STATE};
        AboHex_CellToPixel(f.column, f.row, &place.x, &place.y);
        if (f.index == leaderIndex)
            *leader = place;
        else
            (f.nation == ours ? men : enemies)->push_back(place);
    }
}

const DeckPlace* Nearest(const std::vector<DeckPlace>& places, int x, int y)
{
    const DeckPlace* best = nullptr;
    for (const DeckPlace& p : places)
        if (!best || Apart(p.x, p.y, x, y) < Apart(best->x, best->y, x, y))
            best = &p;
    return best;
}

const DeckPlace* Find(const std::vector<DeckPlace>& places, int index)
{
    for (const DeckPlace& p : places)
        if (p.index == index)
            return &p;
    return nullptr;
}

// The idle men within a box's reach of the anchor that the test keeps:
// how many, and their middle.
template <typename Keep>
int KnotAbout(const std::vector<DeckPlace>& crew, const DeckPlace& anchor, Keep keep, int* kx, int* ky)
{
    int count = 0, sumX = 0, sumY = 0;
    for (const DeckPlace& m : crew)
        if (m.idle && keep(m) && std::abs(m.x - anchor.x) < DECK_BOX_REACH_X &&
            std::abs(m.y - anchor.y) < DECK_BOX_REACH_Y)
            ++count, sumX += m.x, sumY += m.y;
    if (count > 0)
        *kx = sumX / count, *ky = sumY / count;
    return count;
}

// The thickest knot of the idle men farther than the guard's reach from
// (x, y): the middle of the men about the one with most of them within a
// box's reach; false when there is none.
bool IdleKnot(const std::vector<DeckPlace>& crew, int x, int y, int* kx, int* ky)
{
    auto free = [&](const DeckPlace& m) { return Apart(m.x, m.y, x, y) > GUARD_REACH; };
    int best = 0;
    for (const DeckPlace& anchor : crew) {
        int ax = 0, ay = 0;
        if (!anchor.idle || !free(anchor))
            continue;
        int count = KnotAbout(crew, anchor, free, &ax, &ay);
        if (count > best)
            best = count, *kx = ax, *ky = ay;
    }
    return best > 0;
}

// The knot of idle men about the idle man nearest the captain (beyond
// the guard's reach), when it holds a few: its middle.
bool NearestKnot(const std::vector<DeckPlace>& crew, const DeckPlace& leader, int* kx, int* ky)
{
    const DeckPlace* anchor = nullptr;
    for (const DeckPlace& m : crew)
        if (m.idle && Apart(m.x, m.y, leader.x, leader.y) > GUARD_REACH &&
            (!anchor || Apart(m.x, m.y, leader.x, leader.y) < Apart(anchor->x, anchor->y, leader.x, leader.y)))
            anchor = &m;
    return anchor && KnotAbout(crew, *anchor, [](const DeckPlace&) { return true; }, kx, ky) >= KNOT_MEN;
}

// The pixels the game reads as the cell, counted and summed from the
// cell's corner: the same for every cell of a column parity away from the
// grid's top and left edges, where the pixels are cut off.
struct CellPixels {
    int count, sumX, sumY;
};
CellPixels PixelsOf(int column, int row)
{
    int cx = 0, cy = 0;
    AboHex_CellToPixel(column, row, &cx, &cy);
    CellPixels p = {0, 0, 0};
    for (int py = cy - 32; py < cy + 48; ++py)
        for (int px = cx - 32; px < cx + 48; ++px) {
            int c = -1, r = -1;
            if (px < 0 || py < 0)
                continue;
            AboHex_PixelToCell(px, py, &c, &r);
            if (c == column && r == row)
                p.sumX += px - cx, p.sumY += py - cy, ++p.count;
        }
    return p;
}

// A deck pixel the game reads as the cell: the middle of its pixels.
void CellMiddle(int column, int row, int* x, int* y)
{
    // Two cells clear of the edges, one of each column parity, stand for
    // all the others.
    static const CellPixels Parity[2] = {PixelsOf(2, 2), PixelsOf(3, 2)};
    int cx = 0, cy = 0;
    AboHex_CellToPixel(column, row, &cx, &cy);
    CellPixels p = cx < 32 || cy < 32 ? PixelsOf(column, row) : Parity[column & 1];
    *x = p.count ? (p.count * cx + p.sumX) / p.count : cx;
    *y = p.count ? (p.count * cy + p.sumY) / p.count : cy;
}

// A cell of the deck to send men to near (x, y), with nobody of ours on it
// or next to it (a click there would pick a man whose picture reaches
// over it); its middle in deck pixels.
bool FreeDeckCell(const DeckCells& deck, const std::vector<DeckPlace>& crew, const DeckPlace& leader, int x,
                  int y, int* cx, int* cy)
{
    auto crowded = [&](int column, int row) {
        auto near = [&](const DeckPlace& m) { return std::abs(m.column - column) <= 1 && std::abs(m.row - row) <= 1; };
        return near(leader) || std::any_of(crew.begin(), crew.end(), near);
    };
    double best = 1e9;
    for (const auto& [column, row] : deck) {
        int mx = 0, my = 0;
        CellMiddle(column, row, &mx, &my);
        if (Apart(mx, my, x, y) < best && !crowded(column, row))
            best = Apart(mx, my, x, y), *cx = mx, *cy = my;
    }
    return best < 1e9;
}

// A free cell of the deck in view a step back from the enemy closing on
// the captain, its middle in deck pixels.
bool StepBackCell(const PlayDump& d, const DeckCells& deck, const std::vector<DeckPlace>& crew,
                  const DeckPlace& leader, const DeckPlace& enemy, int* cx, int* cy)
{
    double apart = std::max(1.0, Apart(leader.x, leader.y, enemy.x, enemy.y));
    int wx = static_cast<int>(leader.x + (leader.x - enemy.x) / apart * CAPTAIN_STEP_BACK);
    int wy = static_cast<int>(leader.y + (leader.y - enemy.y) / apart * CAPTAIN_STEP_BACK);
    // Only the cells in view take the click, and only those farther from
    // him than the captain stands.
    DeckCells back;
    for (const auto& [column, row] : deck) {
        int x = 0, y = 0;
        CellMiddle(column, row, &x, &y);
        if (InDeckView(d, x, y) && Apart(x, y, enemy.x, enemy.y) > apart)
            back.insert({column, row});
    }
    return FreeDeckCell(back, crew, leader, wx, wy, cx, cy);
}

}  // namespace

void PlanPlayer::PanTheDeck(int dx, int dy)
{
    // The arrow keys move the camera 32 pixels a frame, 30 frames a second.
    auto hold = [](int apart) { return std::abs(apart) / 32 * 34 + 40; };
    std::string h = dx < 0 ? "LEFT" : "RIGHT", v = dy < 0 ? "UP" : "DOWN";
    bool across = std::abs(dx) > DECK_PAN_SLACK, upDown = std::abs(dy) > DECK_PAN_SLACK;
    if (across)
        Event(now, "key " + h + " down");
    if (upDown)
        Event(now, "key " + v + " down");
    if (across)
        Event(now + hold(dx), "key " + h + " up");
    if (upDown)
        Event(now + hold(dy), "key " + v + " up");
    now += std::max(across ? hold(dx) : 0, upDown ? hold(dy) : 0) + 200;
}

bool PlanPlayer::LookOnDeck(PlayDump* d, int x, int y)
{
    if (!InDeckView(*d, x, y)) {
        PanTheDeck(x - d->cameraX - VIEW_WIDTH / 2, y - d->cameraY - VIEW_HEIGHT / 2);
        *d = Look();
    }
    return d->battle && d->phase == "fight";
}

bool PlanPlayer::BoxTheMen(const PlayDump& d, int leaderX, int leaderY, bool idleOnly)
{
    std::vector<DeckPlace> crew, enemies;
    DeckPlace leader;
    DeckSides(d, &crew, &enemies, &leader);
    // The box round the men in view on the side of the captain that holds
    // most of them: he stays out of it.
    struct Box {
        int x1, y1, x2, y2, count;
    } best = {0, 0, 0, 0, 0};
    const int margin = 16;
    int lx = leaderX - d.cameraX, ly = leaderY - d.cameraY;
    for (int side = 0; side < 4; ++side) {
        Box box = {VIEW_WIDTH, VIEW_HEIGHT, 0, 0, 0};
        for (const DeckPlace& m : crew) {
            int x = m.x - d.cameraX, y = m.y - d.cameraY;
            bool taken = (m.idle || !idleOnly) && InDeckView(d, m.x, m.y) &&
                         (side == 0 ? x < lx - margin * 2 : side == 1 ? x > lx + margin * 2
                          : side == 2 ? y < ly - margin * 2 : y > ly + margin * 2);
            if (taken)
                box = {std::min(box.x1, x - margin), std::min(box.y1, y - margin - 6), std::max(box.x2, x + margin),
                       std::max(box.y2, y + margin), box.count + 1};
        }
        if (box.count > best.count)
            best = box;
    }
    if (best.count == 0)
        return false;
    Drag(std::max(best.x1, 3), std::max(best.y1, 3), std::min(best.x2, VIEW_WIDTH - 4),
         std::min(best.y2, VIEW_HEIGHT - 4));
    return true;
}

bool PlanPlayer::SendTheBoxed(PlayDump* d, int target, const DeckCells& deck)
{
    std::vector<DeckPlace> crew, enemies;
    DeckPlace leader;
    DeckSides(*d, &crew, &enemies, &leader);
    if (const DeckPlace* enemy = Find(enemies, target)) {
        if (!LookOnDeck(d, enemy->x, enemy->y))
            return false;
        DeckSides(*d, &crew, &enemies, &leader);
        enemy = Find(enemies, target);
        if (enemy && InDeckView(*d, enemy->x, enemy->y))
            Click(enemy->x - d->cameraX, enemy->y - d->cameraY);
        return enemy != nullptr;
    }
    // To the captain's side: a free cell of the deck beside him.
    if (!LookOnDeck(d, leader.x, leader.y))
        return false;
    DeckSides(*d, &crew, &enemies, &leader);
    int cx = 0, cy = 0;
    if (!FreeDeckCell(deck, crew, leader, leader.x, leader.y, &cx, &cy) || !InDeckView(*d, cx, cy))
        return false;
    Click(cx - d->cameraX, cy - d->cameraY);
    return true;
}

bool PlanPlayer::FightTheBattle(int limit)
{
    int start = now;
    auto left = [&] { return std::max(0, limit - (now - start)); };
    // The countdown, then the deck: its preparation lasts about four seconds.
    if (!WaitFor([](const PlayDump& d) { return d.battle && d.phase != "prep" && d.phase != "prepesc"; }, limit,
                 2000))
        return false;
    // At a quicker pace the battle takes less of the test's time, yet the
    // orders still come as often as the men need them.
    for (int k = 0; k < BATTLE_PACE_KEYS; ++k)
        Type('+');
    // The enemies make for the captain, who must not fall: he walks into
    // the knot of his men nearest him, the other knots gather about him, the
    // men beside him go at whoever comes near, and he steps back from an
    // enemy at his side.
    DeckCells deck;
    int captainStart = -1, captainOrders = 0;
    for (int orders = 0; left() > 0; ++orders) {
        PlayDump d = Look();
        if (!d.battle || d.phase != "fight")
            break;
        std::vector<DeckPlace> crew, enemies;
        DeckPlace leader;
        DeckSides(d, &crew, &enemies, &leader);
        if (crew.empty() || enemies.empty())
            break;
        // The deck the men walk: the rows they stand on at first, from the
        // first of them to the last.
        if (deck.empty()) {
            int c0 = 1 << 20, c1 = -1, r0 = 1 << 20, r1 = -1;
            for (const DeckPlace& m : crew)
                c0 = std::min(c0, m.column), c1 = std::max(c1, m.column), r0 = std::min(r0, m.row),
                r1 = std::max(r1, m.row);
            for (int c = c0; c <= c1; ++c)
                for (int r = r0; r <= r1; ++r)
                    deck.insert({c, r});
        }
        if (leader.index < 0) {
            // No captain to keep: the men go at the nearest enemy.
            int kx = 0, ky = 0;
            if (IdleKnot(crew, -1000, -1000, &kx, &ky) && LookOnDeck(&d, kx, ky) &&
                BoxTheMen(d, -1000, -1000, true))
                SendTheBoxed(&d, Nearest(enemies, kx, ky)->index, deck);
            Wait(BATTLE_LOOK_MS);
            continue;
        }
        const DeckPlace* threat = Nearest(enemies, leader.x, leader.y);
        bool threatened = Apart(threat->x, threat->y, leader.x, leader.y) < CAPTAIN_THREAT;
        int kx = 0, ky = 0;
        bool knot = IdleKnot(crew, leader.x, leader.y, &kx, &ky);
        if (captainStart < 0)
            captainStart = leader.column * 1000 + leader.row;
        bool captainMoved = leader.column * 1000 + leader.row != captainStart || captainOrders >= 3;
        // He walks to the knot nearest him, where the way is short: a long
        // one winds round the men in the rows and into the open deck.
        int nx = 0, ny = 0;
        bool near = NearestKnot(crew, leader, &nx, &ny) && Apart(nx, ny, leader.x, leader.y) < CAPTAIN_WALK_REACH;
        if (!captainMoved && !threatened && near) {
            kx = nx, ky = ny;
            ++captainOrders;
            int captain = leader.index;
            if (!LookOnDeck(&d, leader.x, leader.y))
                continue;
            DeckSides(d, &crew, &enemies, &leader);
            if (leader.index != captain)
                continue;
            Click(leader.x - d.cameraX, leader.y - d.cameraY);   // him alone
            if (!LookOnDeck(&d, kx, ky))
                continue;
            DeckSides(d, &crew, &enemies, &leader);
            int cx = 0, cy = 0;
            if (FreeDeckCell(deck, crew, leader, kx, ky, &cx, &cy) && InDeckView(d, cx, cy))
                Click(cx - d.cameraX, cy - d.cameraY);
            Wait(BATTLE_LOOK_MS / 2);
            continue;
        }
        if (threatened) {
            int target = threat->index;
            if (LookOnDeck(&d, leader.x, leader.y)) {
                DeckSides(d, &crew, &enemies, &leader);
                // Close, he steps back from the enemy, else he would go at
                // him himself, while his men do.
                const DeckPlace* close = Nearest(enemies, leader.x, leader.y);
                int cx = 0, cy = 0;
                if (close && Apart(close->x, close->y, leader.x, leader.y) < CAPTAIN_STEP_BACK &&
                    InDeckView(d, leader.x, leader.y) && StepBackCell(d, deck, crew, leader, *close, &cx, &cy)) {
                    Click(leader.x - d.cameraX, leader.y - d.cameraY);   // him alone
                    Click(cx - d.cameraX, cy - d.cameraY);
                    d = Look();
                    DeckSides(d, &crew, &enemies, &leader);
                }
                if (BoxTheMen(d, leader.x, leader.y, false))
                    SendTheBoxed(&d, target, deck);
            }
        } else if (knot && LookOnDeck(&d, kx, ky)) {
            DeckSides(d, &crew, &enemies, &leader);
            if (BoxTheMen(d, leader.x, leader.y, true))
                SendTheBoxed(&d, -1, deck);
        }
        // The men fight it out; a look now and then gives the free ones a
        // new order and sees who comes at the captain.
        Wait(BATTLE_LOOK_MS);
    }
    // The fight's end is told in a box: Enter answers it.
    if (!WaitFor([](const PlayDump& look) { return !look.battle || look.phase != "fight"; }, left(), 10000))
        return false;
    for (int k = 0; k < 3; ++k) {
        Key("ENTER");
        Wait(1500);
    }
    return WaitFor([](const PlayDump& look) { return !look.battle; }, 10000, 2500);
}

int PlanPlayer::Outcome() { return Look().endCode; }

// ---- The lessons' steps

namespace {

// The trade page's buttons and the pay button the trade and buildings
// pages share, by their middles in the panel.
enum : int {
    SELL_TAB_X = 97 + 22, SELL_TAB_Y = 83 + 10, PREV_GOODS_X = 10 + 12, PREV_GOODS_Y = 113 + 12,
    TO_TOWN_X = 73 + 12, TO_TOWN_Y = 202 + 10, PAY_X = 131 + 24, PAY_Y = 283 + 15,
};
enum : int { SITE_SHIPYARD = 0, SITE_BUILDINGS = 1, SITE_TRADE = 3 };
// The buildings page's next arrow, by its middle in the panel; the page
// opens on the drydock.
enum : int { NEXT_BUILDING_X = 149 + 12, NEXT_BUILDING_Y = 113 + 12, BUILDING_KINDS = 4 };
// A building's work paid for is finished within this.
enum : int { BUILDING_WORK_MS = 240000 };
// The first engagement panel's place: right-aligned under the view's top.
enum : int {
    PANEL_LEFT = 573 - ABOPANELSET_FOND_W, PANEL_TOP = 32,
    FIGHT_X = PANEL_LEFT + 56 + ABOPANELSET_BUTTON_W / 2,
    BUTTON_Y = PANEL_TOP + 60 + ABOPANELSET_BUTTON_H / 2,
};

// The trade goods aboard: goods codes 4 to 9 (the men, cannons and balls
// are no trade goods).
int Goods(const PlayBoat& b)
{
    int sum = 0;
    for (int g = 4; g <= 9; ++g)
        sum += b.stock[g - 1];
    return sum;
}

}  // namespace

std::string PlanPlayer::ViewBoat() const { return plan.boats[MissionSet_ViewBoat(plan)].name; }

int PlanPlayer::SelectTheFleet(const PlayDump* known)
{
    PlayDump d = known ? *known : Look();
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -(1 << 30), y2 = -(1 << 30), free = 0;
    for (const PlayBoat& b : d.boats)
        if (b.nation == plan.player && !b.Engaged()) {
            x1 = std::min(x1, b.x), y1 = std::min(y1, b.y), x2 = std::max(x2, b.x), y2 = std::max(y2, b.y);
            ++free;
        }
    if (free == 0)
        return 0;
    // Too far apart for one box: the dashboard's button takes them all.
    const int pad = 30;
    if (x2 - x1 + 2 * pad > VIEW_WIDTH - 2 * SAFE_MARGIN || y2 - y1 + 2 * pad > VIEW_HEIGHT - 2 * SAFE_MARGIN) {
        Click(SELECT_ALL_X, SELECT_ALL_Y);
        return free;
    }
    int left = d.ViewLeft(), top = d.ViewTop();
    bool inView = x1 - left >= SAFE_MARGIN && x2 - left < VIEW_WIDTH - SAFE_MARGIN && y1 - top >= SAFE_MARGIN &&
                  y2 - top < VIEW_HEIGHT - SAFE_MARGIN;
    if (!inView) {
        ShowOnScreen((x1 + x2) / 2, (y1 + y2) / 2);
        d = Look();
        left = d.ViewLeft(), top = d.ViewTop();
    }
    Drag(std::max(x1 - left - pad, 3), std::max(y1 - top - pad, 3), std::min(x2 - left + pad, VIEW_WIDTH - 4),
         std::min(y2 - top + pad, VIEW_HEIGHT - 4));
    return free;
}

// The boat type's room for men, as the boat-type file gives it.
static int MenRoom(int type)
{
    for (const IniSection& s : BoatSet_TypesDocument())
        if (s.name == "TN" + std::to_string(type))
            for (const auto& [key, value] : s.entries)
                if (key == "CTU_MEN")
                    return std::atoi(value.c_str());
    return 0;
}

bool PlanPlayer::SellTheHold(const std::string& boat)
{
    const PlayBoat* b = nullptr;
    PlayDump before = Look();
    b = before.Boat(boat);
    if (!b)
        return false;
    // The page opens on the men when there is room for more, else on the
    // first merchandise; the sell tab keeps that goods, and one step back
    // from the men (four from the merchandise) stands the whole hold.
    int steps = b->Men() < MenRoom(b->type) ? 1 : 4;
    SiteButton(SITE_TRADE);
    Wait(1500);
    PanelClick(SELL_TAB_X, SELL_TAB_Y);
    Wait(500);
    for (int k = 0; k < steps; ++k) {
        PanelClick(PREV_GOODS_X, PREV_GOODS_Y);
        Wait(800);
    }
    PanelClick(TO_TOWN_X, TO_TOWN_Y);
    Wait(500);
    PanelClick(PAY_X, PAY_Y);
    Wait(1000);
    PlayDump d = Look();
    b = d.Boat(boat);
    return b && Goods(*b) == 0;
}

bool PlanPlayer::PayForTheDrydock(const std::string& boat)
{
    PlayDump before = Look();
    const PlayBoat* b = before.Boat(boat);
    if (!b)
        return false;
    int gold = b->Gold();
    SiteButton(SITE_BUILDINGS);
    Wait(1500);
    PanelClick(PAY_X, PAY_Y);
    Wait(1500);
    PlayDump d = Look();
    b = d.Boat(boat);
    return b && b->Gold() < gold;
}

void PlanPlayer::PanelFight() { Click(FIGHT_X, BUTTON_Y); }


bool PlanPlayer::SinkTheSquadron(const std::vector<std::string>& names, int limit)
{
    int start = now;
    auto afloat = [&](const PlayDump& d) {
        std::vector<const PlayBoat*> left;
        for (const std::string& name : names) {
            const PlayBoat* b = d.Boat(name);
            if (b && b->nation == plan.rival)
                left.push_back(b);
        }
        return left;
    };
    while (now - start <= limit) {
        // A boat that touches her may be grappled: a battle on deck the
        // captain's men fight out.
        PlayDump d = Settle(limit);
        if (d.endCode != 0)
            return true;
        std::vector<const PlayBoat*> left = afloat(d);
        if (left.empty())
            return true;
        int mx = 0, my = 0, free = 0;
        for (const PlayBoat& b : d.boats)
            if (b.nation == plan.player && !b.Engaged())
                mx += b.x, my += b.y, ++free;
        if (free == 0) {
            Wait(LOOK_STEP_MS);
            continue;
        }
        mx /= free, my /= free;
        const PlayBoat* target = left[0];
        for (const PlayBoat* b : left)
            if (Apart(b->x, b->y, mx, my) < Apart(target->x, target->y, mx, my))
                target = b;
        std::string name = target->name;
        double apart = Apart(mx, my, target->x, target->y);
        if (SelectTheFleet(&d) == 0) {
            Wait(LOOK_STEP_MS);
            continue;
        }
        if (apart > 300) {
            SailTo(target->x, target->y);
            Wait(std::min(static_cast<int>(apart) * 1000 / PIXELS_PER_SECOND / 2 + 1000, 20000));
            continue;
        }
        d = Look();
        int x, y;
        if (!BringIntoView(&d, name, &x, &y)) {
            Wait(LOOK_STEP_MS);
            continue;
        }
        // One click on her: the selection fights her with its guns.
        Click(x, y);
        Wait(LOOK_STEP_MS * 2);
    }
    return false;
}

bool PlanPlayer::PlayTheGoal(int limit)
{
    int start = now;
    std::string boat = ViewBoat();
    auto left = [&] { return std::max(0, limit - (now - start)); };
    auto won = [&] {
        return WaitFor([](const PlayDump& d) { return d.endCode != 0; }, left(), 5000) && Outcome() == 1;
    };
    switch (goal.kind) {
    case GOAL_REACH_TOWN:
        if (!SelectBoat(boat) || !MoorAt(boat, goal.town, left()))
            return false;
        return won();
    case GOAL_CARRY_TO_TOWN:
        if (!SelectBoat(boat))
            return false;
        if (goal.from >= 0) {
            if (!MoorAt(boat, goal.from, left()))
                return false;
            Wait(2000);
            SelectBoat(boat);
        }
        if (!MoorAt(boat, goal.town, left()))
            return false;
        return won();
    case GOAL_UPGRADE:
        // The goal's town is the player's: the sale and the building in one
        // stop.
        if (!SelectBoat(boat) || !MoorAt(boat, goal.town, left()))
            return false;
        Wait(1000);
        if (!SellTheHold(boat) || !PayForTheDrydock(boat))
            return false;
        return won();
    case GOAL_SINK_ARMADA: {
        std::vector<std::string> names;
        for (const IniSection& s : plan.sections)
            if (s.name.rfind("ARMADA_", 0) == 0)
                for (const auto& [key, value] : s.entries)
                    if (key == "BOATNAME")
                        for (size_t at = 0; at <= value.size();) {
                            size_t comma = value.find(',', at);
                            names.push_back(value.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
                            at = comma == std::string::npos ? value.size() + 1 : comma + 1;
                        }
        // The squadron sails in: its ships show in the dump.
        if (!WaitFor([&](const PlayDump& d) { return !names.empty() && d.Boat(names[0]); }, left(), 5000))
            return false;
        if (!SinkTheSquadron(names, left()))
            return false;
        return won();
    }
    case GOAL_CAPTURE_BOAT: {
        // The lesson boards with one ship and takes the fight to her deck;
        // a mission's briefing boards with the whole fleet, which outnumbers
        // the rival boats that join, and lets the crews fight it out.
        bool lesson = MissionSet_IsTraining(plan);
        std::string target = plan.boats[goal.boat].name;
        if (!TakeTheBoat(boat, target, left(), !lesson, lesson))
            return false;
        PlayDump d = Look();
        if (d.endCode != 0)
            return d.endCode == 1;
        const PlayBoat* t = d.Boat(target);
        return t && t->nation == plan.player && won();
    }
    }
    return false;
}

bool PlanPlayer::TakeTheBoat(const std::string& boat, const std::string& target, int limit, bool withFleet,
                             bool fightOnDeck)
{
    int start = now;
    auto left = [&] { return std::max(0, limit - (now - start)); };
    // Gone before she is reached: nobody is left to take.
    if (!Look().Boat(target))
        return true;
    if (!Board(boat, target, left(), withFleet))
        return false;
    bool fought = false;
    while (left() > 0) {
        PlayDump d = Look();
        if (d.endCode != 0)
            return true;
        if (d.battle) {
            FightTheBattle(left());
            continue;
        }
        const PlayBoat* t = d.Boat(target);
        if (!t || t->nation == plan.player)
            return true;
        if (!t->Engaged()) {
            if (!Board(boat, target, left(), withFleet))
                return false;
            fought = false;
            continue;
        }
        for (const PlayEngagement& e : d.engagements)
            if (fightOnDeck && !fought && e.state == 1 && e.mode == 1) {
                PanelFight();
                fought = true;
            }
        Wait(3000);
    }
    return false;
}

bool PlanPlayer::GatherOff(int town, int limit)
{
    int start = now;
    const MapRect& h = plan.world.towns[town].harbour;
    int hx = (h.x1 + h.x2) * 16 + 16, hy = (h.y1 + h.y2) * 16 + 16;
    while (now - start <= limit) {
        PlayDump d = Settle(limit - (now - start));
        if (d.endCode != 0)
            return true;
        // The meeting point: short of the harbour on the fleet's side.
        int mx = 0, my = 0, free = 0;
        for (const PlayBoat& b : d.boats)
            if (b.nation == plan.player && !b.Engaged())
                mx += b.x, my += b.y, ++free;
        if (free == 0)
            return false;
        mx /= free, my /= free;
        double k = std::min(1.0, GATHER_OFF_HARBOUR / std::max(1.0, Apart(mx, my, hx, hy)));
        int px = static_cast<int>(hx + (mx - hx) * k), py = static_cast<int>(hy + (my - hy) * k);
        // The dashboard's button takes only the ships in view: each one
        // still far off is sent on her own.
        double apart = 0;
        std::vector<std::string> behind;
        for (const PlayBoat& b : d.boats)
            if (b.nation == plan.player && !b.Engaged() && Apart(b.x, b.y, px, py) > GATHER_REACH) {
                apart = std::max(apart, Apart(b.x, b.y, px, py));
                behind.push_back(b.name);
            }
        if (behind.empty())
            return true;
        for (const std::string& name : behind)
            if (SelectBoat(name))
                SailTo(px, py);
        Wait(std::min(static_cast<int>(apart) * 1000 / PIXELS_PER_SECOND / 2 + 1000, 20000));
    }
    return false;
}

bool PlanPlayer::Assault(const std::string& boat, int town, int limit, bool withFleet)
{
    int start = now;
    auto left = [&] { return std::max(0, limit - (now - start)); };
    // The fleet gathers off the harbour first, so that its ships moor
    // together and each joins the one assault.
    if (withFleet)
        GatherOff(town, std::min(left(), static_cast<int>(GATHER_MS)));
    // A ship that comes over with the step before is ours a moment later.
    auto ours = [&](const PlayDump& d) {
        const PlayBoat* b = d.Boat(boat);
        return d.endCode != 0 || (b && b->nation == plan.player);
    };
    if (!WaitFor(ours, 60000, LOOK_STEP_MS))
        return false;
    while (left() > 0) {
        PlayDump d = Settle(left());
        const PlayTown* t = d.TownAt(town);
        if (d.endCode != 0 || (t && t->owner == plan.player))
            return true;
        if (!t)
            return false;
        // Beaten, she is no longer ours: the next step goes on from there.
        if (!ours(d))
            return true;
        const PlayBoat* b = d.Boat(boat);
        // Moored and engaged, the assault is being fought at sea.
        if (b->Engaged()) {
            Wait(3000);
            continue;
        }
        if (withFleet ? SelectTheFleet(&d) == 0 : !SelectBoat(boat))
            return false;
        MoorAt(boat, town, left());
        Wait(2000);
    }
    return false;
}

bool PlanPlayer::PayForBuilding(const std::string& boat, int town, int kind, int times)
{
    if (kind < 0 || kind >= BUILDING_KINDS)
        return false;
    auto level = [&](const PlayDump& d) {
        const PlayTown* t = d.TownAt(town);
        return t ? t->Level(kind) : -2;
    };
    // Paid once, the page stays on the building while the work goes on;
    // opened again it starts at the drydock.
    bool onIt = false;
    for (int paid = 0, tries = 0; paid < times && tries < times + 2; ++tries) {
        PlayDump before = Look();
        const PlayBoat* b = before.Boat(boat);
        if (!b || before.endCode != 0)
            return before.endCode != 0;
        int gold = b->Gold(), was = level(before);
        if (!onIt) {
            SiteButton(SITE_BUILDINGS);
            Wait(1500);
            for (int k = 0; k < kind; ++k) {
                PanelClick(NEXT_BUILDING_X, NEXT_BUILDING_Y);
                Wait(800);
            }
        }
        PanelClick(PAY_X, PAY_Y);
        Wait(1500);
        PlayDump after = Look();
        b = after.Boat(boat);
        onIt = b && b->Gold() < gold;
        if (!onIt)
            continue;
        if (!WaitFor([&](const PlayDump& d) { return d.endCode != 0 || level(d) > was; }, BUILDING_WORK_MS,
                     LOOK_STEP_MS))
            return false;
        ++paid;
    }
    return Look().endCode != 0 || onIt;
}

bool PlanPlayer::WaitForArmadaIn(const std::string& armada, int town, int limit)
{
    int start = now;
    auto in = [&](const PlayDump& d) {
        const PlayArmada* a = d.Armada(armada);
        int entries = 0, moored = 0;
        for (int k = 0; a && k < 16; ++k)
            if (a->slots[k] >= 0) {
                ++entries;
                const PlayBoat* b = d.BoatInSlot(a->slots[k]);
                moored += b && b->place >= 1 && b->place <= 3 && b->placeIndex == town && b->motion == 0;
            }
        return entries > 0 && moored == entries;
    };
    for (;;) {
        PlayDump d = Settle(std::max(0, limit - (now - start)));
        if (d.endCode != 0 || in(d))
            return true;
        if (now - start > limit)
            return false;
        Wait(2 * LOOK_STEP_MS);
    }
}

bool PlanPlayer::PlayTheAction(const CampaignAction& a, int limit)
{
    int town = PlanPlayer_Town(plan, a.target);
    switch (a.verb) {
    case CAMPAIGN_SAIL:
        return SelectBoat(a.boat) && MoorAt(a.boat, town, limit);
    case CAMPAIGN_BOARD:
        // A squadron's ship sails in with the reward of the step before;
        // one of a flotilla may have gone down meanwhile, and the step with
        // her.
        WaitFor([&](const PlayDump& d) { return d.endCode != 0 || d.Boat(a.target); }, 60000, LOOK_STEP_MS);
        return TakeTheBoat(a.boat, a.target, limit, false, true);
    case CAMPAIGN_ASSAULT:
        return Assault(a.boat, town, limit, a.detail == CAMPAIGNSET_WITH_FLEET);
    case CAMPAIGN_UPGRADE: {
        int times = 0, kind = PlanPlayer_BuildingOf(a.detail, &times);
        return PayForBuilding(a.boat, town, kind, times);
    }
    case CAMPAIGN_WAIT:
        return WaitForArmadaIn(a.target, PlanPlayer_Town(plan, a.detail), limit);
    }
    return false;
}

std::string PlanPlayer::PlayTheMission(int limit)
{
    int start = now;
    auto left = [&] { return std::max(0, limit - (now - start)); };
    if (!CampaignSet_Is(plan.mission, plan.code)) {
        PlayTheGoal(limit);
        return Outcome() != 0 ? "" : "the goal";
    }
    for (const CampaignAction& a : CampaignSet_Mission(plan.mission, plan.code).script) {
        if (Outcome() != 0)
            return "";
        if (!PlayTheAction(a, left()))
            return Outcome() != 0 ? "" : CampaignSet_ActionText(a);
    }
    // The goal's last step done, the game says so once its last word is shown.
    WaitFor([](const PlayDump& d) { return d.endCode != 0; }, left(), LOOK_STEP_MS);
    return Outcome() != 0 ? "" : "the end after the script";
}

int PlanPlayer_BuildingOf(const std::string& detail, int* times)
{
    static const char* const Kinds[BUILDING_KINDS] = {"DRYDOCK", "LIGHTHOUSE", "FORTRESS", "HOUSE"};
    size_t cross = detail.find(" x");
    std::string word = detail.substr(0, cross);
    *times = cross == std::string::npos ? 1 : std::max(1, std::atoi(detail.c_str() + cross + 2));
    for (int k = 0; k < BUILDING_KINDS; ++k)
        if (word == Kinds[k])
            return k;
    return -1;
}
