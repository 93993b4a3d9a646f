/*
 * Defines the four boat types and builds everything the data set needs for them: the BOATS.CRK
 * sections, gameplay tables, rocking hull and sail animations, construction animations, and the
 * wood, sail and grey palettes. Each picture maps every pixel of a square frame into hull
 * coordinates with Local, tests it against HalfBeam's outline and paints indices with Put.
 * AnimationFile encodes pictures with the hot spot at each frame's centre. BoatSet_Generate drives
 * this per type and aborts when a side-facing scaffold frame has too few scaffold pixels.
 * BoatSet_ScaffoldColourIsOwn checks that the scaffold colour appears only in allskiff.555.
 */
#include "tools/boatset.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/dataset.h"

// Row i becomes section TNi, so a type's size-derived values follow from its position here.
const BoatSetType BoatSetTypes[BOATSET_TYPES] = {
    {"SLP", "Sloop", -1, 1, 40, 14, 5, 60, 60, 1},
    {"BRG", "Brig", -3, 2, 52, 18, 6, 80, 80, 2},
    {"FRG", "Frigate", -3, 2, 62, 22, 7, 100, 100, 2},
    {"GAL", "Galleon", -5, 3, 72, 26, 8, 120, 120, 3},
};

static IniSection TypeSection(int index, const BoatSetType& type)
{
    auto n = [](int value) { return std::to_string(value); };
    // Capacities, price and shots scale with size = index + 1. The Galleon (index 3) gets TN3 with
    // MATS 4, PONTS 2, LONGUEUR 38, LARGEUR 10, CTU_MEN 160, PRICE 8000 and TIRS 8.
    int size = index + 1;
    return {"TN" + n(index),
            {{"SHORTNAME", type.shortName},
             {"STAMP", std::string("XX") + type.longName + ".TGA"},
             {"MATS", n(size)},
             {"PONTS", n(1 + index / 2)},
             {"LONGUEUR", n(14 + 8 * index)},
             {"LARGEUR", n(4 + 2 * index)},
             {"PIXLONG", n(type.pixLength)},
             {"PIXLARG", n(type.pixWidth)},
             {"MANIABILITE", n(type.handling)},
             {"VIEWX", n(8 + index)},
             {"VIEWY", n(6 + index)},
             {"DDLEVEL", n(type.drydockLevel)},
             {"CTU_MEN", n(40 * size)},
             {"CTU_CANONS", n(8 * size)},
             {"CTU_CANBALLS", n(100 * size)},
             {"CTU_GOLD", n(5000 * size)},
             {"CTU_MERCHANDISE", n(50 * size)},
             {"CTU_PRECIOUS", n(10 * size)},
             {"RADIUS", n(type.radius)},
             {"SPEED", "9.0"},
             {"PRICE", n(2000 * size)},
             {"CATEGORY", n(type.category)},
             {"PVCOQUE", n(type.hull)},
             {"PVVOILE", n(type.sails)},
             {"TIRS", n(2 + 2 * index)}}};
}

IniDocument BoatSet_TypesDocument()
{
    // BOATS holds the count and comes first, and the TN sections follow in table order.
    IniDocument document = {{"BOATS", {{"TYPES_NUMBER", std::to_string(BOATSET_TYPES)}}}};
    for (int i = 0; i < BOATSET_TYPES; ++i)
        document.push_back(TypeSection(i, BoatSetTypes[i]));
    // A wake every sixth tick per boat, its frames stepping every other tick.
    document.push_back({"NEW_WAKE", {{"WAKE_ANM_FREQUENCY", "6"}, {"WAKE_ANM_MODULO", "1"}}});
    return document;
}

std::vector<std::pair<std::string, std::string>> BoatSet_TypeNames()
{
    std::vector<std::pair<std::string, std::string>> names;
    // For example, VS_TYPE_SLP maps to Sloop.
    for (const BoatSetType& type : BoatSetTypes)
        names.push_back({std::string("VS_TYPE_") + type.shortName, type.longName});
    return names;
}

