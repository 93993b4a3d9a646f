/*
 * Builds the office book's files and writes them under a root: mission briefings, the logbook
 * extracts, the book pictures, the desk sketch, the drop capitals and the two volume-slider
 * pictures. BookSet_Briefing picks a briefing in order of precedence: a campaign mission's own
 * text, then the five-page mission 1 of BLU and RED, then a one-page text built from the mission
 * plan's goal. Briefings and trainings name nations and lessons through the language file.
 * BookSet_Generate attempts every write even after one fails, and returns false if any of them
 * failed. The keys MAP, SHP and LOG used in the texts are the ones BOOK.CRK lists.
 */
#include "tools/bookset.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/campaignset.h"
#include "tools/iniwriter.h"
#include "tools/missionset.h"
#include "tools/objset.h"
#include "tools/pictureset.h"
#include "tools/textset.h"
#include "tools/tgawriter.h"
#include "tools/worldset.h"

static std::string LanguageText(const char* wanted)
{
    // Built once, on the first call, and reused by every later lookup.
    static const IniDocument Language = TextSet_Language();
    // Sections are searched in file order and the first matching key wins. A missing key gives an
    // empty string, which callers treat as absent.
    for (const IniSection& section : Language)
        for (const auto& [key, value] : section.entries)
            if (key == wanted)
                return value;
    return "";
}

// The nation's name as the language file gives it (VS_NATIONRED ..).
std::string BookSet_NationName(const std::string& code)
{
    // Codes and Keys are parallel arrays: code n is looked up under key n.
    static const char* const Codes[5] = {"RED", "BLU", "GRE", "YEL", "ORA"};
    static const char* const Keys[5] = {"VS_NATIONRED", "VS_NATIONBLUE", "VS_NATIONGREEN",
                                        "VS_NATIONYELLOW", "VS_NATIONORANGE"};
    // A code outside the five, or one whose key is missing or empty in the language file, falls
    // back to the plain form. For example, "WHT" gives "the WHT fleet".
    for (int n = 0; n < 5; ++n)
        if (code == Codes[n] && !LanguageText(Keys[n]).empty())
            return LanguageText(Keys[n]);
    return "the " + code + " fleet";
}

static BookPage Page(int value, std::vector<BookItem> items)
{
    BookPage page;
    page.value = value;
    page.items = std::move(items);
    return page;
}

// Lines of a page's width, broken between words.
static std::vector<std::string> Lines(const std::string& text, size_t width = 44)
{
    // 44 characters is the default page width. ObjSet_WrapWords does the breaking.
    return ObjSet_WrapWords(text, width);
}

static bool IsWritten(const std::string& code, int mission)
{
    // Only (mission, code) pairs in this list have a plan that can be turned into goal-based
    // orders.
    for (const auto& [m, c] : MissionSet_Written())
        if (m == mission && c == code)
            return true;
    return false;
}

// What a training teaches before its goal, in the words of its lesson.
static std::string Lesson(const MissionPlan& plan, const ObjSetGoal& goal)
{
    // Any goal kind other than the three named gets the boarding lesson. The upgrade lesson
    // indexes plan.world.towns with goal.town, so that index must be valid.
    switch (goal.kind) {
    case GOAL_REACH_TOWN:
        return "Left click a ship to take her command, drag a box round ships to command a group and "
               "left click open sea to send them sailing. Mind the wind: it sets every ship's speed. "
               "To moor, left click the town's ground, not the anchor mark on the water.";
    case GOAL_UPGRADE:
        return "Moor a ship in a town of ours or a merchants' port: with the ship selected, left click "
               "the town's ground (the anchor mark is open water). Open the trade page and sell the "
               "goods in her hold for gold. Then bring that ship to " +
               plan.world.towns[goal.town].name + " and pay for the drydock on the buildings page.";
    case GOAL_SINK_ARMADA:
        return "Bring your ships abeam of the enemy and fire broadsides: round shot breaks hulls, chain "
               "shot tears sails. Reloading takes time, so pick your moment. A ship that touches an "
               "enemy may be grappled, so keep your distance and let the guns work.";
    default:
        return "Your ships carry no shot: take her with your men. Left click your ship, then left "
               "click the prize once to sail at her and a second time to board her. On the engagement panel, Fight takes the battle to her deck and Auto "
               "lets it be fought out at sea. On deck, drag a box round your men leaving the captain "
               "behind them, then left click an enemy to attack; the captured ship joins your fleet.";
    }
}

