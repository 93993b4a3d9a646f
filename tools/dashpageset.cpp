#include "tools/dashpageset.h"

#include "tools/boatset.h"
#include "tools/dashset.h"
#include "tools/missionset.h"
#include "tools/pictureset.h"
#include "tools/portraitset.h"

namespace {

TgaPicture Blank(int width, int height, uint16_t colour)
{
    TgaPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = 16;
    for (int i = 0; i < width * height; ++i) {
        picture.pixels.push_back(static_cast<uint8_t>(colour));
        picture.pixels.push_back(static_cast<uint8_t>(colour >> 8));
    }
    return picture;
}

void Fill(TgaPicture& picture, int x, int y, int w, int h, uint16_t colour)
{
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                continue;
            size_t at = (static_cast<size_t>(py) * picture.width + px) * 2;
            picture.pixels[at] = static_cast<uint8_t>(colour);
            picture.pixels[at + 1] = static_cast<uint8_t>(colour >> 8);
        }
}

void Label(TgaPicture& picture, const std::string& text, int y, uint16_t colour)
{
    int width = PictureSet_TextWidth(text, 1);
    PictureSet_PaintText(picture, (picture.width - width) / 2, y, text, 1, colour);
}

bool Write(const std::string& root, const std::string& name, const TgaPicture& picture)
{
    Bytes file = TgaWriter_Write(picture, TGA_WRITE_TRUE_COLOUR);
    return !file.empty() && DataSet_WriteFile(root, "DATA\\Board\\" + name, file);
}

// A hull under its masts, longer and with more masts for the larger types.
TgaPicture BoatPicture(int type)
{
    TgaPicture picture = Blank(DASHPAGESET_BOAT_W, DASHPAGESET_BOAT_H, DASHPAGESET_KEY);
    int length = 36 + 10 * type;
    int left = (DASHPAGESET_BOAT_W - length) / 2;
    Fill(picture, left, 48, length, 12, 0x2D05);          // hull
    Fill(picture, left + 4, 60, length - 8, 4, 0x1C82);   // keel
    int masts = type + 1;
    for (int m = 0; m < masts; ++m) {
        int x = left + (m + 1) * length / (masts + 1);
        Fill(picture, x, 14, 2, 34, 0x1C82);
        Fill(picture, x - 8, 18, 17, 22, 0x7FDE);          // sail
    }
    Label(picture, BoatSetTypes[type].longName, 2, 0x0010);
    return picture;
}

uint16_t Safe(int r, int g, int b)
{
    return PortraitSet_Safe(Rgb555(r, g, b));
}

// A sky paling toward the horizon at row horizon.
Canvas Sky(int w, int h, int horizon)
{
    Canvas c(w, h, Safe(24, 27, 30));
    for (int y = 0; y < horizon && y < h; ++y)
        c.Fill(0, y, w, 1, Safe(14 + 10 * y / horizon, 19 + 8 * y / horizon, 28 + 2 * y / horizon));
    return c;
}

// The hull's repair: a ship's side on the stocks of a slip, planked in
// strakes, with a breach where the ribs show and a new pale plank half laid
// over it, and the shipwright's mallet.
Canvas HullRepair(int w, int h)
{
    Canvas c = Sky(w, h, 40);
    c.Fill(0, 56, w, h - 56, Safe(13, 10, 6));   // the slip
    for (int x = 0; x < w; x += 9)
        c.Fill(x, 56, 1, h - 56, Safe(9, 7, 4));
    const int deck = 22, keel = 48;
    for (int y = deck; y <= keel; ++y) {
        int left = 5 + (y - deck) / 2, right = w - 4 - (y - deck) * 3 / 4;
        bool seam = (y - deck) % 5 == 0;
        uint16_t strake = seam ? Safe(6, 4, 2) : (y - deck) / 5 % 2 ? Safe(15, 9, 4) : Safe(12, 7, 3);
        c.Fill(left, y, right - left, 1, strake);
    }
    c.Fill(5, deck - 2, w - 9, 2, Safe(22, 16, 8));   // the rail
    c.Fill(28, 30, 18, 12, Safe(4, 3, 2));             // the breach, its ribs
    for (int x = 30; x < 46; x += 4)
        c.Fill(x, 30, 2, 12, Safe(17, 11, 5));
    c.Fill(24, 33, 16, 4, Safe(27, 22, 13));           // the new plank
    c.Fill(24, 33, 16, 1, Safe(30, 26, 17));
    for (int x : {16, 50})                              // the stocks and a prop
        c.Fill(x, keel + 1, 8, 7, Safe(9, 6, 3));
    for (int k = 0; k < 12; ++k)
        c.Fill(62 + k / 2, 44 + k, 2, 1, Safe(9, 6, 3));
    for (int k = 0; k < 16; ++k)                        // the mallet's handle
        c.Fill(52 + k, 16 - k / 2, 2, 2, Safe(19, 12, 5));
    c.Fill(64, 2, 10, 8, Safe(10, 10, 11));           // and its head
    c.Fill(64, 2, 10, 1, Safe(18, 18, 19));
    return c;
}

