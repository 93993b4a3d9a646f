/*
 * Checks the generated data set against the battle's own loaders: fighter kinds, animation groups
 * and looks, background and terrain of two ships, smoke and sea textures, every terrain section of
 * ABO.CRK, and the panel pictures. Before each test the fixture builds the boarding, battle and
 * picture sets in root, starts Config and opens ABO.CRK. TearDown frees every table the tests can
 * load, after which BattleGridTest expects no leaked block. The expected counts are those the
 * generated set writes. The colour checks compare pixels drawn through each look's palette, so
 * nations' cloth and leaders can be told apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>
#include <string>

#include "boarding/abobattle.h"
#include "boarding/abosmoke.h"
#include "engine/anm.h"
#include "engine/config.h"
#include "engine/ini.h"
#include "engine/path.h"
#include "engine/psliste.h"
#include "engine/tga.h"
#include "sea/seatex.h"
#include "tests/boarding/battlefixture.h"
#include "tests/support/drawncheck.h"
#include "tools/abopanelset.h"
#include "tools/battlepics.h"
#include "tools/battleset.h"
#include "tools/boardingset.h"

// The battle's files of the data set, read through the battle's own loaders.
class BattleDataTest : public BattleGridTest {
protected:
    void SetUp() override
    {
        BattleGridTest::SetUp();
        ASSERT_TRUE(BoardingSet_Generate(root));
        ASSERT_TRUE(BattleSet_Generate(root));
        ASSERT_TRUE(BattlePics_Generate(root));
        ASSERT_EQ(Config_Init(), 1);
        // Opened once per test from the generated set and closed in TearDown.
        Ini_Open(Path_InData("CRK\\ABO.CRK"), &abo);
    }

    void TearDown() override
    {
        Ini_Close(&abo);
        // Each of these frees what a test may have loaded; BattleGridTest::TearDown then expects
        // no leaked block, so a loader whose free is missing here fails every test.
        AboSmoke_FreeAnim();
        AboFighter_FreeGroups();
        AboHex_FreeGangplanks();
        AboHex_FreeBackground();
        SeaTex_Free();
        Config_Free();
        BattleGridTest::TearDown();
    }

    // Every colour of a 16-bit picture of the set.
    static void Colours(const char* relative, std::set<u16>* out)
    {
        TgaImage image = {};
        ASSERT_EQ(Tga_Load(Path_InData(relative), &image), TGA_OK) << relative;
        // The picture is read as width x height 16-bit pixels; its buffer goes back through
        // OurMem_Free so the leak check stays at 0.
        const u16* pixels = reinterpret_cast<const u16*>(image.pixels);
        for (u32 i = 0; i < image.width * image.height; ++i)
            out->insert(pixels[i]);
        OurMem_Free(&image.pixels, ERR_MEM_FREE);
    }

    IniHandle abo = {};
};

TEST_F(BattleDataTest, TheShipsDecksBridgeAndEveryKindAndNationOfManLoadAndShowTheirOwnColours)
{
    AboFighter_LoadKinds(&abo);
    AboFighter_LoadGroups(&abo);
    AboFighter_LoadLooks(&abo);
    // 12 groups, 4 death frames, 30 regeneration frames and the pdv of kinds 0 and 3 are the
    // values the generated set writes.
    EXPECT_EQ(AnimGroupCount, 12);
    EXPECT_EQ(DeathFrames, 4);
    EXPECT_EQ(FighterKinds[3].pdv, 12);
    EXPECT_EQ(FighterKinds[0].pdv, 30);
    EXPECT_EQ(RegenFrames, 30);

    // Two ships of categories 1 (the player's) and 2.
    SideLocal = {};
    SideOpp = {};
    BattleSetup = {};
    // Other category 2 is the upper ship and local 1 the lower, as the deck wood checks below
    // confirm.
    BattleSetup.firstCategory = 2;
    BattleSetup.localCategory = 1;
    BattleSetup.otherCategory = 2;
    AboBattle_LoadBackground(&abo);
    EXPECT_EQ(Draw_abo_y, 40);
    // 1120 rows from 40 hold both ships and the sea between them.
    EXPECT_EQ(Draw_abo_h, 1120);
    AboBattle_LoadTerrain(&abo);
    EXPECT_EQ(ZoneCount, BATTLESET_ZONES);
    // Only the bridge carries a gangplank, and it is the single sprite in list 0.
    ASSERT_EQ(GangplankCount, 1);
    EXPECT_EQ(GangplankZones[0], 6);   // on the bridge
    EXPECT_EQ(JumpPointCount, 4);
    EXPECT_EQ(AboLists[0]->usedCount, 1);
    // The upper deck shows the other ship's wood where its men stand, the
    // lower one the player's.
    auto band = [](i32 x, i32 y) {
        return BitMapBackground[static_cast<size_t>(y - Draw_abo_y) * ABO_WORLD_WIDTH + x];
    };
    i32 x, y;
    // The +1 steps one pixel inside the position AboHex_CellToPixel gives for the cell.
    AboHex_CellToPixel(30, BATTLESET_UPPER_FIRST + 3, &x, &y);
    EXPECT_EQ(band(x + 1, y + 1), BattlePics_DeckWood(2));
    AboHex_CellToPixel(30, BATTLESET_LOWER_LAST, &x, &y);
    EXPECT_EQ(band(x + 1, y + 1), BattlePics_DeckWood(1));
    EXPECT_EQ(band(5, 590), ABO_SEA_KEY);   // the sea between the ships
    // Every crate and barrel is a sprite on its cell.
    std::vector<u8> codes = BattleSet_Codes(false);
    for (i32 cell = 0; cell < HEX_CELLS; ++cell)
        if (codes[static_cast<size_t>(cell)] == 2 || codes[static_cast<size_t>(cell)] == 3) {
            EXPECT_NE(HexCells[cell].sprite, nullptr) << cell;
        }

    // A man of every kind and nation: every picture of his group there, his
    // cloth his nation's, the town soldiers unable to swing.
    AboFighter_CreatePool(i32{FIGHTER_KINDS} * i32{BATTLE_NATIONS});
    i32 column = BATTLESET_DECK_LEFT, row = BATTLESET_LOWER_FIRST + 2;
    for (i32 kind = 0; kind < FIGHTER_KINDS; ++kind)
        for (i32 nation = 0; nation < BATTLE_NATIONS; ++nation) {
            i32 index = -1;
            // AboFighter_Create returns a negative index when it places nobody, so the scan tries
            // the next lower-deck cell, left to right then row by row, until one is placed or the
            // deck runs out; the column carries over, so the next man starts after the last.
            while (index < 0 && row <= BATTLESET_LOWER_LAST) {
                index = AboFighter_Create(column, row, kind, nation, HEX_S, 0);
                if (++column > BATTLESET_DECK_RIGHT)
                    column = BATTLESET_DECK_LEFT, row += 1;
            }
            ASSERT_GE(index, 0);
            const Fighter* f = AboFighter_Get(index);
            // Kind 5 alone cannot swing, and its slots from ANIM_ELAN on are skipped below.
            EXPECT_EQ(f->jumpCapable, kind == 5 ? 0 : 1);
            // The man's sprite in list 1 holds his palette; its 4 cloth entries from
            // BATTLEPICS_CLOTH_FIRST must equal his nation's 4 shades.
            const u16* palette = AboLay_Sprite(1, f->sprite)->palette;
            for (i32 shade = 0; shade < 4; ++shade)
                EXPECT_EQ(palette[BATTLEPICS_CLOTH_FIRST + shade], BattlePics_Cloth(nation, shade));
            for (i32 slot = 0; slot < ANIM_SLOTS; ++slot) {
                if (kind == 5 && slot >= ANIM_ELAN)
                    continue;
                // Each slot must have the generated frame count per direction, and the last frame
                // of every direction must exist, so no direction is cut short.
                i32 frames = AboFighter_FramesPerDirection(f, slot);
                EXPECT_EQ(frames, BattlePics_SlotFrames[slot]) << slot;
                for (i32 d = 0; d < AnimSlotDirections[slot]; ++d)
                    EXPECT_NE(AboFighter_SlotFrame(f, slot, d, frames - 1), nullptr) << slot;
            }
            AnmFrame* stand = AboFighter_SlotFrame(f, ANIM_ATTENTE1, 3, 0);
            // hotY of height - 1 is the frame's last row.
            EXPECT_EQ(stand->hotY, static_cast<i32>(stand->height) - 1);   // at the feet
        }
    AboSmoke_LoadAnim();
    EXPECT_EQ(SmokeFrames, 5);
    AboLay_LoadSeaTexture();
    EXPECT_NE(SeaTexture, nullptr);
    // Codes() is still empty after all these loads.
    EXPECT_TRUE(Codes().empty());

    // No nation's cloth is found in any other picture of the battle.
    std::set<u16> others;
    for (const char* name : {"Abordage\\Terrains\\BitMap\\SHIP1.TGA", "Abordage\\Terrains\\BitMap\\SHIP2.TGA",
                             "Abordage\\Terrains\\BitMap\\SHIP3.TGA", "Abordage\\Terrains\\BitMap\\TOWN.TGA",
                             "Abordage\\Terrains\\BitMap\\LAIR.TGA", "Abordage\\Terrains\\BitMap\\WaterAb.TGA"})
        Colours(name, &others);
    for (i32 nation = 0; nation < BATTLE_NATIONS; ++nation)
        for (i32 shade = 0; shade < 4; ++shade) {
            EXPECT_EQ(others.count(BattlePics_Cloth(nation, shade)), 0u) << nation;
            for (i32 other = 0; other < BATTLE_NATIONS; ++other)
                for (i32 s = 0; s < 4 && other != nation; ++s) {
                    EXPECT_NE(BattlePics_Cloth(nation, shade), BattlePics_Cloth(other, s));
                }
        }
}

TEST_F(BattleDataTest, EveryTerrainSectionNamesItsDecksWithTheGangplankOnTheBridge)
{
    // Categories 1 to 3 are checked in each section shape: boat against boat, town and lair.
    for (i32 a = 1; a <= 3; ++a) {
        for (const std::string& section : {"B" + std::to_string(a) + "B1", "V1B" + std::to_string(a),
                                           "P1B" + std::to_string(a)}) {
            char map[32];
            Ini_GetString(section.c_str(), "MAP", "", map, sizeof map, &abo);
            // Boat fights use DECKS.HEX, town and lair sections QUAY.HEX.
            EXPECT_EQ(std::string(map), section[0] == 'B' ? "DECKS.HEX" : "QUAY.HEX");
            i32 x = Ini_GetInt(section.c_str(), "BOARDX1", 9999, &abo);
            i32 y = Ini_GetInt(section.c_str(), "BOARDY1", 9999, &abo);
            i32 column, row;
            // The BOARDX1/BOARDY1 pixel, turned into a cell, must fall on the bridge columns and
            // strictly between the upper deck's last row and the lower deck's first.
            AboHex_PixelToCell(x, y, &column, &row);
            EXPECT_GE(column, BATTLESET_BRIDGE_LEFT);
            EXPECT_LE(column, BATTLESET_BRIDGE_RIGHT);
            EXPECT_GT(row, BATTLESET_UPPER_LAST);
            EXPECT_LT(row, BATTLESET_LOWER_FIRST);
            // BOARDX2 is absent, so the default comes back and each section has one gangplank.
            EXPECT_EQ(Ini_GetInt(section.c_str(), "BOARDX2", 9999, &abo), 9999);
        }
        char key[8];
        std::snprintf(key, sizeof key, "CAT%i", a);
        // MAX_MEN grows by 10 per category: 20, 30 and 40.
        EXPECT_EQ(Ini_GetInt(key, "MAX_MEN", 0, &abo), 10 + 10 * a);
    }
}

namespace {

// The colours a frame shows through a palette, with the count of its drawn
// pixels each.
std::map<u16, int> FrameColours(AnmFrame* frame, const u16* palette)
{
    // 0xFFFF has its top bit set, which no 5-5-5 colour has, so untouched pixels are told from
    // drawn ones.
    const u16 clear = 0xFFFF;   // no 5-5-5 colour
    std::vector<u16> pixels(static_cast<size_t>(frame->width) * frame->height, clear);
    RunTarget target = {pixels.data(), static_cast<i32>(frame->width), static_cast<i32>(frame->width),
                        static_cast<i32>(frame->height), 0};
    // Drawn at 0, 0 into a buffer of the frame's own size, rows of width pixels one after another.
    PsListe_DrawFrameTo(frame, palette, 0, 0, target);
    std::map<u16, int> colours;
    for (u16 c : pixels)
        if (c != clear)
            ++colours[c];
    return colours;
}

// Every frame a man of the kind and nation can show: his group's animations
// and the death.
std::vector<AnmFrame*> FramesOf(i32 kind, i32 nation)
{
    i32 group = AboFighter_LookGroup(kind, nation);
    // The group's animations are loaded before their frames are walked.
    AboFighter_LoadGroupAnims(group);
    std::vector<AnmFrame*> frames;
    // Each slot's frames form a list linked by next; the death frames are appended after all
    // slots.
    for (const AnimSlot& slot : AnimGroups[group].slots)
        for (AnmFrame* f = slot.animation; f; f = f->next)
            frames.push_back(f);
    for (i32 k = 0; k < DeathFrames; ++k)
        frames.push_back(AboFighter_DeathFrame(k));
    return frames;
}

}  // namespace

// A side's leader is told from his men at a glance: in every frame, in every
// nation's looks, colours none of the side's other kinds shows cover at
// least 15 % of him. The pirates' special leader wears his own figure.
TEST_F(BattleDataTest, EveryLeaderShowsColoursOfHisOwnInEveryFrame)
{
    AboFighter_LoadGroups(&abo);
    AboFighter_LoadLooks(&abo);
    // Kinds 0, 1 and 4 are the leaders; 2, 3, 5, 6 and 7 are the crew whose colours do not count
    // for a leader.
    const i32 crew[] = {2, 3, 5, 6, 7}, leaders[] = {0, 1, 4};
    auto check = [&](i32 kind, i32 nation) {
        // theirs gathers every colour any crew kind of this nation shows in any frame, through
        // look palette 0.
        std::set<u16> theirs;
        for (i32 other : crew)
            for (AnmFrame* f : FramesOf(other, nation))
                for (const auto& [colour, count] : FrameColours(f, AboFighter_LookPalette(other, nation, 0)))
                    theirs.insert(colour);
        std::vector<AnmFrame*> frames = FramesOf(kind, nation);
        // More than 100 frames keeps an empty or partial group from passing.
        ASSERT_GT(frames.size(), 100u);
        for (size_t i = 0; i < frames.size(); ++i) {
            int drawn = 0, own = 0;
            for (const auto& [colour, count] : FrameColours(frames[i], AboFighter_LookPalette(kind, nation, 0))) {
                drawn += count;
                own += theirs.count(colour) ? 0 : count;
            }
            ASSERT_GT(drawn, 0);
            // own counts pixels of colours no crew kind shows; 15 % of drawn is checked without
            // division: with 400 drawn pixels, own must be at least 60.
            EXPECT_GE(own * 100, drawn * 15) << "kind " << kind << " nation " << nation << " frame " << i
                                             << ": " << own << " of " << drawn;
        }
    };
    for (i32 nation = 0; nation < BATTLE_NATIONS; ++nation)
        for (i32 kind : leaders)
            check(kind, nation);
    // The special group must pass the same check for kind 0 of nation 6 once look 6 points at it.
    PersoLooks[6].group = BATTLEPICS_SPECIAL_GROUP;   // kind 0 of the pirates
    check(0, 6);
}

// The battle's panel pictures as the battle reads them: the backgrounds and
// the message box's buttons (the box writes their words) are plain wood, the
// engagement panel's buttons show their word, and every man, officer and
// nation token is a figure on the key, its nation's own, not a box.
TEST_F(BattleDataTest, ThePanelsPicturesAreDrawnAndNoneIsAStandIn)
{
    ASSERT_TRUE(AboPanelSet_Generate(root));
    // The colour the figure checks count as background.
    const u16 key = 0x7C1F;
    // Copies the pixels out so the image buffer is freed at once and the leak check holds.
    auto load = [](const std::string& relative, std::vector<u16>* pixels, i32* width, i32* height) {
        TgaImage image = {};
        ASSERT_EQ(Tga_Load(Path_InData(relative.c_str()), &image), TGA_OK) << relative;
        const u16* at = reinterpret_cast<const u16*>(image.pixels);
        pixels->assign(at, at + image.width * image.height);
        *width = static_cast<i32>(image.width);
        *height = static_cast<i32>(image.height);
        OurMem_Free(&image.pixels, ERR_MEM_FREE);
    };
    enum Look { PLAIN, WORD, FIGURE };
    struct Case {
        std::string path;
        Look look;
    };
    // Seven fixed cases, then the buttons and the tokens of each letter list; the lists differ
    // from token to token.
    std::vector<Case> cases = {
        {"F_Board\\wafond.TGA", PLAIN},          {"Abordage\\Interf\\WBFond.TGA", PLAIN},
        {"Abordage\\Interf\\AB_MESS.TGA", PLAIN}, {"Abordage\\Interf\\AB_M_BTN.TGA", PLAIN},
        {"Abordage\\Interf\\AB_M_BTP.TGA", PLAIN}, {"Abordage\\Interf\\AB_M_BTL.TGA", PLAIN},
        {"Abordage\\Interf\\WBLIEUBO.TGA", FIGURE},
    };
    for (const char* button : {"wabtabod", "wabtabol", "wabtabop", "wabtcomd", "wabtcoml", "wabtcomp"})
        cases.push_back({std::string("F_Board\\") + button + ".TGA", WORD});
    for (const char* nation : {"an", "fr", "po", "es", "ho", "ma", "pi"})
        cases.push_back({std::string("F_Board\\Wapers") + nation + ".TGA", FIGURE});
    for (char n : std::string("AFPEH")) {
        cases.push_back({std::string("Abordage\\Interf\\WBSOLDV") + n + ".TGA", FIGURE});
        cases.push_back({std::string("Abordage\\Interf\\WBLIEUV") + n + ".TGA", FIGURE});
    }
    for (char n : std::string("AFPEHMB"))
        cases.push_back({std::string("Abordage\\Interf\\WBMATEB") + n + ".TGA", FIGURE});
    for (char n : std::string("AFPEMB"))
        cases.push_back({std::string("Abordage\\Interf\\WBLIEUB") + n + ".TGA", FIGURE});

    std::map<std::string, std::vector<u16>> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<u16> pixels;
        i32 width = 0, height = 0;
        load(c.path, &pixels, &width, &height);
        ASSERT_FALSE(pixels.empty());
        switch (c.look) {
        case PLAIN:
            // PLAIN pictures need fewer than 8.0 from Changes and at least 3.0 from MarkShare at
            // 1.2, so neither stripes nor one flat colour pass.
            EXPECT_LT(drawncheck::Changes(pixels, width, height), 8.0) << "striped";
            EXPECT_GE(drawncheck::MarkShare(pixels, key, 1.2), 3.0) << "one flat colour";
            break;
        case WORD:
            // WORD buttons need at least 3.0 from MarkShare at 3.0.
            EXPECT_GE(drawncheck::MarkShare(pixels, key, 3.0), 3.0) << "no word";
            break;
        case FIGURE: {
            auto keyed = std::count(pixels.begin(), pixels.end(), key);
            // At least a fifth of a figure must be key: with 1000 pixels, 200 keyed or more, so a
            // box filling its picture fails.
            EXPECT_GE(keyed * 100, static_cast<long>(pixels.size()) * 20) << "a box, not a figure";
            EXPECT_GE(drawncheck::MarkShare(pixels, key, 3.0), 3.0) << "no drawing";
            break;
        }
        }
        // Each picture is compared with every one before it, so of two identical files the later
        // fails, naming the earlier.
        for (const auto& [other, otherPixels] : seen)
            EXPECT_TRUE(pixels != otherPixels) << "the same as " << other;
        seen[c.path] = pixels;
    }
}
