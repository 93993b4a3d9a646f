/*
 * Tests how fighters are created from ABO.CRK: kinds, animation groups, looks, palettes and the
 * sprites placed on hex cells. The Animation and Palettes helpers build small files whose frames
 * and colours tell which one was chosen. The fixture's SetUp prepares the grid and a pool of eight
 * fighters and writes those files. LoadAbo writes ABO.CRK and loads kinds, groups and looks, in
 * that order, from one open handle. Groups load lazily on a fighter's first use; TearDown frees
 * them and the configuration.
 */
#include <gtest/gtest.h>

#include "boarding/abofighter.h"
#include "engine/anm.h"
#include "engine/config.h"
#include "engine/ini.h"
#include "engine/path.h"
#include "tests/boarding/battlefixture.h"
#include "tools/anmwriter.h"
#include "tools/iniwriter.h"
#include "tools/palwriter.h"

namespace {

// An animation of count frames of 2 x 3 pixels whose first pixel holds the
// frame's number, so a test can tell which frame a sprite shows.
Bytes Animation(int count)
{
    // Each frame's hotX equals its index n, which the tests use to tell which frame a sprite
    // shows.
    std::vector<AnmWriterFrame> frames;
    for (int n = 0; n < count; ++n) {
        AnmPicture picture;
        picture.width = 2;
        picture.height = 3;
        picture.index.assign(6, static_cast<uint8_t>(n + 1));
        picture.level.assign(6, ANM_PIXEL_FULL);
        AnmWriterFrame frame;
        EXPECT_TRUE(AnmWriter_Frame(picture, 1, 2, &frame));
        frame.hotX = static_cast<int16_t>(n);   // tells the frames apart
        frames.push_back(frame);
    }
    return AnmWriter_File(frames);
}

// Palettes whose colour 1 is 100 + the block's number.
Bytes Palettes(int count)
{
    // Each block is cleared first, so colour 1 is the only non-zero entry and identifies the
    // block.
    std::vector<Palette555> blocks(static_cast<size_t>(count));
    for (int b = 0; b < count; ++b) {
        blocks[static_cast<size_t>(b)].fill(0);
        blocks[static_cast<size_t>(b)][1] = static_cast<uint16_t>(100 + b);
    }
    return PalWriter_Write(blocks);
}

}   // namespace

class FighterTest : public BattleGridTest {
protected:
    void SetUp() override
    {
        BattleGridTest::SetUp();
        ASSERT_EQ(Config_Init(), 1);
        // Cells (10..30, 10..20) are made usable and then cell (20, 15) is cleared. The refused
        // creates use it as a blocked cell and (2, 2) as one outside the area.
        Fill(10, 10, 30, 20, 1);
        Fill(20, 15, 20, 15, 0);
        Load();
        AboFighter_CreatePool(8);
        // With 12 frames and 2 a direction, Wait.ANM covers six directions. Frame k of direction d
        // sits at index 2d + k.
        Write("DATA\\Abordage\\Persos\\Wait.ANM", Animation(12));     // 2 a direction
        Write("DATA\\Abordage\\Persos\\Walk.ANM", Animation(16));     // 2 a direction
        Write("DATA\\Abordage\\Persos\\Jump.ANM", Animation(6));
        Write("DATA\\Abordage\\Persos\\Mort.ANM", Animation(24));
        Write("DATA\\Abordage\\Palette\\Persos.555", Palettes(3));
        // 300 bytes is less than the 512 a block needs, so this palette cannot be used.
        Write("DATA\\Abordage\\Palette\\Short.555", Bytes(300, 1));
    }

    void TearDown() override
    {
        AboFighter_FreeGroups();
        Config_Free();
        BattleGridTest::TearDown();
    }

