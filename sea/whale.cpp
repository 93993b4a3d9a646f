/*
 * Runs the sea animals: 20 records in WhaleTable, linked by index into a free list and a used
 * list, each following a behaviour row of step functions on plane 0. Whale_Init loads the
 * animations and calls Whale_InitPool, which frees all records and starts the timers.
 * Whale_UpdateAll runs the current step of the listed animals, removes those whose step returns 0
 * or runs past its row, then spawns one when the appear timer is due. A new record's first step
 * places and shows it. One blowing whale at a time owns the single spout.
 */
#include "sea/whale.h"

#include <cstdio>

#include "engine/anm.h"
#include "engine/app.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/util.h"
#include "engine/view.h"
#include "platform/sysclock.h"
#include "platform/syswin.h"
#include "sea/occupancy.h"
#include "sea/world.h"
#include "sound/sndevent.h"

SeaAnimal WhaleTable[WHALE_RECORDS] = {};
// The lists are empty until Whale_InitPool runs, so Whale_SpawnBehaviour fails while freeHead is
// -1.
WhalePoolRecord WhalePool = {-1, -1, -1, 0};
WhaleTimers WhaleTimer = {};
AnmFrame* WhaleAnims[WHALE_ANIMS] = {};
SpritePos WhaleSpout = {};
i32 WhaleSpoutEntry = -1;
i32 WhaleSpoutOwner = -1;
// The timers subtract readings of this clock in unsigned arithmetic, so the elapsed time stays
// right across a wrap of the counter.
u32 (*WhaleClock)() = SysClock_Now;

// Slot numbers match the order of the file names in Whale_Init.
enum : i32 {
    ANIM_LEFT = 0, ANIM_RIGHT = 1, ANIM_UP = 2, ANIM_DOWN = 3, ANIM_LEAP_LEFT = 4, ANIM_LEAP_RIGHT = 5,
    ANIM_DOLPHIN_LEFT = 6, ANIM_DOLPHIN_RIGHT = 7, ANIM_BLOW_LEFT = 8, ANIM_BLOW_RIGHT = 9,
    ANIM_SPOUT_LEFT = 10, ANIM_SPOUT_RIGHT = 11,
};
// The blow behaviours' last step (fade-out) and their sink step.
enum : i32 { BLOW_FADE_OUT_STEP = 11, BLOW_SINK_STEP = 9 };

// ---------------------------------------------------------------------------
// Display

static DisplayEntry* PlaneArray()
{
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(WHALE_PLANE, &array, &capacity);
    return array;
}

static DisplayEntry* EntryAt(i32 entry)
{
    DisplayEntry* array = PlaneArray();
    // An entry of -1 or a missing plane array gives null.
    return array && entry >= 0 ? &array[entry] : nullptr;
}

static const u16* Colours()
{
    T_PALETTE* palette = Pal_Slot(WHALE_PALETTE);
    return palette ? palette->PalStart : nullptr;
}

static i32 Show(SeaAnimal* a, i32 anim)
{
    // The base is kept so Animate and Sink can restart the loop. The result is 0 when the slot's
    // animation is not loaded or the insert fails.
    a->base = WhaleAnims[anim];
    if (!a->base)
        return 0;
    a->entry = PsListe_Insert(PlaneArray(), a->base, WHALE_PLANE, Colours(), &a->head, a->head.x, a->head.y);
    return a->entry >= 0;
}

static void ShowFrames(SeaAnimal* a, AnmFrame* frames)
{
    PsListe_SetFrame(EntryAt(a->entry), frames);
}

// The entry's next frame; at the end of the animation it starts again from
// the base. 1 when it started again.
static i32 Animate(SeaAnimal* a)
{
    DisplayEntry* e = EntryAt(a->entry);
    // Also 0 when the animal has no entry.
    if (!e || PsListe_NextFrame(e))
        return 0;
    PsListe_SetFrame(e, a->base);
    return 1;
}