IniDocument BoatSet_GameplaySections()
{
    IniSection handling = {"MANIABILITE", {{"NEWMETHODE", "0"}}};
    static const int Defaults[3][9] = {
        {4, 6, 8, 32, 64, 128, 90, 78, 66},
        {4, 8, 32, 64, 92, 128, 102, 86, 70},
        {4, 32, 64, 92, 128, 102, 102, 92, 76},
    };
    static const char* const Classes[3] = {"MANIABILITE5", "MANIABILITE3", "MANIABILITE1"};
    // Each of the three classes gets nine keys, _0 to _7 and then _R, so MANIABILITE3_R is 70.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 9; ++k)
            handling.entries.push_back({std::string(Classes[c]) + "_" +
                                            (k < 8 ? std::to_string(k) : std::string("R")),
                                        std::to_string(Defaults[c][k])});
    IniSection rows[2] = {{"VITESSEUSER1", {}}, {"VITESSEUSER2", {}}};
    for (int row = 0; row < 2; ++row) {
        for (int type = 0; type < BOATSET_TYPES; ++type) {
            std::string list;
            for (int angle = 0; angle < 9; ++angle) {
                // The angle factor climbs 1 to 5 and falls back to 1 at angle 8. It is scaled by
                // the row and shifted by the type, so VITESSEUSER2 for type 2 reads
                // 4,6,8,10,12,10,8,6,4.
                int value = (row + 1) * (angle < 4 ? angle + 1 : 9 - angle) + type;
                list += (angle ? "," : "") + std::to_string(value);
            }
            rows[row].entries.push_back({"NEWVITESSE_" + std::to_string(type), list});
        }
    }
    // The sections come out in the order MANIABILITE, VITESSEUSER1, VITESSEUSER2.
    return {handling, rows[0], rows[1]};
}

// ---------------------------------------------------------------------------
// Pictures. Frames are square, big enough for the hull at any heading, with
// the hot spot at the centre.

static int FrameSide(const BoatSetType& type)
{
    // The diagonal bounds the hull at every heading. A 40 by 14 hull has a diagonal of 42.4, which
    // truncates to 42 and gives a 54-pixel side.
    double diagonal = std::sqrt(double(type.pixLength * type.pixLength) +
                                double(type.pixWidth * type.pixWidth));
    return static_cast<int>(diagonal) + 12;
}

static AnmPicture Blank(int side)
{
    AnmPicture picture;
    picture.width = picture.height = side;
    // Every pixel starts at index 0 and clear, so only pixels painted by Put show.
    picture.index.assign(static_cast<size_t>(side) * side, 0);
    picture.level.assign(static_cast<size_t>(side) * side, ANM_PIXEL_CLEAR);
    return picture;
}

// Along the heading (u, toward the bow) and across it (v, to starboard).
struct HullPoint {
    double u, v;
};

static HullPoint Local(int heading, double dx, double dy)
{
    // heading * pi/8, so sixteen headings make a full turn. At heading 0 the bow (u) points up the
    // picture and starboard (v) points right. At heading 4 the bow points right and starboard
    // points down.
    double t = heading * 0.39269908;
    return {dx * std::sin(t) - dy * std::cos(t), dx * std::cos(t) + dy * std::sin(t)};
}

// Half the beam at u: full aft of the waist, narrowing to the bow.
static double HalfBeam(const BoatSetType& type, double u)
{
    double half = type.pixLength / 2.0, beam = type.pixWidth / 2.0;
    // Outside the length the result is -1, which every caller tests for. With half length 20 and
    // beam 7, the half beam is 7 up to u = 6.67, 3.5 at u = 13.33, and 0 at the bow.
    if (u < -half || u > half)
        return -1;
    if (u <= half / 3)
        return beam;
    return beam * (half - u) / (half - half / 3);
}

static void Put(AnmPicture* picture, int x, int y, uint8_t index)
{
    size_t at = static_cast<size_t>(y) * picture->width + x;
    picture->index[at] = index;
    picture->level[at] = ANM_PIXEL_FULL;
}

