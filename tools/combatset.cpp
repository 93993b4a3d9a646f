/*
 * Draws the smoke puffs of the combat animations and packs them into the broadside file and the
 * forts' file. CombatSet_PuffPicture paints one frame on a 40 by 40 square, and CombatSet_Generate
 * calls it eight times per sequence, once per direction. AnimationFile turns each list of pictures
 * into one file, and both files must come out non-empty before either is written.
 */
#include "tools/combatset.h"

#include <cmath>
#include <vector>

namespace {

// The centre is the hot spot given to every frame in AnimationFile, so the puff's drift is
// measured from the gun's position.
const int PUFF_SIDE = 40, PUFF_CENTRE = PUFF_SIDE / 2;

// Shades of the effects palette that come out grey, darkest first.
int SmokeIndex(int frame) { return 0x44 + 0x11 * (frame < 7 ? frame : 7); }

const double Pi = 3.14159265358979323846;

Bytes AnimationFile(const std::vector<AnmPicture>& pictures)
{
    std::vector<AnmWriterFrame> frames;
    for (const AnmPicture& picture : pictures) {
        AnmWriterFrame frame;
        // One picture that cannot be turned into a frame empties the whole file, and
        // CombatSet_Generate then writes nothing.
        if (!AnmWriter_Frame(picture, PUFF_CENTRE, PUFF_CENTRE, &frame))
            return {};
        frames.push_back(frame);
    }
    return AnmWriter_File(frames);
}

} // namespace

AnmPicture CombatSet_PuffPicture(double dx, double dy, int frame)
{
    AnmPicture picture;
    picture.width = picture.height = PUFF_SIDE;
    picture.index.assign(PUFF_SIDE * PUFF_SIDE, 0);
    picture.level.assign(PUFF_SIDE * PUFF_SIDE, ANM_PIXEL_CLEAR);
    double length = std::sqrt(dx * dx + dy * dy);
    // A zero vector leaves the puff centred on the gun in every frame instead of dividing by zero.
    double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 0;
    // The puff grows, drifts away from the gun and thins out.
    double cx = PUFF_CENTRE + ux * (2 + 1.5 * frame), cy = PUFF_CENTRE + uy * (2 + 1.5 * frame);
    double r = 2.0 + frame;
    // Frames 0 to 2 are opaque, then the level falls by 3 a frame: 23 at frame 3, 11 at frame 7.
    int level = frame < 3 ? static_cast<int>(ANM_PIXEL_FULL) : 32 - 3 * frame;
    for (int y = 0; y < PUFF_SIDE; ++y)
        for (int x = 0; x < PUFF_SIDE; ++x) {
            double ex = x - cx, ey = y - cy;
            // Frame 7 has radius 9 and sits 12.5 pixels out, so it can reach past the square's
            // edge. The loops only cover 0 to 39, so that part is not drawn.
            if (ex * ex + ey * ey > r * r)
                continue;
            size_t at = static_cast<size_t>(y) * PUFF_SIDE + x;
            picture.index[at] = static_cast<uint8_t>(SmokeIndex(frame) + ((x + y) & 1));
            picture.level[at] = static_cast<uint8_t>(level);
        }
    return picture;
}

bool CombatSet_Generate(const std::string& root)
{
    // A battery at heading k fires toward heading k - 4.
    std::vector<AnmPicture> shots;
    for (int k = 0; k < COMBATSET_SHOT_SEQUENCES; ++k) {
        // Headings are sixteenths of a turn with 0 pointing up the screen, since y is -cos. For
        // example, k = 0 gives a = 12 Pi / 8, so the direction is (-1, 0), due left, and k = 4
        // gives (0, -1), straight up.
        double a = ((k - 4) & 15) * Pi / 8;
        for (int f = 0; f < COMBATSET_PUFF_FRAMES; ++f)
            shots.push_back(CombatSet_PuffPicture(std::sin(a), -std::cos(a), f));
    }
    // The forts' muzzles, from west over north to east.
    static const int Muzzles[COMBATSET_FORT_SEQUENCES][2] = {{-10, 0}, {-8, -2}, {-6, -4}, {-3, -5},
                                                             {0, -6},  {3, -5},  {6, -4},  {8, -2}};
    std::vector<AnmPicture> forts;
    // Only each muzzle's direction counts, because CombatSet_PuffPicture normalises (dx, dy).
    for (const auto& m : Muzzles)
        for (int f = 0; f < COMBATSET_PUFF_FRAMES; ++f)
            forts.push_back(CombatSet_PuffPicture(m[0], m[1], f));
    Bytes shotFile = AnimationFile(shots), fortFile = AnimationFile(forts);
    return !shotFile.empty() && !fortFile.empty() && DataSet_WriteFile(root, "DATA\\tir.anm", shotFile) &&
           DataSet_WriteFile(root, "DATA\\TIR_FORT.ANM", fortFile);
}
