// Alerts: the icon placed at the view's edge, the boats' states rule by
// rule, the voices and their countdowns, and the jump to an icon's object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/anm.h"
#include "engine/cursor.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/ssliste.h"
#include "engine/view.h"
#include "interface/alert.h"
#include "sea/boattab.h"
#include "sea/session.h"
#include "sea/world.h"
#include "sound/sndevent.h"

namespace {

std::vector<std::string> Voices;
i32 EngagedSides[2] = {0, 0};
i32 GroupTarget = -1;

void EffectSpy(i32 a, i32 b, i32 c)
{
    Voices.push_back("effect " + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c));
}

void AlertSpy(i32, i32 b, i32, i32 x, i32 y, i32 boat)
{
    Voices.push_back(std::to_string(b) + " at " + std::to_string(x) + "," + std::to_string(y) + "," +
                     std::to_string(boat));
}

i32 SideSpy(i32, i32 side) { return EngagedSides[side & 1]; }
i32 GroupSpy(i32, i32) { return GroupTarget; }

TEST(AlertPlacement, IconsSitOnTheEdgeTowardTheirObject)
{
    // The view's top-left at (1000, 2000): its centre (1300, 2300); icons 24 x 24.
    struct Case {
        i32 dx, dy;   // from the centre
        i32 x, y;
    };
    const Case cases[] = {
        {-300, 100, 1000, 2400},    // left
        {50, -200, 1375, 2000},     // top
        {400, -100, 1581, 2225},    // right: 605 - w from the left
        {-100, 400, 1225, 2576},    // bottom
        {0, 500, 1300, 2576},       // dx 0 counts as 1
        {-500, 0, 1000, 2300},      // dy 0 counts as 1; 300 / -500 truncates to 0
        {-700, 100, 1000, 2342},    // toward zero: 42.86 gives 42
        {-300, 300, 1000, 2576},    // Y held to the bottom
        {300, -300, 1581, 2000},    // X past 608 - w comes back to 605 - w
        {283, -300, 1583, 2000},    // between the two, X stays
        {0, 0, 1581, 2576},         // on the centre: both count as 1
    };
    for (const Case& c : cases) {
        i32 x = 0, y = 0;
        Alert_PlaceAtEdge(1300 + c.dx, 2300 + c.dy, 1000, 2000, 24, 24, &x, &y);
        EXPECT_EQ(x, c.x) << c.dx << "," << c.dy;
        EXPECT_EQ(y, c.y) << c.dx << "," << c.dy;
    }
}

class AlertTest : public testing::Test {
protected:
    AnmFrame frames[ALERT_ANIMS][4] = {};
    std::vector<u16> palette = std::vector<u16>(256, 0);
    T_PALETTE keptPalette = PaletteTable[ALERT_PALETTE_SLOT];
    u8 keptPlayer = PlayerNation;
    i32 (*keptSide)(i32, i32) = AlertSideNation;
    i32 (*keptGroup)(i32, i32) = AlertGroupTarget;

    void SetUp() override
    {
        Layer_CreateAll();
        Boattab_Init();
        PlayerNation = 1;
        FrameCounter = 0;
        std::memset(TownTable, 0, sizeof TownTable);
        for (i32& head : TownOwnerHead)
            head = -1;
        MapTownCount = 2;
        MapWidth = MapHeight = 64;
        ViewState = {10, 10, 0, 0, nullptr};
        for (i32 a = 0; a < ALERT_ANIMS; ++a) {
            for (i32 f = 0; f < 4; ++f) {
                frames[a][f].width = frames[a][f].height = 24;
                frames[a][f].next = f < 3 ? &frames[a][f + 1] : nullptr;
                frames[a][f].previous = f > 0 ? &frames[a][f - 1] : nullptr;
            }
            AlertAnims[a] = frames[a];
        }
        AlertIconWidth = AlertIconHeight = 24;
        PaletteTable[ALERT_PALETTE_SLOT] = {palette.data(), palette.data(), palette.data() + 256, 0};
        Alert_CreateRecords();
        Voices.clear();
        AlertSounds = {EffectSpy, AlertSpy};
        AlertSideNation = SideSpy;
        AlertGroupTarget = GroupSpy;
        EngagedSides[0] = EngagedSides[1] = 0;
        GroupTarget = -1;
    }

