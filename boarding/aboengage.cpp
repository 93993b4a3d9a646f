/*
 * Runs the boarding engagements of the sea map, from the moment a boat grapples another or
 * assaults a town until the fight's result is applied. AboEngage_Open fills a record and stamps
 * index + 1 into each member's boat or town mark; AboEngage_AddBoat adds or removes one boat,
 * rebuilding the record through AboEngage_Open or closing it once a side is empty. Each frame
 * AboEngage_Update drops boats whose mark is gone, steps records from countdown to automatic
 * rounds or a tactical battle and on to the outcome, and draws the player's panels. Records also
 * pack for saved games.
 */
#include "boarding/aboengage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <cstdio>

#include "boarding/abobattle.h"
#include "boarding/abopanel.h"
#include "campaign/mission.h"
#include "campaign/savecheck.h"
#include "campaign/obj.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/config.h"
#include "engine/cursor.h"
#include "engine/ini.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/ssliste.h"
#include "engine/view.h"
#include "interface/dash.h"
#include "interface/msgwin.h"
#include "platform/sysclock.h"
#include "sea/boatmove.h"
#include "sea/boatsprite.h"
#include "sea/boattab.h"
#include "sea/canball.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/supply.h"
#include "sea/world.h"
#include "sound/sndevent.h"

// Indexed by engagement number; a boat's mark holds that index plus one, so a mark of 0 means no
// engagement.
BoardingEngagement EngagementTable[ENGAGEMENT_SLOTS];
// 0 lets the player choose per engagement, 1 resolves every fight automatically, and 2 sends every
// fight of the player's nation to a tactical battle, as AboEngage_ModeFor applies them.
i32 BoardingMode = 0;
// The mode AboEngage_ResetAll restores; a negative value restores 0.
i32 BoardingModeAtStart = -1;
// The record the tactical battle is fought for, set by AboEngage_StartTactical.
i32 BattleEngIdx = 0;
// Raised by AboEngage_StartTactical only while the mission is still running.
i32 BoardingStartFlag = 0;

namespace {

bool IsIndex(i32 index) { return index >= 0 && index < ENGAGEMENT_SLOTS; }

BoardingEngagement* ActiveRecord(i32 index)
{
    return AboEngage_IsActive(index) ? &EngagementTable[index] : nullptr;
}

// Nation 0 is never the player's, even when PlayerNation is 0.
bool IsPlayers(i32 nation) { return nation != 0 && nation == PlayerNation; }

// A boat counts as engaged when it carries either mark.
bool Engaged(const BoatRecord* boat) { return boat->boatEngagement != 0 || boat->townEngagement != 0; }

// Counts from a description or a saved game are bounded to the list size before any loop uses
// them.
i32 Clamp(i32 count) { return count < 0 ? 0 : count > ENGAGEMENT_MAX_BOATS ? ENGAGEMENT_MAX_BOATS : count; }

// Lowest free index, or -1 when every slot is in use.
i32 FirstFreeRecord()
{
    for (i32 i = 0; i < ENGAGEMENT_SLOTS; ++i)
        if (EngagementTable[i].state == ENGAGEMENT_FREE)
            return i;
    return -1;
}

bool IsSide(const EngagementDescription& d, i32 nation) { return nation == d.nationA || nation == d.nationB; }

// The mark a boat of this engagement carries: the town's or the boats'.
i32* MarkOf(BoatRecord* boat, const EngagementDescription& d)
{
    return d.town >= 0 ? &boat->townEngagement : &boat->boatEngagement;
}

// The live boat in the slot when it still carries this engagement's mark:
// a slot freed, or taken by a new boat since, belongs to it no more.
BoatRecord* MemberBoat(i32 index, i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || *MarkOf(boat, EngagementTable[index].description) != index + 1)
        return nullptr;
    return boat;
}

// True when any listed boat is a flagship.
bool CaptainAboard(const i32* boats, i32 count)
{
    for (i32 k = 0; k < Clamp(count); ++k) {
        const BoatRecord* boat = Boattab_Boat(boats[k]);
        if (boat && boat->flagship)
            return true;
    }
    return false;
}

// The player's side has the nation's captain aboard.
bool PlayersCaptainAboard(const EngagementDescription& d)
{
    return (IsPlayers(d.nationA) && CaptainAboard(d.boatsA, d.countA)) ||
           (IsPlayers(d.nationB) && CaptainAboard(d.boatsB, d.countB));
}

i32 ModeRule(const EngagementDescription& d, i32 current)
{
    return AboEngage_ModeFor(&d, current);
}

// Returns -1 for an empty list. A side led by a named captain is led by its first flagship;
// otherwise, or when no flagship is listed, by the first boat.
i32 LeadingBoat(const i32* boats, i32 count, u32 ledByNamedCaptain)
{
    if (Clamp(count) == 0)
        return -1;
    if (ledByNamedCaptain)
        for (i32 k = 0; k < Clamp(count); ++k) {
            const BoatRecord* boat = Boattab_Boat(boats[k]);
            if (boat && boat->flagship)
                return boats[k];
        }
    return boats[0];
}

bool InList(const i32* boats, i32 count, i32 slot)
{
    for (i32 k = 0; k < Clamp(count); ++k)
        if (boats[k] == slot)
            return true;
    return false;
}

// The crew share in percent of the side whose list holds leadA, which AboEngage_Open makes the
// player's side when it can: A 30 and B 10 with leadA on side A give 3000 / 40 = 75. Both crews
// zero give 1; 64-bit sums keep large crews from overflowing.
i32 Percent(const BoardingEngagement& e)
{
    i64 both = static_cast<i64>(e.sideA.crew) + e.sideB.crew;
    if (both == 0)
        return 1;
    const EngagementDescription& d = e.description;
    bool leadIsB = InList(d.boatsB, d.countB, e.leadA);
    i64 own = leadIsB ? e.sideB.crew : e.sideA.crew;
    return static_cast<i32>(own * 100 / both);
}

bool PlayersAndDrawn(i32 slot)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    // True for a boat of the player's nation whose sprite carries SPRITE_DRAWN.
    return boat && IsPlayers(boat->nation) && (boat->head.pick & SPRITE_DRAWN);
}

bool PlayersBoat(i32 slot)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    return boat && IsPlayers(boat->nation);
}