// Woods: the planking darker on the side the hull rolls to, the deck line
// shifted by the roll, so every phase of the rocking shows.
static void DrawHull(AnmPicture* picture, const BoatSetType& type, int heading, int phase)
{
    int side = picture->width;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Pixel centres are sampled about the frame centre, which is the same point
            // AnimationFile uses as the hot spot.
            HullPoint p = Local(heading, x - side / 2 + 0.5, y - side / 2 + 0.5);
            double beam = HalfBeam(type, p.u);
            if (beam < 0 || std::fabs(p.v) > beam)
                continue;
            // The deck line sits at v = 1.5 * phase: 3 pixels to port at phase -2, on the keel at
            // 0, and 3 to starboard at 2.
            double roll = p.v - phase * 1.5;
            uint8_t index;
            if (std::fabs(p.v) > beam - 1.5)
                index = 24;                                   // the gunwale
            else if (std::fabs(roll) < 1.0)
                index = 220;                                  // the deck line
            else
                index = static_cast<uint8_t>(roll * phase > 0 ? 70 : 150);
            Put(picture, x, y, index);
        }
    }
}

// Sails in indices 0 to 15: furled on the yard, half or full, swaying with
// the roll.
static void DrawSail(AnmPicture* picture, const BoatSetType& type, int variant, int heading,
                     int phase)
{
    int side = picture->width;
    // Variant 0 is furled: depth 1 gives a thin strip along the yard. Variants 1 and 2 belly to 5
    // and 8 pixels and widen by 2 pixels each.
    double span = type.pixWidth / 2.0 + 2 + 2 * variant;
    double depth = variant == 0 ? 1.0 : 2.0 + 3.0 * variant;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            HullPoint p = Local(heading, x - side / 2 + 0.5, y - side / 2 + 0.5);
            // The sail shifts 2 pixels across per phase step, further than the hull's 1.5, so it
            // sways against the deck.
            double v = p.v - 2.0 * phase;
            if (std::fabs(v) > span)
                continue;
            // The belly is deepest at the centre and falls off as a parabola toward the tips. The
            // +1 keeps it slightly positive at |v| = span.
            double belly = depth * (1.0 - (v * v) / (span * span + 1));
            if (p.u < -1.0 || p.u > belly + 0.5)
                continue;
            // Shade runs from 4 at the centre to 15 at the tips, so the sails never use indices 0
            // to 3.
            int shade = 4 + static_cast<int>(11.0 * std::fabs(v) / span);
            Put(picture, x, y, static_cast<uint8_t>(shade > 15 ? 15 : shade));
        }
    }
}

AnmPicture BoatSet_Picture(const BoatSetType& type, int variant, int heading, int phase)
{
    AnmPicture picture = Blank(FrameSide(type));
    if (variant < 0)
        DrawHull(&picture, type, heading, phase);
    else
        DrawSail(&picture, type, variant, heading, phase);
    return picture;
}

// The hull on the slip, in the scaffold's wood: frames 0 and 1 lie as a
// north- or south-facing town's drydock holds it (heading 8), 2 and 3 as an
// east- or west-facing one's (heading 4); the first of each pair shows keel,
// ribs and half the planking inside the shores, the second the planked hull.
AnmPicture BoatSet_ConstructionPicture(const BoatSetType& type, int frame)
{
    AnmPicture picture = Blank(FrameSide(type));
    int side = picture.width;
    // Heading 8 points the bow down the picture and heading 4 points it right. Odd frames are the
    // planked ones.
    int heading = frame < 2 ? 8 : 4;
    bool planked = frame % 2 == 1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            HullPoint p = Local(heading, x - side / 2 + 0.5, y - side / 2 + 0.5);
            double beam = HalfBeam(type, p.u);
            if (beam < 0)
                continue;
            double across = std::fabs(p.v);
            // Shores stand 1 to 3 pixels outside the beam at every fifth unit along u. Adding 100
            // keeps the truncation and modulo on non-negative values for u above -100.
            bool shore = across > beam + 1 && across <= beam + 3 && static_cast<int>(p.u + 100) % 5 == 0;
            if (across > beam && !shore)
                continue;
            bool keel = across < 1.0;
            // On unplanked frames, ribs every sixth unit and the inner half of the beam take the
            // scaffold index. The keel stays index 24 on every frame.
            bool rib = static_cast<int>(p.u + 100) % 6 == 0;
            if (keel && !shore)
                Put(&picture, x, y, 24);
            else if (shore || planked || rib || across < beam / 2)
                Put(&picture, x, y, BOATSET_SCAFFOLD_INDEX);
        }
    }
    return picture;
}

