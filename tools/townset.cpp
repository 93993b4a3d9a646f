/*
 * Produces a town's data: the TOWNS.CRK tuning document of store capacities and building levels,
 * and palette-index pictures for the flag, trading post, drydock, house, lighthouse, fortress and
 * their work sites, plus a 16-bit TGA selection bar. Every picture starts from Blank, and only
 * pixels painted through Put, which drops off-picture points and marks the rest full, become
 * visible. TownSet_Generate and WriteBuildings collect frames into lists and write them as ANM
 * files, joining each result into ok with &=, so one failed write makes the result false while the
 * later writes still run. Each work site is derived from frame 0 of its building and written with
 * the building's anchor.
 */
#include "tools/townset.h"

#include <cmath>

#include "campaign/building.h"
#include "tools/tgawriter.h"

// Keys are in the same order as the columns of Capacities.
static const char* const CapacityKeys[10] = {
    "CTU_MEN",          "CTU_CANONS",       "CTU_CANBALLS", "CTU_MERCHANDISE", "CTU_MERCHANDISE1",
    "CTU_MERCHANDISE2", "CTU_PRECIOUS",     "CTU_PRECIOUS1", "CTU_PRECIOUS2",  "CTU_GOLD"};

// Ordinary towns hold less than the merchants' ports and the lairs.
static const int Capacities[2][10] = {
    {400, 120, 800, 600, 550, 500, 300, 250, 200, 20000},
    {900, 220, 1500, 1200, 1100, 1000, 700, 650, 600, 50000},
};

// A nonzero repair picks the larger row, and goods 1 to 10 picks column goods-1; so (0, 3) gives
// 800, (1, 10) gives 50000, and goods outside 1 to 10 gives 0.
int TownSet_Capacity(int repair, int goods)
{
    return goods >= 1 && goods <= 10 ? Capacities[repair ? 1 : 0][goods - 1] : 0;
}

IniDocument TownSet_TownsDocument()
{
    // Both sections are created first so that document[s] lines up with row s of Capacities.
    IniDocument document = {{"MAXCTUTOWN", {}}, {"MAXCTUREPAIRE", {}}};
    for (int s = 0; s < 2; ++s)
        for (int g = 0; g < 10; ++g)
            document[s].entries.push_back({CapacityKeys[g], std::to_string(Capacities[s][g])});
    document.push_back({"DRYDOCK",
                        {{"HEALTH_fLEVEL", "300,400,500"},
                         {"SWIFTNESS_fLEVEL", "120,90,60"},
                         {"SHIPWRIGHT_fLEVEL", "2,4,6"},
                         {"DAMAGES_fCANNONBALL", "20,8,30,4,40"}}});
    document.push_back({"LIGHTHOUSE",
                        {{"HEALTH_fLEVEL", "150,220,300"},
                         {"STAIRS_fLEVEL", "1,2,3"},
                         {"RANGE_fLEVEL", "9,11,13"},
                         {"DAMAGES_fCANNONBALL", "15,6,25,3,30"}}});
    document.push_back({"HOUSE", {{"MENNUMBER_fLEVEL", "20,35,50"}, {"OFFICERSNUMBER_fLEVEL", "2,3,5"}}});
    // Reload time and radius come from the header constants, so the document and any code using
    // those constants agree.
    document.push_back({"FORTRESS",
                        {{"RELOADTIME", std::to_string(TOWNSET_FORT_RELOAD)},
                         {"RADIUS", std::to_string(TOWNSET_FORT_RADIUS)},
                         {"HEALTH_fLEVEL", "333,450,600"},
                         {"CANNONSNUMBERS_fLEVEL", "48,72,96"},
                         {"RANGE_fLEVEL", "5,6,7"},
                         {"DAMAGES_fCANNONBALL", "10,4,16,2,20"}}});
    return document;
}

