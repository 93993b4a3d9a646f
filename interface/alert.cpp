#include "interface/alert.h"

#include <cstdlib>

#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "engine/anm.h"
#include "engine/cursor.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/pool.h"
#include "engine/ssliste.h"
#include "engine/util.h"
#include "engine/view.h"
#include "sea/boattab.h"
#include "sea/session.h"
#include "sea/sighting.h"
#include "sea/world.h"
#include "sound/sndevent.h"

AlertRecord AlertTable[ALERT_RECORDS];
i32 AlertLastAttacker[ALERT_BOATS];
i32 AlertTownAttacker[ALERT_TOWNS];
AnmFrame* AlertAnims[ALERT_ANIMS];
i32 AlertIconWidth = 0, AlertIconHeight = 0;
AlertSoundCalls AlertSounds = {SndEvent_PlayEffect, SndEvent_PlayAlert};
i32 (*AlertSideNation)(i32 engagement, i32 side) = AboEngage_SideNation;

static const char* const AlertAnimNames[ALERT_ANIMS] = {
    "Alerts\\AL_NAVI.ANM", "Alerts\\AL_STOP.ANM", "Alerts\\AL_VILL.ANM", "Alerts\\AL_ABOR.ANM",
    "Alerts\\AL_BATA.ANM", "Alerts\\AL_MUTI.ANM", "Alerts\\AL_ESPI.ANM", "Alerts\\AL_VESP.ANM",
};

// The animation each icon shows: setting the same one again keeps its frame.
static i32 IconAnim[ALERT_RECORDS];

enum : i32 {
    VOICE_BANK = 8,
    VOICE_TOWN = 61, VOICE_TOWN_GROUP = 62,
    VOICE_FORTRESS = 63, VOICE_LIGHTHOUSE = 64, VOICE_DRYDOCK = 65,
    VOICE_FIRE_A = 72, VOICE_FIRE_B = 73,
    EFFECT_JUMP = 1,
    FIRST_ALERT_NATION = 1, LAST_ALERT_NATION = 7,
    VIEW_HALF = 300, VIEW_RIGHT_INSET = 605, VIEW_RIGHT = 608, VIEW_BOTTOM = 600,
    JUMP_TOWN_CELLS = 5,
};

// ---------------------------------------------------------------------------
// Records and icons

static bool IsBoatSlot(i32 slot) { return slot >= 0 && slot < ALERT_BOATS; }
static bool IsMapTown(i32 town) { return town >= 0 && town < MapTownCount && town < ALERT_TOWNS; }
static bool IsAlertNation(i32 nation) { return nation >= 1 && nation <= BOAT_NATIONS; }

DisplayEntry* Alert_Entry(i32 record)
{
    if (record < 0 || record >= ALERT_RECORDS)
        return nullptr;
    i32 index = AlertTable[record].entry;
    DisplayEntry* array = nullptr;
    i32 capacity = 0;
    Layer_GetArray(ALERT_PLANE, &array, &capacity);
    return array && index >= 0 && index < capacity ? &array[index] : nullptr;
}

i32 Alert_IconAnim(i32 record)
{
    return record >= 0 && record < ALERT_RECORDS ? IconAnim[record] : -1;
}

// The 16 colours of the nation in the alerts' palette (0: the base colours).
static const u16* NationColours(i32 nation)
{
    const T_PALETTE& p = PaletteTable[ALERT_PALETTE_SLOT];
    if (!p.PalStart)
        return nullptr;
    if (nation < 0 || nation > BOAT_NATIONS)
        nation = 0;
    const u16* colours = p.PalStart + ALERT_NATION_COLOURS * nation;
    return p.PalEnd && colours + ALERT_NATION_COLOURS > p.PalEnd ? p.PalStart : colours;
}

// Frame k of an animation; a shorter one gives its last frame.
static AnmFrame* FrameOf(AnmFrame* first, i32 k)
{
    AnmFrame* frame = first;
    for (i32 i = 0; frame && frame->next && i < k; ++i)
        frame = frame->next;
    return frame;
}