// BoatSet_Generate compares this count with BOATSET_SCAFFOLD_MIN_PIXELS for frames 2 and up.
int BoatSet_ScaffoldPixels(const AnmPicture& picture)
{
    int count = 0;
    for (size_t i = 0; i < picture.index.size(); ++i)
        count += picture.level[i] == ANM_PIXEL_FULL && picture.index[i] == BOATSET_SCAFFOLD_INDEX;
    return count;
}

static Bytes AnimationFile(const std::vector<AnmPicture>& pictures)
{
    std::vector<AnmWriterFrame> frames;
    for (const AnmPicture& picture : pictures) {
        AnmWriterFrame frame;
        // If any frame fails, the whole file comes back empty, and every caller treats that as
        // failure.
        if (!AnmWriter_Frame(picture, picture.width / 2, picture.height / 2, &frame))
            return {};
        frames.push_back(frame);
    }
    return AnmWriter_File(frames);
}

static Bytes RockingFile(const BoatSetType& type, int variant)
{
    std::vector<AnmPicture> pictures;
    // Sixteen headings times five phases make 80 frames, and frame number heading * 5 + phase + 2
    // holds each picture.
    for (int heading = 0; heading < 16; ++heading)
        for (int phase = -2; phase <= 2; ++phase)
            pictures.push_back(BoatSet_Picture(type, variant, heading, phase));
    return AnimationFile(pictures);
}

// ---------------------------------------------------------------------------
// Palettes

static Palette555 Woods()
{
    Palette555 palette;
    // A brown ramp runs from (6, 3, 1) at index 0 to (26, 16, 7) at 255. The gunwale (24), the
    // planks (70, 150) and the deck line (220) all take their shades from it.
    for (int i = 0; i < 256; ++i)
        palette[i] = PalWriter_Colour(6 + i * 20 / 255, 3 + i * 13 / 255, 1 + i * 6 / 255);
    // The scaffold index is overwritten after the ramp, so it holds BOATSET_SCAFFOLD_COLOUR rather
    // than a wood shade.
    palette[BOATSET_SCAFFOLD_INDEX] = BOATSET_SCAFFOLD_COLOUR;
    return palette;
}

uint16_t BoatSet_SailColour(int nation, int k)
{
    static const int Hues[7][3] = {
        {26, 23, 16}, {31, 6, 5}, {5, 8, 31}, {5, 28, 6}, {31, 29, 4}, {31, 17, 3}, {30, 30, 30},
    };
    if (nation >= 7) {
        // The four pirate blacks: greys, each with its own tint.
        static const int Tints[4][3] = {{2, 0, 0}, {0, 0, 2}, {0, 2, 0}, {2, 2, 0}};
        // Nation 7 at k = 15 gives g = 17 and the colour (19, 17, 17).
        const int* tint = Tints[(nation - 7) & 3];
        int g = 2 + k;
        return PalWriter_Colour(g + tint[0], g + tint[1], g + tint[2]);
    }
    const int* hue = Hues[nation];
    // k scales the hue from 35% to full strength, rounded to the nearest value. Nation 1 gives
    // (11, 2, 2) at k = 0 and (31, 6, 5) at k = 15.
    double f = 0.35 + 0.65 * k / 15.0;
    auto c = [&](int channel) { return static_cast<int>(hue[channel] * f + 0.5); };
    return PalWriter_Colour(c(0), c(1), c(2));
}