// A town fight is shown when the town is the player's own map town, or when leadA is the player's
// and drawn. A boat fight is shown by whichever lead boat is the player's, leadA first, and only
// while that boat is drawn.
bool ShownToPlayer(const BoardingEngagement& e)
{
    i32 town = e.description.town;
    if (town >= 0) {
        if (Town_IsMapTown(town) && IsPlayers(TownTable[town].owner))
            return true;
        return PlayersAndDrawn(e.leadA);
    }
    if (PlayersBoat(e.leadA))
        return PlayersAndDrawn(e.leadA);
    return PlayersAndDrawn(e.leadB);
}

// Only marks equal to index + 1 are cleared, so a mark of another engagement survives.
void ClearMarks(i32 index, BoatRecord* boat)
{
    if (boat->boatEngagement == index + 1)
        boat->boatEngagement = 0;
    if (boat->townEngagement == index + 1)
        boat->townEngagement = 0;
}

// When a boat has left the selection and none remains selected, the dashboard drops its site
// buttons and shows the overview, unless the towns list is open.
void AfterDeselection(bool deselected)
{
    if (deselected && !Select_Any() && DashMode != DASH_TOWNS_LIST) {
        Dash_SetSiteButtons(0, 0);
        Dash_SetMode(DASH_OVERVIEW);
    }
}

// The boat joins the engagement: added, held, and out of the selection.
bool Join(i32 index, i32 slot)
{
    AboEngage_AddBoat(index, slot, 1);
    AboEngage_HoldBoat(slot);
    return AboEngage_DeselectBoat(slot) != 0;
}

void PlayGrapple(const BoatRecord* boat)
{
    SndEvent_PlayEffectAtWorld(4, 3, 0, boat->head.x, boat->head.y);
}

