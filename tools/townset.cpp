#include "tools/townset.h"

#include <cmath>

static const char* const CapacityKeys[10] = {
    "CTU_MEN",          "CTU_CANONS",       "CTU_CANBALLS", "CTU_MERCHANDISE", "CTU_MERCHANDISE1",
    "CTU_MERCHANDISE2", "CTU_PRECIOUS",     "CTU_PRECIOUS1", "CTU_PRECIOUS2",  "CTU_GOLD"};

// Ordinary towns hold less than the merchants' ports and the lairs.
static const int Capacities[2][10] = {
    {400, 120, 800, 600, 550, 500, 300, 250, 200, 20000},
    {900, 220, 1500, 1200, 1100, 1000, 700, 650, 600, 50000},
};

int TownSet_Capacity(int repair, int goods)
{
    return goods >= 1 && goods <= 10 ? Capacities[repair ? 1 : 0][goods - 1] : 0;
}

IniDocument TownSet_TownsDocument()
{
    IniDocument document = {{"MAXCTUTOWN", {}}, {"MAXCTUREPAIRE", {}}};
    for (int s = 0; s < 2; ++s)
        for (int g = 0; g < 10; ++g)
            document[s].entries.push_back({CapacityKeys[g], std::to_string(Capacities[s][g])});
    return document;
}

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
    for (int y = 0; y < FLAG_H; ++y)
        Put(&picture, 0, y, POLE_INDEX);
    for (int x = 1; x <= CLOTH_W; ++x) {
        double wave = std::sin((x + frame * 3) * 0.7);
        int lift = static_cast<int>(std::lround(wave * x / 6.0));
        for (int y = 0; y < CLOTH_H; ++y) {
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
    for (int y = 10; y < POST_H; ++y)
        for (int x = 4; x < POST_W - 4; ++x)
            Put(&picture, x, y, 40 + (x + y) % 8);   // the walls
    // The awning on the side that faces the harbour, its hem stirring.
    for (int i = 0; i < POST_W - 8; ++i) {
        int hem = (i + frame) % 4 == 0 ? 1 : 0;
        for (int d = 0; d < 4 + hem; ++d) {
            int along = 4 + i;
            switch (orientation & 3) {
            case 0: Put(&picture, along, 6 + d, 90 + i % 2 * 20); break;
            case 1: Put(&picture, POST_W - 1 - d, 10 + i * 22 / (POST_W - 8), 90); break;
            case 2: Put(&picture, along, POST_H - 1 - d, 90 + i % 2 * 20); break;
            default: Put(&picture, d, 10 + i * 22 / (POST_W - 8), 110); break;
            }
        }
    }
    return picture;
}

static Bytes AnimationFile(const std::vector<AnmPicture>& pictures, int hotX, int hotY)
{
    std::vector<AnmWriterFrame> frames;
    for (const AnmPicture& picture : pictures) {
        AnmWriterFrame frame;
        if (!AnmWriter_Frame(picture, hotX, hotY, &frame))
            return {};
        frames.push_back(frame);
    }
    return AnmWriter_File(frames);
}

bool TownSet_Generate(const std::string& root)
{
    bool ok = IniWriter_Write(root, "DATA\\CRK\\TOWNS.CRK", TownSet_TownsDocument());
    std::vector<AnmPicture> flag;
    for (int f = 0; f < TOWNSET_FLAG_FRAMES; ++f)
        flag.push_back(TownSet_FlagPicture(f));
    Bytes flagFile = AnimationFile(flag, 0, FLAG_H - 1);
    ok &= !flagFile.empty() && DataSet_WriteFile(root, "DATA\\Drapo.ANM", flagFile);
    static const char Sides[4] = {'n', 'e', 's', 'w'};
    for (int o = 0; o < 4; ++o) {
        std::vector<AnmPicture> post;
        for (int f = 0; f < TOWNSET_POST_FRAMES; ++f)
            post.push_back(TownSet_PostPicture(o, f));
        Bytes file = AnimationFile(post, 0, 0);
        ok &= !file.empty() &&
              DataSet_WriteFile(root, std::string("DATA\\EDIFICES\\ANICpt_") + Sides[o] + ".ANM",
                                file);
    }
    return ok;
}

const int TownSet_HouseMen[3] = {20, 35, 50};
