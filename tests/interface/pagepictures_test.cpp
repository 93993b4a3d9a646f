// Pictures of the data set that stand for something on their pages: the
// pirates' flag of the engagement panel, the shipyard's repair pictures,
// the people and items aboard on the hold page's oval board, and the scenes
// of the campaign's result screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/support/datapicture.h"
#include "tests/support/drawncheck.h"
#include "tools/missionset.h"

namespace {

const u16 Key = 0x7C1F;

using Picture = DataPicture;

Picture Load(const std::string& relative)
{
    return DataPicture_Load(ZZ_GAME_DIR, relative);
}

Picture Board(const std::string& name)
{
    return Load("DATA\\Board\\" + name + ".TGA");
}

int Channel(u16 c, int shift)
{
    return c >> shift & 31;
}

// The colours of an area, by count.
std::map<u16, int> Colours(const Picture& p, int x0, int y0, int w, int h)
{
    std::map<u16, int> counts;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (p.at(x, y) != Key)
                ++counts[p.at(x, y)];
    return counts;
}

int Commonest(const std::map<u16, int>& counts)
{
    int most = 0;
    for (auto& [colour, count] : counts)
        most = std::max(most, count);
    return most;
}

int Total(const std::map<u16, int>& counts)
{
    int total = 0;
    for (auto& [colour, count] : counts)
        total += count;
    return total;
}

// A picture rather than a plate with a word on it or an empty frame: many
// colours, none of them over half of it, and (unless it may be a grey
// scene) most of it not grey.
void ExpectADrawing(const Picture& p, int x0, int y0, int w, int h, int leastColours, bool mayBeGrey = false)
{
    std::map<u16, int> counts = Colours(p, x0, y0, w, h);
    int total = Total(counts);
    ASSERT_GT(total, 0);
    EXPECT_GE(static_cast<int>(counts.size()), leastColours) << "too few colours";
    EXPECT_LT(Commonest(counts) * 2, total) << "one colour covers half of it";
    int tinted = 0;
    for (auto& [colour, count] : counts) {
        int r = Channel(colour, 10), g = Channel(colour, 5), b = Channel(colour, 0);
        tinted += std::max({r, g, b}) - std::min({r, g, b}) >= 4 ? count : 0;
    }
    if (!mayBeGrey) {
        EXPECT_GE(tinted * 2, total) << "mostly grey";
    }
}

}  // namespace

// The pirates' flag: a skull with its two eyes (holes of the cloth inside
// the bone) over bones crossed under it from side to side, not a blob.
TEST(PagePictures, ThePiratesFlagShowsASkullOverCrossedBones)
{
    Picture flag = Board("W5PPIRA");
    ASSERT_FALSE(flag.pixels.empty());
    const int w = flag.width, h = flag.height;
    u16 cloth = drawncheck::Body(flag.pixels, Key);
    std::vector<bool> bone(flag.pixels.size());
    int bones = 0;
    for (size_t i = 0; i < flag.pixels.size(); ++i)
        bones += bone[i] = drawncheck::Contrast(flag.pixels[i], cloth) >= 3.0;
    EXPECT_GE(bones * 100, w * h * 10) << "no emblem";
    EXPECT_LE(bones * 100, w * h * 45) << "a blob";
    // The holes: cloth that does not reach the flag's edge through the cloth.
    std::vector<int> region(flag.pixels.size(), -1);
    std::vector<int> sizes;
    std::vector<bool> open;
    for (int start = 0; start < w * h; ++start) {
        if (bone[start] || region[start] >= 0)
            continue;
        int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        open.push_back(false);
        std::vector<int> todo = {start};
        region[start] = id;
        while (!todo.empty()) {
            int i = todo.back();
            todo.pop_back();
            ++sizes[id];
            int x = i % w, y = i / w;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                open[id] = true;
            for (int n : {x > 0 ? i - 1 : -1, x < w - 1 ? i + 1 : -1, y > 0 ? i - w : -1, y < h - 1 ? i + w : -1})
                if (n >= 0 && !bone[n] && region[n] < 0) {
                    region[n] = id;
                    todo.push_back(n);
                }
        }
    }
    int eyes = 0;
    for (size_t id = 0; id < sizes.size(); ++id)
        eyes += !open[id] && sizes[id] >= 3;
    EXPECT_GE(eyes, 2) << "a skull has two eyes";
    // The bones: bone in the lower half near both sides and in the middle.
    auto boneIn = [&](int x0, int x1) {
        for (int y = h / 2; y < h; ++y)
            for (int x = x0; x < x1; ++x)
                if (bone[static_cast<size_t>(y * w + x)])
                    return true;
        return false;
    };
    EXPECT_TRUE(boneIn(0, w / 4)) << "no bone on the left";
    EXPECT_TRUE(boneIn(w * 3 / 4, w)) << "no bone on the right";
    EXPECT_TRUE(boneIn(w * 3 / 8, w * 5 / 8)) << "the bones do not cross";
}