// Gives one of three one-page forms: a generic text for an unwritten pair, a training text with a
// lesson, or plain orders.
static std::string OneMissionBriefing(const std::string& code, int mission)
{
    std::string nation = BookSet_NationName(code);
    std::string name = "Mission " + std::to_string(mission);
    // An unwritten pair never reaches MissionSet_Plan. It gets a generic paragraph with a drop
    // capital.
    if (!IsWritten(code, mission))
        return BookWriter_Text(
            name, {Page(0, {BookWriter_Paragraph(Lines(name + " for " + nation +
                                                       ": take the fleet out, hold the sea lanes and bring "
                                                       "the prizes home."),
                                                 true)})});
    MissionPlan plan = MissionSet_Plan(mission, code);
    ObjSetGoal goal = ObjSet_GoalOf(plan);
    // Orders are the goal sentence plus fixed text, so they are never empty, even when the goal
    // sentence is.
    std::string orders = ObjSet_GoalSentence(plan, goal) + " You have " + ObjSet_TimeAllowed(goal.minutes) +
                         "; lose the flagship or the whole fleet and the mission is lost.";
    // Missions 21 to 24 are trainings, titled by VS_TUTORIAL1 to VS_TUTORIAL4. For example,
    // mission 23 uses VS_TUTORIAL3. A missing key leaves the title empty.
    bool training = mission >= 21 && mission <= 24;
    if (training) {
        char key[32];
        std::snprintf(key, sizeof key, "VS_TUTORIAL%d", mission - 20);
        name = LanguageText(key);
        return BookWriter_Text(name, {Page(0, {BookWriter_Paragraph(Lines(name + " for " + nation + ". " + orders), true),
                                               BookWriter_Paragraph(Lines(Lesson(plan, goal)))})});
    }
    // Outside trainings the orders follow a colon, so their first letter is lowercased.
    orders[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(orders[0])));
    return BookWriter_Text(name, {Page(0, {BookWriter_Paragraph(Lines(name + " for " + nation + ": " + orders), true)})});
}

std::string BookSet_Briefing(const std::string& code, int mission)
{
    // A campaign mission's stored briefing overrides every generated form.
    if (CampaignSet_Is(mission, code))
        return CampaignSet_Mission(mission, code).briefing;
    if (mission != 1 || (code != "BLU" && code != "RED"))
        return OneMissionBriefing(code, mission);
    std::string nation = BookSet_NationName(code);
    MissionPlan plan = MissionSet_Plan(1, code);
    ObjSetGoal goal = ObjSet_GoalOf(plan);
    // goal.town and goal.from are indices into plan.world.towns and must be valid for this plan.
    std::string town = plan.world.towns[goal.town].name, from = plan.world.towns[goal.from].name;
    std::string minutes = std::to_string(goal.minutes);
    std::string rival = MissionSet_NationWord(plan, SIDE_RIVAL);
    // Five pages with AT VALUE numbers 0, 2, 0, 4 and 5. The third page holds LOG extract 1 for
    // BLU and extract 2 for RED.
    std::vector<BookPage> pages = {
        // The goal in the first lines: where the cargo waits, the town and
        // the time; then the trade on the way and when the peace ends.
        Page(0, {BookWriter_Paragraph(Lines(nation + " calls upon you, captain: fetch the " + goal.item + " from " +
                                            from + " and carry it into the harbour of " + town + " within " +
                                            minutes + " minutes."),
                                      true),
                 BookWriter_PictureItem("MAP"),
                 BookWriter_Paragraph(Lines(from + " is the merchants' port east of the fleet; " + town +
                                            " lies across the water south of the fleet. Trade first if "
                                            "you will: SAN ALBARO, our dock town beside you, buys and sells, "
                                            "builds ships and repairs them. The sea stays quiet for five "
                                            "minutes; then " + rival + " declares war and the pirates come "
                                            "out."))}),
        Page(2, {BookWriter_Paragraph({"A spy drew the harbour for us",
                                       "from the hill above it."})}),
        Page(0, {BookWriter_ExtractItem("LOG", code == "BLU" ? 1 : 2)}),
        Page(4, {BookWriter_Paragraph({"Orders in brief: fetch the " + goal.item + " at " + from + ".",
                                       "Moor at " + town + " with it aboard.",
                                       "Lose the flagship and all is lost."})}),
        Page(5, {BookWriter_Paragraph({"Good luck and fair winds, captain."})}),
    };
    return BookWriter_Text("Mission 1", pages);
}

std::string BookSet_Logbook()
{
    // Two extracts. Their picture keys SHP and MAP are the ones BOOK.CRK's GRAPHS section maps to
    // the pictures BookSet_Generate writes.
    return BookWriter_Extracts(
        {{"SHP", "From the captain's log", {"On the third day we sighted sails to the north,", "six of them, flying no colours."}},
         {"MAP", "From the pilot's notes", {"The channel narrows past the island;", "sound the depth at every glass."}}});
}

