// The battle's grid set up as the battle has it, on a terrain a test draws
// cell by cell: walkable cells, decor, jump points, zones, and men of the
// pool standing on cells.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "boarding/abofighter.h"
#include "boarding/abohex.h"
#include "boarding/abojump.h"
#include "boarding/abolay.h"
#include "boarding/abopal.h"
#include "boarding/abopath.h"
#include "engine/ourmem.h"
#include "tests/engine/loaderfixture.h"
#include "tools/terrainwriter.h"

class BattleGridTest : public LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        AboHex_InitDirections();
        ASSERT_EQ(AboHex_AllocGrid(), 1);
        ASSERT_EQ(AboLay_CreateLists(), 1);
        AboPal_Init();
        AboJump_CreatePool();
        AboHex_ClearDecor();
        codes.assign(TERRAIN_CELLS, 0);
        zones.assign(TERRAIN_CELLS, 0);
    }

    void TearDown() override
    {
        for (Fighter& f : loose)
            AboPath_FreeBuffer(&f);
        AboFighter_FreePool();
        AboJump_FreePool();
        AboJump_FreeAnims();
        AboHex_FreeWay();
        AboHex_FreeZones();
        AboHex_FreePathNodes();
        AboHex_FreeDecor();
        AboLay_FreeLists();
        AboPal_FreeAll();
        AboHex_FreeGrid();
        EXPECT_EQ(LeakedBlocks(), 0);
        LoaderTest::TearDown();
    }

    static i32 Cell(i32 column, i32 row) { return row * HEX_COLUMNS + column; }

    void Fill(i32 c0, i32 r0, i32 c1, i32 r1, u8 code)
    {
        for (i32 r = r0; r <= r1; ++r)
            for (i32 c = c0; c <= c1; ++c)
                codes[Cell(c, r)] = code;
    }

    void Zone(i32 c0, i32 r0, i32 c1, i32 r1, i32 zone)
    {
        for (i32 r = r0; r <= r1; ++r)
            for (i32 c = c0; c <= c1; ++c)
                zones[Cell(c, r)] = zone;
    }

    void Load()
    {
        Bytes hex = TerrainWriter_Hex(codes);
        AboHex_LoadHexImage(hex.data(), static_cast<u32>(hex.size()));
    }

    void LoadZonesAndWay(i32 zoneCount)
    {
        Bytes z = TerrainWriter_Zones(zones, zoneCount);
        AboHex_LoadZonesImage(z.data(), static_cast<u32>(z.size()));
        Bytes w = TerrainWriter_Way(zones, zoneCount);
        AboHex_LoadWayImage(w.data(), static_cast<u32>(w.size()));
    }

    // A man of the pool standing on the cell, in the given state.
    i32 Man(i32 column, i32 row, i32 state = 0)
    {
        if (!FighterPool)
            AboFighter_CreatePool(256);
        i32 index = Pool_Alloc(FighterPool);
        Fighter* f = AboFighter_Get(index);
        PoolLink link = f->link;
        *f = {};
        f->link = link;
        f->column = column;
        f->row = row;
        f->state = state;
        f->sprite = AboLay_AddSprite(nullptr, 1, nullptr, 0, 0);
        HexCell& cell = HexCells[Cell(column, row)];
        cell.occupant = index;
        cell.sprite = AboLay_Sprite(1, f->sprite);
        return index;
    }

    // A walker outside the pool, for the path tests.
    Fighter* Walker(i32 column, i32 row, i32 toColumn, i32 toRow, i32 order = ORDER_MOVE)
    {
        loose.push_back({});
        Fighter* f = &loose.back();
        f->column = column;
        f->row = row;
        f->orderColumn = toColumn;
        f->orderRow = toRow;
        f->order = order;
        return f;
    }

    // Every step of the path is to a true neighbour of the cell before it.
    static bool StepsAreNeighbours(const Fighter& f)
    {
        i32 at = Cell(f.column, f.row);
        for (i32 k = 0; k < f.pathLength; ++k) {
            i32 next = f.path.cells[k];
            if (AboHex_Distance(at, next) != 1)
                return false;
            at = next;
        }
        return true;
    }

    std::vector<u8> codes;
    std::vector<int> zones;
    std::deque<Fighter> loose;
};