static void AnimateSwimming(SeaAnimal* a)
{
    // A sound can only play as the swim loop starts again, and then only when Util_Random(4) gives
    // 0.
    if (Animate(a) && Util_Random(4) == 0)
        SndEvent_PlayEffectAtWorld(8, 5, 0, a->head.x, a->head.y);
}

static i32 Index(const SeaAnimal* a)
{
    return static_cast<i32>(a - WhaleTable);
}

// ---------------------------------------------------------------------------
// Places and areas

i32 Whale_AreaFree(i32 cx1, i32 cx2, i32 cy1, i32 cy2)
{
    // Bounds are inclusive, and without an occupancy map nothing is free. An empty rectangle, with
    // cx1 above cx2, passes when the map exists.
    if (!OccupancyMap)
        return 0;
    for (i32 cy = cy1; cy <= cy2; ++cy)
        for (i32 cx = cx1; cx <= cx2; ++cx) {
            if (cx < 0 || cy < 0 || cx >= MapWidth || cy >= MapHeight)
                return 0;
            if (OccupancyMap[cy * MapWidth + cx] & OCC_CLASS_MASK)
                return 0;
        }
    return 1;
}

// Cells are 32 pixels wide, so x = 100 gives cell 3.
static i32 CellX(const SeaAnimal* a) { return a->head.x >> 5; }
static i32 CellY(const SeaAnimal* a) { return a->head.y >> 5; }

struct Span {
    i32 left, top, right, bottom;
};

// A random point of the part of a used zone the view shows, else of the last
// used zone; 0 when no zone is used.
static i32 ChoosePlace(SeaAnimal* a, Span* limits)
{
    i32 last = -1;
    for (i32 z = 0; z < WORLD_WATER_ZONES; ++z) {
        const WaterZone& zone = WaterZones[z];
        if (zone.used != 1)
            continue;
        last = z;
        // The view box is 640 by 640 pixels from the scroll cell: scroll 10, 5 gives x 320 to 959
        // and y 160 to 799. The first used zone in table order that overlaps it wins.
        i32 x = ViewState.scrollX * 32, y = ViewState.scrollY * 32, w = 640, h = 640;
        // Util_ClipRect narrows x, y, w and h to the overlap, whose inclusive corners become the
        // limits.
        if (Util_ClipRect(&x, &y, &w, &h, zone.x1 * 32, zone.y1 * 32, zone.x2 * 32, zone.y2 * 32)) {
            a->head.x = x + Util_Random(w);
            a->head.y = y + Util_Random(h);
            *limits = {x, y, x + w - 1, y + h - 1};
            return 1;
        }
    }
    if (last < 0)
        return 0;
    // No used zone is in view, so the animal goes into the last used zone, with that zone's whole
    // box as its limits.
    const WaterZone& zone = WaterZones[last];
    i32 x = zone.x1 * 32, y = zone.y1 * 32;
    i32 w = (zone.x2 - zone.x1) * 32, h = (zone.y2 - zone.y1) * 32;
    a->head.x = x + Util_Random(w > 0 ? w : 0);
    a->head.y = y + Util_Random(h > 0 ? h : 0);
    *limits = {x, y, zone.x2 * 32, zone.y2 * 32};
    return 1;
}

// ---------------------------------------------------------------------------
// Steps

static i32 Next(SeaAnimal* a)
{
    ++a->step;
    return 1;
}

static i32 SpawnVertical(SeaAnimal* a, i32 up)
{
    Span s;
    if (!ChoosePlace(a, &s))
        return 0;
    // An up swimmer stops at the area's top and a down swimmer at its bottom, so it crosses the
    // area from its start point. The speed is 4 plus Util_Random(2) pixels a step.
    a->limitY = up ? s.top : s.bottom;
    a->vy = up ? -4 - Util_Random(2) : 4 + Util_Random(2);
    a->vx = 0;
    // The animal starts invisible, and the next step fades it in.
    a->head.fade = 0;
    // An animal whose picture did not load ends here.
    if (!Show(a, up ? ANIM_UP : ANIM_DOWN))
        return 0;
    // The earlier returns of 0 end the animal on its first update, when no zone is used or the
    // picture is missing.
    return Next(a);
}