// All indices start at 0 and all levels clear, so nothing shows until Put paints it.
static AnmPicture Blank(int width, int height)
{
    AnmPicture picture;
    picture.width = width;
    picture.height = height;
    picture.index.assign(static_cast<size_t>(width) * height, 0);
    picture.level.assign(static_cast<size_t>(width) * height, ANM_PIXEL_CLEAR);
    return picture;
}

static void Put(AnmPicture* picture, int x, int y, int index)
{
    // Points outside the picture are dropped silently, which lets callers draw past the edges.
    if (x < 0 || y < 0 || x >= picture->width || y >= picture->height)
        return;
    size_t at = static_cast<size_t>(y) * picture->width + x;
    picture->index[at] = static_cast<uint8_t>(index);
    picture->level[at] = ANM_PIXEL_FULL;
}

enum : int { FLAG_W = 16, FLAG_H = 24, CLOTH_W = 13, CLOTH_H = 8, POLE_INDEX = 16 };

AnmPicture TownSet_FlagPicture(int frame)
{
    AnmPicture picture = Blank(FLAG_W, FLAG_H);
    // The pole fills column 0 from top to bottom; the flag file's hotspot (0, FLAG_H-1) is its
    // foot.
    for (int y = 0; y < FLAG_H; ++y)
        Put(&picture, 0, y, POLE_INDEX);
    for (int x = 1; x <= CLOTH_W; ++x) {
        // The phase moves 3*0.7 = 2.1 radians per frame, and the lift grows with distance from the
        // pole. At x=13 with wave -1, lift is lround(-13/6) = -2, so cloth row 0 lands at y=-1 and
        // Put drops it.
        double wave = std::sin((x + frame * 3) * 0.7);
        int lift = static_cast<int>(std::lround(wave * x / 6.0));
        for (int y = 0; y < CLOTH_H; ++y) {
            // Shade is 6 plus up to 5 either way, plus 3 on the top cloth row, then kept within 0
            // to 15: wave 1 on the top row gives 14.
            int shade = 6 + static_cast<int>(std::lround(wave * 5)) + (y == 0 ? 3 : 0);
            shade = shade < 0 ? 0 : shade > 15 ? 15 : shade;
            Put(&picture, x, 1 + y + lift, shade);
        }
    }
    return picture;
}

enum : int { POST_W = 40, POST_H = 32 };

AnmPicture TownSet_PostPicture(int orientation, int frame)
{
    AnmPicture picture = Blank(POST_W, POST_H);
    // The walls cover rows 10 to 31 and columns 4 to 35 with indices 40 to 47.
    for (int y = 10; y < POST_H; ++y)
        for (int x = 4; x < POST_W - 4; ++x)
            Put(&picture, x, y, 40 + (x + y) % 8);   // the walls
    // The awning on the side that faces the harbour, its hem stirring.
    for (int i = 0; i < POST_W - 8; ++i) {
        // Every fourth strip is one pixel deeper, and the frame number shifts which strips those
        // are, so the hem ripples.
        int hem = (i + frame) % 4 == 0 ? 1 : 0;
        for (int d = 0; d < 4 + hem; ++d) {
            int along = 4 + i;
            switch (orientation & 3) {
            case 0: Put(&picture, along, 6 + d, 90 + i % 2 * 20); break;
            // Side awnings spread 32 strips over rows 10 to 31: strip 31 gives 10 + 31*22/32 = 31.
            case 1: Put(&picture, POST_W - 1 - d, 10 + i * 22 / (POST_W - 8), 90); break;
            case 2: Put(&picture, along, POST_H - 1 - d, 90 + i % 2 * 20); break;
            default: Put(&picture, d, 10 + i * 22 / (POST_W - 8), 110); break;
            }
        }
    }
    return picture;
}