// Takes the slot out of its side's list, order kept; 'A' or 'B' for the
// side it left, 0 when it was in neither.
char RemoveFromSide(EngagementDescription* d, i32 slot)
{
    struct List {
        i32* boats;
        i32* count;
        char side;
    };
    // Side A is searched before side B, and the search stops at the first match.
    for (List list : {List{d->boatsA, &d->countA, 'A'}, List{d->boatsB, &d->countB, 'B'}}) {
        i32 n = Clamp(*list.count);
        for (i32 k = 0; k < n; ++k) {
            if (list.boats[k] != slot)
                continue;
            for (i32 m = k; m + 1 < n; ++m)
                list.boats[m] = list.boats[m + 1];
            // The freed tail slot becomes -1 and the count shrinks by one: removing 7 from [3, 7,
            // 9] leaves [3, 9, -1] with count 2.
            list.boats[n - 1] = -1;
            *list.count = n - 1;
            return list.side;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The steps of an engagement by state; 1 keeps its panel this frame.

i32 StepCountdown(BoardingEngagement& e)
{
    // The countdown drops by one per ENGAGEMENT_STEP_MS of clock time, and the unsigned difference
    // keeps working across a clock wrap. At zero the record goes to automatic rounds or to a
    // tactical battle by its mode.
    u32 now = SysClock_Now();
    if (e.countdown >= 1 && now - e.lastTime >= ENGAGEMENT_STEP_MS) {
        --e.countdown;
        e.lastTime = now;
    }
    if (e.countdown <= 0) {
        if (e.mode == BOARDING_AUTOMATIC) {
            e.state = ENGAGEMENT_ROUNDS;
            // The sound plays only for a record whose panel was shown.
            if (e.panelShown)
                SndEvent_PlayEffect(4, 2, 0);
        } else {
            e.state = ENGAGEMENT_TACTICAL;
        }
        // Restarting lastTime gives the next state a fresh reference time.
        e.lastTime = now;
    }
    return 1;
}

// Runs at most one AboAuto_Round per distinct clock reading; stalledRounds counts consecutive
// rounds in which neither crew changed.
i32 StepRound(BoardingEngagement& e)
{
    u32 now = SysClock_Now();
    if (now == e.lastTime)
        return 1;
    e.lastTime = now;
    i32 crewA = e.sideA.crew, crewB = e.sideB.crew;
    i32 over = AboAuto_Round(&e.sideA, &e.sideB);
    // A table of no losses would hold the boats for good: a long stall
    // ends the fight, and the crews as they stand decide it.
    if (e.sideA.crew == crewA && e.sideB.crew == crewB)
        ++e.stalledRounds;
    else
        e.stalledRounds = 0;
    // Either AboAuto_Round reporting the end or ABO_STALL_ROUNDS stalled rounds moves the record
    // to its outcome, which StepRecord applies on a later frame; percent is then left at its last
    // value.
    if (over || e.stalledRounds >= ABO_STALL_ROUNDS) {
        e.state = ENGAGEMENT_OUTCOME;
        return 1;
    }
    e.percent = Percent(e);
    return 1;
}

// Dispatches on state; the tactical and outcome steps both return 0, which hides the record's
// panel this frame.
i32 StepRecord(i32 index)
{
    BoardingEngagement& e = EngagementTable[index];
    switch (e.state) {
    case ENGAGEMENT_COUNTDOWN: return StepCountdown(e);
    case ENGAGEMENT_ROUNDS: return StepRound(e);
    case ENGAGEMENT_TACTICAL: return AboEngage_StartTactical(index);
    case ENGAGEMENT_OUTCOME: return AboEngage_ApplyOutcome(index);
    default: return 0;
    }
}

// Boats whose slot was freed, or taken by another boat, leave; 0 when the
// engagement closed meanwhile.
bool Validate(i32 index)
{
    // Each pass removes at most one stale boat through AboEngage_AddBoat, which rewrites the
    // description or closes the record, so the lists are scanned again from the start; the guard
    // bounds the passes by the most boats two lists can hold.
    for (i32 guard = 0; guard <= 2 * ENGAGEMENT_MAX_BOATS; ++guard) {
        if (!AboEngage_IsActive(index))
            return false;
        const EngagementDescription& d = EngagementTable[index].description;
        i32 stale = -1;
        for (i32 k = 0; k < Clamp(d.countA) && stale < 0; ++k)
            if (!MemberBoat(index, d.boatsA[k]))
                stale = d.boatsA[k];
        for (i32 k = 0; k < Clamp(d.countB) && stale < 0; ++k)
            if (!MemberBoat(index, d.boatsB[k]))
                stale = d.boatsB[k];
        if (stale < 0)
            return true;
        AboEngage_AddBoat(index, stale, 0);
    }
    return AboEngage_IsActive(index);
}

// Panels: displayed nations 1 to 7, the pirates 8 to 10 as 7, others none.
i32 DisplayNation(i32 nation)
{
    if (nation >= 1 && nation <= 7)
        return nation;
    return nation >= 8 && nation <= 10 ? 7 : 0;
}

// Where the next panel goes, and the size every panel shares.
struct PanelColumn {
    i32 x, y, width, height;
};

void DrawPanel(i32 index, PanelColumn& column)
{
    BoardingEngagement& e = EngagementTable[index];
    // Columns march left with every six panels; one off the buffer is not
    // drawn, nor can it be clicked.
    if (ViewState.offsetX + column.x + column.width <= 0) {
        e.panelShown = 0;
        return;
    }
    e.panelX = column.x;
    e.panelY = column.y;
    e.panelShown = 1;
    const BoatRecord* lead = Boattab_Boat(e.leadA);
    const BoatRecord* other = Boattab_Boat(e.leadB);
    i32 town = e.description.town;
    i32 nationB = other ? other->nation : 0;
    // Read no further than the name field: a saved game's may lack the end.
    char name[64] = {};
    if (other)
        std::snprintf(name, sizeof name, "%.*s", BOAT_NAME_SIZE, other->name);
    // A map town's owner and name replace the other lead boat's, so a town fight shows the town.
    if (Town_IsMapTown(town)) {
        nationB = TownTable[town].owner;
        std::snprintf(name, sizeof name, "%.*s", TOWN_NAME_SIZE, TownTable[town].name);
    }
    AboPanel_DrawSide(ViewState.offsetX + column.x, ViewState.offsetY + column.y, e.countdown,
                      e.state, e.mode, e.percent, ViewBuffer, DisplayNation(lead ? lead->nation : 0),
                      DisplayNation(nationB), name);
    column.y += column.height;
    // When another panel would reach ENGAGEMENT_PANEL_BOTTOM, the next one starts a column to the
    // left, back at ENGAGEMENT_PANEL_TOP.
    if (column.y + column.height >= ENGAGEMENT_PANEL_BOTTOM) {
        column.x -= column.width;
        column.y = ENGAGEMENT_PANEL_TOP;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Saved-game form

void AboEngage_PackRecord(const BoardingEngagement* e, u8* out)
{
    // ENGAGEMENT_RECORD_FIELDS expands ENGAGEMENT_PACK once per field in a fixed order, writing
    // each field's raw bytes and advancing at. An EngagementSide is written as its nation byte and
    // the 24 bytes that begin at ledByNamedCaptain, then at moves on by
    // EngagementSideSerialisedBytes.
    u8* at = out;
#define ENGAGEMENT_PACK(type, name) at = PackField(e->name, at);
    auto PackField = [](const auto& field, u8* to) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, EngagementSide>) {
            std::memcpy(to, &field.nation, 1);
            std::memcpy(to + 1, &field.ledByNamedCaptain, 24);
            return to + EngagementSideSerialisedBytes;
        } else {
            std::memcpy(to, &field, sizeof field);
            return to + sizeof field;
        }
    };
    ENGAGEMENT_RECORD_FIELDS(ENGAGEMENT_PACK)
#undef ENGAGEMENT_PACK
}

// Mirrors AboEngage_PackRecord field for field; the record is zeroed first, so members of an
// EngagementSide outside the bytes read stay zero.
void AboEngage_UnpackRecord(const u8* in, BoardingEngagement* e)
{
    *e = {};
    const u8* at = in;
#define ENGAGEMENT_UNPACK(type, name) at = UnpackField(&e->name, at);
    auto UnpackField = [](auto* field, const u8* from) {
        if constexpr (std::is_same_v<std::decay_t<decltype(*field)>, EngagementSide>) {
            std::memcpy(&field->nation, from, 1);
            std::memcpy(&field->ledByNamedCaptain, from + 1, 24);
            return from + EngagementSideSerialisedBytes;
        } else {
            std::memcpy(field, from, sizeof *field);
            return from + sizeof *field;
        }
    };
    ENGAGEMENT_RECORD_FIELDS(ENGAGEMENT_UNPACK)
#undef ENGAGEMENT_UNPACK
}

// ---------------------------------------------------------------------------
// Queries

i32 AboEngage_IsActive(i32 index)
{
    // Any index outside the table reads as inactive.
    return IsIndex(index) && EngagementTable[index].state != ENGAGEMENT_FREE ? 1 : 0;
}

// Resolving means the countdown is over: automatic rounds, a tactical battle or the outcome.
i32 AboEngage_IsResolving(i32 index)
{
    if (!AboEngage_IsActive(index))
        return 0;
    i32 state = EngagementTable[index].state;
    return state == ENGAGEMENT_ROUNDS || state == ENGAGEMENT_TACTICAL || state == ENGAGEMENT_OUTCOME
               ? 1
               : 0;
}

// Boats may join only during the countdown and while fewer than ENGAGEMENT_MAX_BOATS are listed.
i32 AboEngage_CanJoin(i32 index)
{
    return AboEngage_IsActive(index) && !AboEngage_IsResolving(index) &&
                   EngagementTable[index].description.total < ENGAGEMENT_MAX_BOATS
               ? 1
               : 0;
}

// AboEngage_Close uses this to keep the panel pictures loaded while any open record involves the
// player.
i32 AboEngage_PlayerInvolved()
{
    for (i32 i = 0; i < ENGAGEMENT_SLOTS; ++i) {
        const BoardingEngagement* e = ActiveRecord(i);
        if (e && (IsPlayers(e->description.nationA) || IsPlayers(e->description.nationB)))
            return 1;
    }
    return 0;
}

// For a boat at a town or lair, looks only at the first active town record for that place: its
// index when the boat's nation is a side, -2 when it is not. Returns -1 for a boat at open sea or
// when no such record is open.
i32 AboEngage_FindTownAssault(i32 slot)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || boat->placeKind == PLACE_OPEN_SEA)
        return -1;
    for (i32 i = 0; i < ENGAGEMENT_SLOTS; ++i) {
        const BoardingEngagement* e = ActiveRecord(i);
        if (e && e->description.town >= 0 && e->description.town == boat->placeIndex)
            return IsSide(e->description, boat->nation) ? i : -2;
    }
    return -1;
}

// Returns -1 when the target is in no active boat fight, -2 when the boarder is already in that
// fight or its nation is neither side, and the fight's index otherwise.
i32 AboEngage_JoinableByBoarding(i32 slot, i32 target)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    const BoatRecord* other = Boattab_Boat(target);
    if (!boat || !other || other->boatEngagement == 0)
        return -1;
    i32 index = other->boatEngagement - 1;
    if (!AboEngage_IsActive(index))
        return -1;
    if (boat->boatEngagement == other->boatEngagement || !IsSide(EngagementTable[index].description, boat->nation))
        return -2;
    return index;
}