// The icon shows the animation in the nation's colours: from its first
// frame (the captain's from its nation's) when it showed another one.
static void SetIcon(i32 record, i32 anim, i32 nation)
{
    DisplayEntry* entry = Alert_Entry(record);
    if (!entry || anim < 0 || anim >= ALERT_ANIMS)
        return;
    if (IconAnim[record] != anim || !entry->frame) {
        i32 first = anim == AL_VESP && (nation == 1 || nation == 2) ? 2 * (nation - 1) : 0;
        entry->frame = FrameOf(AlertAnims[anim], first);
        IconAnim[record] = anim;
    }
    entry->palette = NationColours(nation);
}

static void SetState(i32 record, i32 state, i32 anim, i32 nation)
{
    AlertTable[record].state = state;
    SetIcon(record, anim, nation);
}

void Alert_Init()
{
    for (i32 k = 0; k < ALERT_ANIMS; ++k) {
        if (AlertAnims[k])
            Anm_Free(&AlertAnims[k]);
        AlertAnims[k] = Anm_Load(Path_InData(AlertAnimNames[k]));
    }
    AlertIconWidth = AlertAnims[AL_NAVI] ? static_cast<i32>(AlertAnims[AL_NAVI]->width) : 0;
    AlertIconHeight = AlertAnims[AL_NAVI] ? static_cast<i32>(AlertAnims[AL_NAVI]->height) : 0;
    Alert_CreateRecords();
}

void Alert_CreateRecords()
{
    DisplayEntry* array = nullptr;
    i32 capacity = 0;
    Layer_GetArray(ALERT_PLANE, &array, &capacity);
    for (i32 r = 0; r < ALERT_RECORDS; ++r) {
        AlertRecord& a = AlertTable[r];
        a = {};
        a.head.pick = ALERT_PICK_KIND | static_cast<u32>(r);
        a.state = ALERT_STOPPED;
        a.entry = array ? PsListe_Insert(array, AlertAnims[AL_STOP], ALERT_PLANE, NationColours(0),
                                         &a.head, 0, 0)
                        : -1;
        IconAnim[r] = a.entry >= 0 ? AL_STOP : -1;
    }
    for (i32& s : AlertLastAttacker)
        s = -1;
    for (i32& n : AlertTownAttacker)
        n = 0;
}

void Alert_Free()
{
    DisplayEntry* array = nullptr;
    i32 capacity = 0;
    Layer_GetArray(ALERT_PLANE, &array, &capacity);
    for (i32 r = ALERT_RECORDS - 1; r >= 0; --r) {
        DisplayEntry* entry = Alert_Entry(r);
        if (entry)
            PsListe_Remove(array, ALERT_PLANE, entry);
        AlertTable[r].entry = -1;
        IconAnim[r] = -1;
    }
    for (AnmFrame*& anim : AlertAnims)
        if (anim)
            Anm_Free(&anim);
    AlertIconWidth = AlertIconHeight = 0;
    for (i32& s : AlertLastAttacker)
        s = -1;
    for (i32& n : AlertTownAttacker)
        n = 0;
}

i32 Alert_BoatState(i32 slot)
{
    return IsBoatSlot(slot) ? AlertTable[slot].state : -1;
}

i32 Alert_GetTownAttacker(i32 town)
{
    return IsMapTown(town) ? AlertTownAttacker[town] : 0;
}

// ---------------------------------------------------------------------------
// Events

static void Speak(i32 sample, i32 x, i32 y, i32 boat)
{
    if (AlertSounds.alert)
        AlertSounds.alert(VOICE_BANK, sample, 0, x, y, boat);
}

static bool IsPlayers(const BoatRecord* boat) { return boat->nation == PlayerNation; }

void Alert_BoatAttacked(i32 slot, i32 attacker)
{
    BoatRecord* boat = Boattab_Boat(slot);
    BoatRecord* shooter = Boattab_Boat(attacker);
    if (!IsBoatSlot(slot) || !boat || !shooter)
        return;
    if (IsPlayers(shooter) || !IsPlayers(boat) || boat->armada != -1)
        return;
    AlertRecord& a = AlertTable[slot];
    if (a.voiceCountdown == 0 && AlertLastAttacker[slot] != attacker) {
        Speak(Util_Random(2) != 0 ? VOICE_FIRE_A : VOICE_FIRE_B, boat->head.x, boat->head.y, slot);
        a.voiceCountdown = ALERT_BOAT_VOICE_FRAMES;
    }
    a.showCountdown = ALERT_SHOW_FRAMES;
    AlertLastAttacker[slot] = attacker;
}