static i32 SpawnHorizontal(SeaAnimal* a, i32 left)
{
    Span s;
    if (!ChoosePlace(a, &s))
        return 0;
    a->limitX = left ? s.left : s.right;
    a->vx = left ? -4 - Util_Random(2) : 4 + Util_Random(2);
    a->vy = 0;
    a->head.fade = 0;
    if (!Show(a, left ? ANIM_LEFT : ANIM_RIGHT))
        return 0;
    return Next(a);
}

static i32 SpawnUp(SeaAnimal* a) { return SpawnVertical(a, 1); }
static i32 SpawnDown(SeaAnimal* a) { return SpawnVertical(a, 0); }
static i32 SpawnLeft(SeaAnimal* a) { return SpawnHorizontal(a, 1); }
static i32 SpawnRight(SeaAnimal* a) { return SpawnHorizontal(a, 0); }

static void FadeIn(SeaAnimal* a)
{
    // From 0, the fade reaches 8, 16, 24 and 32; on the fourth call the step moves on.
    a->head.fade += WHALE_FADE_STEP;
    if (a->head.fade >= WHALE_FADE_FULL) {
        a->head.fade = WHALE_FADE_FULL;
        ++a->step;
    }
    Animate(a);
}

static i32 FadeInVertical(SeaAnimal* a)
{
    // The animal moves one pixel further up than its speed alone, so an up swimmer appears a pixel
    // faster and a down swimmer a pixel slower.
    a->head.y += a->vy - 1;
    FadeIn(a);
    return 1;
}

static i32 FadeInHorizontal(SeaAnimal* a)
{
    a->head.x += a->vx;
    // Horizontal swimmers rise one pixel a call while fading in, and sink one pixel a call while
    // fading out.
    a->head.y -= 1;
    FadeIn(a);
    return 1;
}

static i32 SwimUp(SeaAnimal* a)
{
    a->head.y += a->vy;
    // Overshoot is allowed: the step ends once the position reaches or passes the limit.
    if (a->head.y <= a->limitY)
        ++a->step;
    AnimateSwimming(a);
    return 1;
}

static i32 SwimDown(SeaAnimal* a)
{
    a->head.y += a->vy;
    if (a->head.y >= a->limitY)
        ++a->step;
    AnimateSwimming(a);
    return 1;
}

static i32 SwimLeft(SeaAnimal* a)
{
    a->head.x += a->vx;
    if (a->head.x <= a->limitX)
        ++a->step;
    AnimateSwimming(a);
    return 1;
}

static i32 SwimRight(SeaAnimal* a)
{
    a->head.x += a->vx;
    if (a->head.x >= a->limitX)
        ++a->step;
    AnimateSwimming(a);
    return 1;
}

// 0 once the animal has faded out.
static i32 FadeOut(SeaAnimal* a)
{
    // head.fade is unsigned, so the subtraction is done in i32 and clamped at 0. From 32 the calls
    // give 24, 16, 8 and 0, and the fourth call returns 0.
    i32 fade = static_cast<i32>(a->head.fade) - WHALE_FADE_STEP;
    a->head.fade = static_cast<u32>(fade > 0 ? fade : 0);
    Animate(a);
    return fade >= 1;
}

static i32 FadeOutVertical(SeaAnimal* a)
{
    a->head.y += a->vy + 1;
    return FadeOut(a);
}

static i32 FadeOutHorizontal(SeaAnimal* a)
{
    a->head.x += a->vx;
    a->head.y += 1;
    return FadeOut(a);
}

