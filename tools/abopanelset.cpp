#include "tools/abopanelset.h"

#include <cstdint>

#include "tools/dashset.h"
#include "tools/dataset.h"
#include "tools/portraitset.h"
#include "tools/tgawriter.h"

namespace {

const uint16_t KEY = 0x7C1F;
// Colours the panels' texts and bars draw with: no picture uses them.
const uint16_t Reserved[] = {0x0000, 0x7FFF, 0x668B, 0x7F6E, 20969, 31744, 32224, 992, KEY};

bool IsReserved(uint16_t colour)
{
    for (uint16_t r : Reserved)
        if (colour == r)
            return true;
    return false;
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

// The colour nudged off the panels' text and bar colours, by a step of blue
// that never leaves the 5-5-5 range.
uint16_t Clear(uint16_t colour)
{
    while (IsReserved(colour))
        colour = static_cast<uint16_t>((colour & ~31u) | ((colour + 1) & 31u));
    return colour;
}

void ClearReserved(Canvas& canvas)
{
    for (uint16_t& c : canvas.pixels)
        if (c != KEY)
            c = Clear(c);
}

void KeyCorners(Canvas& canvas)
{
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i <= c; ++i) {
            canvas.Set(c - i, i, KEY);
            canvas.Set(canvas.width - 1 - c + i, i, KEY);
            canvas.Set(c - i, canvas.height - 1 - i, KEY);
            canvas.Set(canvas.width - 1 - c + i, canvas.height - 1 - i, KEY);
        }
}

// The look letter of a button picture's name: d plain, l lit, p pressed;
// B, L, N and P for the message box's.
char LookOf(const std::string& name)
{
    switch (name.back()) {
    case 'l': case 'L': return 'L';
    case 'p': case 'P': return 'P';
    default: return 'N';
    }
}

// The nation tokens of the engagement panel's balance: a little man in his
// nation's colour.
Canvas Token(const std::string& name)
{
    static const char* const Nations[7] = {"an", "fr", "po", "es", "ho", "ma", "pi"};
    static const uint16_t Cloths[7] = {Rgb555(28, 4, 4),  Rgb555(4, 8, 28),    Rgb555(4, 22, 6),
                                       Rgb555(29, 27, 3), Rgb555(30, 15, 2),   Rgb555(27, 27, 25),
                                       Rgb555(3, 3, 3)};
    uint16_t cloth = Rgb555(16, 16, 16);
    for (int n = 0; n < 7; ++n)
        if (name.size() == 8 && name.compare(6, 2, Nations[n]) == 0)
            cloth = Cloths[n];
    const int w = ABOPANELSET_TOKEN_W, h = ABOPANELSET_TOKEN_H;
    const uint16_t skin = Rgb555(27, 20, 15), edge = Rgb555(6, 5, 4);
    Canvas canvas(w, h, KEY);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double hx = (x - 6.5) / 3.5, hy = (y - 4.0) / 3.5;   // the head
            double bx = (x - 6.5) / 6.0, by = (y - 17.0) / 9.0;  // the shoulders and body
            double head = hx * hx + hy * hy, body = bx * bx + by * by;
            if (head <= 1.0)
                canvas.Set(x, y, head > 0.6 ? edge : skin);
            else if (body <= 1.0 && y > 7)
                canvas.Set(x, y, body > 0.85 ? edge : cloth);
        }
    ClearReserved(canvas);
    return canvas;
}

// The crews' pictures: a sailor in a head cloth, a town's soldier bareheaded,
// an officer under a cocked hat, each in his nation's coat.
Canvas Crew(const std::string& name)
{
    static const std::string Nations = "AFPEHMB";
    static const uint16_t Coats[7] = {0x7C00, 0x001F, 0x03E0, 0x7FE0, 0x7E00, 0x5294, 0x2108};
    size_t n = Nations.find(name.back());
    uint16_t coat = n == std::string::npos ? uint16_t{0x3DEF} : Coats[n];
    PortraitHead head = PORTRAIT_BANDANA;
    uint16_t trim = Rgb555(4, 4, 10);   // a sailor's dark head cloth
    if (name.rfind("WBLIEU", 0) == 0) {
        head = PORTRAIT_TRICORN;
        // Gold on a ship's officer's hat, silver on a town's.
        trim = name[6] == 'V' ? Rgb555(22, 22, 23) : Rgb555(29, 23, 4);
        if (name == "WBLIEUBO")
            coat = Coats[4];
    } else if (name.rfind("WBSOLD", 0) == 0) {
        head = PORTRAIT_BARE;
    }
    Canvas canvas = PortraitSet_Face(ABOPANELSET_CREW_W, ABOPANELSET_CREW_H, {head, coat, trim, false});
    ClearReserved(canvas);
    return canvas;
}

// The message box writes its buttons' words in white on a black shadow: a
// plate of mid wood, lighter lit, darker pressed.
Canvas MessageButton(char look)
{
    int shade = look == 'L' ? 4 : look == 'P' ? -3 : 0;
    return DashSet_Plate(ABOPANELSET_MSGBTN_W, ABOPANELSET_MSGBTN_H, Rgb555(13 + shade, 9 + shade, 5 + shade),
                         Rgb555(5, 3, 2));
}

// The backgrounds are plates of wood (the message box's dark, so that its
// tan text stands out); the engagement panel's buttons say what they do.
Canvas Paint(const std::string& name)
{
    Size size = SizeOf(name);
    Canvas canvas(size.w, size.h, KEY);
    if (name == "AB_MESS")
        canvas = DashSet_Plate(size.w, size.h, Rgb555(6, 4, 3), Rgb555(14, 10, 5));
    else if (name == "wafond" || name == "WBFond")
        canvas = DashSet_Plate(size.w, size.h, Rgb555(8, 5, 3), Rgb555(15, 10, 5));
    else if (StartsWith(name, "wabtabo"))
        canvas = DashSet_Button(size.w, size.h, "Fight", LookOf(name));
    else if (StartsWith(name, "wabtcom"))
        canvas = DashSet_Button(size.w, size.h, "Auto", LookOf(name));
    else if (StartsWith(name, "AB_M_BT"))
        canvas = MessageButton(LookOf(name));
    else if (StartsWith(name, "Wapers"))
        return Token(name);
    else
        return Crew(name);
    ClearReserved(canvas);
    if (size.keyed)
        KeyCorners(canvas);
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
