// Men of both sides on a small battlefield with real looks and animations:
// an upper deck (rows 10-16) and a lower one (rows 21-28) over columns
// 10-40, a rope at (20, 16) whose swing lands on the lower deck.
#pragma once

#include "boarding/aboai.h"
#include "boarding/abobattle.h"
#include "boarding/abofighter.h"
#include "boarding/abofighterstate.h"
#include "campaign/reput.h"
#include "engine/anm.h"
#include "engine/config.h"
#include "engine/ini.h"
#include "engine/path.h"
#include "tests/boarding/battlefixture.h"
#include "tools/anmwriter.h"
#include "tools/iniwriter.h"
#include "tools/palwriter.h"

// Builds an animation file of count frames, each a 2 by 3 picture whose six pixels are all full
// and all one palette index, n % 200 + 1, so neighbouring frames differ in colour and index 0 is
// never used (frame 205 gets 6). A frame the writer rejects fails the test through EXPECT_TRUE but
// is still appended.
inline Bytes MenAnimation(int count)
{
    std::vector<AnmWriterFrame> frames;
    for (int n = 0; n < count; ++n) {
        AnmPicture picture;
        picture.width = 2;
        picture.height = 3;
        picture.index.assign(6, static_cast<uint8_t>(n % 200 + 1));
        picture.level.assign(6, ANM_PIXEL_FULL);
        AnmWriterFrame frame;
        EXPECT_TRUE(AnmWriter_Frame(picture, 1, 2, &frame));
        frames.push_back(frame);
    }
    return AnmWriter_File(frames);
}

// Each test gets the two decks and the rope cell, every men's animation and palette file written
// into the data set, empty sides and a raised pathfinder budget; fighters are made only through
// LoadAbo and Make.
class BattleMenTest : public BattleGridTest {
protected:
    void SetUp() override
    {
        // The grid fixture comes first, and Config_Init must return 1 before any cell or file is
        // written.
        BattleGridTest::SetUp();
        ASSERT_EQ(Config_Init(), 1);
        Fill(10, 10, 40, 16, 1);
        Fill(10, 21, 40, 28, 1);
        // This single cell lies on the upper deck's last row, so it is filled after the deck and
        // carries the jump code in its place.
        Fill(20, 16, 20, 16, HEX_CODE_JUMP);
        Load();
        Write("DATA\\Abordage\\Persos\\A6.ANM", MenAnimation(12));     // 2 a direction
        Write("DATA\\Abordage\\Persos\\W8.ANM", MenAnimation(64));     // 8 a direction
        Write("DATA\\Abordage\\Persos\\S6.ANM", MenAnimation(24));     // 4 a direction
        Write("DATA\\Abordage\\Persos\\G12.ANM", MenAnimation(24));    // 2 a direction
        Write("DATA\\Abordage\\Persos\\J2.ANM", MenAnimation(6));      // 3 a direction
        Write("DATA\\Abordage\\Persos\\Mort.ANM", MenAnimation(24));   // 4 played
        // LoadAbo names palette numbers 8 * n + k with n up to 6, so 56 blocks cover every such
        // number as long as k stays below 8.
        std::vector<Palette555> blocks(56);
        for (auto& b : blocks)
            b.fill(0x1234);
        Write("DATA\\Abordage\\Palette\\Persos.555", PalWriter_Write(blocks));
        SideLocal = {};
        SideOpp = {};
        SideLocal.nation = 0;
        SideOpp.nation = 1;
        // -1 in both leaders means neither side starts with one.
        SideLocal.leader = SideOpp.leader = -1;
        BattleGroupCount = 0;
        // The setting is kept in saved so TearDown can put it back; the tests run with 10
        // pathfinders a frame.
        saved = ReputSettings.maxPathfindersPerFrame;
        ReputSettings.maxPathfindersPerFrame = 10;
        PathStartFighter = 0;
        // The state table is built last, after the sides and budgets it may read are set.
        AboFighter_InitStateTable();
    }

    // Undone in reverse: the setting, the fighters and groups that Make and LoadAbo created, the
    // config, then the grid.
    void TearDown() override
    {
        ReputSettings.maxPathfindersPerFrame = saved;
        AboFighter_FreePool();
        AboFighter_FreeGroups();
        Config_Free();
        BattleGridTest::TearDown();
    }