static i32 Dive(SeaAnimal* a)
{
    a->head.x += a->vx;
    a->head.y += 1;
    // Unlike a final fade-out, a dive does not end the animal; once invisible it moves on to the
    // leap step.
    if (!FadeOut(a))
        ++a->step;
    return 1;
}

static i32 LeapIfFree(SeaAnimal* a, i32 left)
{
    i32 cx = CellX(a), cy = CellY(a);
    // A left leap checks from 8 cells left to 4 cells right, a right leap 6 cells each way; both
    // check from 5 rows above to 3 below.
    i32 free = left ? Whale_AreaFree(cx - 8, cx + 4, cy - 5, cy + 3) : Whale_AreaFree(cx - 6, cx + 6, cy - 5, cy + 3);
    AnmFrame* leap = WhaleAnims[left ? ANIM_LEAP_LEFT : ANIM_LEAP_RIGHT];
    // A blocked area or a missing leap picture ends the animal, which Dive has already faded out.
    if (!free || !leap)
        return 0;
    ShowFrames(a, leap);
    // The leap replaces the frames on the animal's existing entry and shows at full strength at
    // once.
    a->head.fade = WHALE_FADE_FULL;
    return Next(a);
}

static i32 LeapLeftIfFree(SeaAnimal* a) { return LeapIfFree(a, 1); }
static i32 LeapRightIfFree(SeaAnimal* a) { return LeapIfFree(a, 0); }

static i32 PlayOnce(SeaAnimal* a)
{
    // The leap's last frame ends the animal.
    return PsListe_NextFrame(EntryAt(a->entry));
}

static i32 SwimOneCycle(SeaAnimal* a)
{
    a->head.x += a->vx;
    // The whale keeps swimming until the swim animation runs out of frames, and only then starts
    // the blow.
    if (!PsListe_NextFrame(EntryAt(a->entry)))
        ++a->step;
    return 1;
}

static i32 BlowIfFree(SeaAnimal* a, i32 left)
{
    i32 cx = CellX(a), cy = CellY(a);
    i32 free = left ? Whale_AreaFree(cx - 8, cx + 4, cy - 5, cy + 3) : Whale_AreaFree(cx - 6, cx + 6, cy - 5, cy + 3);
    AnmFrame* blow = WhaleAnims[left ? ANIM_BLOW_LEFT : ANIM_BLOW_RIGHT];
    // If the area is blocked or the blow picture is missing, the whale skips the whole blow and
    // goes to its fade-out step.
    if (!free || !blow) {
        a->step = BLOW_FADE_OUT_STEP;
        return 1;
    }
    ShowFrames(a, blow);
    a->head.x += left ? -1 : 1;
    return Next(a);
}

static i32 BlowLeftIfFree(SeaAnimal* a) { return BlowIfFree(a, 1); }
static i32 BlowRightIfFree(SeaAnimal* a) { return BlowIfFree(a, 0); }

static i32 Rise(SeaAnimal* a, i32 dx)
{
    i32 more = PsListe_NextFrame(EntryAt(a->entry));
    a->head.x += dx;
    a->head.y -= 1;
    if (!more)
        ++a->step;
    return 1;
}

static i32 RiseLeft(SeaAnimal* a) { return Rise(a, -1); }
static i32 RiseRight(SeaAnimal* a) { return Rise(a, 1); }

