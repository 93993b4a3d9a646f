#include "tools/dashset.h"

#include <cstdint>
#include <map>

#include "interface/dashmotifs.h"
#include "tools/dataset.h"
#include "tools/tgawriter.h"

namespace {

const uint16_t KEY = 0x7C1F;
const uint16_t Reserved[] = {0x0000, 0x7FFF, 0x668B, 0x49C8, 0x7F60, 0x7F6E, 0x3526, 0x1400,
                             0x7FFA, 0x6F33, 0x7FD3, 0x3503, 0x03E0, 0x7DE0, 0x7C00, KEY};

struct Size {
    int w, h;
};

const std::map<std::string, Size>& Sizes()
{
    static const std::map<std::string, Size> sizes = [] {
        std::map<std::string, Size> s;
        auto put = [&s](std::initializer_list<const char*> names, int w, int h) {
            for (const char* n : names)
                s[n] = {w, h};
        };
        put({"BACKW1", "BACKW2", "BACKW3", "BACKW4"}, 32, 32);
        put({"W2ANGLET", "W2FRANCE", "W2PORTUG", "W2ESPAGN", "W2HOLLAN"}, 192, 170);
        put({"W1CANON", "W1ETAT", "W1CALES"}, 44, 28);
        put({"W2JAUGE"}, 106, 16);
        put({"W2NAME1", "W2NAME2"}, 192, 20);
        put({"W2ETAVOI", "W2ETACOQ", "W2ETAMOR"}, 78, 102);
        put({"W2TYPE"}, 160, 18);
        put({"W3BOAT", "W3COMPT", "W3TRSF", "W3COMM", "W3REPER", "W3ESPIO"}, 46, 40);
        put({"WGBTLON"}, 94, 22);
        put({"W2BTPAY"}, 48, 30);
        put({"W2PRICE"}, 114, 22);
        put({"W2SAROL", "W2SAROR"}, 18, 20);
        put({"W2BAROL", "W2BAROR", "W2BAR2L", "W2BAR2R"}, 32, 40);
        put({"W2CARACT"}, 166, 94);
        put({"W2COMPSR", "W2BOATDS"}, 52, 56);
        put({"W2QTYSR", "W2QTYDS"}, 56, 18);
        put({"W2ETIQUE"}, 110, 20);
        put({"W2TRSFL", "W2TRSFR"}, 44, 28);
        put({"W2TRSFh", "W2TRSFb"}, 44, 24);
        put({"W2XHOMME", "W2XCANON", "W2XMUNIT", "W2XFRET1", "W2XFRET2", "W2XFRET3", "W2XPREC1",
             "W2XPREC2", "W2XPREC3", "W2XOR", "W2XTOUT1"},
            90, 70);
        put({"W2JAUGHT", "W2JAUGBA"}, 66, 22);
        put({"SMAL_ANG", "SMAL_FRA", "SMAL_POR", "SMAL_ESP", "SMAL_HOL", "SMAL_MAR", "SMAL_PIR",
             "SMAL_VID"},
            28, 28);
        put({"W2TRBOAT", "W2TRISLE"}, 118, 60);
        put({"W4MISSI", "W4SELEC", "W4MESSA"}, 64, 29);
        put({"W2BOUL1", "W2BOUL2", "W2BOUL3", "W2BOUL4"}, 32, 24);
        put({"W2_B025", "W2_B050", "W2_B075", "W2_B100"}, 36, 28);
        put({"W2_C000", "W2_C050", "W2_C100"}, 48, 30);
        put({"W5PAYS"}, 118, 18);
        put({"W5PAYSL", "W5PAYSR"}, 22, 16);
        put({"W5VILLB", "W5VILLH"}, 22, 26);
        put({"W2VOILE1", "W2VOILE2", "W2VOILE3"}, 76, 72);
        put({"W2BCANL", "W2BCANR", "W2BCANT"}, 32, 32);
        put({"W5ACHAT", "W5VENTE"}, 94, 18);
        put({"W5BAROL", "W5BAROR"}, 30, 40);
        put({"W5PANGL", "W5PFRAN", "W5PPORT", "W5PESPA", "W5PHOLLA", "W5PMARCH", "W5PPIRA"}, 20,
            16);
        put({"W5VILLE"}, 162, 30);
        put({"W5FONDHT"}, 192, 130);
        put({"W5FONDBS"}, 192, 128);
        put({"W5MARCHA"}, 90, 76);
        put({"W2MARCHA", "W2PERSOS"}, 90, 70);
        put({"W2CANJGE", "W2JGVERT"}, 6, 62);
        put({"W5FLECHN", "W5FLECHL", "W5FLECHD"}, 16, 16);
        put({"W2ACTION"}, 94, 20);
        put({"AGRES1", "AGRES2"}, 20, 14);
        return s;
    }();
    return sizes;
}

uint32_t Hash(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

int Channel(uint16_t c, int shift)
{
    return (c >> shift) & 31;
}

uint16_t Compose(int r, int g, int b)
{
    auto clamp = [](int v) { return v < 0 ? 0 : v > 31 ? 31 : v; };
    return Rgb555(clamp(r), clamp(g), clamp(b));
}

// A colour no page draws with: nudged by one step of blue until it is free.
uint16_t Free(uint16_t colour)
{
    while (DashSet_IsReservedColour(colour))
        colour = static_cast<uint16_t>((colour & ~31u) | ((colour + 1) & 31u));
    return colour;
}

// The button states: disabled grey, lit lighter, normal plain, pressed darker.
uint16_t Variant(uint16_t c, char suffix)
{
    int r = Channel(c, 10), g = Channel(c, 5), b = Channel(c, 0);
    switch (suffix) {
    case 'D': {
        int grey = (r + g + b) / 3;
        return Free(Compose(grey, grey, grey));
    }
    case 'L': return Free(Compose(r + 6, g + 6, b + 6));
    case 'P': return Free(Compose(r - 6, g - 6, b - 6));
    default: return Free(c);
    }
}

}  // namespace

bool DashSet_IsReservedColour(uint16_t colour)
{
    for (uint16_t r : Reserved)
        if (colour == r)
            return true;
    return false;
}

void DashSet_Size(const std::string& base, int* width, int* height)
{
    auto found = Sizes().find(base);
    *width = found == Sizes().end() ? 0 : found->second.w;
    *height = found == Sizes().end() ? 0 : found->second.h;
}

Canvas DashSet_Picture(const std::string& base, char suffix, bool keyed)
{
    int w, h;
    DashSet_Size(base, &w, &h);
    uint32_t hash = Hash(base);
    uint16_t body = Compose(8 + int(hash % 16), 6 + int((hash >> 4) % 18), 6 + int((hash >> 9) % 18));
    uint16_t stripe = Compose(Channel(body, 10) + 5, Channel(body, 5) - 4, Channel(body, 0) + 3);
    uint16_t edge = Compose(Channel(body, 10) / 2, Channel(body, 5) / 2, Channel(body, 0) / 2 + 1);
    body = Variant(body, suffix);
    stripe = Variant(stripe, suffix);
    edge = Variant(edge, suffix);
    Canvas canvas(w, h, body);
    int period = 4 + int((hash >> 13) % 5);
    int slope = (hash >> 17) & 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (((slope ? x + y : x - y + 1000) / period) % 2 == 0)
                canvas.Set(x, y, stripe);
    if (w > 4 && h > 4)
        canvas.Frame(0, 0, w, h, 1, edge);
    if (keyed) {
        // An opaque oval body on the key colour.
        double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double dx = (x - cx) / (w / 2.0), dy = (y - cy) / (h / 2.0);
                if (dx * dx + dy * dy > 1.0)
                    canvas.Set(x, y, KEY);
            }
    }
    return canvas;
}