    void TearDown() override
    {
        for (AnmFrame*& a : AlertAnims)
            a = nullptr;   // the fixture's own frames
        for (i32 r = 0; r < ALERT_RECORDS; ++r)
            AlertTable[r].entry = -1;
        AlertIconWidth = AlertIconHeight = 0;
        AlertSounds = {SndEvent_PlayEffect, SndEvent_PlayAlert};
        AlertSideNation = keptSide;
        AlertGroupTarget = keptGroup;
        Layer_FreeAll();
        Boattab_Init();
        PaletteTable[ALERT_PALETTE_SLOT] = keptPalette;
        PlayerNation = keptPlayer;
        MapTownCount = 0;
        MapWidth = MapHeight = 0;
    }

    // A boat in the slot, first on its nation's list.
    BoatRecord& Boat(i32 slot, i32 nation, i32 x = 100, i32 y = 100)
    {
        BoatRecord& b = BoatTable[slot];
        b.type = 0;
        b.nation = static_cast<u8>(nation);
        b.armada = b.armadaIndex = -1;
        b.head.x = x;
        b.head.y = y;
        b.nationNext = BoatListHead[nation];
        BoatListHead[nation] = slot;
        return b;
    }

    void OwnTown(i32 town, i32 x, i32 y)
    {
        TownTable[town].x = x;
        TownTable[town].y = y;
        TownTable[town].owner = PlayerNation;
        TownTable[town].next = TownOwnerHead[PlayerNation];
        TownOwnerHead[PlayerNation] = town;
    }

    const AnmFrame* Shown(i32 record) { return Alert_Entry(record)->frame; }
    const u16* Colours(i32 record) { return Alert_Entry(record)->palette; }
    const u16* NationColours(i32 n) { return palette.data() + 16 * n; }
};

TEST_F(AlertTest, BoatStatesFollowTheRulesInOrder)
{
    BoatRecord& captain = Boat(0, 1);
    captain.flagship = 1;
    captain.motionState = 2;
    // The captain's icon blinks in the second half of every 50 frames.
    const std::pair<i32, i32> blink[] = {{25, AL_NAVI}, {26, AL_VESP}, {49, AL_VESP}, {50, AL_NAVI}, {76, AL_VESP}};
    for (auto [frame, anim] : blink) {
        FrameCounter = frame;
        Alert_UpdateBoatStates();
        EXPECT_EQ(Alert_IconAnim(0), anim) << frame;
    }
    EXPECT_EQ(Colours(0), NationColours(1));
    EXPECT_EQ(Alert_BoatState(0), ALERT_SAILING);   // the blink changes no state
    FrameCounter = 0;

    // Boarding: the other side's colours, the attacker forgotten.
    BoatRecord& boarding = Boat(1, 1);
    boarding.boatEngagement = 3;
    EngagedSides[0] = 1;
    EngagedSides[1] = 4;
    Boat(10, 3);
    Alert_BoatAttacked(1, 10);
    Alert_UpdateBoatStates();
    EXPECT_EQ(Alert_BoatState(1), ALERT_BOARDING);
    EXPECT_EQ(Alert_IconAnim(1), AL_ABOR);
    EXPECT_EQ(Colours(1), NationColours(4));
    EXPECT_EQ(AlertLastAttacker[1], -1);
    EXPECT_EQ(AlertTable[1].showCountdown, 0);

    // Under fire: 250 frames in the attacker's colours, then sailing again.
    Boat(2, 1).motionState = 2;
    Alert_BoatAttacked(2, 10);
    for (i32 f = 0; f < ALERT_SHOW_FRAMES; ++f) {
        Alert_UpdateBoatStates();
        ASSERT_EQ(Alert_BoatState(2), ALERT_UNDER_FIRE) << f;
    }
    EXPECT_EQ(Colours(2), NationColours(3));
    Alert_UpdateBoatStates();
    EXPECT_EQ(Alert_BoatState(2), ALERT_SAILING);
    EXPECT_EQ(AlertLastAttacker[2], -1);
    // An attacker whose slot was freed is forgotten at once.
    Alert_BoatAttacked(2, 10);
    BoatTable[10].type = BOAT_FREE_TYPE;
    Alert_UpdateBoatStates();
    EXPECT_EQ(Alert_BoatState(2), ALERT_SAILING);

    // Stopped, and in need: the icon steps through its frames and stays on the last.
    BoatRecord& needy = Boat(3, 1);
    needy.needs = 0x800;
    const i32 steps[] = {1, 2, 3, 3};
    for (i32 frame : steps) {
        Alert_UpdateBoatStates();
        EXPECT_EQ(Alert_BoatState(3), ALERT_NEEDS);
        EXPECT_EQ(Alert_IconAnim(3), AL_STOP);
        EXPECT_EQ(Shown(3), &frames[AL_STOP][frame]);
    }
    needy.needs = 0;
    Alert_UpdateBoatStates();
    EXPECT_EQ(Alert_BoatState(3), ALERT_STOPPED);

    // A foreign boat the player sees is spotted, in its own colours.
    BoatRecord& foreign = Boat(20, 5);
    foreign.sightingMask = 1u << 1;
    foreign.sightingCount = 1;
    Alert_UpdateBoatStates();
    EXPECT_EQ(Alert_BoatState(20), ALERT_SPOTTED);
    EXPECT_EQ(Colours(20), NationColours(5));
    foreign.sightingMask = 0;
    Alert_UpdateBoatStates();
    EXPECT_EQ(Alert_BoatState(20), ALERT_STOPPED);
    // Nations 8 and up have no alerts.
    Boat(30, 8).sightingMask = 1u << 1;
    Alert_UpdateBoatStates();
    EXPECT_EQ(Alert_BoatState(30), ALERT_STOPPED);
}

