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

TgaPicture RepairPicture(bool hull)
{
    TgaPicture picture = Blank(DASHPAGESET_BOAT_W, DASHPAGESET_BOAT_H, hull ? 0x4A52 : 0x6739);
    if (hull)
        Fill(picture, 10, 40, 58, 16, 0x2D05);
    else
        Fill(picture, 24, 10, 30, 40, 0x7FFF);
    Label(picture, hull ? "HULL" : "SAILS", 60, 0x0000);
    return picture;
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
