#include "boarding/abobattle.h"

#include "engine/placeholder.h"

i32 BattleCamX = 0;
i32 BattleCamY = 0;

void AboBattle_Enter()
{
    // not yet built
}

void AboBattle_PrepFrame()
{
    // not yet built
    Placeholder_PresentScreen(0x4000);
}

void AboBattle_Leave()
{
    // not yet built
}

i32 AboBattle_Available()
{
    // not yet built
    return 0;
}

// A product of a ratio, truncated toward zero and held to the crew sizes
// that can be fielded at all.
static i32 TruncatedMen(double men)
{
    if (!(men > 0.0))
        return 0;
    return men >= 1.0e9 ? 1000000000 : static_cast<i32>(men);
}

void AboBattle_FieldedMen(i32 localCrew, i32 oppCrew, i32 localCap, i32 oppCap, i32* localFielded,
                          i32* oppFielded)
{
    i32 l = localCrew > 0 ? localCrew : 0, o = oppCrew > 0 ? oppCrew : 0;
    i32 lmax = localCap > 0 ? localCap : 0, omax = oppCap > 0 ? oppCap : 0;
    if (l > lmax || o > omax) {
        // With no local men the ratio is unbounded: a capped opponent then
        // still faces none.
        double r = l > 0 ? static_cast<double>(o) / l : 1.0e300;
        if (l > lmax) {
            l = lmax;
            o = TruncatedMen(lmax * r);
        }
        if (o > omax) {
            l = TruncatedMen(omax / r);
            o = omax;
        }
    }
    *localFielded = l + 1;
    *oppFielded = o + 1;
}