// Finds the record whose shown panel is under the cursor, every panel taking the first picture's
// size; -1 while the pictures are not loaded.
i32 AboEngage_PanelAtMouse()
{
    i32 width = EngagementPanelPictures[0].width, height = EngagementPanelPictures[0].height;
    if (width <= 0 || height <= 0)
        return -1;
    i32 x = InputState.cursorX, y = InputState.cursorY;
    for (i32 i = 0; i < ENGAGEMENT_SLOTS; ++i) {
        const BoardingEngagement* e = ActiveRecord(i);
        if (e && e->panelShown && x >= e->panelX && x < e->panelX + width && y >= e->panelY &&
            y < e->panelY + height)
            return i;
    }
    return -1;
}

// 1 for a boat fight, 2 for an assault on a lair, 3 for any other town.
i32 AboEngage_WaitScreenKind()
{
    i32 town = AboEngage_TownOf(BattleEngIdx);
    if (!Town_IsMapTown(town))
        return 1;
    return TownTable[town].kind == TOWN_KIND_LAIR ? 2 : 3;
}

// First boat other than slot in its nation's list, or -1; the walk stops after BOAT_SLOTS steps
// even if the list does not end.
i32 AboEngage_OtherBoatOfNation(i32 slot)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || boat->nation < 1 || boat->nation > BOAT_NATIONS)
        return -1;
    i32 other = BoatListHead[boat->nation];
    for (i32 steps = 0; Boattab_Boat(other) && steps < BOAT_SLOTS; ++steps) {
        if (other != slot)
            return other;
        other = BoatTable[other].nationNext;
    }
    return -1;
}

i32 AboEngage_TownOf(i32 index)
{
    const BoardingEngagement* e = ActiveRecord(index);
    return e ? e->description.town : -1;
}

i32 AboEngage_SideNation(i32 index, i32 side)
{
    const BoardingEngagement* e = ActiveRecord(index);
    if (!e)
        return 0;
    // Side 0 is A and any other number B; an inactive record gives nation 0.
    return side == 0 ? e->description.nationA : e->description.nationB;
}

// ---------------------------------------------------------------------------
// Records

i32 AboEngage_ModeFor(const EngagementDescription* d, i32 current)
{
    // Mode 1 forces automatic resolution and mode 2 forces a tactical battle for fights of the
    // player's nation. Otherwise a fight with the player's flagship on the player's side is
    // tactical unless AutoResolveAllowed, and any other keeps current.
    if (BoardingMode == 1)
        return BOARDING_AUTOMATIC;
    if (BoardingMode == 2)
        return IsPlayers(d->nationA) || IsPlayers(d->nationB) ? BOARDING_TACTICAL : current;
    if (PlayersCaptainAboard(*d) && !AutoResolveAllowed)
        return BOARDING_TACTICAL;
    return current;
}

// With index -1 a fresh record is taken from the first free slot; with an active index the record
// is rebuilt from the given description. Returns the record's index, or -1 for a null description,
// a full table or an inactive index.
i32 AboEngage_Open(const EngagementDescription* given, i32 index)
{
    if (!given)
        return -1;
    bool fresh = index == -1;
    i32 i = fresh ? FirstFreeRecord() : index;
    if (!IsIndex(i) || (!fresh && !AboEngage_IsActive(i)))
        return -1;
    // The description may be the record's own.
    EngagementDescription d = *given;
    d.countA = Clamp(d.countA);
    d.countB = Clamp(d.countB);
    // Counts are bounded first, so total and the loops below agree with the lists.
    d.total = d.countA + d.countB;
    BoardingEngagement& e = EngagementTable[i];
    if (fresh) {
        e = {};
        // A fresh record gets the countdown for a town or for a boat fight and the automatic mode
        // unless ModeRule says otherwise; a rebuilt record keeps its countdown and state.
        e.countdown = d.town >= 0 ? ENGAGEMENT_TOWN_COUNTDOWN : ENGAGEMENT_BOAT_COUNTDOWN;
        e.lastTime = SysClock_Now();
        e.mode = ModeRule(d, BOARDING_AUTOMATIC);
        e.state = ENGAGEMENT_COUNTDOWN;
    } else {
        e.mode = ModeRule(d, e.mode);
    }
    if (d.town >= 0)
        AboAuto_FillTownSides(&d, &e.sideA, &e.sideB);
    else
        AboAuto_FillSides(&d, &e.sideA, &e.sideB);
    e.description = d;

    e.leadA = LeadingBoat(d.boatsA, d.countA, e.sideA.ledByNamedCaptain);
    // A town record has no second lead boat.
    e.leadB = d.town >= 0 ? -1 : LeadingBoat(d.boatsB, d.countB, e.sideB.ledByNamedCaptain);
    // The player's lead boat goes into leadA, which Percent and ShownToPlayer read as the player's
    // side.
    if (!PlayersBoat(e.leadA) && PlayersBoat(e.leadB)) {
        i32 swap = e.leadA;
        e.leadA = e.leadB;
        e.leadB = swap;
    }
    for (i32 k = 0; k < d.countA + d.countB; ++k) {
        BoatRecord* boat = Boattab_Boat(k < d.countA ? d.boatsA[k] : d.boatsB[k - d.countA]);
        if (!boat)
            continue;
        // Both marks are cleared before this record's is set, so each member carries one mark
        // only, the town's or the boats'.
        boat->boatEngagement = boat->townEngagement = 0;
        *MarkOf(boat, d) = i + 1;
    }
    e.percent = Percent(e);
    // Pictures load when the player's nation takes part; the opening sound plays only for a new
    // record the player can see.
    if (IsPlayers(d.nationA) || IsPlayers(d.nationB))
        AboPanel_LoadPictures();
    if (fresh && ShownToPlayer(e))
        SndEvent_PlayEffect(4, 0, 0);
    return i;
}

