/*
 * Keeps every boat in one fixed table of BOAT_SLOTS records. Free slots carry BOAT_FREE_TYPE and
 * are chained through next from BoatFreeHead. Live boats sit on a doubly linked all-boat list from
 * BoatListHead[0] and on their nation's list from BoatListHead[nation]. Boattab_Create takes the
 * free head, links it and resets its fields; Boattab_Delete first undoes what other systems hold
 * for the boat, then returns the slot to the free list. Each tick, Boattab_UpdateAll walks the
 * all-boat list through flash, rocking or sails, AI, movement and orders, while damage, short
 * labels, saved records and shipyard building work on the same records.
 */
#include "sea/boattab.h"

#include <cstring>

#include "campaign/building.h"
#include "campaign/character.h"
#include "campaign/holder.h"
#include "campaign/item.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "engine/err.h"
#include "engine/lang.h"
#include "engine/ourmem.h"
#include "engine/util.h"
#include "interface/dash.h"
#include "interface/minimap.h"
#include "interface/msgwin.h"
#include "sea/armada.h"
#include "sea/attackgroup.h"
#include "sea/boatai.h"
#include "sea/boatmove.h"
#include "sea/boatsprite.h"
#include "sea/canball.h"
#include "sea/debris.h"
#include "sea/dock.h"
#include "sea/effect.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/reload.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/sighting.h"
#include "sea/supply.h"
#include "sea/threat.h"
#include "sea/wind.h"
#include "sea/world.h"
#include "sound/sndevent.h"

BoatRecord BoatTable[BOAT_SLOTS];
// Entry 0 heads the list of all live boats and entries 1 .. BOAT_NATIONS head each nation's list;
// -1 marks an empty list.
i32 BoatListHead[BOAT_NATIONS + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// First of the free slots, which are chained through next; Init starts it at slot 0.
i32 BoatFreeHead = 0;
// Each boat reset by Create takes the current value as head.owner, and the counter then grows by
// one.
u32 BoatSerialCounter = 0;

// The blocks are owned here, one per slot; a record holds only slot + 1 and the size, or 0 when it
// has no block.
static void* WorkBlocks[BOAT_SLOTS];

// Zero-filled slots would read as live boats of type 0.
static const bool TableReady = (Boattab_Init(), true);

static bool IsSlot(i32 slot)
{
    return slot >= 0 && slot < BOAT_SLOTS;
}

// Index 0 of BoatListHead is the all-boat list, so nation 0 is refused.
static bool IsNation(i32 nation)
{
    return nation >= 1 && nation <= BOAT_NATIONS;
}

// Returns null both for a number out of range and for a free slot.
BoatRecord* Boattab_Boat(i32 slot)
{
    if (!IsSlot(slot) || BoatTable[slot].type == BOAT_FREE_TYPE)
        return nullptr;
    return &BoatTable[slot];
}

// Pointer difference from the table start; a null boat gives -1.
i32 Boattab_SlotOf(const BoatRecord* boat)
{
    return boat ? static_cast<i32>(boat - BoatTable) : -1;
}

// A name that Holder_NamesNobody rejects finds nothing. Otherwise the first live boat on the
// all-boat list with the same name wins, so a duplicate name further down is never found.
i32 Boattab_FindByName(const char* name)
{
    if (Holder_NamesNobody(name))
        return -1;
    i32 slot = BoatListHead[0];
    for (i32 steps = 0; IsSlot(slot) && steps < BOAT_SLOTS; ++steps, slot = BoatTable[slot].next)
        if (Boattab_Boat(slot) && Holder_SameName(BoatTable[slot].name, name))
            return slot;
    return -1;
}

// Puts every slot on the free list in order, slot 0 first and the last with next -1, and empties
// all boat lists. Only type and next are set here; the other fields keep their values until Create
// zeroes the record.
void Boattab_Init()
{
    (void)TableReady;
    for (i32 slot = 0; slot < BOAT_SLOTS; ++slot) {
        BoatTable[slot].type = BOAT_FREE_TYPE;
        BoatTable[slot].next = slot + 1 < BOAT_SLOTS ? slot + 1 : -1;
    }
    BoatFreeHead = 0;
    for (i32& head : BoatListHead)
        head = -1;
    // Serials only tell one mission's boats apart; each mission numbers its
    // boats from the start, as the first one played does.
    BoatSerialCounter = 0;
}

// ---------------------------------------------------------------------------
// Lists

static void LinkFirst(i32 slot)
{
    // New boats go to the front of the all-boat list.
    BoatRecord& boat = BoatTable[slot];
    i32 head = BoatListHead[0];
    if (IsSlot(head))
        BoatTable[head].prev = slot;
    boat.next = head;
    boat.prev = -1;
    BoatListHead[0] = slot;
}

// Removes the slot from the all-boat list, moving the head on when the slot had no previous entry.
// The slot's own next and prev are left for the caller to set.
static void Unlink(i32 slot)
{
    BoatRecord& boat = BoatTable[slot];
    if (IsSlot(boat.next))
        BoatTable[boat.next].prev = boat.prev;
    if (IsSlot(boat.prev))
        BoatTable[boat.prev].next = boat.next;
    else if (BoatListHead[0] == slot)
        BoatListHead[0] = boat.next;
}

// Pushes the boat onto the front of the nation's list and gives it that nation. Boats of nations
// from FIRST_PIRATE_NATION on become flagships, and the nation's count rises. The player's boats
// reveal the fog around them and start with auto fight off; others start with it on. A free slot
// or an invalid nation changes nothing.
void Boattab_LinkNation(i32 slot, i32 nation)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || !IsNation(nation))
        return;
    i32 head = BoatListHead[nation];
    if (IsSlot(head))
        BoatTable[head].nationPrev = slot;
    boat->nationNext = head;
    boat->nationPrev = -1;
    BoatListHead[nation] = slot;
    boat->nation = static_cast<u8>(nation);
    boat->flagship = nation >= FIRST_PIRATE_NATION ? 1 : 0;
    Nation_AddBoat(nation);
    Fow_InitFadeLevel(&boat->head, nation);
    bool own = nation == PlayerNation;
    if (own)
        Fow_RevealBoatDisc(slot);
    boat->autoFight[0] = boat->autoFight[1] = own ? 0 : 1;
}