// One spout shows at a time: it belongs to the whale that showed it, and
// another blowing whale goes on without one.
static i32 Spout(SeaAnimal* a)
{
    // The left blow row gets the left spout picture; every other row gets the right one.
    AnmFrame* spout = WhaleAnims[a->behaviour == &WhaleBehaviours[WHALE_BLOW_LEFT] ? ANIM_SPOUT_LEFT : ANIM_SPOUT_RIGHT];
    // If another whale owns the spout, or the spout cannot be shown, the whale skips to sinking,
    // and PlaySpout and RemoveSpoutStep never run for it.
    if (WhaleSpoutOwner != -1 || !spout) {
        a->step = BLOW_SINK_STEP;
        return 1;
    }
    // WhaleSpout is written only here, so the spout stays where the whale stood at this moment.
    WhaleSpout.x = a->head.x;
    WhaleSpout.y = a->head.y;
    WhaleSpout.fade = WHALE_FADE_FULL;
    WhaleSpoutEntry = PsListe_Insert(PlaneArray(), spout, WHALE_PLANE, Colours(), &WhaleSpout, a->head.x, a->head.y);
    if (WhaleSpoutEntry < 0) {
        a->step = BLOW_SINK_STEP;
        return 1;
    }
    WhaleSpoutOwner = Index(a);
    return Next(a);
}

static void RemoveSpout()
{
    if (DisplayEntry* e = EntryAt(WhaleSpoutEntry))
        PsListe_Remove(PlaneArray(), WHALE_PLANE, e);
    WhaleSpoutEntry = -1;
    WhaleSpoutOwner = -1;
}

static i32 PlaySpout(SeaAnimal* a)
{
    // The whale waits in place until the spout's animation ends.
    if (!PsListe_NextFrame(EntryAt(WhaleSpoutEntry)))
        ++a->step;
    return 1;
}

static i32 RemoveSpoutStep(SeaAnimal* a)
{
    // Only the owner removes the spout, so a spout owned by another whale stays.
    if (WhaleSpoutOwner == Index(a))
        RemoveSpout();
    return Next(a);
}

static i32 Sink(SeaAnimal* a, i32 dx)
{
    if (PsListe_NextFrame(EntryAt(a->entry))) {
        a->head.x += dx;
        a->head.y += 1;
        return 1;
    }
    // With the blow frames done, the swim frames return and the new limit lies 100 pixels along: a
    // whale at x 500 sinking left has its next SwimLeft stop at 400.
    ShowFrames(a, a->base);
    a->limitX = a->head.x + 100 * dx;
    return Next(a);
}

static i32 SinkLeft(SeaAnimal* a) { return Sink(a, -1); }
static i32 SinkRight(SeaAnimal* a) { return Sink(a, 1); }

static i32 DolphinAreaFree(const SeaAnimal* a, i32 left)
{
    i32 cx = CellX(a), cy = CellY(a);
    // A dolphin checks 8 cells in its leap direction and 4 the other way, from 5 rows above to 4
    // below.
    return left ? Whale_AreaFree(cx - 8, cx + 4, cy - 5, cy + 4) : Whale_AreaFree(cx - 4, cx + 8, cy - 5, cy + 4);
}

static i32 SpawnDolphin(SeaAnimal* a, i32 left)
{
    Span s;
    if (!ChoosePlace(a, &s) || !DolphinAreaFree(a, left))
        return 0;
    // limitX holds the leaps left, 1 plus Util_Random(3). A dolphin appears at full strength, with
    // no fade.
    a->limitX = 1 + Util_Random(3);
    a->head.fade = WHALE_FADE_FULL;
    if (!Show(a, left ? ANIM_DOLPHIN_LEFT : ANIM_DOLPHIN_RIGHT))
        return 0;
    return Next(a);
}

static i32 SpawnDolphinLeft(SeaAnimal* a) { return SpawnDolphin(a, 1); }
static i32 SpawnDolphinRight(SeaAnimal* a) { return SpawnDolphin(a, 0); }

static i32 LeapRepeat(SeaAnimal* a, i32 left)
{
    if (PsListe_NextFrame(EntryAt(a->entry)))
        return 1;
    // Each finished leap uses one. With limitX at 2, the dolphin leaps, jumps 100 pixels, leaps
    // again, then ends.
    if (--a->limitX <= 0)
        return 0;
    a->head.x += left ? -100 : 100;
    ShowFrames(a, a->base);
    // A blocked new spot also ends the dolphin.
    return DolphinAreaFree(a, left);
}