namespace {

bool Write(const std::string& root, const std::string& relative, const Canvas& canvas)
{
    Bytes file = TgaWriter_Write(canvas.Picture(), TGA_WRITE_TRUE_COLOUR);
    return !file.empty() && DataSet_WriteFile(root, relative, file);
}

Canvas EdgePicture()
{
    Canvas canvas(8, 600, KEY);
    canvas.Fill(4, 0, 4, 600, 0x2D4A);
    for (int y = 0; y < 600; y += 6)
        canvas.Set(5, y, 0x3DAE);
    return canvas;
}

// A parchment: warm body, darker rim, keyed corners.
Canvas Parchment(int w, int h)
{
    Canvas canvas(w, h, 0x6F17);
    canvas.Frame(0, 0, w, h, 2, 0x5A8E);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i <= c; ++i) {
            canvas.Set(c - i, i, KEY);
            canvas.Set(w - 1 - c + i, i, KEY);
            canvas.Set(c - i, h - 1 - i, KEY);
            canvas.Set(w - 1 - c + i, h - 1 - i, KEY);
        }
    return canvas;
}

}  // namespace

bool DashSet_Generate(const std::string& root)
{
    bool ok = true;
    const std::string board = "DATA\\Board\\", local = "DATA\\Board\\ENG\\";
    for (const char* nation : DashNationPictures)
        ok &= Write(root, board + nation + ".TGA", DashSet_Picture(nation, 0, false));
    for (const DashMotifGroup& group : DashMotifGroups) {
        const std::string folder = group.localised ? local : board;
        if (!group.suffixes[0]) {
            ok &= Write(root, folder + group.name + ".TGA",
                        DashSet_Picture(group.name, 0, group.keyed != 0));
            continue;
        }
        for (const char* s = group.suffixes; *s; ++s)
            ok &= Write(root, folder + group.name + *s + ".TGA",
                        DashSet_Picture(group.name, *s, group.keyed != 0));
    }
    ok &= Write(root, "DATA\\IntF.TGA", EdgePicture());
    ok &= Write(root, "DATA\\PARCHMNT\\Nomvilsm.tga", Parchment(126, 30));
    ok &= Write(root, "DATA\\PARCHMNT\\Nomvilbi.tga", Parchment(188, 30));
    return ok;
}
