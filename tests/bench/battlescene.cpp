/*
 * Builds the benchmarks' boarding battle on the shared generated sea. The map and the boat types
 * are written and loaded, and the engagement tables are reset. Two boats of nations 1 and 2 are
 * then created side by side with the given crew and joined in one engagement, kept in
 * BattleEngIdx. BattleScene_Free tears it all down in the reverse order.
 */
#include "tests/bench/battlescene.h"

#include "boarding/aboengage.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "engine/config.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "tests/bench/seascene.h"

std::string BattleScene_Start(const char* name, int crew)
{
    std::string root = SeaScene_StartHeadless(name);
    if (!SeaScene_Write(root) || !Config_Init() || !SeaScene_Load(root) ||
        !SeaScene_LoadBoatTypes(root, false))
        return "";
    for (NationRecord& nation : NationTable)
        nation.multiplyMen = 100;
    PlayerNation = 1;
    AboEngage_LoadTables();
    AboEngage_ResetAll();
    // On the open sea near the first block's top-left corner.
    i32 own = Boattab_Create(0, 6 * 32 + 16, 6 * 32 + 16, BOAT_ID_KIND, 0, 1, 0, "OWN");
    // One cell (32 units) east of the own boat: x is 240 against 208, on the same row.
    i32 enemy = Boattab_Create(0, 7 * 32 + 16, 6 * 32 + 16, BOAT_ID_KIND, 0, 2, 0, "ENEMY");
    if (own < 0 || enemy < 0)
        return "";
    BoatTable[own].stock[GOODS_MEN] = crew;
    BoatTable[enemy].stock[GOODS_MEN] = crew;
    EngagementDescription d = {2, 1, 2, 1, 1, {own}, {enemy}, -1};
    BattleEngIdx = AboEngage_Open(&d, -1);
    return BattleEngIdx >= 0 ? root : "";
}

void BattleScene_Free()
{
    AboEngage_ResetAll();
    Boattab_DeleteAll();
    SeaScene_FreeBoatTypes();
    SeaScene_Free();
    Config_Free();
}