static i32 LeapLeftRepeat(SeaAnimal* a) { return LeapRepeat(a, 1); }
static i32 LeapRightRepeat(SeaAnimal* a) { return LeapRepeat(a, 0); }

// ---------------------------------------------------------------------------
// The behaviours

static const WhaleStepFn UpSteps[] = {SpawnUp, FadeInVertical, SwimUp, FadeOutVertical};
static const WhaleStepFn DownSteps[] = {SpawnDown, FadeInVertical, SwimDown, FadeOutVertical};
static const WhaleStepFn LeftSteps[] = {SpawnLeft, FadeInHorizontal, SwimLeft, FadeOutHorizontal};
static const WhaleStepFn RightSteps[] = {SpawnRight, FadeInHorizontal, SwimRight, FadeOutHorizontal};
static const WhaleStepFn LeapLeftSteps[] = {SpawnLeft, FadeInHorizontal, SwimLeft, Dive, LeapLeftIfFree, PlayOnce};
static const WhaleStepFn LeapRightSteps[] = {SpawnRight, FadeInHorizontal, SwimRight, Dive, LeapRightIfFree, PlayOnce};
// A step's index is its place in the row: BLOW_SINK_STEP 9 is the Sink step and BLOW_FADE_OUT_STEP
// 11 is FadeOutHorizontal. Inserting or moving a step means changing those numbers.
static const WhaleStepFn BlowLeftSteps[] = {SpawnLeft, FadeInHorizontal, SwimLeft,  SwimOneCycle,
                                            BlowLeftIfFree, RiseLeft, Spout, PlaySpout,
                                            RemoveSpoutStep, SinkLeft, SwimLeft, FadeOutHorizontal};
static const WhaleStepFn BlowRightSteps[] = {SpawnRight, FadeInHorizontal, SwimRight, SwimOneCycle,
                                             BlowRightIfFree, RiseRight, Spout, PlaySpout,
                                             RemoveSpoutStep, SinkRight, SwimRight, FadeOutHorizontal};
static const WhaleStepFn DolphinLeftSteps[] = {SpawnDolphinLeft, LeapLeftRepeat};
static const WhaleStepFn DolphinRightSteps[] = {SpawnDolphinRight, LeapRightRepeat};

// The count comes from the array's size, so a row always matches its step list.
#define WHALE_ROW(steps) {steps, static_cast<i32>(sizeof steps / sizeof steps[0])}
// Rows follow the WhaleBehaviourCode order. Whale_Spawn picks rows by those codes, and Spout
// compares against the blow left row.
const WhaleBehaviourTable WhaleBehaviours[WHALE_BEHAVIOURS] = {
    WHALE_ROW(UpSteps),       WHALE_ROW(DownSteps),      WHALE_ROW(LeftSteps),
    WHALE_ROW(RightSteps),    WHALE_ROW(LeapLeftSteps),  WHALE_ROW(LeapRightSteps),
    WHALE_ROW(BlowLeftSteps), WHALE_ROW(BlowRightSteps), WHALE_ROW(DolphinLeftSteps),
    WHALE_ROW(DolphinRightSteps),
};
#undef WHALE_ROW

i32 Whale_BehaviourIndex(const SeaAnimal* animal)
{
    // Pointers are compared, so only a pointer into this table has an index.
    for (i32 b = 0; b < WHALE_BEHAVIOURS; ++b)
        if (animal->behaviour == &WhaleBehaviours[b])
            return b;
    return -1;
}

// ---------------------------------------------------------------------------
// Pool, timers and the walk

void Whale_LoadAnim(const char* name, i32 slot)
{
    if (slot < 0 || slot >= WHALE_ANIMS)
        return;
    char path[512];
    std::snprintf(path, sizeof path, "%s", Path_InData(name));
    // A filled slot keeps its animation: the new file is not loaded, and a message box reports it.
    if (WhaleAnims[slot]) {
        char text[600];
        std::snprintf(text, sizeof text, "Whale Anim %s already loaded.", path);
        SysWin_MessageBox(MainWindow, text, "Whales : Loading Error", SYS_MB_OK | SYS_MB_SYSTEMMODAL);
        return;
    }
    WhaleAnims[slot] = Anm_Load(path);
}

