// The dashboard's fixed strips over the economy's small map: the whole panel
// built from the generated pictures, one boat selected and shown.
#include <gtest/gtest.h>

#include "boarding/aboengage.h"
#include "engine/blit.h"
#include "engine/draw.h"
#include "engine/widget.h"
#include "interface/dash.h"
#include "tests/sea/economyfixture.h"
#include "tools/dashset.h"

namespace {

class DashStripTest : public EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        LoadEconomyWorld();
        ASSERT_TRUE(DashSet_Generate(root));
        AboEngage_ResetAll();
        PlayerNation = OWNER;
        Dash_Init();
        ASSERT_NE(PanelBuffer, nullptr);
    }

    void TearDown() override
    {
        Dash_Free();
        SelectionList = {};
        DashMode = 0;
        EconomyTest::TearDown();
    }

    // A boat of the nation moored at the town, selected and shown alone.
    i32 ShowMoored(i32 nation, i32 town)
    {
        i32 slot = BoatAt(nation, 1, town);
        BoatTable[slot].atTown = 1;
        BoatTable[slot].motionState = 0;
        SelectionList = {};
        SelectionList.boats[SelectionList.count++] = &BoatTable[slot];
        return slot;
    }

    static const UiButton* CannonsButton() { return Widget_GetButton(DashFrameState.topFirstButton + 1); }
};

// The site strip in a dock town: the shipyard and the buildings open in any
// nation's town, trade only in the player's own.
TEST_F(DashStripTest, TradeOpensOnlyInThePlayersOwnDockTown)
{
    struct Case {
        i32 player;   // the dock town belongs to OWNER
        i32 button, page;
    } cases[] = {
        {OWNER, 4, DASH_TRADE},
        {1, 4, DASH_BOAT},
        {1, 1, DASH_SHIPYARD},
        {1, 2, DASH_BUILDINGS},
    };
    for (const Case& c : cases) {
        Boattab_DeleteAll();
        PlayerNation = c.player;
        ShowMoored(c.player, DOCK_TOWN);
        Dash_SetMode(DASH_BOAT);
        Dash_SiteStripAction(c.button);
        EXPECT_EQ(DashMode, c.page) << "button " << c.button << " for nation " << c.player;
    }
}

// The cannons (sails and ammunition) button of the top strip has its look
// only while the shown boat is the player's; the state and holds buttons
// always have theirs.
TEST_F(DashStripTest, TheCannonsButtonIsLitOnlyForThePlayersBoat)
{
    const i32 cannonsNormal = 7, cannonsDisabled = 5;
    struct Case {
        i32 nation;
        bool lit;
    } cases[] = {{OWNER, true}, {PIRATE, false}};
    for (const Case& c : cases) {
        Boattab_DeleteAll();
        ShowMoored(c.nation, DOCK_TOWN);
        Dash_SetTopStrip(0);
        Dash_SetTopStrip(1);
        const UiButton* cannons = CannonsButton();
        ASSERT_NE(cannons, nullptr);
        SCOPED_TRACE(testing::Message() << "a boat of nation " << c.nation);
        EXPECT_EQ(cannons->light != 0, c.lit);
        EXPECT_EQ(cannons->fill, static_cast<i32>(FILL_MOTIF | static_cast<u32>(c.lit ? cannonsNormal
                                                                                   : cannonsDisabled)));
        EXPECT_NE(Widget_GetButton(DashFrameState.topFirstButton + 2)->light, 0);
        EXPECT_NE(Widget_GetButton(DashFrameState.topFirstButton + 3)->light, 0);
    }
}

} // namespace