// The town the nation's attack group number group targets, -1 none.
static i32 GroupTargetOf(i32 nation, i32 group)
{
    if (group < 0 || nation < 0 || nation >= NATION_COUNT)
        return -1;
    RecordPool* pool = Nation_AttackGroupPool(NationTable[nation].attackGroupPool);
    const auto* record = static_cast<const AttackGroupRecord*>(Pool_Record(pool, group));
    return record ? static_cast<i32>(record->targetTown) : -1;
}

i32 (*AlertGroupTarget)(i32 nation, i32 group) = GroupTargetOf;

static bool GroupTargets(i32 nation, i32 group, i32 town)
{
    return group >= 0 && AlertGroupTarget && AlertGroupTarget(nation, group) == town;
}

void Alert_TownAttacked(i32 town, i32 nation, i32 group)
{
    if (!IsMapTown(town) || !IsAlertNation(nation))
        return;
    if (nation == PlayerNation || TownTable[town].owner != PlayerNation)
        return;
    i32 record = ALERT_TOWN_FIRST + town;
    AlertRecord& a = AlertTable[record];
    if (a.voiceCountdown == 0) {
        i32 sample = GroupTargets(nation, group, town) ? VOICE_TOWN_GROUP : VOICE_TOWN;
        Speak(sample, TownTable[town].x * WORLD_CELL_PIXELS, TownTable[town].y * WORLD_CELL_PIXELS,
              -1);
        a.voiceCountdown = ALERT_TOWN_VOICE_FRAMES;
    }
    SetState(record, ALERT_TOWN_ATTACKED, AL_VILL, nation);
    a.showCountdown = ALERT_SHOW_FRAMES;
    AlertTownAttacker[town] = nation;
}

static i32 SupplySample(i32 need)
{
    switch (need) {
    case 0x800: return 19;    // cannonballs
    case 0x8000: return 22;   // hull
    case 0x4000: return 23;   // sails
    case 0x2000: return 24;   // cannons
    case 0x400: return 25;    // men
    default: return -1;
    }
}

void Alert_BoatNeedsSupply(i32 slot, i32 need)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!IsBoatSlot(slot) || !boat)
        return;
    if (AlertTable[slot].state == ALERT_NEEDS || boat->boatEngagement != 0 ||
        boat->townEngagement != 0 || boat->armada != -1)
        return;
    i32 sample = SupplySample(need);
    if (sample >= 0)
        Speak(sample, boat->head.x, boat->head.y, slot);
}

void Alert_BuildingDestroyed(const BuildingRecord* building)
{
    if (!building || !IsMapTown(building->town) ||
        TownTable[building->town].owner != PlayerNation)
        return;
    i32 sample = building->kind == BUILDING_DRYDOCK      ? VOICE_DRYDOCK
                 : building->kind == BUILDING_LIGHTHOUSE ? VOICE_LIGHTHOUSE
                 : building->kind == BUILDING_FORTRESS   ? VOICE_FORTRESS
                                                         : -1;
    if (sample >= 0)
        Speak(sample, building->head.x, building->head.y, -1);
}

// ---------------------------------------------------------------------------
// Each frame

template <typename Visit>
static void ForEachTownOf(i32 nation, Visit visit)
{
    if (nation < 0 || nation >= TOWN_OWNERS)
        return;
    for (i32 t = TownOwnerHead[nation], steps = 0; IsMapTown(t) && steps < ALERT_TOWNS; ++steps) {
        i32 next = TownTable[t].next;
        visit(t);
        t = next;
    }
}

