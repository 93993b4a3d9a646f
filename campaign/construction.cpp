/*
 * Runs repair and upgrade work on town buildings, with one slot per town and building kind that
 * StepRepair or StepUpgrade advances once per call. Both kinds of work show a worker effect. An
 * upgrade also shows a work-site sprite on the construction plane, whose frame moves on as the
 * work progresses. LoadAnims and FreeAnims bracket the time the sites are shown, which the shared
 * SitesShown flag records. FreeAnims takes the sprites off but keeps each slot's reference as a
 * mark of work in progress. LoadAnims puts them back at the frame the work had reached and, after
 * a saved game is loaded, restarts the workers.
 */
#include "campaign/construction.h"

#include <cstring>

#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/anm.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "sea/effect.h"
#include "sound/sndevent.h"

ConstructionSlot ConstructionSlots[CONSTRUCTION_SLOTS] = {};

enum : i32 { CONSTRUCTION_PALETTE = 13, DRYDOCK_KIND0_SHIFT = 100 };

// By building kind, the first work-site frame of the upgrade from level
// L at entry L + 1; its last frame at entry L + 2.
static const i8 UpgradeFrameTable[BUILDING_KINDS][4] = {
    {0, 13, 26, 38}, {0, 10, 17, 26}, {0, 18, 35, 50}, {0, 0, 12, 23}};

static AnmFrame* DrydockSites[4] = {};
static AnmFrame* HouseSites[4] = {};
static AnmFrame* LighthouseSite = nullptr;
static AnmFrame* FortressSite = nullptr;

// For example, a fortress (kind 2) at level 0 reads entry 1 and starts at frame 18.
i32 Construction_UpgradeFrame(i32 kind, i32 level)
{
    if (kind < 0 || kind >= BUILDING_KINDS || level < -1 || level > 2)
        return -1;
    return UpgradeFrameTable[kind][level + 1];
}

i32 Construction_UpgradeFrames(i32 kind, i32 level)
{
    // From level 2 there is no upgrade: the table has no entry past it.
    if (kind < 0 || kind >= BUILDING_KINDS || level < -1 || level > 1)
        return 0;
    // For example, a fortress at level 0 has 35 - 18 = 17 frames of upgrade.
    return UpgradeFrameTable[kind][level + 2] - UpgradeFrameTable[kind][level + 1];
}


ConstructionSlot* Construction_SlotOf(const BuildingRecord* b)
{
    if (!b || b->town < 0 || b->town >= TOWN_SLOTS || b->kind < 0 || b->kind >= BUILDING_KINDS)
        return nullptr;
    // The slots are laid out by town, then by kind; the lighthouse (kind 1) of town 3 uses slot
    // 13.
    return &ConstructionSlots[b->town * BUILDING_KINDS + b->kind];
}

static DisplayEntry* PlaneArray()
{
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(CONSTRUCTION_PLANE, &array, &capacity);
    return array;
}

static DisplayEntry* WorkSiteEntry(const ConstructionSlot& slot)
{
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(CONSTRUCTION_PLANE, &array, &capacity);
    // A work-site reference is the entry index + 1, with 0 for none, and it is checked against the
    // plane's capacity before use.
    if (!array || slot.workSite == 0 || slot.workSite > static_cast<u32>(capacity))
        return nullptr;
    return array + (slot.workSite - 1);
}

// Bits 2 and 3 of the town kind give 0 to 3, so town kind 8 gives index 2.
static i32 KindIndex(const TownRecord& t) { return (t.kind / 4) & 3; }

// Where the work site stands, in world pixels.
static void WorkSitePoint(const BuildingRecord& b, i32* x, i32* y)
{
    const TownRecord& t = TownTable[b.town];
    if (b.kind == BUILDING_LIGHTHOUSE || b.kind == BUILDING_FORTRESS) {
        *x = b.head.x;
        *y = b.head.y;
        return;
    }
    *x = t.x * 32 + (b.kind == BUILDING_DRYDOCK && t.kind == TOWN_KIND_NORTH ? DRYDOCK_KIND0_SHIFT : 0);
    *y = t.y * 32;
}