void Boattab_UnlinkNation(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || !IsNation(boat->nation))
        return;
    bool own = boat->nation == PlayerNation;
    // Only the player's boats and those the player sees hide their fog disc. Positions are cut to
    // 32-pixel cells, so a boat at 320, 96 hides the disc around cell 10, 3.
    if (own || Sighting_IsSeenBy(slot, PlayerNation))
        Fow_HideDisc(boat->head.x >> 5, boat->head.y >> 5, Fow_BoatRadius(boat->type));
    if (own)
        Select_ForgetBoat(slot);
    Nation_RemoveBoat(boat->nation);
    if (IsSlot(boat->nationNext))
        BoatTable[boat->nationNext].nationPrev = boat->nationPrev;
    if (IsSlot(boat->nationPrev))
        BoatTable[boat->nationPrev].nationNext = boat->nationNext;
    else if (BoatListHead[boat->nation] == slot)
        BoatListHead[boat->nation] = boat->nationNext;
    // The nation field is kept; only the list links are reset.
    boat->nationNext = boat->nationPrev = -1;
}

// ---------------------------------------------------------------------------
// Create and delete

static void ResetFields(BoatRecord& boat, i32 slot, i32 type, i32 x, i32 y, u32 id, i32 heading,
                        i32 amplitude, const char* name)
{
    boat.rockAmplitude = amplitude;
    boat.rockPhase = Util_Random(amplitude);
    // Even slots start with rocking direction 1 and odd slots with 0.
    boat.rockDirection = slot % 2 == 0 ? 1 : 0;
    boat.head.x = x;
    boat.head.y = y;
    boat.position = {static_cast<float>(x), static_cast<float>(y)};
    boat.shown = 1;
    boat.selectable = 1;
    boat.type = static_cast<u8>(type);
    // The slot number replaces the BOAT_ID_SLOT bits of id, so the pick value names this slot
    // whatever id carried there.
    boat.head.pick = (id & ~BOAT_ID_SLOT) | static_cast<u32>(slot);
    boat.sailVariant = 0;
    boat.hasSails = 1;
    // Only the low four bits count: heading 18 becomes 2.
    boat.heading = boat.targetHeading = static_cast<u8>(heading & 15);
    boat.turnCounter = 0;
    boat.waypointCount = 0;
    for (i32& cell : boat.occupiedCells)
        cell = -1;   // on no cell until placed
    boat.moving = 0;
    boat.motionState = MOTION_IDLE;
    boat.placeKind = PLACE_OPEN_SEA;
    boat.placeIndex = 0;
    boat.countdown = 1;
    boat.boatEngagement = boat.townEngagement = 0;
    // The name is cleared first, so a name of BOAT_NAME_SIZE characters or more is cut and still
    // ends in 0.
    std::memset(boat.name, 0, sizeof boat.name);
    if (name)
        std::strncpy(boat.name, name, BOAT_NAME_SIZE - 1);
}