// With add set, appends a boat of either side's nation to its list and rebuilds the record,
// ignoring a full record, a missing boat, one already listed or one of a third nation. Without
// add, removes the slot. Returns 1 while the record stays open and 0 once it is closed.
i32 AboEngage_AddBoat(i32 index, i32 slot, i32 add)
{
    BoardingEngagement* e = ActiveRecord(index);
    if (!e)
        return 0;
    EngagementDescription d = e->description;
    if (add) {
        const BoatRecord* boat = Boattab_Boat(slot);
        if (d.total >= ENGAGEMENT_MAX_BOATS || !boat || InList(d.boatsA, d.countA, slot) ||
            InList(d.boatsB, d.countB, slot))
            return 1;
        if (boat->nation == d.nationA)
            d.boatsA[d.countA++] = slot;
        else if (boat->nation == d.nationB)
            d.boatsB[d.countB++] = slot;
        else
            return 1;
        AboEngage_Open(&d, index);
        return 1;
    }

    // Only a boat that still belongs here is touched.
    BoatRecord* boat = MemberBoat(index, slot);
    // The palette is restored only for a boat still carrying this mark; a slot reused by another
    // boat is left alone.
    if (boat)
        BoatSprite_UseNormalPalette(boat);
    // A record with one boat or none closes as soon as any removal is asked for.
    if (d.total <= 1) {
        AboEngage_Close(index);
        return 0;
    }
    if (boat)
        ClearMarks(index, boat);
    char side = RemoveFromSide(&d, slot);
    // A slot in neither list leaves the description as it was.
    if (!side)
        return 1;
    d.total = d.countA + d.countB;
    e->description = d;
    // A town holds its side while its defenders are gone.
    bool emptied = side == 'A' ? d.countA == 0 : d.countB == 0 && d.town < 0;
    if (!emptied) {
        AboEngage_Open(&d, index);
        return 1;
    }
    // The emptied side lost: its opponents still carrying the mark are released as their own and
    // the record closes. With A = [3] and B = [7, 9], removing 3 releases 7 and 9.
    const i32* winners = side == 'A' ? d.boatsB : d.boatsA;
    i32 count = side == 'A' ? d.countB : d.countA;
    for (i32 k = 0; k < count; ++k)
        if (MemberBoat(index, winners[k]))
            AboEngage_ReleaseBoat(winners[k], 1);
    AboEngage_Close(index);
    return 0;
}

// Resets a record to the free state with no town and no lead boats; boat marks are left as they
// are.
void AboEngage_Free(i32 index)
{
    if (!IsIndex(index))
        return;
    BoardingEngagement& e = EngagementTable[index];
    e = {};
    e.description.town = -1;
    e.leadA = e.leadB = -1;
}

// Clears this record's mark from every listed boat that still exists, frees the record, and drops
// the panel pictures once no open record involves the player.
void AboEngage_Close(i32 index)
{
    if (!IsIndex(index))
        return;
    const EngagementDescription& d = EngagementTable[index].description;
    for (i32 k = 0; k < Clamp(d.countA) + Clamp(d.countB); ++k) {
        i32 slot = k < Clamp(d.countA) ? d.boatsA[k] : d.boatsB[k - Clamp(d.countA)];
        if (BoatRecord* boat = Boattab_Boat(slot))
            ClearMarks(index, boat);
    }
    AboEngage_Free(index);
    if (!AboEngage_PlayerInvolved())
        AboPanel_FreePictures();
}

// Frees every record without touching boat marks and restores the boarding mode saved at start.
void AboEngage_ResetAll()
{
    for (i32 i = 0; i < ENGAGEMENT_SLOTS; ++i)
        AboEngage_Free(i);
    BoardingMode = BoardingModeAtStart >= 0 ? BoardingModeAtStart : 0;
}

// ---------------------------------------------------------------------------
// Opening and joining

void AboEngage_HoldBoat(i32 slot)
{
    // Paints the boat in the engaged palette, pushes the boarding behaviour at boarding priority
    // and appends a command; AboEngage_ReleaseBoat restores the palette and removes the behaviour.
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    BoatSprite_UseEngagedPalette(boat);
    Order_PushBehaviour(slot, BEHAVIOUR_BOARDING, PRIORITY_BOARDING, 1);
    Order_AppendCommand(slot, 0, 3);
}

// Returns whether the boat had been selected.
i32 AboEngage_DeselectBoat(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return 0;
    i32 was = Select_Remove(boat);
    // Saved once: a second call must not save the cleared flag over it.
    if (IsPlayers(boat->nation) && boat->selectable) {
        boat->selectableCopy = boat->selectable;
        boat->selectable = 0;
    }
    return was;
}

// Called when boat slot boards boat other. Nothing happens when either is missing, they are the
// same, the boarder is already engaged, or both share a nation and the target is not engaged. A
// target in a town fight is joined when the boarder's nation is a side; one in a boat fight is
// joined through AboEngage_JoinableByBoarding; otherwise a new two-boat fight opens.
void AboEngage_BoatBoardsBoat(i32 slot, i32 other)
{
    BoatRecord* a = Boattab_Boat(slot);
    BoatRecord* b = Boattab_Boat(other);
    if (!a || !b || slot == other || Engaged(a) || (a->nation == b->nation && !Engaged(b)))
        return;
    bool deselected = false;
    if (b->townEngagement) {
        i32 j = b->townEngagement - 1;
        if (!AboEngage_IsActive(j) || !IsSide(EngagementTable[j].description, a->nation))
            return;
        // A resolving or full record leaves the boarder free.
        if (AboEngage_CanJoin(j)) {
            PlayGrapple(a);
            deselected = Join(j, slot);
        }
        AfterDeselection(deselected);
        return;
    }
    i32 j = AboEngage_JoinableByBoarding(slot, other);
    // -2: the boarder is already in that fight, or its nation is neither side.
    if (j == -2)
        return;
    if (j >= 0) {
        if (AboEngage_CanJoin(j)) {
            PlayGrapple(a);
            deselected = Join(j, slot);
        }
    } else {
        // With every record in use nothing is held: the boats sail on.
        if (FirstFreeRecord() < 0)
            return;
        EngagementDescription d = {};
        d.total = 2;
        d.nationA = a->nation;
        d.nationB = b->nation;
        d.countA = d.countB = 1;
        d.boatsA[0] = slot;
        d.boatsB[0] = other;
        d.town = -1;
        // Both boats are held before the record opens and deselected after it, each deselection
        // feeding the dashboard check.
        AboEngage_HoldBoat(slot);
        AboEngage_HoldBoat(other);
        AboEngage_Open(&d, -1);
        deselected = AboEngage_DeselectBoat(slot) != 0;
        // The call comes first in the expression, so it runs even when the first boat was already
        // deselected.
        deselected = (AboEngage_DeselectBoat(other) != 0) || deselected;
        PlayGrapple(a);
        // The alert goes to whichever boat is the player's, the boarder first.
        if (IsPlayers(a->nation))
            SndEvent_PlayAlert(8, 31, 0, a->head.x, a->head.y, slot);
        else if (IsPlayers(b->nation))
            SndEvent_PlayAlert(8, 47, 0, b->head.x, b->head.y, other);
    }
    AfterDeselection(deselected);
}

