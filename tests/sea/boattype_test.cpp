/*
 * Checks the boat-type loader against the generated set, against a rewritten file with hostile
 * values, and through the outline and buildable-walk tables it fills. Each test calls
 * BoatType_LoadAll first and then reads the global tables BoatTypes, BoatLimits and BoatSpeeds,
 * along with BoatTypeCount, that the load leaves behind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/sea/boatfixture.h"

TEST_F(BoatTypesTest, TheGeneratedTypesLoadAsWritten)
{
    BoatType_LoadAll();
    ASSERT_EQ(BoatTypeCount, BOATSET_TYPES);
    for (i32 t = 0; t < BOATSET_TYPES; ++t) {
        SCOPED_TRACE(t);
        const BoatSetType& written = BoatSetTypes[t];
        const BoatTypeRecord& type = BoatTypes[t];
        EXPECT_STREQ(type.shortName, written.shortName);
        EXPECT_STREQ(type.longName, written.longName);
        EXPECT_EQ(type.handling, written.handling);
        EXPECT_EQ(type.category, written.category);
        EXPECT_EQ(type.pixLength, written.pixLength);
        EXPECT_EQ(type.pixWidth, written.pixWidth);
        EXPECT_EQ(type.radius, written.radius);
        // The file stores the drydock level one higher than the loaded record does, so a written
        // level of 1 loads as 0.
        EXPECT_EQ(type.drydockLevel, written.drydockLevel - 1);
        EXPECT_EQ(BoatLimits[t].hull, written.hull);
        EXPECT_EQ(BoatLimits[t].sails, written.sails);
        EXPECT_FLOAT_EQ(type.speed, 9.0f);
        // Capacities grow with the type's index. Type 0 carries 40 men and 5000 gold, and type 2
        // carries 120 men and 15000 gold.
        EXPECT_EQ(type.capacity[GOODS_MEN], 40 * (t + 1));
        EXPECT_EQ(type.capacity[6], 50 * (t + 1));   // the third merchandise
        EXPECT_EQ(type.capacity[9], 10 * (t + 1));   // the third precious goods
        EXPECT_EQ(type.capacity[GOODS_GOLD], 5000 * (t + 1));
        // Every loaded stamp begins with "V_". The next assertion pins down the first type's full
        // stamp.
        EXPECT_EQ(std::strncmp(type.stamp, "V_", 2), 0);
        EXPECT_EQ(type.liveCount, 0u);
    }
    EXPECT_STREQ(BoatTypes[0].stamp, "V_Sloop.TGA");   // "XXSloop.TGA"
    // The handling classes: -1, -3 and -5, each its own defaults.
    EXPECT_EQ(BoatSpeeds[0].byAngle[1], 32);
    EXPECT_EQ(BoatSpeeds[1].byAngle[2], 32);
    EXPECT_EQ(BoatSpeeds[3].byAngle[3], 32);
    EXPECT_EQ(BoatSpeeds[3].stern, 66);
    EXPECT_EQ(BoatNewSpeedMethod, 0);
    // Loading the written set reports no error code.
    EXPECT_TRUE(Codes().empty());
}

TEST_F(BoatTypesTest, UnknownHandlingReadsNoSpeedsAndAHostileFileLoadsClamped)
{
    IniDocument document = BoatSet_TypesDocument();
    // A type count far beyond the table is clamped to BOAT_TYPE_MAX, so types missing from the
    // file are still filled.
    document[0].entries = {{"TYPES_NUMBER", "100000"}};
    // Rewrites one key in a type's section. Section 0 holds the header, so type t lives in section
    // t + 1.
    auto set = [&](int type, const char* key, const char* value) {
        for (auto& [k, v] : document[type + 1].entries)
            if (k == key)
                v = value;
    };
    set(0, "MANIABILITE", "0");
    set(1, "SHORTNAME", "..\\");
    set(1, "STAMP", "..\\..\\X.TGA");
    set(1, "PVCOQUE", "999");
    set(1, "PVVOILE", "-5");
    set(1, "RADIUS", "200");
    WriteTypes(document);
    BoatType_LoadAll();
    EXPECT_EQ(BoatTypeCount, BOAT_TYPE_MAX);
    for (i32 angle = 0; angle < 8; ++angle)
        EXPECT_EQ(BoatSpeeds[0].byAngle[angle], 0);
    EXPECT_EQ(BoatSpeeds[0].stern, 0);
    EXPECT_STREQ(BoatTypes[1].shortName, "DEF");
    EXPECT_STREQ(BoatTypes[1].stamp, "V_FAULT");
    EXPECT_EQ(BoatLimits[1].hull, 127);
    EXPECT_EQ(BoatLimits[1].sails, 1);
    EXPECT_EQ(BoatTypes[1].radius, BOAT_MAX_RADIUS);
    // A type the file does not hold takes the defaults, clamped too.
    EXPECT_STREQ(BoatTypes[200].shortName, "DEF");
    EXPECT_STREQ(BoatTypes[200].longName, "DEFAULT");
    EXPECT_EQ(BoatLimits[200].hull, 127);
}

TEST_F(BoatTypesTest, OutlineCornersAtHeadingsZeroAndFour)
{
    BoatType_LoadAll();
    const BoatTypeRecord& galleon = BoatTypes[3];   // 72 x 26: a = 13, b = 36
    // At heading 0 the first corner sits at (-a, -b), that is (-13, -36), and the second at (13,
    // -36).
    EXPECT_EQ(galleon.outline[0][0][0], -13);
    EXPECT_EQ(galleon.outline[0][0][1], -36);
    EXPECT_EQ(galleon.outline[1][0][0], 13);
    EXPECT_EQ(galleon.outline[1][0][1], -36);
    // A quarter turn: (x, y) becomes (-y, x), truncated toward zero.
    EXPECT_EQ(galleon.outline[0][4][0], 36);
    // Allows one pixel of slack on the coordinate that should come out as -13 or 36, because the
    // rotated value is truncated and may land one off.
    EXPECT_NEAR(galleon.outline[0][4][1], -13, 1);
    EXPECT_NEAR(galleon.outline[1][4][0], 36, 1);
    EXPECT_EQ(galleon.outline[1][4][1], 13);
}

TEST_F(BoatTypesTest, BuildableWalk)
{
    BoatType_LoadAll();
    // Right after loading, no type is buildable, so both walks return -1. PrevBuildable starts
    // from BoatTypeCount, one past the last type.
    EXPECT_EQ(BoatType_NextBuildable(-1), -1);
    EXPECT_EQ(BoatType_PrevBuildable(BoatTypeCount), -1);
    // With only types 1 and 3 buildable, the walks skip 0 and 2 and return -1 once they pass
    // either end. PrevBuildable(0) has nothing before it.
    BoatTypes[1].buildable = BoatTypes[3].buildable = 1;
    EXPECT_EQ(BoatType_NextBuildable(-1), 1);
    EXPECT_EQ(BoatType_NextBuildable(1), 3);
    EXPECT_EQ(BoatType_NextBuildable(3), -1);
    EXPECT_EQ(BoatType_PrevBuildable(3), 1);
    EXPECT_EQ(BoatType_PrevBuildable(1), -1);
    EXPECT_EQ(BoatType_PrevBuildable(0), -1);
}