// Runs after Boattab_LinkNation, because supplyThreshold depends on the nation it sets, and
// Boat_UpdatePlace needs the position ResetFields set. Hull and sails start at the type's limits,
// so the damage class is 0. The type's live count rises here and falls in Boattab_Delete.
static void ResetState(BoatRecord& boat, i32 slot)
{
    boat.hull = BoatLimits[boat.type].hull;
    boat.sails = BoatLimits[boat.type].sails;
    boat.damageClass = 0;
    Boat_UpdateDamageClass(&boat);
    boat.damageEffect = -1;
    boat.lastAttacker = -1;
    boat.head.owner = BoatSerialCounter++;
    boat.workBlock = boat.workBlockSize = boat.plane6Entry = 0;
    boat.direction = HeadingTable[boat.heading];
    Order_ClearStack(slot);
    boat.morale = 100;
    ++BoatTypes[boat.type].liveCount;
    boat.supplyThreshold = boat.nation == PlayerNation ? 0 : 1;
    boat.reload = 0;
    boat.orderedTarget = boat.chosenTarget = -1;
    boat.rightAim = boat.leftAim = {-1.0f, 0.0f};
    boat.seenBoats[0] = boat.seenBoats[1] = boat.seenTowns = 0;
    boat.ownGuns = boat.enemyGuns = boat.enemyCrew = boat.ownCrew = 0;
    boat.armada = boat.armadaIndex = -1;
    boat.commandMode = 0;
    boat.sightingCount = 0;
    boat.sightingMask = 0;
    boat.selectionMarker = boat.groupMarker = 0;
    boat.sailLevel = 0;
    boat.sailTicks = boat.sailTicksTarget = 0;
    boat.sailSetting = 2;
    boat.ammunition = 0;
    boat.attackGroup = boat.attackMember = -1;
    boat.atTown = 0;
    Boat_UpdatePlace(&boat);
}

// Returns the new slot. For a bad type or nation, or for an empty free list, it reports an error
// and returns -1.
i32 Boattab_Create(i32 type, i32 x, i32 y, u32 id, i32 heading, i32 nation, i32 amplitude,
                   const char* name)
{
    if (!BoatType_IsValid(type) || !IsNation(nation)) {
        Err_Report(ERR_BOAT_BAD_ARGUMENT, ERR_HERE);
        return -1;
    }
    // A free head that is not a free slot counts as a full table.
    i32 slot = BoatFreeHead;
    if (!IsSlot(slot) || BoatTable[slot].type != BOAT_FREE_TYPE) {
        Err_Report(ERR_BOAT_TABLE_FULL, ERR_HERE);
        return -1;
    }
    BoatRecord& boat = BoatTable[slot];
    // The free head moves on before the record is zeroed, since zeroing wipes the next link it is
    // read from.
    BoatFreeHead = boat.next;
    boat = {};
    LinkFirst(slot);
    // More than 2 would read the next heading's frames.
    amplitude = amplitude < 0 ? 0 : amplitude > 2 ? 2 : amplitude;
    ResetFields(boat, slot, type, x, y, id, heading, amplitude, name);
    Boattab_LinkNation(slot, nation);
    Boattab_MakeShortLabel(&boat);
    ResetState(boat, slot);
    return slot;
}

// Clears the boat's member flag in its armada, then marks it as in none.
static void LeaveArmadaAndGroup(BoatRecord& boat)
{
    if (boat.armada != -1)
        Armada_ClearMemberFlag(boat.armada, boat.armadaIndex);
    boat.armada = boat.armadaIndex = -1;
}