void Whale_InitPool()
{
    for (i32 i = 0; i < WHALE_RECORDS; ++i) {
        WhaleTable[i] = {};
        WhaleTable[i].entry = -1;
        // Records start free, chained in index order 0 to 19 with previous links as well; the used
        // list starts empty.
        WhaleTable[i].next = i + 1 < WHALE_RECORDS ? i + 1 : -1;
        WhaleTable[i].previous = i > 0 ? i - 1 : -1;
    }
    WhalePool = {0, -1, -1, 0};
    u32 now = WhaleClock();
    WhaleTimer.appearStart = WhaleTimer.specialStart = now;
    // The appear delay is 25000 plus Util_Random(10000) clock units; the special delay is 120000
    // plus Util_Random(60000).
    WhaleTimer.appearDelay = WHALE_DELAY + static_cast<u32>(Util_Random(WHALE_DELAY_SPREAD));
    WhaleTimer.specialDelay = WHALE_SPECIAL_DELAY + static_cast<u32>(Util_Random(WHALE_SPECIAL_SPREAD));
}

void Whale_Init()
{
    static const char* const Files[WHALE_ANIMS] = {
        "BAL1A.ANM",  "BAL1B.ANM",   "BAL1C.ANM",    "BAL1D.ANM",    "BalSautG.ANM", "BalSautD.ANM",
        "Dauph_G.ANM", "Dauph_D.ANM", "Bal1AJet.ANM", "Bal1BJet.ANM", "JetA.ANM",     "JetB.ANM",
    };
    WhaleSpoutEntry = -1;
    WhaleSpoutOwner = -1;
    // The slots are cleared before loading, so Whale_LoadAnim's already-loaded check sees only
    // files loaded by this loop.
    for (AnmFrame*& a : WhaleAnims)
        a = nullptr;
    for (i32 k = 0; k < WHALE_ANIMS; ++k)
        Whale_LoadAnim(Files[k], k);
    Whale_InitPool();
}

void Whale_RemoveAll()
{
    // Each pass removes the head of the used list. The guard ends the loop after 20 passes even if
    // a removal leaves the head unchanged.
    for (i32 guard = 0; WhalePool.usedHead >= 0 && guard < WHALE_RECORDS; ++guard)
        Whale_Remove(WhalePool.usedHead);
    RemoveSpout();
    WhalePool.count = 0;
}

void Whale_Shutdown()
{
    // The animals are removed first, so no entry still shows an animation when it is freed.
    Whale_RemoveAll();
    for (AnmFrame*& a : WhaleAnims)
        if (a)
            Anm_Free(&a);
}

static bool OnUsedList(i32 animal)
{
    i32 steps = 0;
    // The step cap ends the walk even if the next links loop.
    for (i32 i = WhalePool.usedHead; i >= 0 && i < WHALE_RECORDS && steps < WHALE_RECORDS;
         i = WhaleTable[i].next, ++steps)
        if (i == animal)
            return true;
    return false;
}

void Whale_Remove(i32 animal)
{
    // Records not on the used list, free ones included, are ignored, so a second removal changes
    // neither the lists nor the count.
    if (animal < 0 || animal >= WHALE_RECORDS || !OnUsedList(animal))
        return;
    SeaAnimal& a = WhaleTable[animal];
    if (DisplayEntry* e = EntryAt(a.entry))
        PsListe_Remove(PlaneArray(), WHALE_PLANE, e);
    a.entry = -1;
    if (WhaleSpoutOwner == animal)
        RemoveSpout();
    if (a.previous >= 0)
        WhaleTable[a.previous].next = a.next;
    else
        WhalePool.usedHead = a.next;
    if (a.next >= 0)
        WhaleTable[a.next].previous = a.previous;
    else
        WhalePool.usedTail = a.previous;
    // The record goes to the front of the free list, so it is the next one Whale_SpawnBehaviour
    // reuses.
    a.next = WhalePool.freeHead;
    a.previous = -1;
    if (WhalePool.freeHead >= 0)
        WhaleTable[WhalePool.freeHead].previous = animal;
    WhalePool.freeHead = animal;
    --WhalePool.count;
}

