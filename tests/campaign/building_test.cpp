// Town buildings: the level tables, damage and destruction, repair and
// upgrade work with their work sites, the building cells, the selection and
// the health bar.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/building.h"
#include "campaign/construction.h"
#include "campaign/reput.h"
#include "campaign/savecheck.h"
#include "engine/anm.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "sea/fow.h"
#include "sea/world.h"
#include "tests/sea/economyfixture.h"
#include "tools/pictureset.h"
#include "tools/townset.h"

namespace {

// The east town DOCK_TOWN gets its buildings' levels, animations, sprites and work-site
// animations; Fresh resets one building and Acts reads the acts OWNER records against ENEMY.
class BuildingTest : public EconomyTest {
protected:
    // The nation credited with every hit in these tests.
    enum : i32 { ENEMY = 3 };

    void SetUp() override
    {
        EconomyTest::SetUp();
        // The town data set is generated before the layers are made and the levels and animations
        // are read from it.
        ASSERT_TRUE(TownSet_Generate(root));
        Layer_CreateAll();
        Construction_ClearSlots();
        LoadEconomyWorld();
        Building_LoadLevels();
        Building_LoadAnims();
        Town_LoadConstructionAnims();
        // Acts() counts up from zero in every test.
        for (i32 k = 0; k < BUILDING_KINDS; ++k)
            NationTable[OWNER].aggression[ENEMY].actCount = 0;
        // A modifier of 1.0 leaves OWNER's maximum healths as the tables give them.
        NationTable[OWNER].buildingsHealthMod = 1.0f;
    }

    // Work-site animations are freed before the building ones, and the sprites of towns 0 to 2
    // before the layers they sit in.
    void TearDown() override
    {
        Town_FreeConstructionAnims();
        for (i32 t = 0; t < 3; ++t)
            Building_RemoveTownSprites(t);
        Building_FreeAnims();
        Construction_ClearSlots();
        Building_Deselect();
        Layer_FreeAll();
        EconomyTest::TearDown();
    }

    static BuildingRecord& B(i32 kind) { return TownTable[DOCK_TOWN].buildings[kind]; }

    // The building at the level, at full health, with its sprite.
    static BuildingRecord& Fresh(i32 kind, i32 level)
    {
        // The old sprite goes first so a building never has two; the fortress gets its marker
        // entry before the sprite is made, and stats are recomputed from the new level before the
        // sprite.
        BuildingRecord& b = B(kind);
        Building_RemoveSprite(&b);
        if (kind == BUILDING_FORTRESS)
            b.displayEntry = BUILDING_ENTRY_FORTRESS_MARK;
        b.level = level;
        b.state = 0;
        Building_UpdateStats(&b);
        Building_CreateSprite(DOCK_TOWN, kind);
        return b;
    }

    static i32 Acts() { return static_cast<i32>(NationTable[OWNER].aggression[ENEMY].actCount); }