// Releases in turn what other systems hold for the slot: orders, reload entry, flagship status,
// armada, characters, items, sprites, occupied cells and nation list. All of this runs while the
// type is still live, because Boattab_UnlinkNation looks the boat up through Boattab_Boat, which
// returns null for a free slot.
void Boattab_Delete(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    Order_PopAll(slot);
    // The slot's reload entry would count down the next boat in the slot.
    Reload_RemoveAt(Reload_Find(slot));
    if (boat->flagship)
        Nation_SetFlagshipLost(boat->nation);
    LeaveArmadaAndGroup(*boat);
    Boat_DropTransientCharacters(&boat->characterHead);
    Character_LoseList(&boat->characterHead);
    Item_LoseList(&boat->itemHead);
    BoatSprite_Remove(slot);
    // Whatever the type: cells left behind would name a freed slot.
    Occupancy_RemoveBoat(slot);
    Boattab_UnlinkNation(slot);
    // Decremented only when the type table exists and the count is above 0.
    if (BoatTypes && boat->type < BoatTypeCount && BoatTypes[boat->type].liveCount > 0)
        --BoatTypes[boat->type].liveCount;
    boat->type = BOAT_FREE_TYPE;
    Unlink(slot);
    // The slot goes back to the front of the free list. Its nation and other fields stay in place;
    // the attack group removal below and Boat_ReportDamage read them.
    boat->prev = -1;
    boat->next = BoatFreeHead;
    BoatFreeHead = slot;
    // Last: with the type already free no trade route is planned for it.
    if (boat->attackGroup != -1)
        AttackGroup_RemoveMember(boat->nation, boat->attackGroup, boat->attackMember);
}

// Each delete unlinks the current head, so every step takes the new head; the step cap ends the
// loop after BOAT_SLOTS deletions.
void Boattab_DeleteAll()
{
    for (i32 steps = 0; IsSlot(BoatListHead[0]) && steps < BOAT_SLOTS; ++steps)
        Boattab_Delete(BoatListHead[0]);
}

// The boat drops the old nation's flagship status, its attack group and its armada, then is
// relinked into the new nation's list, which also sets its flagship flag again. Its sightings are
// cleared before the move and restored after it. A boat taken by the player then guards where it
// is; others plan a trade route and are shown only when the player sees them.
void Boattab_ChangeNation(i32 slot, i32 nation)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || !IsNation(nation))
        return;
    i32 old = boat->nation;
    if (boat->flagship)
        Nation_SetFlagshipLost(old);
    boat->orderTicks = ORDER_UNTIL_FINISHED;
    if (boat->attackGroup != -1)
        AttackGroup_RemoveMember(old, boat->attackGroup, boat->attackMember);
    LeaveArmadaAndGroup(*boat);
    u32 seen = Sighting_ClearAll(slot);
    Boat_DropTransientCharacters(&boat->characterHead);
    Boattab_UnlinkNation(slot);
    Boattab_LinkNation(slot, nation);
    BoatSprite_SetSailColour(boat, nation);
    Sighting_Restore(slot, seen);
    Nation_NoteBoatTaken(nation, old);
    if (nation == PlayerNation) {
        Order_PopToBase(slot);
        Order_GuardHere(slot);
        boat->supplyThreshold = 0;
        boat->shown = 1;
    } else {
        Order_PlanTradeRoute(slot, -1);
        boat->supplyThreshold = 1;
        boat->shown = Sighting_IsSeenBy(slot, PlayerNation) ? 1 : 0;
    }
}

// ---------------------------------------------------------------------------
// Label and damage

static bool IsConsonant(char c)
{
    // Only capital consonants count; Y and lower-case letters do not. The test for 0 is needed
    // because strchr finds the list's terminator when given 0.
    return c && std::strchr("BCDFGHJKLMNPQRSTVWXZ", c) != nullptr;
}

// The index of the next consonant from 'from' on, or -1.
static i32 NextConsonant(const char* name, i32 from, i32 length)
{
    for (i32 i = from; i < length; ++i)
        if (IsConsonant(name[i]))
            return i;
    return -1;
}

