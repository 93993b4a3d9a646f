#include <gtest/gtest.h>

#include "interface/options.h"

TEST(OptionsPage, ZonesAndLevelsFollowTheCursor)
{
    struct ZoneCase {
        i32 x, y, zone;
    };
    const ZoneCase zones[] = {{179, 265, -1}, {180, 265, 0}, {380, 265, 0}, {381, 265, -1},
                              {200, 254, -1}, {200, 255, 0}, {200, 275, 0}, {200, 276, -1},
                              {200, 325, 1},  {200, 345, 1}, {200, 395, 2}, {200, 415, 2},
                              {200, 500, 3},  {200, 520, 3}, {200, 300, -1}};
    for (const ZoneCase& c : zones)
        EXPECT_EQ(Options_ZoneAt(c.x, c.y), c.zone) << c.x << "," << c.y;
    struct LevelCase {
        i32 v, level, offset;
    };
    const LevelCase levels[] = {{0, 0, 22}, {83, 0, 22}, {84, 1, 127}, {100, 1, 127},
                                {168, 1, 127}, {169, 2, 232}, {200, 2, 232}};
    for (const LevelCase& c : levels) {
        i32 offset = -1;
        EXPECT_EQ(Options_LevelFromX(c.v, &offset), c.level) << c.v;
        EXPECT_EQ(offset, c.offset) << c.v;
    }
}