// A harbour drawn in greys: a sky paling upward, hills with a tower, the
// sea with wave crests, and a ship under sail. Ten grey levels, each a
// tone of its own once turned sepia.
std::vector<uint16_t> BookSet_Sketch()
{
    // 200 x 96 is the size BookWriter_Picture always writes.
    std::vector<uint16_t> pixels(200 * 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 200; ++x) {
            // Each layer below overwrites the ones before it, so later layers win: sky, hill,
            // tower, sea, hull, mast, sails.
            int grey = 30 - y / 12 * 2;                                   // sky: 30 down to 24
            // The hill top is set per column by two sines. At x = 0 both sines are 0, so the hill
            // starts at y = 52: rows 52 to 54 are its dark ridge, rows 55 to 61 grey 16, and the
            // sea covers it from row 62.
            int hill = 52 - static_cast<int>(10 * std::sin(x * 0.035) + 6 * std::sin(x * 0.11));
            if (y >= hill)
                grey = y < hill + 3 ? 8 : 16;                            // a hill, its ridge dark
            if (x >= 150 && x < 156 && y >= hill - 14 && y < hill)
                grey = 4;                                                // the tower
            if (y >= 62)
                grey = (x + 3 * y) % 23 < 3 ? 20 : 12;                   // the sea, its crests
            int ship = x - 60;
            // The hull is a trapezoid that narrows by one column on each side per row. Row 54
            // spans x 60 to 119 and row 63 spans x 69 to 110.
            if (y >= 54 && y < 64 && ship >= (y - 54) && ship < 60 - (y - 54))
                grey = 2;                                                // the hull
            if (ship >= 27 && ship < 29 && y >= 14 && y < 54)
                grey = 2;                                                // the mast
            // The sail's half-width grows downward. At y = 18 it reaches |ship - 28| up to 10, and
            // at y = 49 up to 21. Columns within 2 of the mast stay clear, so the mast is not
            // painted over.
            if (y >= 18 && y < 50 && std::abs(ship - 28) > 2 && std::abs(ship - 28) < 22 - (50 - y) / 3)
                grey = 28;                                               // the sails
            uint16_t g = static_cast<uint16_t>(grey);
            // The grey goes into all three 5-bit fields of the 5-5-5 pixel. Every grey used is at
            // most 30, so it fits in 5 bits.
            pixels[y * 200 + x] = static_cast<uint16_t>(g << 10 | g << 5 | g);
        }
    return pixels;
}

// Pixels run row by row from the top, two bytes each, low byte first. The callback receives the
// size, so one colour function serves any picture size.
static TgaPicture Picture16(int width, int height, uint16_t (*colour)(int x, int y, int w, int h))
{
    TgaPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = 16;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint16_t c = colour(x, y, width, height);
            picture.pixels.push_back(static_cast<uint8_t>(c));
            picture.pixels.push_back(static_cast<uint8_t>(c >> 8));
        }
    return picture;
}

static uint16_t MapColour(int x, int y, int w, int h)
{
    // dy is doubled, so the island is an ellipse twice as wide as it is tall. On the 160 x 72 map
    // it reaches 20 pixels left and right of (80, 36) and 10 up and down.
    int dx = x - w / 2, dy = (y - h / 2) * 2;
    if (dx * dx + dy * dy < 400)
        return 0x2A08;   // the island
    // The dotted course is the row 20 below the centre, lit for 3 columns out of every 6.
    if (y == h / 2 + 20 && x % 6 < 3)
        return 0x7FFF;   // the dotted course
    return 0x1597;       // sea
}

static uint16_t ShipColour(int x, int y, int w, int h)
{
    // Tests run in order, so the sea in the bottom quarter wins over the hull and the mast. On 200
    // x 80, the sea starts at y = 61 and the hull covers x 67 to 132 from y = 41.
    if (y > h * 3 / 4)
        return 0x1597;
    if (x > w / 3 && x < w * 2 / 3 && y > h / 2)
        return 0x2529;   // hull
    if (x == w / 2 && y > h / 8)
        return 0x1084;   // mast
    return 0x6F7B;
}