// Builds a label of at most four characters. A name of four or fewer characters is copied as it
// is. A longer one takes its first character, the next two capital consonants after it and its
// last character: SANTA MARIA gives S, N at 2, T at 3 and A, so SNTA.
void Boattab_MakeShortLabel(BoatRecord* boat)
{
    char name[BOAT_NAME_SIZE];
    std::memcpy(name, boat->name, sizeof name);
    name[BOAT_NAME_SIZE - 1] = 0;
    i32 length = static_cast<i32>(std::strlen(name));
    char* label = boat->shortLabel;
    std::memset(label, 0, BOAT_LABEL_SIZE);
    if (length <= 4) {
        std::memcpy(label, name, static_cast<size_t>(length));
        return;
    }
    i32 last = length - 1;
    label[0] = name[0];
    label[3] = name[last];
    i32 first = NextConsonant(name, 1, length);
    // With no capital consonant after the first character, AEIOU gives AEOU.
    if (first < 0) {
        // No consonant: the second character and the one before the last.
        label[1] = name[1];
        label[2] = name[last - 1];
        return;
    }
    label[1] = name[first];
    // When the only consonant is the last character, it fills both middle places: AEIOB gives
    // ABBB.
    if (first == last) {
        label[2] = name[first];
        return;
    }
    i32 second = NextConsonant(name, first + 1, length);
    if (second < 0)
        label[2] = 0;   // reads as two characters
    else
        label[2] = second == last ? name[last - 1] : name[second];
}

// Compares the lower of hull and sails with the type's full hull in both tests. With a full hull
// of 100, below 25 is class 2, 25 to 49 is class 1, and 50 or more is class 0.
void Boat_UpdateDamageClass(BoatRecord* boat)
{
    if (!boat || !BoatType_IsValid(boat->type))
        return;
    i32 m = boat->hull < boat->sails ? boat->hull : boat->sails;
    i32 full = BoatLimits[boat->type].hull;
    if (m < full >> 2)
        boat->damageClass = 2;
    else if (m >= full / 2)
        boat->damageClass = 0;
    else
        boat->damageClass = 1;
}

// A hull at 0 or less removes the boat from play. Otherwise the dashboard is refreshed, and only a
// change of class touches the smoke. The old effect is killed when the class was 1 or 2, and new
// smoke is attached when the new class is 1 or 2. A repair to class 0 therefore only stops the
// smoke.
void Boat_AfterDamage(i32 slot)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    if (boat->hull <= 0) {
        Boat_RemoveFromPlay(slot, 1, 1);
        return;
    }
    Dash_RefreshBoatPage(boat);
    Dash_RefreshBoatGauges(boat, DASH_DAMAGE_GAUGES);
    u32 before = boat->damageClass;
    Boat_UpdateDamageClass(boat);
    if (boat->damageClass == before)
        return;
    if (before == 1 || before == 2) {
        Effect_Kill(boat->damageEffect);
        boat->damageEffect = -1;
    }
    if (boat->damageClass == 1 || boat->damageClass == 2)
        Debris_AttachSmoke(slot, static_cast<i32>(boat->damageClass));
}

// Floors at 0: 5 less 8 gives 0.
static i32 Reduced(i32 value, i32 d) { return value > d ? value - d : 0; }

// Men lost to a hit: a boat keeps at least one man (none when it had none).
static i32 MenAfter(i32 men, i64 d)
{
    // 10 men hit for 4 keep 6; 5 men hit for 4 keep 1, because 5 is not above 5.
    if (men > d + 1)
        return static_cast<i32>(men - d);
    return men < 1 ? men : 1;
}

// Free slots and sunk boats are ignored, and an unknown part changes nothing and skips the
// follow-up. After a change, Boat_AfterDamage may remove the boat, and Boat_ReportDamage then
// tells the two cases apart by the slot's type.
void Boat_ApplyDamage(i32 slot, i32 part, i32 amount)
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || boat->hull <= 0)
        return;
    i32* stock = boat->stock;
    switch (part) {
    case DAMAGE_HULL: boat->hull = Reduced(boat->hull, amount); break;
    case DAMAGE_SAILS: boat->sails = Reduced(boat->sails, amount); break;
    case DAMAGE_MEN: stock[GOODS_MEN] = MenAfter(stock[GOODS_MEN], amount); break;
    // The doubling is done in 64 bits, so a large amount cannot overflow.
    case DAMAGE_MEN_TWICE: stock[GOODS_MEN] = MenAfter(stock[GOODS_MEN], 2 * static_cast<i64>(amount)); break;
    case DAMAGE_CANNONS: stock[GOODS_CANNONS] = Reduced(stock[GOODS_CANNONS], amount); break;
    case DAMAGE_MERCHANDISE: stock[GOODS_MERCHANDISE1] = Reduced(stock[GOODS_MERCHANDISE1], amount); break;
    default: return;
    }
    Boat_AfterDamage(slot);
    Boat_ReportDamage(slot);
}

