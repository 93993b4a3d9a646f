// The shipyard, buildings and used-boat pages.
#include <cstring>

#include "campaign/building.h"
#include "campaign/market.h"
#include "tests/interface/townpagefixture.h"

// Page helpers the tests below call directly, declared with the signatures they use.
i32 Dash_RepairPartFor(const BoatRecord* boat, i32 part);
i32 Dash_StepBuildableType(i32 t, i32 step, i32 town);
void Dash_BuildingPictureName(i32 kind, i32 level, i32 needsRepair, char* out, i32 size);
i32 Dash_BuildingActionText(i32 kind, i32 level, i32 needsRepair);

namespace {

// Action codes for the yard pages' action functions; the raw 7 and 8 passed to Dash_ShipyardAction
// step the chosen type back and forward.
enum : i32 { PAY = 3, LEFT_TAB = 5, RIGHT_TAB = 6 };

// A type 1 boat is moored and selected at DOCK_TOWN, with every boat type buildable, so only the
// drydock and the tests' own changes limit what is offered.
class YardTest : public TownPageTest {
protected:
    void SetUp() override
    {
        TownPageTest::SetUp();
        for (i32 t = 0; t < BoatTypeCount; ++t)
            BoatTypes[t].buildable = 1;
        slot = Moored(DOCK_TOWN, 1);
        Select({slot});
    }

