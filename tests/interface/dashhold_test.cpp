// The hold, exchange and equipment pages.
#include <cstring>

#include "campaign/character.h"
#include "campaign/item.h"
#include "tests/interface/townpagefixture.h"

// Declared here for the tests: given a boat and an aboard entry it returns a picture path, and the
// tests below expect null when a character's stamp reaches outside its folder.
const char* Dash_PortraitPath(const BoatRecord* boat, DashAboardEntry entry);

namespace {

// Button numbers of the exchange and equipment pages: 2 and 3 step the goods shown backward and
// forward, 4 moves goods from the shown boat to the other side, and 5 moves them back.
enum : i32 { PREVIOUS = 2, NEXT = 3, DOWN = 4, UP = 5 };

// Two of the player's boats are moored in the dock town: the first is selected and shown, and the
// second is its exchange partner.
class HoldTest : public TownPageTest {
protected:
    void SetUp() override
    {
        TownPageTest::SetUp();
        shown = Moored(DOCK_TOWN, 1);
        partner = Moored(DOCK_TOWN, 1);
        Select({shown});
        // Built once here; the exchange tests build it again and check its result before opening
        // page 8.
        Dash_BuildPartnerList();
    }

    // Counts entries by probing from 0 until the first missing one, so it relies on the list
    // having no gaps.
    i32 Entries()
    {
        i32 n = 0;
        while (Dash_AboardEntryExists(n))
            ++n;
        return n;
    }