// Picks one entry of the table with Util_Random, so a part listed more than once comes up more
// often.
static i32 DrawnPart(const i32 parts[BALL_PART_CODES]) { return parts[Util_Random(BALL_PART_CODES)]; }

void Boat_DamageRandomNormal(i32 slot, i32 amount)
{
    Boat_ApplyDamage(slot, DrawnPart(CanballSettings.normalParts), amount);
}

void Boat_DamageRandomExplosive(i32 slot, i32 amount)
{
    Boat_ApplyDamage(slot, DrawnPart(CanballSettings.exploParts), amount);
}

void Boat_MarkUnderFire(i32 slot)
{
    if (BoatRecord* boat = Boattab_Boat(slot))
        boat->autoFight[0] = 1;
}

// Nation-scaled men plus cannons, added in 64 bits and saturated to the i32 range.
i32 Boat_GunStrength(i32 slot)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return 0;
    return Util_SaturateI32(static_cast<i64>(Nation_ScaleMen(boat->stock[GOODS_MEN], boat->nation)) +
                            boat->stock[GOODS_CANNONS]);
}

// While the slot is live it records a hostile act of kind 1; once the slot is free it records kind
// 0, using the nation, attacker and flagship fields the freed record still holds. In the free case
// it also plays an alert when the boat was the player's or the player was the attacker. The
// attacker is reset to -1 in both cases.
void Boat_ReportDamage(i32 slot)
{
    if (!IsSlot(slot))
        return;
    BoatRecord& boat = BoatTable[slot];
    if (boat.type != BOAT_FREE_TYPE) {
        Reput_RecordHostileAct(1, boat.nation, boat.lastAttacker, static_cast<i32>(boat.flagship));
    } else {
        Reput_RecordHostileAct(0, boat.nation, boat.lastAttacker, static_cast<i32>(boat.flagship));
        if (boat.nation == PlayerNation)
            SndEvent_PlayAlert(8, 14, 0, boat.head.x, boat.head.y, slot);
        else if (boat.lastAttacker == PlayerNation)
            SndEvent_PlayAlert(8, 38, 0, boat.head.x, boat.head.y, slot);
    }
    boat.lastAttacker = -1;
}

// ---------------------------------------------------------------------------
// Stocks, place and work block

void Boat_SetStocks(i32 slot, const i32 values[GOODS_COUNT])
{
    BoatRecord* boat = Boattab_Boat(slot);
    if (!boat || !values)
        return;
    // Index 0 of the stock is not set.
    for (i32 k = 1; k < GOODS_COUNT; ++k)
        boat->stock[k] = values[k];
    boat->itemHead = boat->characterHead = 0;
}

// Map cells are 32 pixels square, so x 100 is column 3. Open water sets open sea. Town water sets
// a port, a lair or a town by the town's orientation, with placeIndex set to the town. Any other
// cell kind, a position off the map or a missing map leaves the place as it was.
void Boat_UpdatePlace(BoatRecord* boat)
{
    if (!boat || !MapGrid || boat->head.x < 0 || boat->head.y < 0)
        return;
    i32 column = boat->head.x >> 5, row = boat->head.y >> 5;
    if (column >= MapWidth || row >= MapHeight)
        return;
    MapCell cell = MapGrid[row * MapWidth + column];
    u32 kind = Cell_Kind(cell);
    if (kind == CELL_KIND_WATER) {
        boat->placeKind = PLACE_OPEN_SEA;
    } else if (kind == CELL_KIND_TOWN_WATER) {
        i32 town = static_cast<i32>(Cell_Id(cell));
        i32 orientation = Town_Orientation(town);
        boat->placeKind = orientation == TOWN_KIND_PORT   ? PLACE_MERCHANT_PORT
                          : orientation == TOWN_KIND_LAIR ? PLACE_LAIR
                                                            : PLACE_TOWN;
        boat->placeIndex = town;
    }
}

