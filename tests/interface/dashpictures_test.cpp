// The dashboard's pictures as the data set holds them: every button of a
// strip, and every goods icon, wears a mark of its own, the panel with no
// boat selected is a plain board, and no picture is a stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/file.h"
#include "engine/ourmem.h"
#include "tests/support/drawncheck.h"
#include "tests/support/testkit.h"
#include "tools/dataset.h"
#include "tools/dashset.h"

namespace {

const u16 Key = 0x7C1F;

struct Picture {
    std::string name;
    i32 width = 0, height = 0;
    std::vector<u16> pixels;
};

Picture Load(const std::string& root, const std::string& relative)
{
    Picture p;
    p.name = relative;
    u16* pixels = File_LoadPicture(DataSet_HostPath(root, "DATA\\Board\\" + relative + ".TGA").c_str(),
                                   &p.width, &p.height);
    if (pixels) {
        p.pixels.assign(pixels, pixels + p.width * p.height);
        OurMem_Free(&pixels, ERR_MEM_FREE);
    }
    return p;
}

using drawncheck::Contrast;

// The pixels that stand out from the picture's body (its commonest colour
// but the key) at a contrast of 3 or more: its mark.
std::vector<bool> Mark(const Picture& p)
{
    std::map<u16, int> counts;
    for (u16 c : p.pixels)
        if (c != Key)
            ++counts[c];
    u16 body = counts.empty() ? 0 : std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                        return a.second < b.second;
                                    })->first;
    std::vector<bool> mark;
    for (u16 c : p.pixels)
        mark.push_back(c != Key && Contrast(c, body) >= 3.0);
    return mark;
}

int Opaque(const Picture& p)
{
    return static_cast<int>(std::count_if(p.pixels.begin(), p.pixels.end(), [](u16 c) { return c != Key; }));
}

// Each test its own copy: ctest runs the tests of a suite side by side.
class DashPictures : public testing::Test {
protected:
    void SetUp() override
    {
        root = TestKit_FreshDir(std::string("dash_pictures_") +
                                testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(DashSet_Generate(root));
    }
    std::string root;
};

}  // namespace

// Each strip as the player sees it lined up, in its normal and disabled
// looks: every picture has a mark covering 3 % of it or more, and no two
// marks of a strip are alike. The towns button carries the word the panel
// writes on it (and shares its picture with the page tabs), so it needs no
// mark, only a picture of its own in its strip.
TEST_F(DashPictures, EveryButtonOfAStripWearsAMarkOfItsOwn)
{
    const std::string eng = "ENG\\";
    struct Strip {
        const char* name;
        std::vector<std::string> pictures;
    } strips[] = {
        {"top strip", {"W1CANONN", "W1ETATN", "W1CALESN"}},
        {"top strip, disabled", {"W1CANOND", "W1ETATD", "W1CALESD"}},
        {"site strip, dock town", {"W3BOATN", "W3COMPTN", "W3TRSFN", "W3COMMN"}},
        {"site strip, merchant port", {"W3BOATN", "W3ESPION", "W3TRSFN", "W3COMMN"}},
        {"site strip, lair", {"W3BOATN", "W3COMPTN", "W3TRSFN", "W3REPERN"}},
        {"site strip, disabled", {"W3BOATD", "W3COMPTD", "W3TRSFD", "W3COMMD", "W3REPERD"}},
        {"bottom zone", {"W4MISSIN", "W4SELECN", "W4MESSAN", "WGBTLONN"}},
        {"goods icons",
         {eng + "W2XHOMME", eng + "W2XCANON", eng + "W2XMUNIT", eng + "W2XFRET1", eng + "W2XFRET2",
          eng + "W2XFRET3", eng + "W2XPREC1", eng + "W2XPREC2", eng + "W2XPREC3", eng + "W2XOR",
          eng + "W2XTOUT1"}},
        {"shot kinds", {"W2BOUL1N", "W2BOUL2N", "W2BOUL3N", "W2BOUL4N"}},
        {"resupply thresholds", {"W2_B025N", "W2_B050N", "W2_B075N", "W2_B100N"}},
        {"sail levels", {"W2_C000N", "W2_C050N", "W2_C100N"}},
        {"boat arrows", {"W2SAROLN", "W2SARORN"}},
        {"transfer arrows", {"W2TRSFLN", "W2TRSFRN", "W2TRSFhN", "W2TRSFbN"}},
        {"town list arrows", {"W5PAYSLN", "W5PAYSRN", "W5VILLHN", "W5VILLBN"}},
    };
    for (const Strip& strip : strips) {
        SCOPED_TRACE(strip.name);
        std::vector<Picture> pictures;
        for (const std::string& name : strip.pictures) {
            pictures.push_back(Load(root, name));
            ASSERT_FALSE(pictures.back().pixels.empty()) << name;
        }
        for (size_t i = 0; i < pictures.size(); ++i) {
            std::vector<bool> mark = Mark(pictures[i]);
            int marked = static_cast<int>(std::count(mark.begin(), mark.end(), true));
            if (pictures[i].name.rfind("WGBTLON", 0) != 0) {
                EXPECT_GE(marked * 100, Opaque(pictures[i]) * 3) << pictures[i].name << " has no mark";
            }
            for (size_t j = 0; j < i; ++j) {
                EXPECT_NE(pictures[i].pixels, pictures[j].pixels) << pictures[i].name << " " << pictures[j].name;
                if (marked > 0) {
                    EXPECT_NE(mark, Mark(pictures[j])) << pictures[i].name << " and " << pictures[j].name
                                                       << " wear one mark";
                }
            }
        }
    }
}

