// The boat page and the sails page on the economy's small map, drawn into a
// panel of their own with the test font.
#include <algorithm>
#include <vector>

#include "engine/blit.h"
#include "engine/font.h"
#include "engine/text.h"
#include "sea/boattype.h"
#include "sea/order.h"
#include "tests/engine/testfont.h"
#include "tests/interface/townpagefixture.h"
#include "tests/support/testkit.h"
#include "tools/dataset.h"
#include "tools/fontwriter.h"

namespace {

class BoatPageTest : public TownPageTest {
protected:
    void SetUp() override
    {
        TownPageTest::SetUp();
        std::string root = TestKit_FreshTestDir("dashboat");
        DataSet_WriteFile(root, "TEST.F32", FontWriter_Write(TestFont()));
        font = Font_Load(DataSet_HostPath(root, "TEST.F32").c_str());
        ASSERT_NE(font, nullptr);
        savedFont = FontMain;
        FontMain = font;
        savedPanel = PanelBuffer;
        savedContext = WidgetContext;
        PanelBuffer = panel.data();
        WidgetContext = {font, PanelBuffer, PANEL_WIDTH, 0, 0};   // not an earlier test's panel
        shown = Moored(DOCK_TOWN, 1);
        Select({shown});
    }

    void TearDown() override
    {
        ClosePage();
        WidgetContext = savedContext;   // the pages drew into this panel
        PanelBuffer = savedPanel;
        FontMain = savedFont;
        Text_Free(font);
        TownPageTest::TearDown();
    }

    // Pixels of a colour inside a panel rectangle.
    i32 Count(i32 x, i32 y, i32 w, i32 h, u16 colour) const
    {
        i32 n = 0;
        for (i32 row = y; row < y + h; ++row)
            for (i32 col = x; col < x + w; ++col)
                n += panel[static_cast<size_t>(row) * PANEL_WIDTH + col] == colour;
        return n;
    }

    std::vector<u16> Rows(i32 y, i32 h) const
    {
        return {panel.begin() + y * PANEL_WIDTH, panel.begin() + (y + h) * PANEL_WIDTH};
    }

    void Clear() { std::fill(panel.begin(), panel.end(), 0); }

    // The page frame found where the dashboard keeps it, two past the site strip's.
    void OpenBoatPage(i32 mode, void (*build)())
    {
        Open(mode, build);
        DashFrameState.siteFrame = FrameCount - 2;
    }

    std::vector<u16> panel = std::vector<u16>(PANEL_WIDTH * PANEL_HEIGHT, 0);
    FontFile* font = nullptr;
    FontFile* savedFont = nullptr;
    u16* savedPanel = nullptr;
    UiContext savedContext = {};
    i32 shown = -1;
};

// Page 1: the type plate only for a real type, sails past the type's
// strength shown as full, no crew gauge for an empty crew, and no boat
// arrows with a single boat selected (two have them).
TEST_F(BoatPageTest, TheBoatPageShowsTheBoatWithinItsType)
{
    BoatRecord& boat = BoatTable[shown];
    const BoatTypeLimits& limits = BoatLimits[boat.type];
    OpenBoatPage(DASH_BOAT, Dash_BuildBoatPage);
    EXPECT_EQ(DashBoatPage.previousBoat, 0);
    EXPECT_EQ(DashBoatPage.nextBoat, 0);

    Clear();
    Dash_DrawTypePlate(&boat);
    EXPECT_GT(Count(16, 87, 158, 12, DASH_TYPE_COLOUR), 0);
    Clear();
    const u8 type = boat.type;
    boat.type = BOAT_FREE_TYPE;
    Dash_DrawTypePlate(&boat);
    EXPECT_EQ(Count(0, 62, PANEL_WIDTH, 40, DASH_TYPE_COLOUR), 0);
    boat.type = type;

    boat.sails = limits.sails;
    boat.stock[GOODS_MEN] = 10;
    Clear();
    Dash_DrawBoatState();
    const std::vector<u16> atStrength = Rows(186, 20);
    EXPECT_EQ(Count(16, 186, 63, 4, 0x03E0), 63 * 4);   // a full green gauge
    boat.sails = static_cast<decltype(boat.sails)>(limits.sails + 50);
    Clear();
    Dash_DrawBoatState();
    EXPECT_EQ(Rows(186, 20), atStrength);   // the gauge and "full/full" as at strength

    EXPECT_LT(Count(65, 293, 63, 4, 0), 63 * 4);   // 10 men: a crew gauge
    boat.stock[GOODS_MEN] = 0;
    Clear();
    Dash_DrawBoatState();
    EXPECT_EQ(Count(65, 293, 63, 4, 0), 63 * 4);   // none for 0 men
    EXPECT_GT(Count(60, 301, 74, 12, DASH_NAME_COLOUR), 0);   // the figure stays

    Select({shown, Moored(DOCK_TOWN, 1)});
    OpenBoatPage(DASH_BOAT, Dash_BuildBoatPage);
    EXPECT_GT(DashBoatPage.previousBoat, 0);
    EXPECT_GT(DashBoatPage.nextBoat, 0);
}

// Page 10: the buttons 11 to 14 set the supply threshold 3 down to 0 and
// drop a repair under way; the cannonball and sail rows follow their clicks.
TEST_F(BoatPageTest, TheSailsPageSetsThresholdAmmunitionAndSails)
{
    BoatRecord& boat = BoatTable[shown];
    boat.supplyThreshold = 3;
    OpenBoatPage(DASH_SAILS, Dash_BuildSailPage);
    EXPECT_EQ(DashBoatPage.thresholdIndex, 0);
    EXPECT_EQ(DashBoatPage.previousBoat, 0);
    for (i32 id = 11; id <= 14; ++id) {
        Order_PushBehaviour(shown, BEHAVIOUR_REPAIR, 20, 1);
        ASSERT_NE(Order_Top(shown), nullptr);
        ASSERT_EQ(Order_Top(shown)->kind, static_cast<u32>(BEHAVIOUR_REPAIR));
        Dash_SailPageAction(id);
        EXPECT_EQ(boat.supplyThreshold, 14 - id) << id;
        EXPECT_EQ(DashBoatPage.thresholdIndex, id - 11);
        const BoatBehaviour* top = Order_Top(shown);
        EXPECT_TRUE(!top || top->kind != BEHAVIOUR_REPAIR) << id;
    }
    Dash_SailPageAction(5);   // the second cannonball
    EXPECT_EQ(DashBoatPage.ballKind, 1);
    Dash_SailPageAction(8);   // the first sail level
    EXPECT_EQ(boat.sailSetting, 0);
}

}  // namespace