i32 Boat_IsAtPlace(const BoatRecord* boat)
{
    return boat && boat->placeKind != PLACE_OPEN_SEA;
}

i32 Boat_IsFadedIn(i32 slot)
{
    return IsSlot(slot) && (BoatTable[slot].head.fade & SPRITE_FADE_MASK) > 0;
}

// Frees any earlier block of the slot first. If the allocation fails, both record fields are 0 and
// null is returned. A size of 0 returns null and keeps the old block.
void* Boat_AllocWorkBlock(i32 slot, u32 size)
{
    if (!IsSlot(slot) || size == 0)
        return nullptr;
    Boat_FreeWorkBlock(slot);
    WorkBlocks[slot] = OurMem_Alloc(size, ERR_MEM_ALLOC);
    BoatTable[slot].workBlock = WorkBlocks[slot] ? static_cast<u32>(slot) + 1 : 0;
    BoatTable[slot].workBlockSize = WorkBlocks[slot] ? size : 0;
    return WorkBlocks[slot];
}

void* Boat_WorkBlock(i32 slot)
{
    return IsSlot(slot) ? WorkBlocks[slot] : nullptr;
}

void Boat_FreeWorkBlock(i32 slot)
{
    if (!IsSlot(slot))
        return;
    if (WorkBlocks[slot])
        OurMem_Free(&WorkBlocks[slot], ERR_MEM_FREE);
    // The record fields are cleared even when there was no block.
    BoatTable[slot].workBlock = 0;
    BoatTable[slot].workBlockSize = 0;
}

// ---------------------------------------------------------------------------
// The tick

static void StepHitFlash(i32 slot, BoatRecord& boat)
{
    // At 0 nothing is touched, so palettes set elsewhere stay.
    if (boat.hitFlash == 0)
        return;
    bool engaged = boat.boatEngagement >= 1 || boat.townEngagement >= 1;
    // hitFlash counts down by one per tick: odd counts show the flash palette and even ones the
    // engaged or normal palette. A count of 3 shows flash, then normal, then flash, and reaching 0
    // sets the normal or engaged palette.
    if (boat.hitFlash & 1)
        BoatSprite_UseFlashPalette(&boat);
    else if (engaged)
        BoatSprite_UseEngagedPalette(&boat);
    else
        BoatSprite_UseNormalPalette(&boat);
    if (--boat.hitFlash == 0) {
        if (engaged)
            BoatSprite_UseEngagedPalette(&boat);
        else
            BoatSprite_UseNormalPalette(&boat);
    }
    (void)slot;
}

// A docked boat is handled by the dock alone. Otherwise rocking runs on odd frames and sails on
// even ones. The threat scan and AI run when the low four bits of the frame and the slot match, so
// slot 5 runs on frames 5, 21, 37. Resupply runs when the frame's low six bits equal the slot,
// which only slots 0 to 63 can meet. Movement and order dispatch run on every tick.
static void UpdateBoat(i32 slot, BoatRecord& boat)
{
    StepHitFlash(slot, boat);
    if (boat.motionState == MOTION_DOCKED) {
        Dock_Update(slot);
        return;
    }
    if (FrameCounter & 1)
        BoatMove_Rock(slot);
    else
        BoatMove_UpdateSails(&boat);
    if ((FrameCounter & 15) == (slot & 15)) {
        Threat_Scan(slot);
        BoatAi_ChooseBehaviour(slot);
        BoatAi_AutoFire(slot);
    }
    if ((FrameCounter & 63) == slot)
        Supply_AutoResupply(slot);
    BoatMove_Update(slot);
    Order_Dispatch(slot);
}

// The next slot is read before the update, because the update may delete the boat. If that next
// boat was freed in the meantime, the walk stops at it.
void Boattab_UpdateAll()
{
    i32 slot = BoatListHead[0];
    for (i32 steps = 0; IsSlot(slot) && steps < BOAT_SLOTS; ++steps) {
        BoatRecord& boat = BoatTable[slot];
        if (boat.type == BOAT_FREE_TYPE)
            break;   // freed while an earlier boat was handled: the walk ends here
        i32 next = boat.next;
        UpdateBoat(slot, boat);
        slot = next;
    }
    // Cleared after the walk, so each boat's update ran while the flag was still set.
    Wind_ClearChangedFlag();
}