    i32 shown = -1, partner = -1;
};

TEST_F(HoldTest, ACaptainAloneHasNoAboardArrows)
{
    // The second argument is the entry asked for. With one entry it falls to 0, and in the next
    // test 9 with four entries gives 3, the last.
    Dash_BuildAboardList(&BoatTable[shown], 5);
    EXPECT_EQ(Entries(), 1);
    EXPECT_EQ(DashHold.selectedEntry, 0);
    EXPECT_EQ(DashHold.aboard[0].kind, 1);
    EXPECT_EQ(DashHold.aboard[0].value, 0);
    // Kind -1 closes the list after the captain's entry of kind 1, value 0.
    EXPECT_EQ(DashHold.aboard[1].kind, -1);
    BoatRecord& boat = BoatTable[shown];
    // Flagship, plain captain and nation 9 each give a different portrait; the nation is put back
    // to OWNER so the boat stays the player's for the rest of the test.
    boat.flagship = 1;
    EXPECT_NE(std::strstr(Dash_PortraitPath(&boat, {1, 0}), "W2xVSPFN.TGA"), nullptr);
    boat.flagship = 0;
    EXPECT_NE(std::strstr(Dash_PortraitPath(&boat, {1, 0}), "W2xCAPFN.TGA"), nullptr);
    boat.nation = 9;
    EXPECT_NE(std::strstr(Dash_PortraitPath(&boat, {1, 0}), "W2xHPIRN.TGA"), nullptr);
    boat.nation = OWNER;
}

TEST_F(HoldTest, TheAboardListHoldsCharactersThenItems)
{
    for (i32 c : {3, 5}) {
        std::snprintf(CharacterTable[c].name, CHARACTER_NAME_SIZE, "MATE%i", c);
        Character_PushFront(c, &BoatTable[shown].characterHead);
    }
    std::strcpy(ItemTable[2].name, "CHART");
    Item_PushFront(2, &BoatTable[shown].itemHead);
    Dash_BuildAboardList(&BoatTable[shown], 9);
    ASSERT_EQ(Entries(), 4);
    EXPECT_EQ(DashHold.selectedEntry, 3);
    // Characters are kind 1 with their index plus one, so character 5 reads 6 and character 3
    // reads 4; item 2 is kind 0 with value 3, and value 0 is left to the captain.
    EXPECT_EQ(DashHold.aboard[1].value, 6);   // the last pushed first
    EXPECT_EQ(DashHold.aboard[2].value, 4);
    EXPECT_EQ(DashHold.aboard[3].kind, 0);
    EXPECT_EQ(DashHold.aboard[3].value, 3);
}

TEST_F(HoldTest, PortraitsComeOnlyFromPlainStamps)
{
    BoatRecord& boat = BoatTable[shown];
    std::strcpy(CharacterTable[1].stamp, "..\\EVIL.TGA");
    // Entry {1, 2} is character 1 by the same index plus one, and {0, 1} below is item 0; a stamp
    // climbing to a parent folder gives no path.
    EXPECT_EQ(Dash_PortraitPath(&boat, {1, 2}), nullptr);
    std::strcpy(CharacterTable[1].stamp, "W2XPRISP.TGA");
    EXPECT_NE(std::strstr(Dash_PortraitPath(&boat, {1, 2}), "W2XPRISP.TGA"), nullptr);
    std::strcpy(ItemTable[0].stamp, "W2XBATON.TGA");
    const char* item = Dash_PortraitPath(&boat, {0, 1});
    ASSERT_NE(item, nullptr);
    EXPECT_NE(std::strstr(item, "ENG"), nullptr);
}

TEST_F(HoldTest, TheExchangeCyclesGoodsThenAboardBothWays)
{
    ASSERT_TRUE(Dash_BuildPartnerList()) << "a moored boat of the player lies beside the shown one";
    ASSERT_GE(Dash_GetPartnerCount(), 1);
    Open(8, Dash_BuildExchangePage);
    EXPECT_EQ(DashGoods, DASH_GOODS_ABOARD);
    EXPECT_EQ(Dash_PartnerAt(PartnerList.chosen), partner);
    // From the aboard view NEXT goes to the men, then through each goods in turn up to gold, and
    // wraps back to the aboard view.
    Dash_ExchangeAction(NEXT);   // only the captain aboard
    EXPECT_EQ(DashGoods, GOODS_MEN);
    for (i32 g = GOODS_MEN + 1; g <= GOODS_GOLD; ++g) {
        Dash_ExchangeAction(NEXT);
        EXPECT_EQ(DashGoods, g);
    }
    Dash_ExchangeAction(NEXT);
    EXPECT_EQ(DashGoods, DASH_GOODS_ABOARD);
    Dash_ExchangeAction(PREVIOUS);
    EXPECT_EQ(DashGoods, GOODS_GOLD);
    // Set directly to test the other wrap: PREVIOUS from the men returns to the aboard view with
    // the first entry selected.
    DashGoods = GOODS_MEN;
    Dash_ExchangeAction(PREVIOUS);
    EXPECT_EQ(DashGoods, DASH_GOODS_ABOARD);
    EXPECT_EQ(DashHold.selectedEntry, 0);
}

TEST_F(HoldTest, TheCaptainCarriesTheFlagshipFlag)
{
    ASSERT_TRUE(Dash_BuildPartnerList()) << "a moored boat of the player lies beside the shown one";
    Open(8, Dash_BuildExchangePage);
    ASSERT_EQ(DashGoods, DASH_GOODS_ABOARD);
    // DOWN on the aboard view moves the captain's flagship flag between the two boats; a boat
    // without the flag is refused.
    Dash_ExchangeAction(DOWN);
    EXPECT_TRUE(Refused(VS_NOSWITCHCAPTAIN));
    BoatTable[shown].flagship = 1;
    Dash_ExchangeAction(DOWN);
    EXPECT_EQ(BoatTable[shown].flagship, 0u);
    EXPECT_EQ(BoatTable[partner].flagship, 1u);
    Dash_ExchangeAction(DOWN);   // the partner is the flagship: it comes back
    EXPECT_EQ(BoatTable[shown].flagship, 1u);
    EXPECT_EQ(BoatTable[partner].flagship, 0u);
}

TEST_F(HoldTest, GoodsMoveWithinTheRoom)
{
    ASSERT_TRUE(Dash_BuildPartnerList()) << "a moored boat of the player lies beside the shown one";
    Open(8, Dash_BuildExchangePage);
    DashGoods = GOODS_CANNONBALLS;
    // The partner is filled to the capacity of BoatTypes[1], so DOWN cannot move any cannonballs
    // into it, while UP takes one back.
    i32 full = BoatTypes[1].capacity[GOODS_CANNONBALLS];
    BoatTable[shown].stock[GOODS_CANNONBALLS] = 50;
    BoatTable[partner].stock[GOODS_CANNONBALLS] = full;
    Dash_ExchangeAction(DOWN);
    EXPECT_EQ(BoatTable[shown].stock[GOODS_CANNONBALLS], 50);
    EXPECT_EQ(BoatTable[partner].stock[GOODS_CANNONBALLS], full);
    Dash_ExchangeAction(UP);
    EXPECT_EQ(BoatTable[shown].stock[GOODS_CANNONBALLS], 51);
    EXPECT_EQ(BoatTable[partner].stock[GOODS_CANNONBALLS], full - 1);
    // Held long, the step is bounded by what the destination takes.
    DashRepeat = {1, 6, 0, 0, 2};
    BoatTable[shown].stock[GOODS_CANNONBALLS] = full - 3;
    Dash_ExchangeAction(UP);
    EXPECT_EQ(BoatTable[shown].stock[GOODS_CANNONBALLS], full - 2);
    // DashRepeat is shared state, cleared so that later presses move one at a time.
    DashRepeat = {};
}

TEST_F(HoldTest, APartnerThatSailedAwayIsReplaced)
{
    ASSERT_TRUE(Dash_BuildPartnerList()) << "a moored boat of the player lies beside the shown one";
    i32 third = Moored(DOCK_TOWN, 1);
    Dash_BuildPartnerList();
    Open(8, Dash_BuildExchangePage);
    i32 gone = Dash_PartnerAt(PartnerList.chosen);
    i32 other = gone == partner ? third : partner;
    ASSERT_TRUE(gone == partner || gone == third);
    // The partner shown is marked as gone with motionState 2; the DOWN press must drop it and move
    // the man to the remaining partner.
    BoatTable[gone].motionState = 2;
    DashGoods = GOODS_MEN;
    BoatTable[shown].stock[GOODS_MEN] = 10;
    BoatTable[other].stock[GOODS_MEN] = 0;
    i32 goneMen = BoatTable[gone].stock[GOODS_MEN];
    Dash_ExchangeAction(DOWN);
    EXPECT_EQ(Dash_PartnerAt(PartnerList.chosen), other);
    EXPECT_EQ(BoatTable[other].stock[GOODS_MEN], 1);
    EXPECT_EQ(BoatTable[gone].stock[GOODS_MEN], goneMen);
    // Nobody left beside the boat: nothing moves.
    BoatTable[other].motionState = 2;
    // With both partners gone the press finds nobody: the shown boat keeps 9 men and the list is
    // empty.
    Dash_ExchangeAction(DOWN);
    EXPECT_EQ(BoatTable[shown].stock[GOODS_MEN], 9);
    EXPECT_EQ(Dash_GetPartnerCount(), 0);
}

// A third boat moors after the site strip was set: opening the exchange and
// building its page count it. Built again in place the page keeps the
// partner it showed, the second of the list as well as the first, and falls
// to the first when that boat has sailed.
TEST_F(HoldTest, TheExchangeCountsBoatsMooredSinceTheStripAndKeepsItsPartner)
{
    ASSERT_EQ(Dash_BuildPartnerList(), 1) << "a moored boat of the player lies beside the shown one";
    i32 third = Moored(DOCK_TOWN, 1);
    // Count 0 stands for a strip set before the partners moored; button 3 of the site strip must
    // recount and find both.
    PartnerList.count = 0;   // the strip was set before either partner moored
    Dash_SiteStripAction(3);
    EXPECT_EQ(Dash_GetPartnerCount(), 2) << "the exchange refused";

    // The count is put back to 1 so that opening the page itself must find the second partner.
    PartnerList.count = 1;
    Open(8, Dash_BuildExchangePage);
    ASSERT_EQ(Dash_GetPartnerCount(), 2);
    i32 first = Dash_PartnerAt(PartnerList.chosen);
    i32 second = first == partner ? third : partner;
    Dash_ExchangeAction(13);   // the next partner: with one boat selected the arrows are 12 and 13
    ASSERT_EQ(Dash_PartnerAt(PartnerList.chosen), second);
    // Both still beside: the page built again stays on the second.
    Open(8, Dash_BuildExchangePage, 8);
    ASSERT_EQ(Dash_GetPartnerCount(), 2);
    EXPECT_EQ(PartnerList.chosen, 1);
    EXPECT_EQ(Dash_PartnerAt(PartnerList.chosen), second);
    // The first partner sails: the list shrinks and the page stays on the second.
    BoatTable[first].motionState = 2;
    Open(8, Dash_BuildExchangePage, 8);
    ASSERT_EQ(Dash_GetPartnerCount(), 1);
    EXPECT_EQ(Dash_PartnerAt(PartnerList.chosen), second);
    // It is back and the second has sailed: the page falls to the first.
    BoatTable[first].motionState = 0;
    BoatTable[second].motionState = 2;
    Open(8, Dash_BuildExchangePage, 8);
    EXPECT_EQ(Dash_PartnerAt(PartnerList.chosen), first);
}

TEST_F(HoldTest, TheLairKeepsWithinItsRoom)
{
    i32 lair = Moored(LAIR, 1);
    TownTable[LAIR].owner = static_cast<u8>(OWNER);
    Select({lair});
    // The lair takes up to 12 men: from 10, three held DOWN presses move only 2 men, leaving the
    // boat with 28 of its 30.
    MAXCTUREPAIRE[GOODS_MEN - 1] = 12;
    TownTable[LAIR].stock[GOODS_MEN] = 10;
    BoatTable[lair].stock[GOODS_MEN] = 30;
    Open(12, Dash_BuildEquipmentPage);
    EXPECT_EQ(DashGoods, GOODS_MEN);
    DashRepeat = {1, 6, 0, 0, 2};
    Dash_EquipmentAction(DOWN);
    Dash_EquipmentAction(DOWN);
    Dash_EquipmentAction(DOWN);
    EXPECT_EQ(TownTable[LAIR].stock[GOODS_MEN], 12);
    EXPECT_EQ(BoatTable[lair].stock[GOODS_MEN], 28);
    DashRepeat = {};
    // Without the repeat state a single UP moves one man back, taking the lair from 12 to 11.
    Dash_EquipmentAction(UP);
    EXPECT_EQ(TownTable[LAIR].stock[GOODS_MEN], 11);
    DashRepeat = {};
}

}  // namespace