    // ABO.CRK with two groups (the second can jump) and the given looks.
    void LoadAbo(const IniDocument& looks, const char* groups = "2")
    {
        // GROUP1's SAUT names a path with "..", which the loader refuses.
        IniDocument doc = {
            {"GLOBAL", {{"NB_GROUPS", groups}}},
            {"GROUP0", {{"ATTENTE1", "Wait.ANM"}, {"MARCHE", "Walk.ANM"}}},
            {"GROUP1", {{"ATTENTE1", "Wait.ANM"}, {"ELAN", "Jump.ANM"}, {"SAUT", "..\\Jump.ANM"}}},
            {"MATELOT", {{"PDV", "12"}, {"DETECT", "6"}, {"NB", "2"}}},
        };
        // The looks sections are appended after the fixed sections, so each test supplies only the
        // PERSO_ entries it needs.
        doc.insert(doc.end(), looks.begin(), looks.end());
        ASSERT_TRUE(IniWriter_Write(root, "DATA\\CRK\\ABO.CRK", doc));
        IniHandle abo = {};
        Ini_Open(DataSet_HostPath(root, "DATA\\CRK\\ABO.CRK").c_str(), &abo);
        AboFighter_LoadKinds(&abo);
        AboFighter_LoadGroups(&abo);
        AboFighter_LoadLooks(&abo);
        Ini_Close(&abo);
    }

    static const u16* SpritePalette(i32 index)
    {
        return AboLay_Sprite(1, AboFighter_Get(index)->sprite)->palette;
    }
};

TEST_F(FighterTest, AManTakesHisCellHisKindsValuesAndLoadsHisGroupOnFirstUse)
{
    // Kind 3 with nation n uses the PERSO_3n look, so nation 0 gets group 0 and block 2, and
    // nation 1 gets group 1 and block 1.
    LoadAbo({{"PERSO_30", {{"GROUP", "0"}, {"PALETTE", "Persos.555"}, {"NUM_PALETTE", "2"}}},
             {"PERSO_31", {{"GROUP", "1"}, {"PALETTE", "Persos.555"}, {"NUM_PALETTE", "1"}}}});
    EXPECT_EQ(AnimGroupCount, 2);
    EXPECT_EQ(DeathFrames, 4);
    EXPECT_EQ(AnimGroups[0].loaded, 0);
    EXPECT_STREQ(AnimGroups[1].slots[ANIM_SAUT].name, "");   // ".." refused

    // Only the group of the created man loads; group 1 stays unloaded until a man needs it.
    i32 a = AboFighter_Create(12, 12, 3, 0, HEX_E, 0);
    ASSERT_GE(a, 0);
    EXPECT_EQ(AnimGroups[0].loaded, 1);
    EXPECT_EQ(AnimGroups[1].loaded, 0);
    EXPECT_EQ(AnimGroups[0].slots[ANIM_MARCHE].framesPerDirection, 2);
    const Fighter* f = AboFighter_Get(a);
    EXPECT_EQ(f->facing, HEX_NE);
    EXPECT_EQ(f->hp, 12);
    EXPECT_EQ(f->detect, 6);
    EXPECT_EQ(f->shots, 2);
    EXPECT_EQ(f->jumpCapable, 0);
    EXPECT_EQ(f->hotkey, -1);
    EXPECT_EQ(f->retries, -1);
    EXPECT_EQ(f->selectable, 1);
    EXPECT_GE(f->path.capacity, FIGHTER_PATH_CELLS);
    HexCell& cell = HexCells[Cell(12, 12)];
    EXPECT_EQ(cell.occupant, a);
    EXPECT_EQ(cell.sprite, AboLay_Sprite(1, f->sprite));
    i32 x, y;
    AboHex_CellToPixel(12, 12, &x, &y);
    EXPECT_EQ(cell.sprite->x, x);
    EXPECT_EQ(cell.sprite->y, y);
    EXPECT_EQ(SpritePalette(a)[1], 102);
    // The idle picture of the facing's sprite direction (NE: block 1).
    ASSERT_NE(cell.sprite->frame, nullptr);
    // Facing NE uses direction block 1, whose first idle frame is index 2, and hotX equals the
    // index.
    EXPECT_EQ(cell.sprite->frame->hotX, 2);

    i32 b = AboFighter_Create(14, 12, 3, 1, HEX_W, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(AboFighter_Get(b)->facing, HEX_NW);
    EXPECT_EQ(AboFighter_Get(b)->jumpCapable, 1);
    EXPECT_EQ(SpritePalette(b)[1], 101);
    EXPECT_EQ(LiveFighters, 2);

    // Taken, blocked and off-grid cells, and kinds or nations out of range,
    // make nobody and change nothing.
    const i32 refused[][4] = {{12, 12, 3, 0}, {20, 15, 3, 0}, {2, 2, 3, 0},
                              {-1, 12, 3, 0}, {16, 12, 8, 0}, {16, 12, 3, 7}};
    for (const auto& r : refused)
        EXPECT_EQ(AboFighter_Create(r[0], r[1], r[2], r[3], HEX_S, 0), -1) << r[0] << "," << r[1];
    EXPECT_EQ(LiveFighters, 2);
    EXPECT_EQ(HexCells[Cell(12, 12)].occupant, a);

    AboFighter_Delete(a);
    // The second delete finds the record unused and changes nothing, so the live count drops only
    // once.
    AboFighter_Delete(a);   // no longer in use: nothing
    EXPECT_EQ(LiveFighters, 1);
    EXPECT_EQ(HexCells[Cell(12, 12)].occupant, -1);
    EXPECT_EQ(HexCells[Cell(12, 12)].sprite, nullptr);
    // Only the second man's sprite remains in list 1.
    EXPECT_EQ(AboLists[1]->usedCount, 1);
    EXPECT_GE(AboFighter_Create(12, 12, 3, 0, HEX_S, 0), 0);   // the cell is free again
    // The only error logged is the refused ".." name from group 1.
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_DATA_NAME});   // only the refused name
}