namespace {

// A defender is a boat of a type other than BOAT_FREE_TYPE lying at this town, not engaged
// elsewhere and not docked.
bool MayDefend(const BoatRecord& boat, i32 town)
{
    return boat.type != BOAT_FREE_TYPE && boat.atTown && boat.placeIndex == town && !Engaged(&boat) &&
           boat.motionState != MOTION_DOCKED;
}

// Walks the owner's boat list and adds each boat that may defend while the record still accepts
// boats; an index of -1 from a failed open accepts none. Returns whether any joined boat left the
// selection.
bool JoinDefenders(i32 index, i32 town, i32 owner)
{
    bool deselected = false;
    if (owner < 1 || owner > BOAT_NATIONS)
        return false;
    i32 slot = BoatListHead[owner];
    for (i32 steps = 0; Boattab_Boat(slot) && steps < BOAT_SLOTS; ++steps) {
        // The next slot is read before the boat joins.
        i32 next = BoatTable[slot].nationNext;
        if (MayDefend(BoatTable[slot], town) && AboEngage_CanJoin(index))
            deselected = Join(index, slot) || deselected;
        slot = next;
    }
    return deselected;
}

} // namespace

// A boat at a town or lair of another nation assaults it. It joins an open assault on that town
// when its nation is a side, or opens a new record as side A with the owner as side B, after which
// the owner's free boats at the town join as defenders.
void AboEngage_BoatAssaultsTown(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || Engaged(boat) || (boat->placeKind != PLACE_TOWN && boat->placeKind != PLACE_LAIR) ||
        boat->motionState == MOTION_DOCKED)
        return;
    i32 town = boat->placeIndex;
    if (!Town_IsMapTown(town) || TownTable[town].owner == boat->nation)
        return;
    i32 j = AboEngage_FindTownAssault(slot);
    if (j == -2)
        return;
    bool deselected = false;
    if (j >= 0) {
        if (AboEngage_CanJoin(j))
            deselected = Join(j, slot);
        AfterDeselection(deselected);
        return;
    }
    if (FirstFreeRecord() < 0)
        return;
    i32 owner = TownTable[town].owner;
    EngagementDescription d = {};
    // The town record starts with one boat; side B's list fills only with defenders.
    d.total = 1;
    d.nationA = boat->nation;
    d.nationB = owner;
    d.countA = 1;
    d.boatsA[0] = slot;
    d.town = town;
    AboEngage_HoldBoat(slot);
    deselected = AboEngage_DeselectBoat(slot) != 0;
    if (IsPlayers(boat->nation))
        SndEvent_PlayAlert(8, 31, 0, boat->head.x, boat->head.y, slot);
    else if (IsPlayers(owner) && TownTable[town].kind == TOWN_KIND_LAIR)
        SndEvent_PlayAlert(8, 59, 0, boat->head.x, boat->head.y, slot);
    i32 index = AboEngage_Open(&d, -1);
    deselected = JoinDefenders(index, town, owner) || deselected;
    AfterDeselection(deselected);
}

// Returns 1 whenever an open assault on the boat's town takes its nation, even when the record no
// longer accepts boats; 0 otherwise.
i32 AboEngage_JoinTownAssault(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || Engaged(boat))
        return 0;
    i32 j = AboEngage_FindTownAssault(slot);
    if (j < 0)
        return 0;
    if (AboEngage_CanJoin(j))
        AfterDeselection(Join(j, slot));
    return 1;
}

// ---------------------------------------------------------------------------
// Per frame and clicks

void AboEngage_Update()
{
    // Panels start at the top right, one panel width left of ENGAGEMENT_PANEL_RIGHT.
    PanelColumn column = {ENGAGEMENT_PANEL_RIGHT - EngagementPanelPictures[0].width, ENGAGEMENT_PANEL_TOP,
                          EngagementPanelPictures[0].width, EngagementPanelPictures[0].height};
    for (i32 i = 0; i < ENGAGEMENT_SLOTS; ++i) {
        // Validate may close the record while dropping boats, and the step may close it too, hence
        // the second check.
        if (!AboEngage_IsActive(i) || !Validate(i))
            continue;
        i32 keep = StepRecord(i);
        if (!AboEngage_IsActive(i))
            continue;
        if (keep && ShownToPlayer(EngagementTable[i]))
            DrawPanel(i, column);
        else
            EngagementTable[i].panelShown = 0;
    }
}

namespace {

// HoverPickId carries the kind in the 8 bits from PICK_KIND_SHIFT and the record index in its low
// 16 bits; null when the hover is no engagement marker or names an inactive record.
BoardingEngagement* ClickedRecord(i32* index)
{
    if (((HoverPickId >> PICK_KIND_SHIFT) & 0xFF) != PICK_ENGAGEMENT)
        return nullptr;
    *index = static_cast<i32>(HoverPickId & 0xFFFF);
    return ActiveRecord(*index);
}

} // namespace