// The shipyard's repair pictures, the hull's and the sails': drawings of
// the work, two different ones.
TEST(PagePictures, TheRepairPicturesAreDrawingsOfTheWork)
{
    Picture hull = Board("W2VIGCOQ"), sails = Board("W2VIGVOI");
    ASSERT_FALSE(hull.pixels.empty());
    ASSERT_FALSE(sails.pixels.empty());
    for (const Picture* p : {&hull, &sails}) {
        SCOPED_TRACE(p == &hull ? "hull" : "sails");
        ExpectADrawing(*p, 0, 0, p->width, p->height, 12);
    }
    EXPECT_NE(hull.pixels, sails.pixels);
}

// The hold page redraws the oval board under the person or item it shows,
// then draws the picture on it, both at one place: every pixel a picture
// of the people or items aboard draws lies on the board (and inside its
// rim), so paging from one to the next leaves nothing of the one before.
TEST(PagePictures, ThePeopleAndItemsAboardLieInsideTheBoardUnderThem)
{
    std::vector<std::string> aboard = {"W2xHPIRN.TGA", "W2XPRISP.TGA", "ENG\\W2XBATON.TGA",
                                       std::string("ENG\\") + MISSIONSET_VIEW_ITEM_STAMP};
    for (const char* n : {"AN", "FN", "PN", "EN", "HN"})
        aboard.push_back(std::string("W2xVSP") + n + ".TGA");
    for (const char* n : {"AN", "FN", "PN", "EN", "HN", "MN"})
        aboard.push_back(std::string("W2xCAP") + n + ".TGA");
    for (const char* boardName : {"W2PERSOS", "W2MARCHA"}) {
        Picture board = Board(boardName);
        ASSERT_FALSE(board.pixels.empty()) << boardName;
        // The rim: the board's darkest colour.
        u16 rim = 0;
        double darkest = 2;
        for (u16 c : board.pixels)
            if (c != Key && drawncheck::Luminance(c) < darkest) {
                darkest = drawncheck::Luminance(c);
                rim = c;
            }
        for (const std::string& name : aboard) {
            SCOPED_TRACE(std::string(boardName) + " under " + name);
            Picture p = Load("DATA\\Board\\" + name);
            ASSERT_FALSE(p.pixels.empty());
            ASSERT_EQ(p.width, board.width);
            ASSERT_EQ(p.height, board.height);
            int outside = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    if (p.at(x, y) != Key && (board.at(x, y) == Key || board.at(x, y) == rim)) {
                        if (outside++ == 0) {
                            firstX = x;
                            firstY = y;
                        }
                    }
            EXPECT_EQ(outside, 0) << "first at " << firstX << "," << firstY;
        }
    }
}

// The campaign's result screens show, in the frame under their title, a
// scene of what happened: the victory's and the defeat's (a storm's greys
// may fill it) are pictures, and not one picture.
TEST(PagePictures, TheVictoryAndDefeatFramesHoldAScene)
{
    const int x0 = 152, y0 = 152, w = 496, h = 256;   // inside the frame's border
    Picture victory = Load("DATA\\Ecrans\\Gagne.TGA"), defeat = Load("DATA\\Ecrans\\Perdu.TGA");
    for (const Picture* p : {&victory, &defeat}) {
        SCOPED_TRACE(p == &victory ? "victory" : "defeat");
        ASSERT_GE(p->width, x0 + w);
        ASSERT_GE(p->height, y0 + h);
        ExpectADrawing(*p, x0, y0, w, h, 24, true);
    }
    int differ = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            differ += victory.at(x, y) != defeat.at(x, y);
    EXPECT_GE(differ * 2, w * h) << "the two scenes are alike";
}