static uint16_t GrooveColour(int x, int y, int, int h)
{
    // ticks under the knob places 0, 50 .. 200 (the knob is drawn 17 right of the bar)
    int place = x - 17 - 9;
    // place is x - 26, so ticks fall at x = 26, 76, 126, 176 and 226. On the 24-row picture they
    // occupy the bottom rows 19 to 23.
    if (y > h - 6 && place >= 0 && place % 50 == 0 && place <= 200)
        return 0x6F7B;
    // The seven middle rows (9 to 15 when h is 24) form the darker groove.
    return (y >= h / 2 - 3 && y <= h / 2 + 3) ? 0x0842 : 0x2529;
}

static uint16_t KnobColour(int x, int y, int w, int h)
{
    // A one-pixel border around a filled knob.
    return (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 0x3DA6 : 0x6E49;   // brass
}

static bool WriteLetters(const std::string& root)
{
    bool ok = true;
    // One 36 x 46 picture per letter, A to Z, named LETTREA.TGA to LETTREZ.TGA.
    for (char c = 'A'; c <= 'Z'; ++c) {
        TgaPicture picture;
        picture.width = 36;
        picture.height = 46;
        picture.bitsPerPixel = 16;
        picture.pixels.assign(36 * 46 * 2, 0);
        // Each pixel is stored little-endian, so the low byte goes first.
        for (size_t i = 0; i < picture.pixels.size(); i += 2) {
            picture.pixels[i] = 0xDE;   // parchment 0x6BDE
            picture.pixels[i + 1] = 0x6B;
        }
        std::string letter(1, c);
        // The letter is centred horizontally using its width at size 5 and starts 6 rows down.
        PictureSet_PaintText(picture, (36 - PictureSet_TextWidth(letter, 5)) / 2, 6, letter, 5, 0x2108);
        ok &= DataSet_WriteFile(root, std::string("DATA\\LETTRINE\\LETTRE") + c + ".TGA",
                                TgaWriter_Write(picture, TGA_WRITE_TRUE_COLOUR));
    }
    return ok;
}

bool BookSet_Generate(const std::string& root)
{
    // BOOK.CRK maps the keys the texts use: picture keys MAP and SHP, and extract key LOG, to the
    // files written below.
    IniDocument crk = {{"GRAPHS", {{"MAP", "BOOKPICS\\MAP.TGA"}, {"SHP", "BOOKPICS\\SHIP.TGA"}}},
                       {"MISSIONS", {{"LOG", "LOGBOOK.TXT"}}}};
    bool ok = IniWriter_Write(root, "DATA\\CRK\\BOOK.CRK", crk);
    ok &= DataSet_WriteFile(root, "DATA\\BOOKPICS\\MAP.TGA",
                            TgaWriter_Write(Picture16(160, 72, MapColour), TGA_WRITE_TRUE_COLOUR));
    ok &= DataSet_WriteFile(root, "DATA\\BOOKPICS\\SHIP.TGA",
                            TgaWriter_Write(Picture16(200, 80, ShipColour), TGA_WRITE_TRUE_COLOUR));
    std::string logbook = BookSet_Logbook();
    // The logbook text is written as its raw bytes, with the CR LF line ends BookWriter_Extracts
    // puts in.
    ok &= DataSet_WriteFile(root, "BOOK\\LOGBOOK.TXT", Bytes(logbook.begin(), logbook.end()));
    ok &= DataSet_WriteFile(root, "BOOK\\ZARAZA31.SAV", BookWriter_Picture(BookSet_Sketch()));
    ok &= WriteLetters(root);
    ok &= DataSet_WriteFile(root, "DATA\\Menu1\\REGL_VOL.TGA",
                            TgaWriter_Write(Picture16(252, 24, GrooveColour), TGA_WRITE_TRUE_COLOUR));
    ok &= DataSet_WriteFile(root, "DATA\\Menu1\\BOUT_VOL.TGA",
                            TgaWriter_Write(Picture16(18, 12, KnobColour), TGA_WRITE_TRUE_COLOUR));
    // One briefing for every mission 1 to BOOK_SET_MISSIONS and every mission colour. With "%02d",
    // mission 7 of code BLU goes to DATA\MISSIONS\MIS07\BLU\INT\INT07BLU.ENG.
    for (int mission = 1; mission <= BOOK_SET_MISSIONS; ++mission)
        for (const char* code : WorldSet_MissionColours) {
            char number[4];
            std::snprintf(number, sizeof number, "%02d", mission);
            std::string text = BookSet_Briefing(code, mission);
            ok &= DataSet_WriteFile(root,
                                    std::string("DATA\\MISSIONS\\MIS") + number + "\\" + code +
                                        "\\INT\\INT" + number + code + ".ENG",
                                    Bytes(text.begin(), text.end()));
        }
    // &= keeps going after a failed write, so every file is still attempted.
    return ok;
}