void AboEngage_OnMarkerClick()
{
    i32 index = -1;
    BoardingEngagement* e = ClickedRecord(&index);
    // The mode may be switched only while the player chooses modes (BoardingMode 0) and the record
    // is still counting down.
    if (!e || AboEngage_IsResolving(index) || BoardingMode != 0)
        return;
    i32 x = InputState.cursorX, y = InputState.cursorY;
    if (e->mode == BOARDING_AUTOMATIC) {
        if (AboPanel_HitTactical(x, y, index)) {
            e->mode = BOARDING_TACTICAL;
            SndEvent_PlayEffect(4, 1, 0);
        }
    } else if (AboPanel_HitAuto(x, y, index)) {
        // The same refusal as AboEngage_ModeFor: the player's flagship aboard keeps the fight
        // tactical unless AutoResolveAllowed.
        if (PlayersCaptainAboard(e->description) && !AutoResolveAllowed)
            return;
        e->mode = BOARDING_AUTOMATIC;
        SndEvent_PlayEffect(4, 1, 0);
    }
}

// Centres the world view on the clicked record's town, only when it is a map town of the player's.
void AboEngage_CentreOnTown()
{
    i32 index = -1;
    BoardingEngagement* e = ClickedRecord(&index);
    if (!e)
        return;
    i32 town = e->description.town;
    if (!Town_IsMapTown(town) || !IsPlayers(TownTable[town].owner))
        return;
    World_CenterView((TownTable[town].x + 5) * 32, TownTable[town].y * 32);
    SndEvent_PlayEffect(0, 1, 0);
}

// Always returns 0, so the panel stays hidden while the record waits in the tactical state, and
// StepRecord calls this again each frame it stays there.
i32 AboEngage_StartTactical(i32 index)
{
    if (!IsIndex(index))
        return 0;
    BattleEngIdx = index;
    // No battle once the mission is over, whether its objectives ended it
    // or the flagship or the whole fleet was lost (those set only the end
    // code): a battle opened then would be fought for nothing, with its
    // music playing on through the result screen.
    if (!Session_MissionEnded())
        BoardingStartFlag = 1;
    return 0;
}

// Applies the record's result through AboEngage_ApplyResult and closes the record; returns 0 like
// the tactical step.
i32 AboEngage_ApplyOutcome(i32 index)
{
    BoardingEngagement* e = ActiveRecord(index);
    if (!e)
        return 0;
    AboEngage_ApplyResult(&e->description, &e->sideA, &e->sideB);
    AboEngage_Close(index);
    return 0;
}

// ---------------------------------------------------------------------------
// Outcome

i32 AboEngage_CapturingBoat(i32 nation, const EngagementDescription* d)
{
    // The capturer comes from the first list, A then B, that holds a boat of nation: its first
    // flagship, else its last boat of that nation; -1 when neither list has one.
    struct List {
        const i32* boats;
        i32 count;
    };
    for (List list : {List{d->boatsA, d->countA}, List{d->boatsB, d->countB}}) {
        i32 last = -1;
        for (i32 k = 0; k < Clamp(list.count); ++k) {
            const BoatRecord* boat = Boattab_Boat(list.boats[k]);
            if (!boat || boat->nation != nation)
                continue;
            if (boat->flagship)
                return list.boats[k];
            last = list.boats[k];
        }
        if (last >= 0)
            return last;
    }
    return -1;
}

// Frees a boat from boarding: targets, needs and sightings cleared, aims unset, normal palette,
// boarding behaviour removed. With own set the boat stays with its nation and a player's boat gets
// back the selectable flag saved by AboEngage_DeselectBoat; otherwise it is handled as just
// captured.
void AboEngage_ReleaseBoat(i32 slot, i32 own)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    boat->chosenTarget = boat->orderedTarget = -1;
    boat->needs = 0;
    boat->seenBoats[0] = boat->seenBoats[1] = boat->seenTowns = 0;
    boat->rightAim.x = boat->leftAim.x = -1.0f;
    BoatSprite_UseNormalPalette(boat);
    Order_RemoveBehaviour(slot, BEHAVIOUR_BOARDING);
    boat->orderTicks = ORDER_UNTIL_FINISHED;
    if (own) {
        if (IsPlayers(boat->nation))
            boat->selectable = boat->selectableCopy;
        return;
    }
    boat->sailSetting = 2;
    // A captured boat not going to the player has its ammunition set to 0 through
    // Canball_SetBoatAmmo.
    if (!IsPlayers(boat->nation))
        Canball_SetBoatAmmo(slot, 0);
    // A boat the player lost keeps no cleared flag: it can be picked like
    // any other foreign boat.
    boat->selectable = 1;
}

namespace {

// Shows a status message only when the text table has an entry for it.
void Status(i32 text, i32 withSound)
{
    if (TextTable[text])
        MsgWin_SetStatus(TextTable[text], withSound);
}

// The captured boat's characters and items go to the capturing boat.
void TakeCargo(BoatRecord* from, BoatRecord* to)
{
    if (Boat_MoveCharacters(&from->characterHead, &to->characterHead))
        Status(VS_CHARACTERCAPTURED, 1);
    if (Boat_MoveItems(&from->itemHead, &to->itemHead))
        Status(VS_ITEMFOUND, 1);
}

} // namespace