// ---------------------------------------------------------------------------
// Saved-game form

void Boattab_PackRecord(const BoatRecord* boat, u8* out)
{
    // Writes the BOAT_RECORD_FIELDS fields in list order, each as its raw bytes with no padding
    // between them; the rest of BOAT_SAVED_RECORD_SIZE stays 0.
    std::memset(out, 0, BOAT_SAVED_RECORD_SIZE);
    u8* at = out;
#define BOAT_RECORD_PACK(type, name, bounds)                                                     \
    std::memcpy(at, &boat->name, sizeof boat->name);                                           \
    at += sizeof boat->name;
    BOAT_RECORD_FIELDS(BOAT_RECORD_PACK)
#undef BOAT_RECORD_PACK
}

// Zeroes the record, then reads the fields in the same order the pack wrote them, so fields
// outside the list come back as 0.
void Boattab_UnpackRecord(const u8* in, BoatRecord* boat)
{
    *boat = {};
    const u8* at = in;
#define BOAT_RECORD_UNPACK(type, name, bounds)                                                   \
    std::memcpy(&boat->name, at, sizeof boat->name);                                           \
    at += sizeof boat->name;
    BOAT_RECORD_FIELDS(BOAT_RECORD_UNPACK)
#undef BOAT_RECORD_UNPACK
}

// ---------------------------------------------------------------------------
// Building boats

// The mission's armadas will bring boats of their own: shipyards leave them room.
enum : i32 { BOAT_BUILD_LIMIT = BOAT_SLOTS - 1 };

// Walks the chain BoatType_NextBuildable gives, from -1 until -1, for at most BOAT_SLOTS x 4
// steps.
static bool IsBuildableType(i32 type)
{
    for (i32 t = BoatType_NextBuildable(-1), n = 0; t != -1 && n < BOAT_SLOTS * 4;
         t = BoatType_NextBuildable(t), ++n)
        if (t == type)
            return true;
    return false;
}

// Refuses once the count in NationTable[0] reaches the build limit less the armada reserve, unless
// skipLimit is set. Status lines appear only for a shipyard in a player's town. Without a
// shipyard, only the limit and the buildable type are checked. With one, its level must reach the
// type's drydock level and its state must be 0.
i32 Boattab_CanBuild(i32 type, const BuildingRecord* shipyard, i32 skipLimit)
{
    bool players = shipyard && Town_IsMapTown(shipyard->town) &&
                   TownTable[shipyard->town].owner == PlayerNation;
    if (!skipLimit && NationTable[0].boatCount >= BOAT_BUILD_LIMIT - ArmadaBoatReserve) {
        if (players)
            MsgWin_SetStatus(TextTable[VS_NOMOREBOATTOBUILD], 1);
        return 0;
    }
    if (!IsBuildableType(type))
        return 0;
    if (!shipyard)
        return 1;
    if (shipyard->level < BoatTypes[type].drydockLevel)
        return 0;
    // Repairs and upgrades keep it as busy as a boat inside.
    if (shipyard->state != 0) {
        if (players)
            MsgWin_SetStatus(TextTable[VS_DRYDOCKUSE], 1);
        return 0;
    }
    return 1;
}

// Creates the boat with heading 0 and rocking amplitude 2, then gives it orders. It empties the
// goods from index 1 on and its item and character lists, makes its sprites, and only then places
// it on its cells. A town of 0 or more marks the boat as at a town.
i32 Boattab_BuildBoat(i32 type, i32 nation, const char* name, i32 x, i32 y, i32 town)
{
    i32 slot = Boattab_Create(type, x, y, BOAT_ID_KIND, 0, nation, 2, name);
    if (slot < 0) {
        if (nation == PlayerNation)
            MsgWin_SetStatus(TextTable[VS_NOMOREBOATTOBUILD], 1);
        return -1;
    }
    if (nation == PlayerNation)
        Order_GuardHere(slot);
    else
        Order_PlanTradeRoute(slot, town);
    BoatRecord& boat = BoatTable[slot];
    for (i32 g = 1; g < GOODS_COUNT; ++g)
        boat.stock[g] = 0;
    boat.itemHead = boat.characterHead = 0;
    BoatSprite_Create(slot);
    boat.atTown = town >= 0 ? 1 : 0;
    Occupancy_PlaceBoat(slot);
    return slot;
}