// Where the workers stand.
static void EffectPoint(const BuildingRecord& b, i32* x, i32* y)
{
    static const i32 Points[BUILDING_KINDS][4][2] = {
        {{244, 90}, {180, 108}, {78, 182}, {74, 110}},     // drydock
        {{306, 76}, {210, 266}, {180, 240}, {20, 296}},    // lighthouse
        {{25, 25}, {25, 25}, {25, 25}, {25, 25}},          // fortress: from its position
        {{60, 202}, {74, 74}, {92, 82}, {174, 292}},       // house
    };
    const TownRecord& t = TownTable[b.town];
    // For example, a house in a town of kind 4 at cell (10, 5) reads {74, 74} and puts its workers
    // at (394, 234).
    const i32* p = Points[b.kind][KindIndex(t)];
    if (b.kind == BUILDING_FORTRESS) {
        *x = b.head.x + p[0];
        *y = b.head.y + p[1];
    } else {
        *x = t.x * 32 + p[0];
        *y = t.y * 32 + p[1];
    }
}

static AnmFrame* SiteAnim(const BuildingRecord& b)
{
    const TownRecord& t = TownTable[b.town];
    switch (b.kind) {
    case BUILDING_DRYDOCK: return DrydockSites[t.orientation & 3];
    case BUILDING_HOUSE: return HouseSites[t.orientation & 3];
    case BUILDING_LIGHTHOUSE: return LighthouseSite;
    case BUILDING_FORTRESS: return FortressSite;
    default: return nullptr;
    }
}

static AnmFrame* FrameAt(AnmFrame* first, i32 n) { return Anm_FrameAt(first, n); }

// A fixed position head per slot: the work-site sprite needs one that lives
// as long as it does.
static SpritePos SiteHeads[CONSTRUCTION_SLOTS] = {};

// Returns the new entry index + 1, or 0 when there is no plane array, no frame at that position,
// or no slot; 0 reads as no site.
static u32 InsertWorkSite(const BuildingRecord& b, i32 frame)
{
    DisplayEntry* array = PlaneArray();
    AnmFrame* first = FrameAt(SiteAnim(b), frame);
    ConstructionSlot* slot = Construction_SlotOf(&b);
    if (!array || !first || !slot)
        return 0;
    SpritePos& head = SiteHeads[slot - ConstructionSlots];
    head = {};
    WorkSitePoint(b, &head.x, &head.y);
    // The site is given the same pick id form as the building's own head, the town number with
    // BUILDING_ID_KIND added.
    head.pick = static_cast<u32>(b.town) | BUILDING_ID_KIND;
    T_PALETTE* palette = Pal_Slot(CONSTRUCTION_PALETTE);
    i32 index = PsListe_Insert(array, first, CONSTRUCTION_PLANE, palette ? palette->PalStart : nullptr,
                               &head, head.x, head.y);
    return index >= 0 ? static_cast<u32>(index) + 1 : 0;
}

// Between the sea game's enter and leave the slots' references name live
// plane-6 entries; outside it they only mark the work in progress.
static bool SitesShown = false;

static void RemoveWorkSite(ConstructionSlot& slot)
{
    // Outside the shown period the reference names no live entry, so nothing is removed. The
    // reference itself is never cleared here; callers reset the slot when they need to.
    if (!SitesShown)
        return;
    if (DisplayEntry* entry = WorkSiteEntry(slot))
        PsListe_Remove(PlaneArray(), CONSTRUCTION_PLANE, entry);
}

static void StartWorker(BuildingRecord& b, i32 worker)
{
    DisplayEntry* array = PlaneArray();
    AnmFrame* anim = Effect_WorkerAnim(worker);
    // The id is reset first, so a missing animation or plane leaves no stale effect id for
    // StopWorker to kill.
    b.workEffect = -1;
    if (!array || !anim)
        return;   // no worker animation: the site shows without workers
    i32 x = 0, y = 0;
    EffectPoint(b, &x, &y);
    T_PALETTE* palette = Pal_Slot(CONSTRUCTION_PALETTE);
    b.workEffect = Effect_Create(array, CONSTRUCTION_PLANE, nullptr, nullptr, x, y, anim,
                                 palette ? palette->PalStart : nullptr, 0, 1, 0, nullptr,
                                 TownTable[b.town].owner);
}

static void StopWorker(BuildingRecord& b)
{
    if (b.workEffect >= 0)
        Effect_Kill(b.workEffect);
    b.workEffect = -1;
}