    BoatRecord& Boat() { return BoatTable[slot]; }
    i32 slot = -1;
};

TEST_F(YardTest, TheRepairPartFollowsTheDamage)
{
    struct Case {
        i32 hullLoss, sailLoss, before, part;
    };
    // Fields are hull loss, sail loss, previous part and expected part. With both parts damaged,
    // part 0 wins over a previous 1, and with only the sails damaged, part 1 is chosen. An intact
    // boat keeps the part chosen before.
    const Case cases[] = {{10, 10, 1, 0}, {0, 10, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}};
    const BoatTypeLimits& full = BoatLimits[Boat().type];
    for (const Case& c : cases) {
        Boat().hull = full.hull - c.hullLoss;
        Boat().sails = full.sails - c.sailLoss;
        EXPECT_EQ(Dash_RepairPartFor(&Boat(), c.before), c.part) << c.hullLoss << c.sailLoss;
    }
    Boat().hull = full.hull;
    Boat().sails = full.sails - 5;
    // Starting from part 0 shows that opening the page moves to the sails, the only damaged part,
    // and prices that part.
    DashYard.repairPart = 0;
    Open(2, Dash_BuildShipyardPage);
    EXPECT_EQ(DashYard.subMode, 0);
    EXPECT_EQ(DashYard.repairPart, 1);
    EXPECT_EQ(DashYard.price, Trade_RepairPrice(&Boat(), 1));
}

TEST_F(YardTest, TheBuildTabOffersWhatTheDrydockAllows)
{
    // The drydock stands at level 1: types needing DDLEVEL 2 (stored 1) and
    // below.
    ASSERT_EQ(TownTable[DOCK_TOWN].buildings[BUILDING_DRYDOCK].level, 1);
    // Dash_StepBuildableType steps from a type to the next one the town can build, or gives -1
    // when there is none. Forward from -1 gives 0, forward from 0 gives 1, and back from 0 gives
    // nothing.
    EXPECT_EQ(Dash_StepBuildableType(-1, 1, DOCK_TOWN), 0);
    EXPECT_EQ(Dash_StepBuildableType(0, 1, DOCK_TOWN), 1);
    EXPECT_EQ(Dash_StepBuildableType(2, 1, DOCK_TOWN), -1);   // the galleon needs level 2
    EXPECT_EQ(Dash_StepBuildableType(0, -1, DOCK_TOWN), -1);
    // With type 0 unbuildable, the build tab opens on type 1, and stepping forward stops at 2, the
    // last type the level-1 drydock allows.
    BoatTypes[0].buildable = 0;
    Open(2, Dash_BuildShipyardPage);
    Dash_ShipyardAction(RIGHT_TAB);
    EXPECT_EQ(DashYard.subMode, 1);
    EXPECT_EQ(DashYard.chosenType, 1);
    EXPECT_EQ(DashYard.price, Trade_NewBoatPrice(DOCK_TOWN, 1));
    Dash_ShipyardAction(8);
    EXPECT_EQ(DashYard.chosenType, 2);
    Dash_ShipyardAction(8);
    EXPECT_EQ(DashYard.chosenType, 2);
    Dash_ShipyardAction(7);
    EXPECT_EQ(DashYard.chosenType, 1);
    Dash_ShipyardAction(LEFT_TAB);
    EXPECT_EQ(DashYard.subMode, 0);
    // No type at a town without a drydock: the page stays on repair.
    TownTable[DOCK_TOWN].buildings[BUILDING_DRYDOCK].level = -1;
    Dash_ShipyardAction(RIGHT_TAB);
    EXPECT_EQ(DashYard.subMode, 0);
}

TEST_F(YardTest, PayingForANewBoat)
{
    // Hull and sails at their limits make the repair price 0.
    Boat().hull = BoatLimits[1].hull;
    Boat().sails = BoatLimits[1].sails;
    Open(2, Dash_BuildShipyardPage);
    // An intact boat's repair costs nothing and does nothing.
    ASSERT_EQ(DashYard.price, 0);
    Supply_SetGold(slot, 100);
    Dash_ShipyardAction(PAY);
    EXPECT_EQ(Gold(slot), 100);
    Dash_ShipyardAction(RIGHT_TAB);
    i32 price = DashYard.price;
    // The new boat costs more than the 100 gold aboard, so the pay is refused and no boat is
    // added.
    ASSERT_GT(price, 100);
    i32 boats = NationTable[0].boatCount;
    Dash_ShipyardAction(PAY);
    EXPECT_TRUE(Refused(VS_NOTEENOUGHGOLD));
    EXPECT_EQ(NationTable[0].boatCount, boats);
    // A type the yard cannot build leaves everything as it was.
    Supply_SetGold(slot, price);
    // The type is made unbuildable after the tab opened; even with the full price aboard, the pay
    // takes no gold and adds no boat.
    BoatTypes[DashYard.chosenType].buildable = 0;
    Dash_ShipyardAction(PAY);
    EXPECT_EQ(Gold(slot), price);
    EXPECT_EQ(NationTable[0].boatCount, boats);
    BoatTypes[DashYard.chosenType].buildable = 1;
    // With exactly the price aboard, the purchase leaves 0 gold and one more boat in nation 0.
    Dash_ShipyardAction(PAY);
    EXPECT_EQ(Gold(slot), 0);
    EXPECT_EQ(NationTable[0].boatCount, boats + 1);
}

TEST_F(YardTest, BuildingPicturesAndLabels)
{
    struct Case {
        i32 kind, level;
        bool damaged;
        const char* picture;
        i32 label;
    };
    // Each row gives the kind, level and damage flag with the expected picture name and label; the
    // level -1 rows expect VS_CONSTRUIRE.
    const Case cases[] = {
        {0, -1, false, "BOARD\\W2CS0N.TGA", VS_CONSTRUIRE},
        {0, 0, false, "BOARD\\W2CS1N.TGA", VS_UPGRADER},
        {1, 1, true, "BOARD\\W2PHAR2D.TGA", VS_REPARER},
        {2, 2, false, "BOARD\\W2FORT3N.TGA", VS_UPGRADER},
        {2, 2, true, "BOARD\\W2FORT3D.TGA", VS_REPARER},
        {3, 1, true, "BOARD\\W2GOUV2N.TGA", VS_RECRUTER},   // the house keeps "N"
        {3, -1, false, "BOARD\\W2GOUV0N.TGA", VS_CONSTRUIRE},
    };
    for (const Case& c : cases) {
        char name[32];
        // The buffer's size is passed so the name is written within its 32 bytes.
        Dash_BuildingPictureName(c.kind, c.level, c.damaged, name, sizeof name);
        EXPECT_STREQ(name, c.picture);
        EXPECT_EQ(Dash_BuildingActionText(c.kind, c.level, c.damaged), c.label) << c.picture;
    }
}

TEST_F(YardTest, BuildingsWrapAndRefusePayments)
{
    Open(3, Dash_BuildBuildingsPage);
    EXPECT_EQ(DashYard.selectedBuilding, 0);
    // Stepping back from building 0 wraps to 3, and forward from 3 wraps to 0.
    Dash_BuildingsAction(5);
    EXPECT_EQ(DashYard.selectedBuilding, 3);
    Dash_BuildingsAction(6);
    EXPECT_EQ(DashYard.selectedBuilding, 0);
    // The fortress stands at level 2: not idle first, then the top level.
    Dash_BuildingsAction(6);
    Dash_BuildingsAction(6);
    ASSERT_EQ(DashYard.selectedBuilding, 2);
    BuildingRecord& fort = TownTable[DOCK_TOWN].buildings[2];
    // The fortress, kind 2 at level 2, gets full health so only its state and level decide; state
    // 2 then refuses the pay as already paid.
    fort.health = Building_MaxHealth(2, 2, OWNER);
    fort.state = 2;
    Dash_BuildingsAction(PAY);
    EXPECT_TRUE(Refused(VS_ALREADYPAID));
    fort.state = 0;
    Dash_BuildingsAction(PAY);
    // With the state back to 0, the fortress, already at its top level, refuses an upgrade.
    EXPECT_TRUE(Refused(VS_MAXLEVEL));
    // The drydock's upgrade beyond the gold.
    Dash_BuildingsAction(5);
    Dash_BuildingsAction(5);
    // Two steps back from 2 reach the drydock, whose upgrade has a price.
    ASSERT_EQ(DashYard.selectedBuilding, 0);
    ASSERT_GT(DashYard.price, 0);
    Supply_SetGold(slot, DashYard.price - 1);
    Dash_BuildingsAction(PAY);
    EXPECT_TRUE(Refused(VS_NOTEENOUGHGOLD));
    // The refused pay leaves the drydock's state at 0.
    EXPECT_EQ(TownTable[DOCK_TOWN].buildings[0].state, 0);
    Supply_SetGold(slot, DashYard.price);
    Dash_BuildingsAction(PAY);
    // With exactly the price aboard, the upgrade takes all the gold.
    EXPECT_EQ(Gold(slot), 0);
    // Reopened from another page, the drydock again.
    DashYard.selectedBuilding = 2;
    // The third argument names the page opened from: from page 3 the selection 2 stays, from page
    // 1 it resets to 0.
    Open(3, Dash_BuildBuildingsPage, 3);
    EXPECT_EQ(DashYard.selectedBuilding, 2);
    Open(3, Dash_BuildBuildingsPage, 1);
    EXPECT_EQ(DashYard.selectedBuilding, 0);
}

// A flagship of OWNER lies away from the port with no gold, and a type 1 boat is moored and
// selected at PORT.
class UsedBoatTest : public TownPageTest {
protected:
    void SetUp() override
    {
        TownPageTest::SetUp();
        for (i32 t = 0; t < BoatTypeCount; ++t)
            BoatTypes[t].buildable = 1;
        chief = BoatAt(OWNER, 0, -1, 20 * 32, 30 * 32);
        BoatTable[chief].flagship = 1;
        slot = Moored(PORT, 1);
        Select({slot});
        // The flagship starts empty so a sale's credit is all it holds.
        Supply_SetGold(chief, 0);
    }