TEST_F(FighterTest, ALooksPaletteFallsBackToBlockZeroThenToGrey)
{
    // The palette file has three blocks, 0 to 2.
    LoadAbo({{"PERSO_30", {{"GROUP", "0"}, {"PALETTE", "Persos.555"}, {"NUM_PALETTE", "1"}}},
             {"PERSO_31", {{"GROUP", "0"}, {"PALETTE", "Persos.555"}}},          // 999
             {"PERSO_32", {{"GROUP", "0"}, {"PALETTE", "Persos.555"}, {"NUM_PALETTE", "3"}}},
             {"PERSO_33", {{"GROUP", "0"}, {"PALETTE", "Persos.555"}, {"NUM_PALETTE", "-1"}}},
             {"PERSO_34", {{"GROUP", "0"}, {"NUM_PALETTE", "1"}}},                // no file
             {"PERSO_35", {{"GROUP", "0"}, {"PALETTE", "Short.555"}}},            // under 512
             {"PERSO_36", {{"GROUP", "0"}, {"PALETTE", "..\\Persos.555"}}}});
    const struct {
        i32 nation;
        int colour;   // -1: the grey palette
    } cases[] = {{0, 101}, {1, 100}, {2, 100}, {3, 100}, {4, -1}, {5, -1}, {6, -1}};
    for (const auto& c : cases) {
        const u16* palette = AboFighter_LookPalette(3, c.nation, 0);
        if (c.colour < 0)
            EXPECT_EQ(palette, AboFighter_GreyPalette()) << c.nation;
        else
            EXPECT_EQ(palette[1], c.colour) << c.nation;
    }
    // The bright palette is the brightened copy of the same block; a man
    // blinks between the two.
    i32 a = AboFighter_Create(12, 12, 3, 0, HEX_S, 0);
    AboFighter_SetBrightPalette(AboFighter_Get(a));
    // The bright palette is block 1 of the brightened copy, 256 colours past its start.
    EXPECT_EQ(SpritePalette(a), AboPal_GetBright("Persos.555") + 256);
    AboFighter_SetPalette(AboFighter_Get(a));
    EXPECT_EQ(SpritePalette(a)[1], 101);
    // Nation 5's look uses Short.555, so both its normal and bright palettes are grey.
    i32 grey = AboFighter_Create(14, 12, 3, 5, HEX_S, 0);
    AboFighter_SetBrightPalette(AboFighter_Get(grey));
    EXPECT_EQ(SpritePalette(grey), AboFighter_GreyPalette());
}