    // Replaces the towns file; the levels change only when Building_LoadLevels reads it again.
    void WriteTowns(const std::string& text)
    {
        Write("DATA/CRK/TOWNS.CRK", Bytes(text.begin(), text.end()));
    }
};

TEST_F(BuildingTest, LevelTablesReadBackAndBadListsKeepTheirRoom)
{
    EXPECT_EQ(Building_DrydockSwiftness(1), 90);
    EXPECT_EQ(Building_DrydockShipwrights(2), 6);
    EXPECT_EQ(Building_LighthouseRange(2), 13);
    EXPECT_EQ(Building_LighthouseStairs(0), 1);
    EXPECT_EQ(Building_HouseOfficers(1), 3);
    EXPECT_EQ(Building_FortressCannons(2), 96);
    EXPECT_EQ(Building_FortressRange(0), 5);
    // Type 1 at a level 1 drydock takes the swiftness, 90, plus the type's hull; with no drydock,
    // level -1, it takes 100.
    EXPECT_EQ(Building_ShipBuildTime(1, 1), 90 + BoatLimits[1].hull);
    EXPECT_EQ(Building_ShipBuildTime(1, -1), 100);

    // Nation 4's 1.5 scales building health but not house men, as the cases show.
    NationTable[4].buildingsHealthMod = 1.5f;
    struct Case { i32 kind, level, nation, max; };
    const Case cases[] = {
        {BUILDING_FORTRESS, 0, 4, 499},   // 333 x 1.5, truncated
        {BUILDING_DRYDOCK, 2, OWNER, 500},
        {BUILDING_HOUSE, 1, 4, 35},       // men, not scaled
        {BUILDING_LIGHTHOUSE, -1, OWNER, 0},
        {BUILDING_LIGHTHOUSE, 3, OWNER, -1},
        {7, 0, OWNER, -1},
    };
    // Level -1 gives 0, and level 3 or kind 7, both past the tables, give -1.
    for (const Case& c : cases)
        EXPECT_EQ(Building_MaxHealth(c.kind, c.level, c.nation), c.max) << c.kind << " " << c.level;

    // Twenty values where three are kept: only 100 to 102 are read, and the rest must not spill
    // into the next list.
    std::string twenty;
    for (i32 i = 0; i < 20; ++i)
        twenty += std::to_string(100 + i) + ",";
    // A one-value swiftness list leaves the other levels at 999; the lighthouse ranges 50 and -3
    // come back as 29 and 0.
    WriteTowns("[DRYDOCK]\nHEALTH_fLEVEL=" + twenty + "\nSWIFTNESS_fLEVEL=7\n"
               "[LIGHTHOUSE]\nRANGE_fLEVEL=50,-3,12\n");
    Building_LoadLevels();
    EXPECT_EQ(std::vector<i32>(BuildingLevels.drydockHealth, BuildingLevels.drydockHealth + 3),
              (std::vector<i32>{100, 101, 102}));
    EXPECT_EQ(BuildingLevels.drydockSwiftness[1], 999);   // missing values
    EXPECT_EQ(BuildingLevels.drydockDamage[4], 999);
    EXPECT_EQ(Building_LighthouseRange(0), 29);            // the sight's reach
    EXPECT_EQ(Building_LighthouseRange(1), 0);
}

// A tuning file may multiply healths by as much as 2^30 and a saved game
// hold a health at the bottom of its range: the maximum and the repair
// work stay where a save keeps a counter, so the next save is accepted.
TEST_F(BuildingTest, AHugeHealthModifierAndADeepDamageStayWhereASaveKeepsThem)
{
    // 1e9 times any table health overflows what a save keeps, so each maximum stops at
    // SAVE_COUNTER_LIMIT - 1.
    NationTable[OWNER].buildingsHealthMod = 1e9f;
    for (i32 kind : {BUILDING_DRYDOCK, BUILDING_LIGHTHOUSE, BUILDING_FORTRESS})
        EXPECT_EQ(Building_MaxHealth(kind, 2, OWNER), SAVE_COUNTER_LIMIT - 1) << kind;
    BuildingRecord& b = Fresh(BUILDING_DRYDOCK, 1);
    EXPECT_EQ(b.health, SAVE_COUNTER_LIMIT - 1);
    // Repair work is maximum minus health, here about twice the save limit; it is clamped to the
    // same bound as the maximum.
    b.health = -SAVE_COUNTER_LIMIT;
    Building_StartRepair(&b);
    EXPECT_EQ(b.workLeft, SAVE_COUNTER_LIMIT - 1);
    EXPECT_EQ(b.repairLeft, SAVE_COUNTER_LIMIT - 1);
    b.state = 0;
}

TEST_F(BuildingTest, CannonballsDamageAndDestroyEachKind)
{
    struct Case { i32 kind; i32 ball; };
    // Each kind is hit with a ball index its hit function accepts.
    const Case cases[] = {{BUILDING_DRYDOCK, 4}, {BUILDING_LIGHTHOUSE, 2}, {BUILDING_FORTRESS, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BuildingRecord& b = Fresh(c.kind, 0);
        i32 max = b.health;
        ASSERT_GT(max, 0);
        DisplayEntry* entry = Building_Entry(&b);
        ASSERT_NE(entry, nullptr);
        AnmFrame* sound = entry->frame;
        // A boat on the drydock must be removed with the building and the town's drydockBoat reset
        // to -1.
        i32 boat = -1;
        if (c.kind == BUILDING_DRYDOCK) {
            boat = BoatAt(OWNER, 1, DOCK_TOWN);
            TownTable[DOCK_TOWN].drydockBoat = boat;
        }
        i32 acts = Acts();
        i32 damagedFrames = 0;
        // Ball indices 7, -1 and 5 have no kind, so none of the three buildings loses health.
        Building_HitDrydock(DOCK_TOWN, 7, ENEMY);   // no ball of that kind
        Building_HitLighthouse(DOCK_TOWN, -1, ENEMY);
        Building_HitFortress(DOCK_TOWN, 5, ENEMY);
        EXPECT_EQ(b.health, max);
        // The 200-hit bound only stops a loop whose building never falls.
        for (i32 hit = 0; b.level >= 0 && hit < 200; ++hit) {
            i32 old = b.health;
            if (c.kind == BUILDING_DRYDOCK)
                Building_HitDrydock(DOCK_TOWN, c.ball, ENEMY);
            else if (c.kind == BUILDING_LIGHTHOUSE)
                Building_HitLighthouse(DOCK_TOWN, c.ball, ENEMY);
            else
                Building_HitFortress(DOCK_TOWN, c.ball, ENEMY);
            if (b.level < 0)
                break;
            // Counts the hits that take health from at least half to below half; exactly one must.
            if (old >= max / 2 && b.health < max / 2)
                ++damagedFrames;
            // The damaged look from the crossing on, and only one frame on.
            EXPECT_EQ(Building_Entry(&b)->frame, b.health < max / 2 ? sound->next : sound);
            // Every hit below half records act 4; none above.
            acts += b.health < max / 2 ? 1 : 0;
            EXPECT_EQ(Acts(), acts) << b.health;
        }
        EXPECT_EQ(damagedFrames, 1);
        EXPECT_EQ(b.level, -1);
        // The destroying hit records one more act on top of the ones below half.
        EXPECT_EQ(Acts(), acts + 1);   // act 5
        EXPECT_EQ(Building_Entry(&b), nullptr);
        if (c.kind == BUILDING_FORTRESS) {
            // The destroyed fortress keeps its marker entry though its sprite is gone.
            EXPECT_EQ(b.displayEntry, u32{BUILDING_ENTRY_FORTRESS_MARK});
        }
        if (c.kind == BUILDING_DRYDOCK) {
            EXPECT_EQ(Boattab_Boat(boat), nullptr);
            EXPECT_EQ(TownTable[DOCK_TOWN].drydockBoat, -1);
        }
    }
    // The house is never hit: there is no cannonball path to it.
    EXPECT_EQ(B(BUILDING_HOUSE).health, Building_HouseMen(B(BUILDING_HOUSE).level));
}

TEST_F(BuildingTest, ADestroyedLighthouseOfThePlayersTownFallsBackToTheDefaultSight)
{
    PlayerNation = OWNER;
    BuildingRecord& b = Fresh(BUILDING_LIGHTHOUSE, 2);
    // Damage from 0 health leaves the level, since destruction needs health below 0; from -1 it
    // takes the level to -1 and the lighthouse range to 0.
    b.health = 0;
    Building_Damage(&b, 300, 200, ENEMY);   // crossing below 0 is destruction only at < 0
    EXPECT_EQ(b.level, 2);
    b.health = -1;
    Building_Damage(&b, 300, 0, ENEMY);
    EXPECT_EQ(b.level, -1);
    EXPECT_EQ(Building_LighthouseRange(b.level), 0);
}

// Repairs: D points end on frame D (one point on frame 2); health +1 a frame.
TEST_F(BuildingTest, RepairsRunFrameByFrameAndEndWhenTheCountReachesTheWork)
{
    for (i32 points : {1, 2, 37}) {
        SCOPED_TRACE(points);
        BuildingRecord& b = Fresh(BUILDING_DRYDOCK, 1);
        i32 max = b.health;
        b.health = max - points;
        Building_StartRepair(&b);
        EXPECT_EQ(b.state, 2);
        EXPECT_EQ(b.workLeft, points);
        i32 frame = 0;
        while (b.state == 2 && frame < 100) {
            ++frame;
            i32 before = b.health;
            Town_UpdateBuildingWork();
            // The first frame of repair adds no health, which is why one point ends on frame 2.
            if (b.state == 2 && frame > 1) {
                EXPECT_EQ(b.health, before + 1);
            }
        }
        EXPECT_EQ(frame, points < 2 ? 2 : points);
        EXPECT_EQ(b.health, max);
        // Four slots a town: this is the slot DOCK_TOWN * 4 + 0, emptied when repair ends.
        EXPECT_EQ(ConstructionSlots[DOCK_TOWN * 4].steps, 0u);
    }
}

TEST_F(BuildingTest, UpgradesShowTheirWorkSiteFramesAndFinishOnTheNextLevel)
{
    struct Case { i32 kind, level, frames; };
    const Case cases[] = {
        {BUILDING_DRYDOCK, 0, 13}, {BUILDING_LIGHTHOUSE, 1, 9}, {BUILDING_FORTRESS, 0, 17},
        {BUILDING_HOUSE, 0, 12},   {BUILDING_HOUSE, -1, 0},      {BUILDING_LIGHTHOUSE, -1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " from " << c.level);
        BuildingRecord& b = Fresh(c.kind, c.level);
        EXPECT_EQ(Construction_UpgradeFrames(c.kind, c.level), c.frames);
        Building_StartUpgrade(&b);
        ASSERT_EQ(b.state, 3);
        // The slot of a building is DOCK_TOWN * 4 plus its kind.
        ConstructionSlot& slot = ConstructionSlots[DOCK_TOWN * 4 + c.kind];
        Town_UpdateBuildingWork();
        ASSERT_EQ(slot.steps, 1u);
        if (c.kind == BUILDING_LIGHTHOUSE) {
            EXPECT_EQ(Building_Entry(&b), nullptr);   // the work site stands in its place
        }
        // An upgrade from a level is 200 work, building from level -1 is 300.
        i32 work = c.level >= 0 ? 200 : 300;
        i32 frame = 1, advances = 0;
        while (b.state == 3 && frame < 1000) {
            u32 before = slot.steps;
            Town_UpdateBuildingWork();
            ++frame;
            advances += slot.steps > before ? 1 : 0;
        }
        EXPECT_EQ(advances, c.frames > 0 ? c.frames - 1 : 0);
        // About (frames - 1) / (frames / work) frames of work, then one to finish.
        i32 expected = c.frames > 0 ? (c.frames - 1) * work / c.frames + 2 : 2;
        EXPECT_NEAR(frame, expected, 2);
        EXPECT_EQ(b.level, c.level + 1);
        EXPECT_EQ(b.health, Building_MaxHealth(c.kind, b.level, OWNER));
        EXPECT_NE(Building_Entry(&b), nullptr);
        EXPECT_EQ(slot.steps, 0u);
        EXPECT_EQ(slot.workSite, 0u);
    }
    // Level 2 is the top: StartUpgrade leaves the state at 0.
    BuildingRecord& top = Fresh(BUILDING_DRYDOCK, 2);
    Building_StartUpgrade(&top);
    EXPECT_EQ(top.state, 0);   // nothing above level 2
}

// A work site covers the picture of its building: drawn from the same point
// with the same hot spot and size, the scaffold stands on the building.
TEST_F(BuildingTest, EachWorkSiteStandsWhereItsBuildingStands)
{
    struct Box {
        i32 left, top, width, height;
        bool operator==(const Box&) const = default;
    };
    // The box is the frame's rectangle moved by its hot spot from the entry's position, so equal
    // boxes mean the same pixels covered.
    auto boxOf = [](const DisplayEntry& e) {
        return Box{e.pos->x - e.frame->hotX, e.pos->y - e.frame->hotY,
                   static_cast<i32>(e.frame->width), static_cast<i32>(e.frame->height)};
    };
    DisplayEntry* array = nullptr;
    i32 capacity = 0;
    // workSite holds an index into this plane's array plus one, so 0 means no work site.
    Layer_GetArray(CONSTRUCTION_PLANE, &array, &capacity);
    for (i32 kind = 0; kind < BUILDING_KINDS; ++kind) {
        SCOPED_TRACE(kind);
        BuildingRecord& b = Fresh(kind, 0);
        ASSERT_NE(Building_Entry(&b), nullptr);
        Box building = boxOf(*Building_Entry(&b));
        Building_StartUpgrade(&b);
        Town_UpdateBuildingWork();
        ConstructionSlot& slot = ConstructionSlots[DOCK_TOWN * 4 + kind];
        ASSERT_NE(slot.workSite, 0u);
        EXPECT_EQ(boxOf(array[slot.workSite - 1]), building);
        EXPECT_EQ(array[slot.workSite - 1].frame->hotX, TownSet_Anchor(kind).x);
        EXPECT_EQ(array[slot.workSite - 1].frame->hotY, TownSet_Anchor(kind).y);
        // The upgrade is run to its end so the next kind starts with no work in progress.
        for (i32 f = 0; b.state == 3 && f < 1000; ++f)
            Town_UpdateBuildingWork();
    }
}

TEST_F(BuildingTest, WorkSitesComeBackAfterTheSeaGameAndGoWithADestroyedBuilding)
{
    BuildingRecord& b = Fresh(BUILDING_FORTRESS, 0);
    Building_StartUpgrade(&b);
    for (i32 f = 0; f < 40; ++f)
        Town_UpdateBuildingWork();
    ConstructionSlot& slot = ConstructionSlots[DOCK_TOWN * 4 + BUILDING_FORTRESS];
    ASSERT_NE(slot.workSite, 0u);
    DisplayEntry* array = nullptr;
    i32 capacity = 0;
    Layer_GetArray(CONSTRUCTION_PLANE, &array, &capacity);
    u32 steps = slot.steps;

    // Freeing the animations empties the plane's used list but keeps workSite and steps, so
    // loading them again can put the scaffold back on the same step.
    Town_FreeConstructionAnims();
    EXPECT_NE(slot.workSite, 0u);   // the mark of work in progress stays
    EXPECT_EQ(PsListeHeads[CONSTRUCTION_PLANE].used, -1);
    Town_LoadConstructionAnims();
    ASSERT_NE(slot.workSite, 0u);
    EXPECT_EQ(slot.steps, steps);
    // The same frame of the freshly loaded animation.
    i32 index = 0;
    // Counting back through previous links gives the frame's place in the animation: 18 + steps.
    for (AnmFrame* f = array[slot.workSite - 1].frame; f && f->previous; f = f->previous)
        ++index;
    EXPECT_EQ(index, 18 + static_cast<i32>(steps));

    // Destruction during an upgrade ends the work, clears the slot and takes the scaffold off the
    // plane.
    b.health = -1;
    Building_Damage(&b, 333, 10, ENEMY);
    EXPECT_EQ(b.state, 0);
    EXPECT_EQ(slot.steps, 0u);
    EXPECT_EQ(slot.workSite, 0u);
    EXPECT_EQ(PsListeHeads[CONSTRUCTION_PLANE].used, -1);
}

TEST_F(BuildingTest, CellsAndSelection)
{
    // The east town: 8 x 10 cells, drydock x 3..6 y 2..3, lighthouse (7, 7), (7, 8).
    const TownRecord& t = TownTable[DOCK_TOWN];
    ASSERT_EQ(t.kind, TOWN_KIND_EAST);
    auto kindAt = [&](i32 x, i32 y) { return Cell_Kind(*World_CellAt(t.x + x, t.y + y)); };
    EXPECT_EQ(kindAt(0, 0), CELL_KIND_HOUSE);
    EXPECT_EQ(kindAt(7, 9), CELL_KIND_HOUSE);
    EXPECT_EQ(kindAt(3, 2), CELL_KIND_DRYDOCK);
    EXPECT_EQ(kindAt(6, 3), CELL_KIND_DRYDOCK);
    EXPECT_EQ(kindAt(7, 8), CELL_KIND_LIGHTHOUSE);
    EXPECT_NE(kindAt(8, 0), CELL_KIND_HOUSE);   // outside the footprint

    Building_SelectFromCell(*World_CellAt(t.x + 7, t.y + 7));
    EXPECT_EQ(BuildingSelection.town, DOCK_TOWN);
    EXPECT_EQ(BuildingSelection.kind, BUILDING_LIGHTHOUSE);
    // The building kind comes from the cell kind and the town from the cell's id, so a cell far
    // from the town still selects its fortress.
    Building_SelectFromCell(Cell_WithId(Cell_WithKind(0, CELL_KIND_FORTRESS), DOCK_TOWN));
    EXPECT_EQ(BuildingSelection.kind, BUILDING_FORTRESS);
    // A cell of town 127, or of a port: no building selected.
    Building_SelectFromCell(Cell_WithId(Cell_WithKind(0, CELL_KIND_HOUSE), 127));
    EXPECT_EQ(BuildingSelection.town, -1);
    Building_SelectFromCell(Cell_WithId(Cell_WithKind(0, CELL_KIND_HOUSE), PORT));
    EXPECT_EQ(BuildingSelection.town, -1);
    Building_SelectFromCell(Cell_WithId(Cell_WithKind(0, CELL_KIND_WATER), DOCK_TOWN));
    EXPECT_EQ(BuildingSelection.town, -1);
}

TEST_F(BuildingTest, TheBarGrowsUpFromRow57InItsHealthColourInsideThePicture)
{
    struct Case { i32 health, max, rows; u16 colour; };
    const Case cases[] = {
        {300, 300, 40, 0x03E0}, {151, 300, 20, 0x03E0}, {150, 300, 20, 0x7DE0},
        {76, 300, 10, 0x7DE0},  {75, 300, 10, 0x7C00},  {600, 300, 40, 0x03E0},
        {-5, 300, 0, 0x7C00},
    };
    for (const Case& c : cases) {
        // 8 by 60 pixels filled with a marker value, so every pixel the bar paints can be told
        // apart.
        std::vector<u16> picture(8 * 60, 0x7C1F);
        Building_PaintBar(picture.data(), 8, 60, c.health, c.max);
        i32 rows = 0;
        for (i32 y = 0; y < 60; ++y)
            for (i32 x = 0; x < 8; ++x) {
                bool painted = picture[y * 8 + x] != 0x7C1F;
                // The bar paints columns 3 to 6 and grows upward from row 57: 300 of 300 is 40
                // rows, 151 of 300 is 20 and 76 is 10. Above half it takes one colour, at half the
                // next and at a quarter the third, so 151, 150 and 75 change colour; 600 stays at
                // 40 rows and -5 paints none.
                bool inBar = x >= 3 && x <= 6 && y <= 57 && y > 57 - c.rows;
                EXPECT_EQ(painted, inBar) << c.health << " at " << x << "," << y;
                if (painted && x == 3) {
                    ++rows;
                    EXPECT_EQ(picture[y * 8 + x], c.colour);
                }
            }
        EXPECT_EQ(rows, c.rows) << c.health;
    }
    // A picture smaller than the bar gets what fits.
    std::vector<u16> small(5 * 20 + 8, 0x1234);
    // The bar is clipped to 5 by 20: row 19 column 4 is painted, column 2 lies left of the bar,
    // and the eight values past the picture stay as they were.
    Building_PaintBar(small.data(), 5, 20, 300, 300);
    EXPECT_EQ(small[5 * 20], 0x1234);
    EXPECT_EQ(small[19 * 5 + 4], 0x03E0);
    EXPECT_EQ(small[19 * 5 + 2], 0x1234);
}

// Each frame of a building (levels 0 to 2, then level 2 damaged) has a look
// of its own: in the buildings' colours, any two frames differ in at least
// half of the pixels they draw, and they draw the same pixels.
TEST(BuildingFrames, EachFrameDiffersFromTheOthersInHalfItsPixels)
{
    // Frames are compared through the palette, so two indices with the same colour count as the
    // same.
    const Palette555 colours = PictureSet_BuildingPalette();
    std::vector<std::pair<std::string, std::function<AnmPicture(int)>>> buildings;
    // Drydock and house have four orientations each, the lighthouse and fortress one picture each.
    for (int o = 0; o < 4; ++o) {
        buildings.push_back({"drydock " + std::to_string(o), [o](int f) { return TownSet_DrydockPicture(o, f); }});
        buildings.push_back({"house " + std::to_string(o), [o](int f) { return TownSet_HousePicture(o, f); }});
    }
    buildings.push_back({"lighthouse", TownSet_LighthousePicture});
    buildings.push_back({"fortress", TownSet_FortressPicture});
    for (const auto& [name, picture] : buildings)
        for (int f = 0; f < TOWNSET_BUILDING_FRAMES; ++f)
            for (int g = f + 1; g < TOWNSET_BUILDING_FRAMES; ++g) {
                AnmPicture a = picture(f), b = picture(g);
                // Every pair must draw the same pixels before their colours are compared.
                ASSERT_EQ(a.level, b.level) << name;
                size_t drawn = 0, differing = 0;
                for (size_t i = 0; i < a.level.size(); ++i) {
                    if (a.level[i] == ANM_PIXEL_CLEAR)
                        continue;
                    ++drawn;
                    differing += colours[a.index[i]] != colours[b.index[i]];
                }
                EXPECT_GT(drawn, 0u) << name;
                // At least half of the drawn pixels must differ: 100 drawn needs 50 differing.
                EXPECT_GE(differing * 2, drawn) << name << " frames " << f << " and " << g;
            }
}

}  // namespace