    i32 chief = -1, slot = -1;
};

TEST_F(UsedBoatTest, SellingRefusesInOrder)
{
    // Page 11 opens on subMode 1, the sale.
    Open(11, Dash_BuildUsedBoatPage);
    EXPECT_EQ(DashYard.subMode, 1);
    BoatRecord& boat = BoatTable[slot];
    boat.flagship = 1;
    boat.characterHead = 1;
    boat.itemHead = 1;
    // The refusals come in this order: flagship, then characters aboard, then items. Clearing each
    // flag exposes the next one, and the boat is kept each time.
    const i32 refusals[3] = {VS_NOTSELLIFCHIEF, VS_NOTSELLIFPERSO, VS_NOTSELLIFITEM};
    u32* const clear[3] = {&boat.flagship, &boat.characterHead, &boat.itemHead};
    for (i32 i = 0; i < 3; ++i) {
        Dash_UsedBoatAction(PAY);
        EXPECT_TRUE(Refused(refusals[i])) << i;
        EXPECT_NE(Boattab_Boat(slot), nullptr);
        *clear[i] = 0;
    }
    // No flagship in the nation.
    BoatTable[chief].flagship = 0;
    // Cleared so the check below sees the status the refused sale writes.
    DashPageLastStatus = nullptr;
    Dash_UsedBoatAction(PAY);
    ASSERT_NE(DashPageLastStatus, nullptr);
    EXPECT_STREQ(DashPageLastStatus, "No Vesparo in this mission");
    EXPECT_NE(Boattab_Boat(slot), nullptr);
}

TEST_F(UsedBoatTest, TheOnlyBoatIsNotSold)
{
    // With the flagship deleted the boat is the nation's only one, so the pay keeps it and writes
    // no status.
    Boattab_Delete(chief);
    ASSERT_EQ(NationTable[OWNER].boatCount, 1);
    Open(11, Dash_BuildUsedBoatPage);
    Dash_UsedBoatAction(PAY);
    EXPECT_NE(Boattab_Boat(slot), nullptr);
    EXPECT_EQ(DashPageLastStatus, nullptr);
}

TEST_F(UsedBoatTest, TheSaleCreditsPriceCargoAndGoldToTheFlagship)
{
    BoatRecord& boat = BoatTable[slot];
    boat.stock[GOODS_MERCHANDISE1] = 10;
    boat.stock[GOODS_MEN] = 5;
    Supply_SetGold(slot, 700);
    Open(11, Dash_BuildUsedBoatPage);
    i32 cargo = Dash_CargoValue(&boat, 0);
    // The value with argument 0 must exceed the one with 1 for this load of merchandise and men;
    // the page's price adds it to the boat's sale price.
    ASSERT_GT(cargo, Dash_CargoValue(&boat, 1));
    ASSERT_EQ(DashYard.price, Trade_BoatSalePrice(&boat) + cargo);
    i32 price = DashYard.price;
    Dash_UsedBoatAction(PAY);
    EXPECT_EQ(Boattab_Boat(slot), nullptr);
    // The flagship gets the price plus the 700 gold the sold boat carried, and the boat goes on
    // sale at PORT.
    EXPECT_EQ(Gold(chief), price + 700);
    EXPECT_TRUE(Refused(VS_SHIPSOLD));
    EXPECT_TRUE(Trade_HasUsedBoat(PORT));
}

TEST_F(UsedBoatTest, BuyingTakesTheBoatOnSale)
{
    // A copy, so the moored boat itself stays in the table; its hull and name mark the boat put on
    // sale.
    BoatRecord seller = BoatTable[slot];
    seller.hull = 7;
    std::strcpy(seller.name, "OLD HULK");
    Trade_PutBoatOnSale(&seller);
    Open(11, Dash_BuildUsedBoatPage);
    // The left tab switches to buying and shows the type of the boat on sale.
    Dash_UsedBoatAction(LEFT_TAB);
    ASSERT_EQ(DashYard.subMode, 0);
    EXPECT_EQ(DashYard.chosenType, 1);
    i32 price = DashYard.price;
    ASSERT_GT(price, 0);
    Supply_SetGold(slot, price - 1);
    Dash_UsedBoatAction(PAY);
    // One gold short: the pay is refused and the boat stays on sale.
    EXPECT_TRUE(Refused(VS_NOTEENOUGHGOLD));
    EXPECT_TRUE(Trade_HasUsedBoat(PORT));
    Supply_SetGold(slot, price);
    i32 boats = NationTable[OWNER].boatCount;
    Dash_UsedBoatAction(PAY);
    EXPECT_EQ(NationTable[OWNER].boatCount, boats + 1);
    EXPECT_FALSE(Trade_HasUsedBoat(PORT));
    // Nothing left on sale: the page sells again and a second pay buys nothing.
    EXPECT_EQ(DashYard.subMode, 1);
    Dash_UsedBoatAction(LEFT_TAB);
    EXPECT_TRUE(Refused(VS_NOBOATTOBUY));
}

}  // namespace