// The worker a work shows, the same at its start and after a load.
static i32 WorkerOf(const BuildingRecord& b)
{
    // State 3 (an upgrade) always gets the trowel. A repair gets the soldier for the house and the
    // hammer for the other buildings.
    if (b.state == 3)
        return EFFECT_WORKER_TROWEL;
    return b.kind == BUILDING_HOUSE ? EFFECT_WORKER_SOLDIER : EFFECT_WORKER_HAMMER;
}

static void PlayFinished(const BuildingRecord& b, i32 sample)
{
    // The alert sounds only for towns the player's nation owns.
    if (TownTable[b.town].owner != PlayerNation)
        return;
    SndEvent_PlayAlert(8, sample, 0, b.head.x, b.head.y, -1);
}

void Construction_ClearSlots()
{
    // The sprites are taken off first, because the memset drops the references that name them.
    for (ConstructionSlot& slot : ConstructionSlots)
        RemoveWorkSite(slot);
    std::memset(ConstructionSlots, 0, sizeof ConstructionSlots);
}

void Construction_Stop(BuildingRecord* b)
{
    ConstructionSlot* slot = Construction_SlotOf(b);
    // Only a building under repair (2) or upgrade (3) is stopped; any other state leaves the slot
    // and the building untouched.
    if (!slot || (b->state != 2 && b->state != 3))
        return;
    StopWorker(*b);
    RemoveWorkSite(*slot);
    *slot = {};
    b->state = 0;
}

void Construction_StepRepair(BuildingRecord* b)
{
    ConstructionSlot* slot = Construction_SlotOf(b);
    if (!slot || !Town_IsMapTown(b->town))
        return;
    i32 max = Building_MaxHealth(b->kind, b->level, TownTable[b->town].owner);
    // The first call only starts the worker. Repair work has no work-site sprite, so its slot
    // never gets a reference.
    if (slot->steps == 0) {
        StartWorker(*b, WorkerOf(*b));
        slot->steps = 1;
        return;
    }
    // For example, with workLeft 4, repairLeft 10, health 50 and max 100: calls 2 to 4 each add 1
    // health, giving 53 with repairLeft at 7. Call 4 then ends the work and adds the last 7, for a
    // health of 60.
    if (static_cast<i64>(slot->steps) < b->workLeft) {
        slot->steps += 1;
        if (b->repairLeft > 0) {
            bool wasBad = Building_IsBadlyDamaged(b);
            if (b->health < max)
                b->health += 1;
            b->repairLeft -= 1;
            if (wasBad && !Building_IsBadlyDamaged(b))
                PsListe_PrevFrame(Building_Entry(b));   // its sound look again
        }
    }
    if (static_cast<i64>(slot->steps) < b->workLeft)
        return;
    StopWorker(*b);
    *slot = {};
    bool wasBad = Building_IsBadlyDamaged(b);
    // The sum is taken in 64 bits so that a large repairLeft cannot overflow before the cap to
    // max.
    i64 health = static_cast<i64>(b->health) + (b->repairLeft > 0 ? b->repairLeft : 0);
    b->health = static_cast<i32>(health > max ? max : health);
    if (wasBad && !Building_IsBadlyDamaged(b))
        PsListe_PrevFrame(Building_Entry(b));
    b->repairLeft = 0;
    b->state = 0;
    PlayFinished(*b, 6);
}

void Construction_StepUpgrade(BuildingRecord* b)
{
    ConstructionSlot* slot = Construction_SlotOf(b);
    if (!slot || !Town_IsMapTown(b->town))
        return;
    if (b->level < -1 || b->level > 1) {
        b->state = 0;   // nothing to build above level 2
        return;
    }
    i32 frames = Construction_UpgradeFrames(b->kind, b->level);
    if (slot->steps == 0) {
        // The site starts at the upgrade's first frame. The lighthouse's own sprite is then
        // removed so that only the work site shows in its place.
        slot->workSite = InsertWorkSite(*b, Construction_UpgradeFrame(b->kind, b->level));
        StartWorker(*b, WorkerOf(*b));
        slot->steps = 1;
        slot->progress = 0.0f;
        if (b->kind == BUILDING_LIGHTHOUSE)
            Building_RemoveSprite(b);
        return;
    }
    if (static_cast<i32>(slot->steps) < frames) {
        float before = slot->progress;
        // Each call adds frames / UpgradeWork to progress. With 17 frames and an UpgradeWork of
        // 170, that is 0.1 per call, so the site moves on one frame about every ten calls. A
        // single call never advances it by more than one frame.
        slot->progress += static_cast<float>(frames) / static_cast<float>(Building_UpgradeWork(b));
        if (static_cast<i32>(slot->progress) > static_cast<i32>(before)) {
            PsListe_NextFrame(WorkSiteEntry(*slot));
            slot->steps += 1;
        }
        return;
    }
    StopWorker(*b);
    RemoveWorkSite(*slot);
    *slot = {};
    // The slot is cleared before Building_FinishUpgrade runs, so the building is no longer tied to
    // the work site when the upgrade finishes.
    Building_FinishUpgrade(b);
    b->state = 0;
    PlayFinished(*b, 8);
}