// Cell rectangles (x0, x1, y0, y1) from a town's corner, by orientation.
struct CellRect {
    // Both bounds are inclusive, as InRect tests with <= on each side.
    int x0, x1, y0, y1;
};
static const CellRect DrydockCells[4] = {{6, 8, 2, 4}, {3, 6, 2, 3}, {1, 3, 3, 5}, {1, 4, 2, 3}};
static const CellRect LighthouseCells[4] = {{9, 9, 0, 1}, {7, 7, 7, 8}, {5, 5, 5, 6}, {0, 0, 7, 8}};
// The berth's centre from the drydock's position, by orientation.
static const int BerthCentre[4][2] = {{142, 119}, {194, 114}, {77, 190}, {70, 112}};

static bool InRect(const CellRect& r, int cx, int cy)
{
    return cx >= r.x0 && cx <= r.x1 && cy >= r.y0 && cy <= r.y1;
}

// A look of its own per frame: frames 0 to 2 the levels, 3 the damaged one.
static int BuildingIndex(int base, int frame, int x, int y)
{
    // Each frame moves 24 indices up and adds a 0-to-7 pattern in 4-pixel blocks; frame 3 adds
    // (x*y)%5. For base 20, frame 3, x=5, y=6: 20+72+2+0 = 94.
    return base + frame * 24 + ((x / 4 + y / 4) % 8) + (frame == 3 ? (x * y) % 5 : 0);
}

AnmPicture TownSet_DrydockPicture(int orientation, int frame)
{
    const CellRect& r = DrydockCells[orientation & 3];
    // Orientation 0 is drawn 100 pixels further left. Its picture is 9*32-100 = 188 wide and 160
    // high, and it is painted over x 92 to 187 and y 64 to 159.
    int shift = (orientation & 3) == 0 ? 100 : 0;
    AnmPicture picture = Blank((r.x1 + 1) * 32 - shift, (r.y1 + 1) * 32);
    int bx = BerthCentre[orientation & 3][0], by = BerthCentre[orientation & 3][1];
    for (int y = r.y0 * 32; y < (r.y1 + 1) * 32; ++y)
        for (int x = r.x0 * 32 - shift; x < (r.x1 + 1) * 32 - shift; ++x) {
            // For orientation 0 the clear berth square is x 110 to 173 and y 87 to 150, around
            // (142, 119).
            if (x >= bx - 32 && x < bx + 32 && y >= by - 32 && y < by + 32)
                continue;   // the berth stays clear: the boat in it shows
            Put(&picture, x, y, BuildingIndex(20, frame, x, y));
        }
    return picture;
}

AnmPicture TownSet_HousePicture(int orientation, int frame)
{
    // Orientations 0 and 2 give 10 by 8 cells of 32 pixels; 1 and 3 give 8 by 10.
    bool wide = (orientation & 1) == 0;
    int w = wide ? 10 : 8, h = wide ? 8 : 10;
    AnmPicture picture = Blank(w * 32, h * 32);
    for (int cy = 0; cy < h; ++cy)
        for (int cx = 0; cx < w; ++cx) {
            // Cells the drydock or lighthouse take in the same orientation are left clear.
            if (InRect(DrydockCells[orientation & 3], cx, cy) ||
                InRect(LighthouseCells[orientation & 3], cx, cy))
                continue;
            for (int y = cy * 32; y < cy * 32 + 32; ++y)
                for (int x = cx * 32; x < cx * 32 + 32; ++x)
                    Put(&picture, x, y, BuildingIndex(120, frame, x, y));
        }
    return picture;
}

// A tower that stays inside the lighthouse cells of every orientation.
enum : int { TOWER_W = 21, TOWER_H = 50, TOWER_HOT_X = 6, TOWER_HOT_Y = 40 };

TownSetAnchor TownSet_Anchor(int kind)
{
    // The tower stands on its foot; the other buildings hang from the
    // top-left of their cells.
    if (kind == BUILDING_LIGHTHOUSE)
        return {TOWER_HOT_X, TOWER_HOT_Y};
    return {0, 0};
}

AnmPicture TownSet_LighthousePicture(int frame)
{
    AnmPicture picture = Blank(TOWER_W, TOWER_H);
    for (int y = 0; y < TOWER_H; ++y)
        for (int x = 0; x < TOWER_W; ++x)
            Put(&picture, x, y, BuildingIndex(20, frame, x, y));
    return picture;
}

