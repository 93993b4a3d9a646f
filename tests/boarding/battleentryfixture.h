// The battle about to be entered on the data set's battle files: a boat of
// the player's grappled with an enemy boat, both of 20 men.
#pragma once

#include <gtest/gtest.h>

#include "boarding/abobattle.h"
#include "boarding/aboengage.h"
#include "boarding/abopanel.h"
#include "engine/blit.h"
#include "tests/boarding/boardingfixture.h"
#include "tools/abopanelset.h"
#include "tools/battlepics.h"
#include "tools/battleset.h"

class BattleEntryTest : public BoardingTest {
protected:
    void SetUp() override
    {
        BoardingTest::SetUp();
        ASSERT_TRUE(BattleSet_Generate(root));
        ASSERT_TRUE(BattlePics_Generate(root));
        ASSERT_TRUE(AboPanelSet_Generate(root));
        ASSERT_EQ(Blit_AllocBattleBuffer(), 1);
        i32 own = Boat(PLAYER, 20);
        i32 enemy = Boat(ENEMY, 20);
        EngagementDescription d = {2, PLAYER, ENEMY, 1, 1, {own}, {enemy}, -1};
        BattleEngIdx = AboEngage_Open(&d, -1);
        ASSERT_GE(BattleEngIdx, 0);
    }

    void TearDown() override
    {
        Blit_FreeViewBuffer();
        AboPanel_FreePictures();   // the engagement loads the sea's panel pictures
        BattleEngIdx = -1;
        BalanceOffset = 0;
        BoardingTest::TearDown();
    }
};
