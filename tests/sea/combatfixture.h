// A sea of 32 x 32 cells with boats, the cannonball settings and nations at
// war and at peace, for the broadside, cannonball, fort and decision tests.
// Nation 1 (the player) and nation 2 are at war; nation 3 is at peace with
// both.
#pragma once

#include <cstring>

#include "campaign/nation.h"
#include "campaign/reput.h"
#include "sea/bgtir.h"
#include "sea/canball.h"
#include "sea/fow.h"
#include "sea/reload.h"
#include "tests/sea/motionfixture.h"
#include "engine/pixel.h"

class CombatTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        LoadMap({});
        Bgtir_ComputeGunOffsets();
        Bgtir_ClearQueue();
        Canball_ClearAll();
        Reload_Clear();
        Pixel_Reset();
        CanballSettings = {};
        for (i32 k = 0; k < BALL_KINDS; ++k)
            CanballSettings.range[k] = 320;
        for (i32 k = 0; k < BALL_FORTRESS; ++k)
            CanballSettings.damage[k] = 5;
        // The second roll of a hit does nothing unless a test asks.
        for (i32 k = 0; k < BALL_PART_CODES; ++k)
            CanballSettings.normalParts[k] = CanballSettings.exploParts[k] = 6;
        std::memset(NationTable, 0, sizeof NationTable);
        for (NationRecord& n : NationTable) {
            n.multiplyMen = 100;
            n.courageInBoarding = 100;
        }
        savedWarPoint = ReputSettings.warPoint;
        ReputSettings.warPoint = 100;
        for (i32 a = 1; a < NATION_COUNT; ++a)
            for (i32 b = 1; b < NATION_COUNT; ++b)
                Nation_SetAggression(a, b, a == b ? 0 : 50);   // neutral
        War(1, 2);
        Peace(3, 1);
        Peace(3, 2);
        FrameCounter = 1;
    }

    void TearDown() override
    {
        Fow_FreeVisibilityMap();
        Bgtir_ClearQueue();
        Canball_ClearAll();
        Reload_Clear();
        ReputSettings.warPoint = savedWarPoint;
        std::memset(NationTable, 0, sizeof NationTable);
        MotionTest::TearDown();
    }

    static void War(i32 a, i32 b)
    {
        Nation_SetAggression(a, b, 200);
        Nation_SetAggression(b, a, 200);
    }
    static void Peace(i32 a, i32 b)
    {
        Nation_SetAggression(a, b, 0);
        Nation_SetAggression(b, a, 0);
    }

    // A boat with its stocks, on its 3 x 3 block of cells.
    i32 Armed(float x, float y, i32 nation, i32 heading = 0, i32 cannons = 12, i32 balls = 40, i32 men = 40)
    {
        i32 slot = NewBoat(x, y, heading, nation);
        BoatRecord& b = BoatTable[slot];
        b.stock[GOODS_MEN] = men;
        b.stock[GOODS_CANNONS] = cannons;
        b.stock[GOODS_CANNONBALLS] = balls;
        return slot;
    }

    static i32 Cell(i32 x, i32 y) { return (y >> 5) * MapWidth + (x >> 5); }
    static i32 Balls() { return CannonballTable.last + 1; }
    static i32 Shots() { return ShotQueue.last + 1; }

    i32 savedWarPoint = 0;
};