i32 Whale_SpawnBehaviour(i32 behaviour)
{
    if (WhalePool.count >= WHALE_RECORDS || WhalePool.freeHead < 0 || behaviour < 0 || behaviour >= WHALE_BEHAVIOURS)
        return -1;
    i32 i = WhalePool.freeHead;
    SeaAnimal& a = WhaleTable[i];
    // The record is unlinked from the front of the free list.
    WhalePool.freeHead = a.next;
    if (WhalePool.freeHead >= 0)
        WhaleTable[WhalePool.freeHead].previous = -1;
    i32 next = -1;
    // The reset leaves step at 0, so the first update runs the row's spawn step, which places the
    // animal.
    a = {};
    a.entry = -1;
    a.behaviour = &WhaleBehaviours[behaviour];
    // The record is appended at the used list's tail.
    a.previous = WhalePool.usedTail;
    a.next = next;
    if (WhalePool.usedTail >= 0)
        WhaleTable[WhalePool.usedTail].next = i;
    else
        WhalePool.usedHead = i;
    WhalePool.usedTail = i;
    ++WhalePool.count;
    return i;
}

i32 Whale_Spawn()
{
    if (WhalePool.count >= WHALE_RECORDS)
        return -1;
    u32 now = WhaleClock();
    i32 behaviour;
    // When the special timer is due, a leap or blow row (4 to 7) is picked and that timer
    // restarts. Otherwise a plain swimmer (0 to 3) is picked when Util_Random(100) is below 25,
    // and a dolphin (8 or 9) in every other case.
    if (now - WhaleTimer.specialStart >= WhaleTimer.specialDelay) {
        behaviour = WHALE_LEAP_LEFT + Util_Random(4);
        WhaleTimer.specialStart = now;
        WhaleTimer.specialDelay = WHALE_SPECIAL_DELAY + static_cast<u32>(Util_Random(WHALE_SPECIAL_SPREAD));
    } else if (Util_Random(100) < 25) {
        behaviour = WHALE_UP + Util_Random(4);
    } else {
        behaviour = WHALE_DOLPHIN_LEFT + Util_Random(2);
    }
    return Whale_SpawnBehaviour(behaviour);
}

static i32 RunStep(SeaAnimal* a)
{
    // A missing behaviour, or a step index past the row after the last step advances, ends the
    // animal.
    if (!a->behaviour || a->step < 0 || a->step >= a->behaviour->count)
        return 0;
    return a->behaviour->steps[a->step](a);
}

void Whale_UpdateAll()
{
    i32 i = WhalePool.usedHead;
    // The visit count and the index checks stop the walk on broken links.
    for (i32 visits = 0; visits < WhalePool.count && i >= 0 && i < WHALE_RECORDS; ++visits) {
        // A step may end its animal, whose links then lead into the free list.
        i32 next = WhaleTable[i].next;
        if (!RunStep(&WhaleTable[i]))
            Whale_Remove(i);
        i = next;
    }
    u32 now = WhaleClock();
    // The appear timer restarts even when Whale_Spawn finds the pool full.
    if (now - WhaleTimer.appearStart >= WhaleTimer.appearDelay) {
        Whale_Spawn();
        WhaleTimer.appearStart = now;
        WhaleTimer.appearDelay = WHALE_DELAY + static_cast<u32>(Util_Random(WHALE_DELAY_SPREAD));
    }
}