// The overview page with no boat selected shows the nation's picture: a
// board of few colour changes, not a pattern of stripes. Along a row the
// colour hardly changes; down a column it changes at the seams between the
// planks only (every 17 rows, a change in and a change out: some 12 %),
// never at rows a few pixels apart.
TEST_F(DashPictures, ThePanelWithNoBoatSelectedIsAPlainBoard)
{
    for (const char* name : {"W2ANGLET", "W2FRANCE", "W2PORTUG", "W2ESPAGN", "W2HOLLAN"}) {
        Picture p = Load(root, name);
        ASSERT_EQ(p.width, 192) << name;
        auto at = [&](i32 x, i32 y) { return p.pixels[static_cast<size_t>(y * p.width + x)]; };
        int along = 0, alongPairs = 0, down = 0, downPairs = 0;
        for (i32 y = 0; y < p.height; ++y)
            for (i32 x = 1; x < p.width; ++x, ++alongPairs)
                along += at(x, y) != at(x - 1, y);
        for (i32 x = 0; x < p.width; ++x)
            for (i32 y = 1; y < p.height; ++y, ++downPairs)
                down += at(x, y) != at(x, y - 1);
        EXPECT_LT(along * 100, alongPairs * 3) << name << ": " << along << " changes along the rows";
        EXPECT_LT(down * 100, downPairs * 15) << name << ": " << down << " changes down the columns";
    }
}

// Every other picture the panel shows: the tiles and the plates the pages
// write on are plain wood or parchment with a rim or seams, never stripes
// nor one flat colour; the pictures and buttons that carry no text of the
// panel's show their drawing or word at a contrast of 3 over 3 % of them.
TEST_F(DashPictures, EveryTileAndPlateIsPlainAndEveryOtherPictureShowsItsDrawing)
{
    const char* const plates[] = {
        "BACKW1",   "BACKW2",  "BACKW3",   "BACKW4",   "W2JAUGE",  "W2NAME1",  "W2NAME2",
        "W2TYPE",   "W2PRICE", "W2CARACT", "W2COMPSR", "W2BOATDS", "W2QTYSR",  "W2QTYDS",
        "W2ETIQUE", "W2JAUGHT", "W2JAUGBA", "W5PAYS",  "W5VILLEN", "W5FONDHT", "W5FONDBS",
        "W2MARCHA", "W2PERSOS", "W2CANJGE", "W2JGVERT", "W2ACTION", "W5ACHATN", "W5VENTEN",
    };
    for (const char* name : plates) {
        Picture p = Load(root, name);
        ASSERT_FALSE(p.pixels.empty()) << name;
        EXPECT_LT(drawncheck::Changes(p.pixels, p.width, p.height), 8.0) << name << " is striped";
        EXPECT_GE(drawncheck::MarkShare(p.pixels, Key, 1.2), 3.0) << name << " is one flat colour";
    }
    const char* const drawn[] = {
        "W2ETAVOI", "W2ETACOQ", "W2ETAMOR", "W2BTPAYN", "W2BCANLN", "W2BCANRN", "W2BCANTN",
        "W2VOILE1", "W2VOILE2", "W2VOILE3", "W5FLECHN", "W5FLECHL", "W5FLECHD", "AGRES1",
        "AGRES2", "W2TRBOAT", "W2TRISLE", "W5MARCHA", "SMAL_ANG", "SMAL_FRA", "SMAL_POR",
        "SMAL_ESP", "SMAL_HOL", "SMAL_MAR", "SMAL_PIR", "SMAL_VID", "W5PANGL", "W5PFRAN",
        "W5PPORT", "W5PESPA", "W5PHOLLA", "W5PMARCH", "W5PPIRA",
    };
    for (const char* name : drawn) {
        Picture p = Load(root, name);
        ASSERT_FALSE(p.pixels.empty()) << name;
        // The key shows through the outside of an oval only, never a hole
        // in a drawing.
        int x = p.width / 2;
        for (int y = p.height / 4; y < p.height * 3 / 4; ++y)
            EXPECT_NE(p.pixels[static_cast<size_t>(y * p.width + x)], Key) << name << " at " << x << "," << y;
        EXPECT_GE(drawncheck::MarkShare(p.pixels, Key, 3.0), 3.0) << name << " shows no drawing";
    }
    // Facing guns, flags and the lit and unlit looks are told apart.
    for (auto [a, b] : {std::pair{"W2BCANLN", "W2BCANRN"}, {"SMAL_ANG", "SMAL_FRA"}, {"W5FLECHN", "W5FLECHD"},
                        {"AGRES1", "AGRES2"}, {"W2COMPSR", "W2BOATDS"}})
        EXPECT_TRUE(Load(root, a).pixels != Load(root, b).pixels) << a << " and " << b << " are one picture";
}