// Town fights are settled by AboAuto_ApplyTownResult. For a boat fight, AboAuto_Decide names the
// winning and losing sides, both crews together are spread over the boats, and every listed boat
// not of the winner's nation is captured: its nation changes to the winner's and it is released as
// a prize. The rest are released as their own.
void AboEngage_ApplyResult(const EngagementDescription* d, EngagementSide* a, EngagementSide* b)
{
    if (d->town >= 0) {
        AboAuto_ApplyTownResult(d, a, b);
        return;
    }
    EngagementSide* won = nullptr;
    EngagementSide* lost = nullptr;
    AboAuto_Decide(a, b, &won, &lost);
    i32 winner = won->nation;
    i64 men = static_cast<i64>(won->crew) + lost->crew;
    // The pooled crews are clamped to the largest i32 before being spread.
    AboAuto_SpreadMen(d, men > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<i32>(men));
    // The alert sounds at side A's first boat, for a win or a loss of the player's nation.
    if (const BoatRecord* first = Boattab_Boat(Clamp(d->countA) ? d->boatsA[0] : -1)) {
        if (IsPlayers(winner))
            SndEvent_PlayAlert(8, 32, 0, first->head.x, first->head.y, d->boatsA[0]);
        else if (IsPlayers(lost->nation))
            SndEvent_PlayAlert(8, 13, 0, first->head.x, first->head.y, d->boatsA[0]);
    }
    i32 capturer = AboEngage_CapturingBoat(winner, d);
    BoatRecord* c = Boattab_Boat(capturer);
    // captured runs parallel to slots; the second pass needs it because a captured boat already
    // carries the winner's nation by then.
    bool captured[2 * ENGAGEMENT_MAX_BOATS] = {};
    i32 slots[2 * ENGAGEMENT_MAX_BOATS];
    i32 n = 0;
    for (i32 k = 0; k < Clamp(d->countA); ++k)
        slots[n++] = d->boatsA[k];
    for (i32 k = 0; k < Clamp(d->countB); ++k)
        slots[n++] = d->boatsB[k];
    for (i32 k = 0; k < n; ++k) {
        BoatRecord* boat = Boattab_Boat(slots[k]);
        if (!boat || boat->nation == winner)
            continue;
        captured[k] = true;
        // Only a capturer of the player's nation triggers the capture hook and takes the cargo.
        if (c && IsPlayers(c->nation)) {
            Obj_OnCaptureByPlayer(boat->nation, capturer);
            TakeCargo(boat, c);
        }
        // Without a capturing boat, the act is booked to the winner's nation with no flagship.
        Reput_RecordHostileAct(ACT_BOAT_CAPTURED, boat->nation, c ? c->nation : winner,
                               c ? static_cast<i32>(c->flagship) : 0);
        Boattab_ChangeNation(slots[k], winner);
        AboEngage_ReleaseBoat(slots[k], 0);
    }
    for (i32 k = 0; k < n; ++k)
        if (!captured[k])
            AboEngage_ReleaseBoat(slots[k], 1);
}

// ---------------------------------------------------------------------------
// The strength tables

namespace {

// A reading of "%d %c %d %d %c %d ..." (six pairs) into the twelve values,
// field by field: what cannot be read, and all after it, keeps its value.
struct PairScan {
    // The read position, moved past whatever each successful call consumed.
    const char* at;

    void SkipBlanks()
    {
        while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n')
            ++at;
    }
    // Reads an optional sign and at least one digit. Digits past 2147483647 are ignored and the
    // result is clamped to plus or minus 2147483647, so 99999999999 reads as 2147483647. Returns
    // false, storing nothing, when no digit follows.
    bool Number(i32* out)
    {
        SkipBlanks();
        const char* p = at;
        bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        if (*p < '0' || *p > '9')
            return false;
        i64 value = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            value = value < 0x7FFFFFFF ? value * 10 + (*p - '0') : value;   // saturates
        value = negative ? -value : value;
        *out = value > 0x7FFFFFFF ? 0x7FFFFFFF : value < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<i32>(value);
        at = p;
        return true;
    }
    // Consumes any one non-blank character as the separator, so "3:2", "3/2" and "3 x 2" read
    // alike; false at the end of the text.
    bool Separator()
    {
        SkipBlanks();
        if (!*at)
            return false;
        ++at;
        return true;
    }
};

// Stops at the first pair that fails, leaving the rest of that pair and all later entries as they
// were.
void ScanPairs(const char* text, i32 values[2 * ABO_RATIOS])
{
    PairScan scan = {text};
    for (i32 k = 0; k < ABO_RATIOS; ++k) {
        if (!scan.Number(&values[2 * k]) || !scan.Separator() || !scan.Number(&values[2 * k + 1]))
            return;
    }
}

// A threshold that is no number keeps its default.
float Threshold(const IniHandle* file, const char* key, float fallback)
{
    // Reads from the TABLO2 section; an empty, non-numeric, infinite or NaN entry yields fallback.
    char text[INI_BUFFER_SIZE];
    Ini_GetString("TABLO2", key, "", text, sizeof text, file);
    char* end = nullptr;
    double value = std::strtod(text, &end);
    return end != text && std::isfinite(value) ? static_cast<float>(value) : fallback;
}

} // namespace

void AboEngage_LoadTables()
{
    IniHandle file = {};
    // An empty path is used when no boarding file is configured.
    Ini_Open(ConfigPaths.boarding ? ConfigPaths.boarding : "", &file);
    char text[INI_BUFFER_SIZE];
    // values is shared by every read below: a loss row read only in part, or not at all, keeps
    // what the read before left, and for row 01 that is the VALEUR pairs.
    i32 values[2 * ABO_RATIOS] = {};
    Ini_GetString("VALEUR", "NULL", "", text, sizeof text, &file);
    ScanPairs(text, values);
    for (i32 c = 0; c < ABO_RATIOS; ++c) {
        i32 b = values[2 * c + 1];
        // Each ratio is the first number of its pair over the second: "3 : 2" gives 1.5, and a
        // zero second number gives 0.
        AboTables.ratios[c] = b == 0 ? 0.0f : static_cast<float>(values[2 * c]) / static_cast<float>(b);
    }
    // A missing or unreadable row repeats the one before it.
    for (i32 row = 0; row < ABO_LOSS_ROWS; ++row) {
        char key[8];
        // Keys run 01, 02 and on to ABO_LOSS_ROWS, two digits with a leading zero.
        std::snprintf(key, sizeof key, "%02i", row + 1);
        Ini_GetString("TABLO1", key, "", text, sizeof text, &file);
        ScanPairs(text, values);
        // Positive entries pass through SaveCheck_Counter; zero and negative ones store 0.
        for (i32 c = 0; c < ABO_RATIOS; ++c)
            for (i32 s = 0; s < 2; ++s)
                AboTables.losses[row][c][s] = values[2 * c + s] > 0 ? SaveCheck_Counter(values[2 * c + s]) : 0;
    }
    // The defaults 4, 6, 8 and 10 hold when an entry is missing or not a number.
    AboTables.thresholds[ABO_LEADER_SAILORS] = Threshold(&file, "MATELOT", 4.0f);
    AboTables.thresholds[ABO_LEADER_OFFICERS] = Threshold(&file, "OFFICIER", 6.0f);
    AboTables.thresholds[ABO_LEADER_CAPTAIN] = Threshold(&file, "CAPITAINE", 8.0f);
    AboTables.thresholds[ABO_LEADER_NAMED] = Threshold(&file, "VESPAROE", 10.0f);
    // Only a file whose data was loaded is closed.
    if (file.data)
        Ini_Close(&file);
}