// The sails' repair: a square sail bent to its yard, a patch stitched over
// a tear, and the sailmaker's needle trailing its thread.
Canvas SailRepair(int w, int h)
{
    Canvas c = Sky(w, h, 60);
    c.Fill(0, 60, w, h - 60, Safe(5, 11, 19));          // the sea
    c.Fill(w / 2 - 1, 0, 3, h, Safe(9, 5, 2));          // the mast
    c.Fill(6, 7, w - 12, 3, Safe(9, 5, 2));             // the yard
    for (int y = 10; y < 56; ++y) {
        int belly = (y - 10) * (56 - y) / 120;
        c.Fill(9 - belly, y, w - 18 + 2 * belly, 1, Safe(28, 27, 23));
    }
    for (int x = 16; x < w - 12; x += 9)                // the cloths' seams
        c.Fill(x, 11, 1, 44, Safe(22, 21, 17));
    c.Fill(42, 22, 18, 16, Safe(21, 18, 12));           // the patch
    for (int k = 0; k < 18; k += 2) {                   // its stitches
        c.Set(42 + k, 22, Safe(5, 4, 3));
        c.Set(42 + k, 37, Safe(5, 4, 3));
    }
    for (int k = 0; k < 16; k += 2) {
        c.Set(42, 22 + k, Safe(5, 4, 3));
        c.Set(59, 22 + k, Safe(5, 4, 3));
    }
    for (int k = 0; k < 10; ++k)                        // a tear still open
        c.Set(20 + k, 40 + (k % 3), Safe(6, 5, 4));
    for (int k = 0; k < 12; ++k)                        // the needle
        c.Set(58 + k, 44 + k / 2, Safe(20, 21, 23));
    for (int k = 0; k < 14; ++k)                        // its thread
        c.Set(58 - k / 3, 44 + k, Safe(24, 5, 4));
    return c;
}

TgaPicture RepairPicture(bool hull)
{
    const int w = DASHPAGESET_BOAT_W, h = DASHPAGESET_BOAT_H;
    return (hull ? HullRepair(w, h) : SailRepair(w, h)).Picture();
}

// The people and items aboard are drawn inside the rim of the oval board
// the hold page puts under them, so that redrawing the board clears every
// pixel of the one shown before.
Canvas InsideTheBoard(Canvas picture)
{
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (!DashSet_InOval(x, y, picture.width, picture.height, DASHSET_OVAL_RIM))
                picture.Set(x, y, DASHPAGESET_KEY);
    return picture;
}

TgaPicture Portrait(PortraitHead head, uint16_t coat, uint16_t trim, bool bars = false)
{
    return InsideTheBoard(
               PortraitSet_Face(DASHPAGESET_PORTRAIT_W, DASHPAGESET_PORTRAIT_H, {head, coat, trim, bars}))
        .Picture();
}

// Each building kind's outline: a hull on its stocks, a tower with its
// lantern, a wall with its battlements, a house under its roof.
void DrawBuilding(TgaPicture& picture, int kind)
{
    const uint16_t dark = 0x1C82, light = 0x6F7B;
    switch (kind & 3) {
    case 0:
        Fill(picture, 12, 40, 54, 10, dark);
        Fill(picture, 18, 50, 42, 5, dark);
        for (int x = 16; x < 64; x += 12)
            Fill(picture, x, 55, 3, 10, dark);
        break;
    case 1:
        Fill(picture, 32, 18, 14, 48, light);
        Fill(picture, 30, 10, 18, 8, 0x7F00);
        Fill(picture, 28, 6, 22, 4, dark);
        break;
    case 2:
        Fill(picture, 8, 30, 62, 36, dark);
        for (int x = 8; x < 70; x += 12)
            Fill(picture, x, 24, 7, 6, dark);
        Fill(picture, 34, 48, 10, 18, 0x0842);
        break;
    default:
        Fill(picture, 16, 34, 46, 32, light);
        for (int j = 0; j < 20; ++j)
            Fill(picture, 16 + j, 34 - j, 46 - 2 * j > 0 ? 46 - 2 * j : 1, 1, 0x5088);
        Fill(picture, 34, 50, 10, 16, dark);
        break;
    }
}