AnmPicture TownSet_FortressPicture(int frame)
{
    AnmPicture picture = Blank(96, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 96; ++x)
            if (y > 8 || x % 16 < 8)   // battlements along the top
                Put(&picture, x, y, BuildingIndex(120, frame, x, y));
    return picture;
}

// A scaffold growing frame by frame from the foot of the building over the
// building's own pixels, so that drawn from the building's anchor it stands
// where the building stands.
AnmPicture TownSet_WorkSitePicture(const AnmPicture& building, int frame, int frames)
{
    AnmPicture picture = Blank(building.width, building.height);
    // Top and bottom are the first and last rows holding any building pixel; if there are none, or
    // frames is not positive, a blank picture is returned.
    int top = building.height, bottom = -1;
    for (int y = 0; y < building.height; ++y)
        for (int x = 0; x < building.width; ++x)
            if (building.level[static_cast<size_t>(y) * building.width + x] != ANM_PIXEL_CLEAR) {
                top = y < top ? y : top;
                bottom = y;
            }
    if (bottom < 0 || frames <= 0)
        return picture;
    // Frame f covers (f+1)/frames of the span, and the last frame covers all of it. With rows 64
    // to 159 and 4 frames, frame 0 covers 24 rows, y 136 to 159.
    int rows = (frame + 1) * (bottom - top + 1) / frames;
    // Only building pixels on 2-pixel lines every 8 pixels are painted, with index 200+frame%8.
    for (int y = bottom + 1 - rows; y <= bottom; ++y)
        for (int x = 0; x < building.width; ++x)
            if (building.level[static_cast<size_t>(y) * building.width + x] != ANM_PIXEL_CLEAR &&
                (x % 8 < 2 || y % 8 < 2))
                Put(&picture, x, y, 200 + frame % 8);
    return picture;
}

static bool WriteAnimation(const std::string& root, const std::string& name,
                           const std::vector<AnmPicture>& pictures, int hotX = 0, int hotY = 0)
{
    Bytes file = AnmWriter_PicturesFile(pictures, hotX, hotY);
    // An empty file from AnmWriter_PicturesFile counts as failure, and the && stops it from being
    // written.
    return !file.empty() && DataSet_WriteFile(root, "DATA\\EDIFICES\\" + name, file);
}

// The building's frames and its work site's, both from the building's anchor.
static bool WriteBuildingAndSite(const std::string& root, const std::string& name,
                                 const std::string& siteName,
                                 const std::vector<AnmPicture>& building, int siteFrames,
                                 TownSetAnchor anchor)
{
    // building must hold at least one frame, since its frame 0 is the template for every site
    // frame.
    std::vector<AnmPicture> site;
    for (int f = 0; f < siteFrames; ++f)
        site.push_back(TownSet_WorkSitePicture(building[0], f, siteFrames));
    return WriteAnimation(root, name, building, anchor.x, anchor.y) &&
           WriteAnimation(root, siteName, site, anchor.x, anchor.y);
}