template <typename Visit>
static void ForEachBoatOf(i32 nation, Visit visit)
{
    for (i32 s = BoatListHead[nation], steps = 0; IsBoatSlot(s) && steps < ALERT_BOATS; ++steps) {
        i32 next = BoatTable[s].nationNext;
        if (BoatTable[s].type != BOAT_FREE_TYPE)
            visit(s);
        s = next;
    }
}

void Alert_UpdateTownTimers()
{
    ForEachTownOf(PlayerNation, [](i32 t) {
        AlertRecord& a = AlertTable[ALERT_TOWN_FIRST + t];
        if (AlertTownAttacker[t] != 0 && --a.showCountdown < 1) {
            AlertTownAttacker[t] = 0;
            SetState(ALERT_TOWN_FIRST + t, ALERT_STOPPED, AL_STOP, 0);
        }
        if (a.voiceCountdown > 0)
            --a.voiceCountdown;
    });
}

static void UpdateForeignBoat(i32 s)
{
    if (Sighting_IsSeenBy(s, PlayerNation))
        SetState(s, ALERT_SPOTTED, AL_ESPI, BoatTable[s].nation);
    else if (AlertTable[s].state == ALERT_SPOTTED)
        SetState(s, ALERT_STOPPED, AL_STOP, 0);
}

// The other side's nation of the boat's boarding, or -1 when it is in none.
static i32 BoardingEnemy(const BoatRecord& boat)
{
    i32 e = boat.boatEngagement != 0 ? boat.boatEngagement - 1
            : boat.townEngagement != 0 ? boat.townEngagement - 1
                                       : -1;
    if (e < 0)
        return -1;
    if (!AlertSideNation)
        return -1;
    i32 first = AlertSideNation(e, 0);
    return first != PlayerNation ? first : AlertSideNation(e, 1);
}

// Rule 3: 1 when the boat shows it is under fire.
static bool UnderFire(i32 s)
{
    AlertRecord& a = AlertTable[s];
    i32& attacker = AlertLastAttacker[s];
    if (IsBoatSlot(attacker) && BoatTable[attacker].type == BOAT_FREE_TYPE)
        attacker = -1;
    if (!IsBoatSlot(attacker)) {
        attacker = -1;
        return false;
    }
    bool shown = false;
    if (a.showCountdown > 0) {
        --a.showCountdown;
        SetState(s, ALERT_UNDER_FIRE, AL_BATA, BoatTable[attacker].nation);
        shown = true;
    } else {
        attacker = -1;
    }
    if (a.voiceCountdown > 0)
        --a.voiceCountdown;
    return shown;
}

static void UpdateOwnBoat(i32 s)
{
    const BoatRecord& boat = BoatTable[s];
    if (boat.flagship && FrameCounter % ALERT_BLINK_PERIOD > ALERT_BLINK_PERIOD / 2) {
        SetIcon(s, AL_VESP, PlayerNation);
        return;
    }
    i32 enemy = BoardingEnemy(boat);
    if (enemy >= 0) {
        SetState(s, ALERT_BOARDING, AL_ABOR, enemy);
        AlertLastAttacker[s] = -1;
        AlertTable[s].showCountdown = 0;
    } else if (!UnderFire(s)) {
        if (boat.motionState != 0)
            SetState(s, ALERT_SAILING, AL_NAVI, 0);
        else
            SetState(s, ALERT_STOPPED, AL_STOP, 0);
    }
    if (boat.needs != 0) {
        AlertTable[s].state = ALERT_NEEDS;
        PsListe_NextFrame(Alert_Entry(s));
    }
}

void Alert_UpdateBoatStates()
{
    for (i32 nation = FIRST_ALERT_NATION; nation <= LAST_ALERT_NATION; ++nation)
        ForEachBoatOf(nation, [nation](i32 s) {
            if (nation == PlayerNation)
                UpdateOwnBoat(s);
            else
                UpdateForeignBoat(s);
        });
}