const char* const BuildingStems[4] = {"W2CS", "W2PHAR", "W2FORT", "W2GOUV"};
const char* const NationCodes[7] = {"AN", "FN", "PN", "EN", "HN", "MN", "PI"};
const uint16_t NationColours[7] = {0x7C00, 0x001F, 0x03E0, 0x7FE0, 0x7E00, 0x7FFF, 0x2108};

}  // namespace

uint16_t DashPageSet_BuildingColour(int kind)
{
    static const uint16_t Colours[4] = {0x2D05, 0x6F7B, 0x4210, 0x5A8C};
    return Colours[kind & 3];
}

std::string DashPageSet_BuildingName(int kind, int shownLevel, bool damaged)
{
    return BuildingStems[kind & 3] + std::to_string(shownLevel) + (damaged ? "D.TGA" : "N.TGA");
}

TgaPicture DashPageSet_BuildingPicture(int kind, int shownLevel, bool damaged)
{
    TgaPicture picture = Blank(DASHPAGESET_BOAT_W, DASHPAGESET_BOAT_H, DashPageSet_BuildingColour(kind));
    DrawBuilding(picture, kind);
    for (int bar = 0; bar < shownLevel; ++bar)   // its level, as stars along the top
        Fill(picture, 6 + bar * 10, 4, 6, 6, 0x7FE0);
    if (damaged)
        for (int y = 0; y < DASHPAGESET_BOAT_H; y += 8)
            Fill(picture, 0, y, DASHPAGESET_BOAT_W, 3, 0x7C00);
    return picture;
}

bool DashPageSet_Generate(const std::string& root)
{
    bool ok = true;
    for (int t = 0; t < BOATSET_TYPES; ++t)
        ok &= Write(root, std::string("V_") + BoatSetTypes[t].longName + ".TGA", BoatPicture(t));
    ok &= Write(root, "W2VIGCOQ.TGA", RepairPicture(true));
    ok &= Write(root, "W2VIGVOI.TGA", RepairPicture(false));
    for (int kind = 0; kind < 4; ++kind)
        for (int level = 0; level <= 3; ++level) {
            ok &= Write(root, DashPageSet_BuildingName(kind, level, false),
                        DashPageSet_BuildingPicture(kind, level, false));
            if (kind != 3 && level >= 1)
                ok &= Write(root, DashPageSet_BuildingName(kind, level, true),
                            DashPageSet_BuildingPicture(kind, level, true));
        }
    // Captains: the flagships' for the playable nations, the others' for
    // nations 1 to 6, and the pirates'.
    // The named captains wear gold on their hats, the others silver.
    const uint16_t gold = 0x7EE4, silver = 0x5AD6;
    for (int n = 0; n < 5; ++n)
        ok &= Write(root, std::string("W2xVSP") + NationCodes[n] + ".TGA",
                    Portrait(PORTRAIT_TRICORN, NationColours[n], gold));
    for (int n = 0; n < 6; ++n)
        ok &= Write(root, std::string("W2xCAP") + NationCodes[n] + ".TGA",
                    Portrait(PORTRAIT_TRICORN, NationColours[n], silver));
    ok &= Write(root, "W2xHPIRN.TGA", Portrait(PORTRAIT_BANDANA, NationColours[6], 0x6084));
    ok &= Write(root, "W2XPRISP.TGA", Portrait(PORTRAIT_BARE, 0x3DEF, 0x2D6B, true));
    // Items are pictured in the language's own folder.
    const int w = DASHPAGESET_PORTRAIT_W, h = DASHPAGESET_PORTRAIT_H;
    ok &= Write(root, "ENG\\W2XBATON.TGA", InsideTheBoard(PortraitSet_Baton(w, h)).Picture());
    ok &= Write(root, std::string("ENG\\") + MISSIONSET_VIEW_ITEM_STAMP,
                InsideTheBoard(PortraitSet_Spyglass(w, h)).Picture());
    static const char* const SpyCodes[7] = {"AN", "FR", "PO", "ES", "HO", "MA", "PI"};
    for (int n = 0; n < 7; ++n)
        ok &= Write(root, std::string("W2xSAB") + SpyCodes[n] + ".TGA",
                    PortraitSet_SpyFlag(w, h, NationColours[n]).Picture());
    return ok;
}
