// Boats of two nations drawn through the world frame: hull and sail frames
// picked by heading and rocking phase, sails in their nation's colours, the
// flash when hit. The view is written to <build>/testout/boats.png.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// Private to this file; inline so the writers we do not use raise no warnings.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIWDEF static inline
#include <stb_image_write.h>

#include "campaign/mission.h"
#include "engine/config.h"
#include "engine/lang.h"
#include "engine/pal.h"
#include "sea/boatsprite.h"
#include "sea/boattab.h"
#include "sea/session.h"
#include "tests/engine/spritefixture.h"
#include "tools/boatset.h"
#include "tools/pictureset.h"
#include "tools/textset.h"

class BoatSpriteTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        ASSERT_TRUE(TextSet_Generate(root));
        ASSERT_TRUE(PictureSet_Generate(root));
        ASSERT_TRUE(BoatSet_Generate(root));
        ASSERT_EQ(Config_Init(), 1);
        Lang_Load();
        BoatType_LoadAll();
        ASSERT_EQ(BoatTypeCount, BOATSET_TYPES);
        Pal_LoadAll();
        for (i32 t = 0; t < BoatTypeCount; ++t)
            BoatTypes[t].usedInMission = 1;
        BoatSprite_LoadAnims();
        Boattab_Init();
        PlayerNation = 1;
    }

    void TearDown() override
    {
        BoatSprite_RemoveAll();
        Boattab_DeleteAll();
        Boattab_Init();
        BoatSprite_FreeAnims();
        Pal_FreeAll();
        BoatType_FreeAll();
        Lang_Free();
        Config_Free();
        PlayerNation = 0;
        FrameCounter = 0;
        SpriteTest::TearDown();
    }

    static DisplayEntry* Hull(const BoatRecord& boat)
    {
        return BoatSprite_Entry(BOAT_PLANE_HULL, boat.hullEntry);
    }
    static DisplayEntry* Sail(const BoatRecord& boat)
    {
        return BoatSprite_Entry(BOAT_PLANE_SAIL, boat.sailEntry);
    }

    // View pixels within the box that show one of the nation's sail colours.
    static i32 SailPixels(i32 nation, i32 x0, i32 y0, i32 x1, i32 y1)
    {
        std::set<u16> colours;
        for (i32 k = 0; k < BOAT_SAIL_COLOURS; ++k)
            colours.insert(BoatSet_SailColour(nation, k));
        i32 count = 0;
        for (i32 y = y0; y < y1; ++y)
            for (i32 x = x0; x < x1; ++x)
                count += colours.count(ViewAt(x, y)) != 0;
        return count;
    }

    static void WriteView(const std::string& path)
    {
        std::vector<unsigned char> rgb;
        for (i32 i = 0; i < VIEW_BUFFER_WIDTH * VIEW_BUFFER_HEIGHT; ++i) {
            u16 c = ViewBuffer[i];
            rgb.push_back(static_cast<unsigned char>((c >> 10 & 31) << 3));
            rgb.push_back(static_cast<unsigned char>((c >> 5 & 31) << 3));
            rgb.push_back(static_cast<unsigned char>((c & 31) << 3));
        }
        ASSERT_NE(stbi_write_png(path.c_str(), VIEW_BUFFER_WIDTH, VIEW_BUFFER_HEIGHT, 3, rgb.data(),
                                 VIEW_BUFFER_WIDTH * 3),
                  0);
    }
};

