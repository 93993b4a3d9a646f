// The boat types of the data set loaded as at start-up, and a fresh boat
// table, for the tests of the fleet code.
#pragma once

#include <gtest/gtest.h>

#include "campaign/mission.h"
#include "engine/config.h"
#include "engine/lang.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/order.h"
#include "tests/engine/loaderfixture.h"
#include "tools/boatset.h"
#include "tools/textset.h"

class BoatTypesTest : public LoaderTest {
protected:
    // Writes the text set and the boat types document under the loader's root before Config_Init,
    // which must return 1, and Lang_Load.
    void SetUp() override
    {
        LoaderTest::SetUp();
        ASSERT_TRUE(TextSet_Generate(root));
        WriteTypes(BoatSet_TypesDocument());
        ASSERT_EQ(Config_Init(), 1);
        Lang_Load();
    }

    void TearDown() override
    {
        // Frees boat types, language and configuration before the loader's own teardown runs last.
        BoatType_FreeAll();
        Lang_Free();
        Config_Free();
        LoaderTest::TearDown();
    }

    void WriteTypes(const IniDocument& document)
    {
        // A failed write fails the test, but the ASSERT returns only from this helper, so the
        // caller goes on.
        ASSERT_TRUE(IniWriter_Write(root, "DATA\\CRK\\BOATS.CRK", document));
    }
};

class BoatTableTest : public BoatTypesTest {
protected:
    void SetUp() override
    {
        BoatTypesTest::SetUp();
        BoatType_LoadAll();
        // Every type of the data set must load before the boat table is set up.
        ASSERT_EQ(BoatTypeCount, BOATSET_TYPES);
        Boattab_Init();
        PlayerNation = 1;
    }

    void TearDown() override
    {
        // Deleting all boats and re-initialising the table, with the player nation and order
        // handlers reset, gives the next test a fresh table.
        Boattab_DeleteAll();
        Boattab_Init();
        PlayerNation = 0;
        OrderHandlerTable = {};
        BoatTypesTest::TearDown();
    }

    i32 Create(i32 nation, const char* name = "TEST", i32 type = 0, i32 x = 320, i32 y = 320)
    {
        // With the defaults this is a type-0 boat at 320, 320; it returns what Boattab_Create
        // returns.
        return Boattab_Create(type, x, y, BOAT_ID_KIND, 0, nation, 2, name);
    }
};
