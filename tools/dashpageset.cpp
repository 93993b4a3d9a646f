#include "tools/dashpageset.h"

#include "tools/boatset.h"
#include "tools/missionset.h"
#include "tools/pictureset.h"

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
    Label(picture, BoatSetTypes[type].shortName, 2, 0x0010);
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

TgaPicture Portrait(const std::string& label, uint16_t colour)
{
    TgaPicture picture = Blank(DASHPAGESET_PORTRAIT_W, DASHPAGESET_PORTRAIT_H, DASHPAGESET_KEY);
    Fill(picture, 30, 8, 30, 30, colour);    // head
    Fill(picture, 20, 40, 50, 22, colour);   // shoulders
    Label(picture, label, 62, 0x0000);
    return picture;
}

TgaPicture SpyFlag(const std::string& label, uint16_t colour)
{
    TgaPicture picture = Blank(DASHPAGESET_PORTRAIT_W, DASHPAGESET_PORTRAIT_H, DASHPAGESET_KEY);
    Fill(picture, 10, 4, 3, 62, 0x1C82);   // staff
    Fill(picture, 13, 6, 66, 40, colour);
    Label(picture, label, 50, 0x0000);
    return picture;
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
    for (int bar = 0; bar < shownLevel; ++bar)
        Fill(picture, 8 + bar * 22, 20, 16, 36, 0x7FFF);
    if (damaged)
        for (int y = 0; y < DASHPAGESET_BOAT_H; y += 8)
            Fill(picture, 0, y, DASHPAGESET_BOAT_W, 3, 0x7C00);
    std::string name = DashPageSet_BuildingName(kind, shownLevel, damaged);
    Label(picture, name.substr(0, name.size() - 4), 62, 0x0000);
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
    for (int n = 0; n < 5; ++n)
        ok &= Write(root, std::string("W2xVSP") + NationCodes[n] + ".TGA",
                    Portrait(std::string("VSP") + NationCodes[n], NationColours[n]));
    for (int n = 0; n < 6; ++n)
        ok &= Write(root, std::string("W2xCAP") + NationCodes[n] + ".TGA",
                    Portrait(std::string("CAP") + NationCodes[n], NationColours[n]));
    ok &= Write(root, "W2xHPIRN.TGA", Portrait("HPIR", NationColours[6]));
    ok &= Write(root, "W2XPRISP.TGA", Portrait("PRISP", 0x3DEF));
    // Items are pictured in the language's own folder.
    ok &= Write(root, "ENG\\W2XBATON.TGA", Portrait("BATON", 0x4A00));
    ok &= Write(root, std::string("ENG\\") + MISSIONSET_VIEW_ITEM_STAMP, Portrait("GLASS", 0x0210));
    static const char* const SpyCodes[7] = {"AN", "FR", "PO", "ES", "HO", "MA", "PI"};
    for (int n = 0; n < 7; ++n)
        ok &= Write(root, std::string("W2xSAB") + SpyCodes[n] + ".TGA",
                    SpyFlag(std::string("SAB") + SpyCodes[n], NationColours[n]));
    return ok;
}