TEST_F(AlertTest, TheCaptainOfTheSecondNationShowsItsOwnFrame)
{
    PlayerNation = 2;
    Boat(0, 2).flagship = 1;
    FrameCounter = 30;
    Alert_UpdateBoatStates();
    EXPECT_EQ(Shown(0), &frames[AL_VESP][2]);
    // A shorter animation shows its last frame.
    frames[AL_VESP][1].next = nullptr;
    FrameCounter = 0;
    Alert_UpdateBoatStates();
    EXPECT_NE(Alert_IconAnim(0), AL_VESP);
    FrameCounter = 30;
    Alert_UpdateBoatStates();
    EXPECT_EQ(Shown(0), &frames[AL_VESP][1]);
}

TEST_F(AlertTest, VoicesSpeakOncePerAttackerAndCountDown)
{
    Boat(2, 1, 640, 320);
    Boat(10, 3);
    Boat(11, 3);
    Boat(12, 1);
    Alert_BoatAttacked(2, 10);
    Alert_BoatAttacked(2, 10);
    Alert_BoatAttacked(2, 12);   // the player's own: no alert
    ASSERT_EQ(Voices.size(), 1u);
    EXPECT_TRUE(Voices[0] == "72 at 640,320,2" || Voices[0] == "73 at 640,320,2") << Voices[0];
    // A second attacker speaks once the countdown has run, which it does
    // only while an attacker shows.
    Alert_BoatAttacked(2, 11);
    EXPECT_EQ(Voices.size(), 1u);
    for (i32 f = 0; f < ALERT_BOAT_VOICE_FRAMES; ++f) {
        if (f % 200 == 0)
            Alert_BoatAttacked(2, 11);
        Alert_UpdateBoatStates();
    }
    Alert_BoatAttacked(2, 11);   // the same attacker again: still silent
    EXPECT_EQ(Voices.size(), 1u);
    Alert_BoatAttacked(2, 10);
    EXPECT_EQ(Voices.size(), 2u);
    // A boat of an armada stays silent.
    Boat(3, 1).armada = 0;
    Alert_BoatAttacked(3, 10);
    EXPECT_EQ(Voices.size(), 2u);

    // Towns: 61, or 62 for the attack group that targets the town; then
    // 1500 frames of silence; the icon stays 250 frames after the last hit.
    Voices.clear();
    OwnTown(0, 5, 6);
    Alert_TownAttacked(0, 3, -1);
    Alert_TownAttacked(0, 3, -1);
    EXPECT_EQ(Voices, std::vector<std::string>{"61 at 160,192,-1"});
    EXPECT_EQ(AlertTable[ALERT_TOWN_FIRST].state, ALERT_TOWN_ATTACKED);
    EXPECT_EQ(Colours(ALERT_TOWN_FIRST), NationColours(3));
    EXPECT_EQ(Alert_GetTownAttacker(0), 3);
    for (i32 f = 0; f < ALERT_TOWN_VOICE_FRAMES; ++f)
        Alert_UpdateTownTimers();
    EXPECT_EQ(Alert_GetTownAttacker(0), 0);
    EXPECT_EQ(AlertTable[ALERT_TOWN_FIRST].state, ALERT_STOPPED);
    GroupTarget = 0;
    Alert_TownAttacked(0, 3, 2);
    Alert_TownAttacked(0, 1, 2);   // the player's own nation
    OwnTown(1, 9, 9);
    TownTable[1].owner = 4;
    Alert_TownAttacked(1, 3, 2);   // not the player's town
    Alert_TownAttacked(5, 3, 2);   // not a town of the map
    Alert_TownAttacked(0, 11, 2);  // not a nation
    EXPECT_EQ(Voices, (std::vector<std::string>{"61 at 160,192,-1", "62 at 160,192,-1"}));
    EXPECT_EQ(Alert_GetTownAttacker(5), 0);

    // Buildings of the player's towns, and supplies.
    Voices.clear();
    const i32 kinds[] = {BUILDING_DRYDOCK, BUILDING_LIGHTHOUSE, BUILDING_FORTRESS, BUILDING_HOUSE};
    for (i32 kind : kinds) {
        BuildingRecord& b = TownTable[0].buildings[kind];
        b.kind = kind;
        b.town = 0;
        b.head.x = 200 + kind;
        b.head.y = 300;
        Alert_BuildingDestroyed(&b);
    }
    TownTable[1].buildings[0].town = 1;
    Alert_BuildingDestroyed(&TownTable[1].buildings[0]);
    EXPECT_EQ(Voices, (std::vector<std::string>{"65 at 200,300,-1", "64 at 201,300,-1", "63 at 202,300,-1"}));
    Voices.clear();
    const std::pair<i32, i32> needs[] = {{0x800, 19}, {0x8000, 22}, {0x4000, 23}, {0x2000, 24}, {0x400, 25}};
    for (auto [need, sample] : needs)
        Alert_BoatNeedsSupply(12, need);
    Alert_BoatNeedsSupply(12, 0x100);
    AlertTable[12].state = ALERT_NEEDS;
    Alert_BoatNeedsSupply(12, 0x800);   // an open need: no second voice
    Alert_BoatNeedsSupply(64, 0x800);
    EXPECT_EQ(Voices, (std::vector<std::string>{"19 at 100,100,12", "22 at 100,100,12", "23 at 100,100,12",
                                               "24 at 100,100,12", "25 at 100,100,12"}));
}