TEST_F(BoatSpriteTest, FramesByIndexSailsInTheirNationsColoursAndTheFlash)
{
    i32 own = Boattab_Create(3, 160, 200, BOAT_ID_KIND, 4, 1, 2, "OWN");
    i32 foreign = Boattab_Create(2, 420, 300, BOAT_ID_KIND, 0, 2, 2, "FOREIGN");
    ASSERT_GE(own, 0);
    ASSERT_GE(foreign, 0);
    BoatTable[own].sailVariant = 2;
    BoatSprite_CreateAll();
    for (i32 slot : {own, foreign}) {
        const BoatRecord& boat = BoatTable[slot];
        ASSERT_NE(Hull(boat), nullptr);
        ASSERT_NE(Sail(boat), nullptr);
        i32 index = boat.heading * 5 + boat.rockPhase + 2;
        EXPECT_EQ(Hull(boat)->frame, BoatSprite_HullFrame(boat.type, index));
        EXPECT_EQ(Sail(boat)->frame, BoatSprite_SailFrame(boat.type, boat.sailVariant, index));
        EXPECT_NE(Hull(boat)->frame, nullptr);
        EXPECT_EQ(Hull(boat)->palette, PaletteTable[PAL_HULL].PalStart);
        const u16* sails = Sail(boat)->palette;
        ASSERT_NE(sails, nullptr);
        for (i32 k = 0; k < BOAT_SAIL_COLOURS; ++k)
            EXPECT_EQ(sails[k], BoatSet_SailColour(boat.nation, k));
    }
    // Past the animation's frames there is none, so nothing is drawn.
    EXPECT_NE(BoatSprite_HullFrame(3, 79), nullptr);
    EXPECT_EQ(BoatSprite_HullFrame(3, 80), nullptr);
    EXPECT_EQ(BoatSprite_SailFrame(3, 3, 0), nullptr);
    // Every rocking phase of a heading shows differently.
    for (i32 phase = 0; phase < 4; ++phase) {
        const AnmFrame* a = BoatSprite_HullFrame(1, 20 + phase);
        const AnmFrame* b = BoatSprite_HullFrame(1, 21 + phase);
        EXPECT_FALSE(a->dataSize == b->dataSize &&
                     std::equal(a->data, a->data + a->dataSize, b->data))
            << phase;
    }

    // Fog off: the foreign boat is drawn whether or not anyone sees it.
    DisplaySwitches.fogOfWar = 0;
    FillView(0x0842);
    Layer_RenderWorldFrame();
    DisplaySwitches.fogOfWar = 1;
    EXPECT_GT(SailPixels(1, 100, 140, 220, 260), 40);
    EXPECT_EQ(SailPixels(2, 100, 140, 220, 260), 0);
    EXPECT_GT(SailPixels(2, 360, 240, 480, 360), 40);
    EXPECT_EQ(SailPixels(1, 360, 240, 480, 360), 0);
    std::string path = std::string(ZZ_TEST_OUT) + "/boats.png";
    WriteView(path);

    // Hit: odd counts show the flash palettes, even ones the normal, and
    // the normal ones return as the count reaches 0 (so 1 shows normal).
    BoatRecord& boat = BoatTable[foreign];
    boat.hitFlash = 5;
    const u16* flashSails = BoatSprite_SailPalette(1, 2);
    ASSERT_NE(flashSails, nullptr);
    std::vector<bool> flashed;
    for (i32 tick = 0; tick < 5; ++tick) {
        ++FrameCounter;
        Boattab_UpdateAll();
        flashed.push_back(Hull(boat)->palette == PaletteTable[PAL_HULL_FLASH].PalStart &&
                          Sail(boat)->palette == flashSails);
    }
    EXPECT_EQ(flashed, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(Sail(boat)->palette, BoatSprite_SailPalette(0, 2));
    EXPECT_EQ(flashSails[0], Pal_BrighterColour(BoatSet_SailColour(2, 0)));

    // In a boarding: grey hull, the sails keep the nation's colours.
    boat.boatEngagement = 1;
    BoatSprite_UseEngagedPalette(&boat);
    EXPECT_EQ(Hull(boat)->palette, PaletteTable[PAL_HULL_ENGAGED].PalStart);
    EXPECT_EQ(Sail(boat)->palette[5], BoatSet_SailColour(2, 5));
    // A capture repaints the sails.
    Boattab_ChangeNation(foreign, 1);
    EXPECT_EQ(Sail(boat)->palette, BoatSprite_SailPalette(0, 1));
}

TEST(BoatSetPalettes, EveryNationHasSixteenSailColoursOfItsOwn)
{
    std::set<u16> seen;
    for (i32 nation = 0; nation <= BOAT_NATIONS; ++nation) {
        std::set<u16> bank;
        for (i32 k = 0; k < BOAT_SAIL_COLOURS; ++k)
            bank.insert(BoatSet_SailColour(nation, k));
        for (u16 colour : bank)
            EXPECT_TRUE(seen.insert(colour).second) << nation << " " << colour;
    }
}