static Palette555 Sails()
{
    Palette555 palette = {};
    // Eleven 16-entry blocks fill indices 0 to 175. Entries 176 to 255 stay 0 from the zero
    // initializer.
    for (int nation = 0; nation <= 10; ++nation)
        for (int k = 0; k < 16; ++k)
            palette[nation * 16 + k] = BoatSet_SailColour(nation, k);
    return palette;
}

static Palette555 Greys(const Palette555& colours)
{
    Palette555 palette;
    for (int i = 0; i < 256; ++i) {
        // Unpacks the 5-5-5 channels and weights green most, so (31, 6, 5) becomes (93 + 36 + 5) /
        // 10 = 13.
        int r = colours[i] >> 10 & 31, g = colours[i] >> 5 & 31, b = colours[i] & 31;
        int l = (3 * r + 6 * g + b) / 10;
        palette[i] = PalWriter_Colour(l, l, l);
    }
    return palette;
}

std::vector<Palette555> BoatSet_Palette(const std::string& name)
{
    if (name == "Bateaux\\allskiff")
        return {Woods()};
    if (name == "Bateaux\\allsails")
        return {Sails()};
    if (name == "Bateaux\\coq_nb")
        return {Greys(Woods())};
    if (name == "Bateaux\\voil_nb")
        return {Greys(Sails())};
    // Any other name yields an empty list.
    return {};
}

bool BoatSet_Generate(const std::string& root)
{
    // ok gathers failures with &=, so the remaining files are still written after one fails. Only
    // a failed scaffold check returns at once, which skips the later types.
    bool ok = IniWriter_Write(root, "DATA\\CRK\\BOATS.CRK", BoatSet_TypesDocument());
    for (const BoatSetType& type : BoatSetTypes) {
        std::string name = type.shortName;
        Bytes hull = RockingFile(type, -1);
        // The hull file is nameSK.anm, and the three sail variants follow as SL0 to SL2.
        ok &= !hull.empty() && DataSet_WriteFile(root, "DATA\\BATEAUX\\" + name + "SK.anm", hull);
        for (int variant = 0; variant < 3; ++variant) {
            Bytes sail = RockingFile(type, variant);
            ok &= !sail.empty() &&
                  DataSet_WriteFile(root,
                                    "DATA\\BATEAUX\\" + name + "SL" + std::to_string(variant) +
                                        ".anm",
                                    sail);
        }
        std::vector<AnmPicture> stages;
        for (int frame = 0; frame < BOATSET_CONSTRUCTION_FRAMES; ++frame) {
            stages.push_back(BoatSet_ConstructionPicture(type, frame));
            // An east- or west-facing town's scaffold must show at a glance.
            if (frame >= 2 && BoatSet_ScaffoldPixels(stages.back()) < BOATSET_SCAFFOLD_MIN_PIXELS)
                return false;
        }
        Bytes construction = AnimationFile(stages);
        ok &= !construction.empty() &&
              DataSet_WriteFile(root, "DATA\\BATEAUX\\CONSTR\\" + name + "cons.anm", construction);
    }
    return ok;
}

static bool HoldsColour(const std::filesystem::path& path, uint16_t colour)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Reads 16-bit little-endian words at even offsets, ignoring an odd last byte. An unreadable
    // file reads as empty and so gives false.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint16_t value = static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (value == colour)
            return true;
    }
    return false;
}

static std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool BoatSet_ScaffoldColourIsOwn(const std::string& root)
{
    std::string own = Lower(DataSet_HostPath(root, "DATA\\Bateaux\\allskiff.555"));
    bool ownHoldsIt = false;
    std::error_code error;
    // The error-code constructor reports a root that cannot be opened through error instead of
    // throwing. Such a walk visits nothing, and the result is false.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        if (!entry.is_regular_file() || Lower(entry.path().extension().string()) != ".555")
            continue;
        bool holds = HoldsColour(entry.path(), BOATSET_SCAFFOLD_COLOUR);
        // Paths are compared lowercased. Any other .555 file that holds the colour fails the check
        // at once.
        if (Lower(entry.path().string()) == own)
            ownHoldsIt = holds;
        else if (holds)
            return false;
    }
    return ownHoldsIt && !error;
}