// A saved game keeps no effect: every work begun before the save gets its
// worker back, repairs as well as upgrades.
static void RestartWorkers()
{
    for (i32 i = 0; i < CONSTRUCTION_SLOTS; ++i) {
        i32 town = i / BUILDING_KINDS;
        if (ConstructionSlots[i].steps == 0 || !Town_IsMapTown(town))
            continue;
        BuildingRecord& b = TownTable[town].buildings[i % BUILDING_KINDS];
        // A worker is restarted only when the building is still repairing or upgrading and its own
        // slot is this one.
        if ((b.state == 2 || b.state == 3) && Construction_SlotOf(&b) == &ConstructionSlots[i])
            StartWorker(b, WorkerOf(b));
    }
}

void Construction_LoadAnims()
{
    static const char* const Drydocks[4] = {"EDIFICES\\CSN_CONS.ANM", "EDIFICES\\CSE_CONS.ANM",
                                            "EDIFICES\\CSS_CONS.ANM", "EDIFICES\\CSW_CONS.ANM"};
    static const char* const Houses[4] = {"EDIFICES\\MGN_CONS.ANM", "EDIFICES\\MGE_CONS.ANM",
                                          "EDIFICES\\MGS_CONS.ANM", "EDIFICES\\MGW_CONS.ANM"};
    // Freeing first lets this be called again without leaving the previous animations loaded.
    Construction_FreeAnims();
    for (i32 o = 0; o < 4; ++o) {
        DrydockSites[o] = Anm_Load(Path_InData(Drydocks[o]));
        HouseSites[o] = Anm_Load(Path_InData(Houses[o]));
    }
    LighthouseSite = Anm_Load(Path_InData("EDIFICES\\Pha_Cons.ANM"));
    FortressSite = Anm_Load(Path_InData("EDIFICES\\FORT_CON.ANM"));
    SitesShown = true;
    // Whether a saved game was loaded is read from LoadSlot not being -1.
    bool loaded = LoadSlot != -1;
    for (i32 i = 0; i < CONSTRUCTION_SLOTS; ++i) {
        ConstructionSlot& slot = ConstructionSlots[i];
        i32 town = i / BUILDING_KINDS;
        // Only slots with a work-site reference are rebuilt, which means upgrades only. Repair
        // workers come back only through RestartWorkers after a load.
        if (slot.workSite == 0 || !Town_IsMapTown(town))
            continue;
        BuildingRecord& b = TownTable[town].buildings[i % BUILDING_KINDS];
        i32 start = Construction_UpgradeFrame(b.kind, b.level);
        // For example, a fortress upgrading from level 0 (start 18) with steps 5 is put back at
        // frame 23, or at frame 22 after a saved load.
        i32 frame = (start < 0 ? 0 : start) + static_cast<i32>(slot.steps) - (loaded ? 1 : 0);
        slot.workSite = InsertWorkSite(b, frame < 0 ? 0 : frame);
    }
    if (loaded)
        RestartWorkers();
}

void Construction_FreeAnims()
{
    // The sprites are removed while SitesShown is still true, because RemoveWorkSite does nothing
    // once it is false.
    for (ConstructionSlot& slot : ConstructionSlots)
        RemoveWorkSite(slot);   // the reference stays: the work goes on
    SitesShown = false;
    for (i32 o = 0; o < 4; ++o) {
        if (DrydockSites[o])
            Anm_Free(&DrydockSites[o]);
        if (HouseSites[o])
            Anm_Free(&HouseSites[o]);
    }
    if (LighthouseSite)
        Anm_Free(&LighthouseSite);
    if (FortressSite)
        Anm_Free(&FortressSite);
}