static bool WriteBuildings(const std::string& root)
{
    // The names follow orientation 0 to 3 as north, east, south, west; drydock sites take the CS
    // prefix and house sites MG.
    static const char* const Drydocks[4] = {"CSN", "CSE", "CSS", "CSW"};
    static const char* const Houses[4] = {"Level_n", "Level_e", "Level_s", "Level_w"};
    static const char* const Sites[4] = {"N", "E", "S", "W"};
    bool ok = true;
    for (int o = 0; o < 4; ++o) {
        std::vector<AnmPicture> drydock, house;
        for (int f = 0; f < TOWNSET_BUILDING_FRAMES; ++f) {
            drydock.push_back(TownSet_DrydockPicture(o, f));
            house.push_back(TownSet_HousePicture(o, f));
        }
        ok &= WriteBuildingAndSite(root, std::string(Drydocks[o]) + ".ANM",
                                   std::string("CS") + Sites[o] + "_CONS.ANM", drydock,
                                   TOWNSET_DRYDOCK_SITE_FRAMES, TownSet_Anchor(BUILDING_DRYDOCK));
        ok &= WriteBuildingAndSite(root, std::string(Houses[o]) + ".ANM",
                                   std::string("MG") + Sites[o] + "_CONS.ANM", house,
                                   TOWNSET_HOUSE_SITE_FRAMES, TownSet_Anchor(BUILDING_HOUSE));
    }
    std::vector<AnmPicture> tower, fort;
    for (int f = 0; f < TOWNSET_BUILDING_FRAMES; ++f) {
        tower.push_back(TownSet_LighthousePicture(f));
        fort.push_back(TownSet_FortressPicture(f));
    }
    ok &= WriteBuildingAndSite(root, "PHARE.ANM", "Pha_Cons.ANM", tower,
                               TOWNSET_LIGHTHOUSE_SITE_FRAMES, TownSet_Anchor(BUILDING_LIGHTHOUSE));
    ok &= WriteBuildingAndSite(root, "FORT.ANM", "FORT_CON.ANM", fort,
                               TOWNSET_FORTRESS_SITE_FRAMES, TownSet_Anchor(BUILDING_FORTRESS));
    // The selection bar is written as uncompressed 16-bit true colour.
    ok &= DataSet_WriteFile(root, "DATA\\EDIFICES\\Bat_sel.tga",
                            TgaWriter_Write(TownSet_SelectionPicture(), TGA_WRITE_TRUE_COLOUR));
    return ok;
}

TgaPicture TownSet_SelectionPicture()
{
    enum : int { W = 8, H = 60 };
    TgaPicture picture;
    picture.width = W;
    picture.height = H;
    picture.bitsPerPixel = 16;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Columns 0, 2 and 7 and rows 0, 16, 58 and 59 take the frame colour.
            bool frame = x == 0 || x == W - 1 || y == 0 || y == H - 1 || x == 2 || x == 7 ||
                         y == 16 || y == 58;
            uint16_t c = frame ? 0x0842 : 0x7C1F;
            // The low byte goes first, matching the little-endian words TgaPicture expects, giving
            // 8*60*2 = 960 bytes as Fits requires.
            picture.pixels.push_back(static_cast<uint8_t>(c & 0xFF));
            picture.pixels.push_back(static_cast<uint8_t>(c >> 8));
        }
    return picture;
}

bool TownSet_Generate(const std::string& root)
{
    bool ok = IniWriter_Write(root, "DATA\\CRK\\TOWNS.CRK", TownSet_TownsDocument());
    ok &= WriteBuildings(root);
    std::vector<AnmPicture> flag;
    for (int f = 0; f < TOWNSET_FLAG_FRAMES; ++f)
        flag.push_back(TownSet_FlagPicture(f));
    // The flag's hotspot is the foot of the pole at (0, 23); trading posts use (0, 0).
    Bytes flagFile = AnmWriter_PicturesFile(flag, 0, FLAG_H - 1);
    ok &= !flagFile.empty() && DataSet_WriteFile(root, "DATA\\Drapo.ANM", flagFile);
    static const char Sides[4] = {'n', 'e', 's', 'w'};
    for (int o = 0; o < 4; ++o) {
        std::vector<AnmPicture> post;
        for (int f = 0; f < TOWNSET_POST_FRAMES; ++f)
            post.push_back(TownSet_PostPicture(o, f));
        Bytes file = AnmWriter_PicturesFile(post, 0, 0);
        ok &= !file.empty() &&
              DataSet_WriteFile(root, std::string("DATA\\EDIFICES\\ANICpt_") + Sides[o] + ".ANM",
                                file);
    }
    return ok;
}

// The same three numbers as the HOUSE section's MENNUMBER_fLEVEL; the two are kept separately, so
// a change to one does not reach the other.
const int TownSet_HouseMen[3] = {20, 35, 50};