    // ABO.CRK: one group with every animation; kind 3 the sailors.
    void LoadAbo(const IniDocument& extra = {})
    {
        // One group lists every animation name the loader reads; several names share a file, so
        // the frame counts above decide how each plays.
        IniDocument doc = {
            {"GLOBAL", {{"NB_GROUPS", "1"}}},
            {"GROUP0",
             {{"ATTENTE1", "A6.ANM"}, {"ATTENTE2", "A6.ANM"}, {"MARCHE", "W8.ANM"},
              {"GARDE", "A6.ANM"}, {"COUP_EPEE1", "S6.ANM"}, {"COUP_EPEE2", "S6.ANM"},
              {"EN_JOUE", "G12.ANM"}, {"TIR", "G12.ANM"}, {"RECHARGE", "A6.ANM"},
              {"ELAN", "J2.ANM"}, {"SAUT", "J2.ANM"}, {"ATTERRISSAGE", "J2.ANM"}}},
        };
        // A PERSO section for each kind and each of seven looks, all in group 0: kind 3, look 2 is
        // PERSO_32 with palette 19.
        for (i32 k = 0; k < FIGHTER_KINDS; ++k)
            for (i32 n = 0; n < 7; ++n) {
                char section[16];
                std::snprintf(section, sizeof section, "PERSO_%i%i", k, n);
                doc.push_back({section, {{"GROUP", "0"}, {"PALETTE", "Persos.555"},
                                         {"NUM_PALETTE", std::to_string(8 * n + k)}}});
            }
        // Every kind gets the same stats, so a test that needs a difference passes its own section
        // in extra.
        for (i32 k = 0; k < FIGHTER_KINDS; ++k)
            doc.push_back({FighterKindSections[k],
                           {{"PDV", "12"}, {"DETECT", "6"}, {"TOUCHER1PORTEE1", "50"},
                            {"DEGAT1ARME1", "3"}, {"NB", "0"}, {"RECHARGE", "20"},
                            {"PORTEE1ARME2", "4"}, {"DEGAT1ARME2", "5"}, {"GUARD_RAY", "2"}}});
        // Later sections of the same name win.
        doc.insert(doc.begin(), extra.begin(), extra.end());
        // An ASSERT in this helper only leaves LoadAbo; the caller carries on, so a failed write
        // shows up as later failures too.
        ASSERT_TRUE(IniWriter_Write(root, "DATA\\CRK\\ABO.CRK", doc));
        IniHandle abo = {};
        Ini_Open(DataSet_HostPath(root, "DATA\\CRK\\ABO.CRK").c_str(), &abo);
        // Kinds, groups and looks are all read from the one open handle, which is closed only
        // after the last of them.
        AboFighter_LoadKinds(&abo);
        AboFighter_LoadGroups(&abo);
        AboFighter_LoadLooks(&abo);
        Ini_Close(&abo);
    }

    // The pool of 64 is created on the first call and kept until TearDown frees it. Note the
    // order: AboFighter_Create takes kind before nation, unlike Make. A failed creation is
    // reported and its negative index returned as is.
    i32 Make(i32 column, i32 row, i32 nation, i32 kind = 3, i32 role = 0, i32 facing = HEX_S)
    {
        if (!FighterPool)
            AboFighter_CreatePool(64);
        i32 f = AboFighter_Create(column, row, kind, nation, facing, role);
        EXPECT_GE(f, 0);
        return f;
    }

    static Fighter* At(i32 f) { return AboFighter_Get(f); }

    // The order targets a cell; replanMove and retries are set along with it for the next tick to
    // read.
    void MoveOrder(i32 f, i32 column, i32 row)
    {
        Fighter* m = At(f);
        m->order = ORDER_MOVE;
        m->orderColumn = column;
        m->orderRow = row;
        m->replanMove = 1;
        m->retries = -1;
    }

    // Zero or a negative n runs no tick.
    void Ticks(i32 n)
    {
        for (i32 i = 0; i < n; ++i)
            AboFighter_BattleTick();
    }

    // Same value SetUp installs, so a TearDown without SetUp restores nothing different.
    i32 saved = 10;
};