void Alert_PlaceAtEdge(i32 x, i32 y, i32 left, i32 top, i32 w, i32 h, i32* outX, i32* outY)
{
    i64 cx = left + VIEW_HALF, cy = top + VIEW_HALF;
    i64 dx = x - cx, dy = y - cy;
    if (dx == 0)
        dx = 1;
    if (dy == 0)
        dy = 1;
    i64 X, Y;   // divisions of i64 truncate toward zero
    if (dx < 0 && std::llabs(dy) <= std::llabs(dx)) {
        X = left;
        Y = cy - dy * VIEW_HALF / dx;
    } else if (dy < 0 && std::llabs(dy) >= std::llabs(dx)) {
        Y = top;
        X = cx - dx * VIEW_HALF / dy;
    } else if (dx > 0 && std::llabs(dy) <= std::llabs(dx)) {
        X = left + VIEW_RIGHT_INSET - w;
        Y = cy + dy * VIEW_HALF / dx;
    } else {
        Y = top + VIEW_BOTTOM - h;
        X = cx + dx * VIEW_HALF / dy;
    }
    if (Y < top)
        Y = top;
    if (Y > top + VIEW_BOTTOM - h)
        Y = top + VIEW_BOTTOM - h;
    if (X < left)
        X = left;
    if (X > left + VIEW_RIGHT - w)
        X = left + VIEW_RIGHT_INSET - w;
    *outX = static_cast<i32>(X);
    *outY = static_cast<i32>(Y);
}

static void PlaceAndDraw(i32 record, i32 x, i32 y, i32 left, i32 top)
{
    DisplayEntry* entry = Alert_Entry(record);
    if (!entry)
        return;
    AlertRecord& a = AlertTable[record];
    Alert_PlaceAtEdge(x, y, left, top, AlertIconWidth, AlertIconHeight, &a.head.x, &a.head.y);
    PsListe_Draw(entry, 1, 1);
}

void Alert_PlaceAndDraw()
{
    if (AlertIconWidth <= 0 || AlertIconHeight <= 0)
        return;
    i32 left = ViewState.scrollX * WORLD_CELL_PIXELS + ViewState.offsetX;
    i32 top = ViewState.scrollY * WORLD_CELL_PIXELS + ViewState.offsetY;
    for (i32 nation = FIRST_ALERT_NATION; nation <= LAST_ALERT_NATION; ++nation)
        ForEachBoatOf(nation, [&](i32 s) {
            const BoatRecord& boat = BoatTable[s];
            bool shown = nation == PlayerNation || AlertTable[s].state == ALERT_SPOTTED;
            if (shown && !(boat.head.pick & SPRITE_DRAWN))
                PlaceAndDraw(s, boat.head.x, boat.head.y, left, top);
        });
    ForEachTownOf(PlayerNation, [&](i32 t) {
        i32 record = ALERT_TOWN_FIRST + t;
        if (AlertTable[record].state == ALERT_STOPPED)
            return;
        i32 cx = TownTable[t].x - ViewState.scrollX, cy = TownTable[t].y - ViewState.scrollY;
        bool inside = cx >= 0 && cx < ALERT_TOWN_VIEW_CELLS && cy >= 0 && cy < ALERT_TOWN_VIEW_CELLS;
        if (!inside)
            PlaceAndDraw(record, TownTable[t].x * WORLD_CELL_PIXELS,
                         TownTable[t].y * WORLD_CELL_PIXELS, left, top);
    });
}

void Alert_UpdateAll()
{
    Alert_UpdateTownTimers();
    Alert_UpdateBoatStates();
    Alert_PlaceAndDraw();
}

void Alert_JumpTo()
{
    i32 record = static_cast<i32>(HoverPickId & 0xFFFF);
    if ((HoverPickId >> PICK_KIND_SHIFT & 0xFF) != PICK_ALERT || record >= ALERT_RECORDS)
        return;
    if (AlertSounds.effect)
        AlertSounds.effect(0, EFFECT_JUMP, 0);
    if (record < ALERT_TOWN_FIRST) {
        const BoatRecord* boat = Boattab_Boat(record);
        if (boat)
            World_CenterView(boat->head.x, boat->head.y);
        return;
    }
    i32 town = record - ALERT_TOWN_FIRST;
    if (IsMapTown(town))
        World_CenterView((TownTable[town].x + JUMP_TOWN_CELLS) * WORLD_CELL_PIXELS,
                         TownTable[town].y * WORLD_CELL_PIXELS);
}