TEST_F(AlertTest, IconsDrawAtTheEdgeAndTheJumpCentresOnTheirObject)
{
    // A boat of the player far right of the view, not drawn this frame.
    Boat(4, 1, 60 * 32, 20 * 32);
    OwnTown(0, 40, 50);
    Alert_TownAttacked(0, 3, -1);
    Alert_PlaceAndDraw();
    const i32 left = 10 * 32, top = 10 * 32;
    EXPECT_EQ(AlertTable[4].head.x, left + 605 - 24);
    EXPECT_EQ(AlertTable[ALERT_TOWN_FIRST].head.y, top + 600 - 24);
    // No icon size (AL_NAVI missing): nothing placed.
    AlertTable[4].head.x = 0;
    AlertIconWidth = 0;
    Alert_PlaceAndDraw();
    EXPECT_EQ(AlertTable[4].head.x, 0);

    ViewStateRecord expected = ViewState;
    World_CenterView(60 * 32, 20 * 32);
    expected = ViewState;
    ViewState = {10, 10, 0, 0, nullptr};
    HoverPickId = ALERT_PICK_KIND | 4;
    Alert_JumpTo();
    EXPECT_EQ(ViewState.scrollX, expected.scrollX);
    EXPECT_EQ(ViewState.scrollY, expected.scrollY);
    EXPECT_EQ(Voices.back(), "effect 0,1,0");

    World_CenterView((40 + 5) * 32, 50 * 32);
    expected = ViewState;
    ViewState = {10, 10, 0, 0, nullptr};
    HoverPickId = ALERT_PICK_KIND | u32{ALERT_TOWN_FIRST};
    Alert_JumpTo();
    EXPECT_EQ(ViewState.scrollX, expected.scrollX);
    EXPECT_EQ(ViewState.scrollY, expected.scrollY);
    HoverPickId = 0;
}

} // namespace
