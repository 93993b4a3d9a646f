#include "tools/abopanelset.h"

#include <cstdint>

#include "tools/dataset.h"
#include "tools/portraitset.h"
#include "tools/tgawriter.h"

namespace {

const uint16_t KEY = 0x7C1F;
// Colours the panels' texts and bars draw with: no picture uses them.
const uint16_t Reserved[] = {0x0000, 0x7FFF, 0x668B, 0x7F6E, 20969, 31744, 32224, 992, KEY};

uint32_t Hash(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c)) * 16777619u;
    return h;
}

bool IsReserved(uint16_t colour)
{
    for (uint16_t r : Reserved)
        if (colour == r)
            return true;
    return false;
}

uint16_t Own(uint32_t seed)
{
    uint16_t colour = Rgb555(4 + int(seed % 24), 4 + int((seed >> 5) % 24), 4 + int((seed >> 10) % 24));
    while (IsReserved(colour))
        colour = static_cast<uint16_t>(colour + 1);
    return colour;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

struct Size {
    int w, h;
    bool keyed;   // the outer corners (or an oval's outside) in the key colour
};

Size SizeOf(const std::string& name)
{
    if (name == "wafond")
        return {ABOPANELSET_FOND_W, ABOPANELSET_FOND_H, true};
    if (StartsWith(name, "wabt"))
        return {ABOPANELSET_BUTTON_W, ABOPANELSET_BUTTON_H, true};
    if (StartsWith(name, "Wapers"))
        return {ABOPANELSET_TOKEN_W, ABOPANELSET_TOKEN_H, true};
    if (name == "WBFond")
        return {192, 600, false};
    if (name == "AB_MESS")
        return {ABOPANELSET_MESS_W, ABOPANELSET_MESS_H, false};
    if (StartsWith(name, "AB_M_BT"))
        return {ABOPANELSET_MSGBTN_W, ABOPANELSET_MSGBTN_H, false};
    if (StartsWith(name, "W2X"))
        return {ABOPANELSET_PORTRAIT_W, ABOPANELSET_PORTRAIT_H, true};
    return {ABOPANELSET_CREW_W, ABOPANELSET_CREW_H, true};
}

struct Colours {
    uint16_t body, stripe, rim;
};

// The battle's message box carries its text in tan: its picture is dark wood
// with faint stripes, against which that text stands out. Every other
// picture takes colours of its own from its name.
Colours ColoursOf(const std::string& name, uint32_t h)
{
    if (name == "AB_MESS")
        return {Rgb555(6, 4, 3), Rgb555(8, 6, 4), Rgb555(14, 10, 5)};
    return {Own(h), Own(h >> 11), Own(h >> 19)};
}

// Every picture has a body and a stripe, a rim, and keyed corners where it
// is drawn keyed.
Canvas Paint(const std::string& name)
{
    Size size = SizeOf(name);
    uint32_t h = Hash(name);
    Colours colours = ColoursOf(name, h);
    uint16_t body = colours.body, stripe = colours.stripe, rim = colours.rim;
    Canvas canvas(size.w, size.h, body);
    int period = 5 + int(h % 5);
    for (int y = 0; y < size.h; ++y)
        for (int x = 0; x < size.w; ++x)
            if (((x + y) / period) % 3 == 0)
                canvas.Set(x, y, stripe);
    canvas.Frame(0, 0, size.w, size.h, 2, rim);
    if (size.keyed)
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i <= c; ++i) {
                canvas.Set(c - i, i, KEY);
                canvas.Set(size.w - 1 - c + i, i, KEY);
                canvas.Set(c - i, size.h - 1 - i, KEY);
                canvas.Set(size.w - 1 - c + i, size.h - 1 - i, KEY);
            }
    return canvas;
}

bool Write(const std::string& root, const std::string& folder, const std::string& name)
{
    Bytes file = TgaWriter_Write(AboPanelSet_Picture(name).Picture(), TGA_WRITE_TRUE_COLOUR);
    return !file.empty() && DataSet_WriteFile(root, folder + name + ".TGA", file);
}

// The leaders' portraits: a governor in his wig and his nation's coat, the
// pirate captain in her head cloth, the eastern captain with her knotted hair.
Canvas Portrait(const std::string& name)
{
    static const std::string Nations = "AFPEH";
    static const uint16_t Coats[5] = {0x7C00, 0x001F, 0x03E0, 0x7FE0, 0x7E00};
    const uint16_t gold = 0x7EE4;
    if (name == "W2XFPirN")
        return PortraitSet_Face(ABOPANELSET_PORTRAIT_W, ABOPANELSET_PORTRAIT_H,
                                {PORTRAIT_LONG_HAIR, 0x2108, 0x6084, false});
    if (name == "W2XAsiaF")
        return PortraitSet_Face(ABOPANELSET_PORTRAIT_W, ABOPANELSET_PORTRAIT_H, {PORTRAIT_BUN, 0x4010, gold, false});
    size_t n = name.size() > 6 ? Nations.find(name[6]) : std::string::npos;
    return PortraitSet_Face(ABOPANELSET_PORTRAIT_W, ABOPANELSET_PORTRAIT_H,
                            {PORTRAIT_WIG, n == std::string::npos ? uint16_t{0x3DEF} : Coats[n], gold, false});
}

} // namespace

Canvas AboPanelSet_Picture(const std::string& baseName)
{
    return StartsWith(baseName, "W2X") ? Portrait(baseName) : Paint(baseName);
}

bool AboPanelSet_Generate(const std::string& root)
{
    bool ok = true;
    // "F_Board" and "f_board" name one folder, as do "Board" and "board".
    const std::string fboard = "DATA\\F_Board\\", board = "DATA\\Board\\",
                      interf = "DATA\\Abordage\\Interf\\";
    for (const char* name : {"wafond", "wabtabod", "wabtabol", "wabtabop", "wabtcomd", "wabtcoml",
                             "wabtcomp", "Wapersan", "Wapersfr", "Waperspo", "Waperses",
                             "Wapersho", "Wapersma", "Waperspi"})
        ok &= Write(root, fboard, name);
    for (const char* name : {"WBFond", "AB_MESS", "AB_M_BTN", "AB_M_BTP", "AB_M_BTL", "WBLIEUBO"})
        ok &= Write(root, interf, name);
    for (char n : std::string("AFPEH")) {
        ok &= Write(root, interf, std::string("WBSOLDV") + n);
        ok &= Write(root, interf, std::string("WBLIEUV") + n);
        // The flagship and captain portraits are the dashboard's.
        ok &= Write(root, board, std::string("W2XGou") + n + "n");
    }
    for (char n : std::string("AFPEHMB"))
        ok &= Write(root, interf, std::string("WBMATEB") + n);
    for (char n : std::string("AFPEMB"))
        ok &= Write(root, interf, std::string("WBLIEUB") + n);
    ok &= Write(root, board, "W2XFPirN");
    ok &= Write(root, board, "W2XAsiaF");
    return ok;
}