TEST_F(FighterTest, AGroupOutsideTheTableTakesGroupZeroAndEmptySlotsDrawNothing)
{
    LoadAbo({{"PERSO_30", {{"GROUP", "99"}, {"PALETTE", "Persos.555"}}},
             {"PERSO_31", {{"GROUP", "-3"}, {"PALETTE", "Persos.555"}}}});
    i32 a = AboFighter_Create(12, 12, 3, 0, HEX_S, 0);
    i32 b = AboFighter_Create(14, 12, 3, 1, HEX_S, 0);
    // Nation 2 has no PERSO_32 section here, which logs ERR_ABO_LOOK.
    i32 c = AboFighter_Create(16, 12, 3, 2, HEX_S, 0);   // missing section: 999
    ASSERT_GE(c, 0);
    // Group numbers 99 and -3 both fall back to group 0, so group 1 never loads.
    EXPECT_EQ(AboFighter_LookGroup(3, 0), 0);
    EXPECT_EQ(AboFighter_LookGroup(3, 1), 0);
    EXPECT_EQ(Codes(), (std::vector<u32>{ERR_DATA_NAME, ERR_ABO_LOOK}));   // once for all three
    EXPECT_EQ(AnimGroups[1].loaded, 0);

    const Fighter* f = AboFighter_Get(a);
    // A slot with no animation reports one frame a direction and yields no frame.
    EXPECT_EQ(AboFighter_FramesPerDirection(f, ANIM_GARDE), 1);   // empty slot
    EXPECT_EQ(AboFighter_SlotFrame(f, ANIM_GARDE, 0, 0), nullptr);
    EXPECT_EQ(AboFighter_FramesPerDirection(f, ANIM_ATTENTE1), 2);
    ASSERT_NE(AboFighter_SlotFrame(f, ANIM_ATTENTE1, 5, 1), nullptr);
    // Direction 5, frame 1 is index 5 x 2 + 1 = 11. Direction 6 would start at 12, past the file's
    // 12 frames. Slot 12 is outside the table.
    EXPECT_EQ(AboFighter_SlotFrame(f, ANIM_ATTENTE1, 5, 1)->hotX, 11);
    EXPECT_EQ(AboFighter_SlotFrame(f, ANIM_ATTENTE1, 6, 0), nullptr);   // past the file
    EXPECT_EQ(AboFighter_SlotFrame(f, 12, 0, 0), nullptr);
    EXPECT_EQ(AboFighter_DeathFrame(3)->hotX, 3);
    EXPECT_EQ(AboFighter_DeathFrame(4), nullptr);   // only the first DeathFrames play
    (void)b;

    // NB_GROUPS is held to 1..999.
    const struct {
        const char* given;
        i32 count;
    } counts[] = {{"0", 1}, {"-4", 1}, {"5000", 999}, {"7", 7}};
    for (const auto& n : counts) {
        // The pool is rebuilt before each load so every count starts from the same state.
        AboFighter_FreePool();
        AboFighter_CreatePool(8);
        LoadAbo({}, n.given);
        EXPECT_EQ(AnimGroupCount, n.count) << n.given;
    }
}

TEST_F(FighterTest, AFullSpriteListMakesNobody)
{
    LoadAbo({{"PERSO_30", {{"GROUP", "0"}, {"PALETTE", "Persos.555"}}}});
    // Null sprites fill layer 1's list to capacity, so the fighter's sprite cannot be added.
    while (AboLists[1]->usedCount < AboLists[1]->capacity)
        AboLay_AddSprite(nullptr, 1, nullptr, 0, 0);
    // The failed create must give back the pool record it took, leaving usedCount as before.
    i32 liveRecords = FighterPool->usedCount;
    EXPECT_EQ(AboFighter_Create(12, 12, 3, 0, HEX_S, 0), -1);
    EXPECT_EQ(FighterPool->usedCount, liveRecords);
    EXPECT_EQ(LiveFighters, 0);
    EXPECT_EQ(HexCells[Cell(12, 12)].occupant, -1);
}
