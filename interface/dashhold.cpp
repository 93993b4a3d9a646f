// The hold (page 5), the exchange with another own boat (8) and the
// equipment of an own lair (12): stocks against capacities, the people and
// items aboard, and transfers in growing steps while a button is held.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "campaign/character.h"
#include "campaign/item.h"
#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/blit.h"
#include "engine/lang.h"
#include "engine/path.h"
#include "engine/widget.h"
#include "interface/dash.h"
#include "interface/dashpage.h"
#include "interface/gauge.h"
#include "interface/msgwin.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/supply.h"

// ABOARD_END fills both fields of the marker that ends the aboard list. LIST_STEPS caps how many
// characters and how many items are listed.
enum : i32 { ABOARD_PERSON = 1, ABOARD_ITEM = 0, ABOARD_END = -1, LIST_STEPS = 8 };

// Button numbers of the open page, by role (0: not made).
struct HoldButtons {
    i32 name, arrow[2], frame, goods, stockGauge, aboardFrame, aboard[2], boat[2];
    i32 transfer[2], secondGauge, picture, secondName, partner[2];
};
// One record serves all three pages. MakeHeader resets it at each build, so roles a page does not
// make stay 0.
static HoldButtons Hold;

static i32 Id(i32 number)
{
    // Turns a button number into the id that actions receive, or 0 for a button not made. The
    // actions return early on id 0 or less, so an absent button never matches.
    return number > 0 ? Widget_ButtonIndexInFrame(FrameCount, number) : 0;
}

static i32 Capacity(const BoatRecord* boat, i32 goods)
{
    // Gives 0 for a null boat, an invalid type or goods outside 1 to GOODS_COUNT - 1, so
    // TransferLimit then lets nothing move into that boat.
    return boat && BoatType_IsValid(boat->type) && goods >= 1 && goods < GOODS_COUNT
               ? BoatTypes[boat->type].capacity[goods]
               : 0;
}

static i32 HoldGoods()
{
    // Keeps the goods index inside 1 to GOODS_GOLD whatever DashGoods holds, including
    // DASH_GOODS_ABOARD, so it can always index a stock.
    return std::clamp(DashGoods, 1, static_cast<i32>(GOODS_GOLD));
}

// ---- The aboard list ----

void Dash_BuildAboardList(const BoatRecord* boat, i32 selected)
{
    DashAboardEntry* list = DashHold.aboard;
    i32 n = 0;
    // Entry 0 is always the captain, value 0. Characters and items are stored as index + 1, so
    // that value 0 stays free for the captain.
    list[n++] = {ABOARD_PERSON, 0};
    // Without a boat the slot is -1 and both loops stop at once, leaving only the captain and the
    // end marker.
    i32 slot = boat ? Boattab_SlotOf(boat) : -1;
    // At most eight of each, whatever the links say.
    for (i32 k = 1; boat && k <= LIST_STEPS; ++k) {
        i32 c = Character_NthOfBoat(slot, k);
        // A negative or out-of-range index ends that part of the list early.
        if (c < 0 || c >= CHARACTER_RECORDS)
            break;
        list[n++] = {ABOARD_PERSON, c + 1};
    }
    for (i32 k = 1; boat && k <= LIST_STEPS; ++k) {
        i32 item = Item_NthOfBoat(slot, k);
        if (item < 0 || item >= ITEM_RECORDS)
            break;
        list[n++] = {ABOARD_ITEM, item + 1};
    }
    // At most 1 + 8 + 8 = 17 entries come before the marker, so the array needs room for 18.
    list[n] = {ABOARD_END, ABOARD_END};
    // Since n is at least 1 the range is never empty. A selection past a shrunken list falls back
    // to its last entry.
    DashHold.selectedEntry = std::clamp(selected, 0, n - 1);
}

// An entry exists only when no end marker comes before it. For the list captain, person, end,
// entries 0 and 1 exist and entry 2 does not.
i32 Dash_AboardEntryExists(i32 i)
{
    if (i < 0 || i >= DASH_ABOARD_ENTRIES)
        return 0;
    for (i32 k = 0; k < i; ++k)
        if (DashHold.aboard[k].kind == ABOARD_END)
            return 0;
    return DashHold.aboard[i].kind != ABOARD_END;
}

// The portrait's data path of an aboard entry, or null.
const char* Dash_PortraitPath(const BoatRecord* boat, DashAboardEntry entry)
{
    // The name buffer is static and is rewritten by every call.
    static char name[64];
    if (entry.kind == ABOARD_ITEM) {
        i32 item = entry.value - 1;
        const char* stamp = item >= 0 && item < ITEM_RECORDS ? ItemTable[item].stamp : nullptr;
        if (!DashPage_IsPlainStamp(stamp))
            return nullptr;
        // The stamp is cut to 19 characters. Items use the localised data path, while characters
        // use the plain one.
        std::snprintf(name, sizeof name, "BOARD\\%.19s", stamp);
        return Path_InDataLocalised(name);
    }
    if (entry.kind != ABOARD_PERSON || !boat)
        return nullptr;
    if (entry.value > 0) {
        i32 c = entry.value - 1;
        const char* stamp = c < CHARACTER_RECORDS ? CharacterTable[c].stamp : nullptr;
        if (!DashPage_IsPlainStamp(stamp))
            return nullptr;
        std::snprintf(name, sizeof name, "BOARD\\%.19s", stamp);
        return Path_InData(name);
    }
    static const char* const Flagships[7] = {"W2xVSPAN", "W2xVSPFN", "W2xVSPPN", "W2xVSPEN",
                                             "W2xVSPHN", "W2xCAPMN", "W2xHPIRN"};
    static const char* const Captains[7] = {"W2xCAPAN", "W2xCAPFN", "W2xCAPPN", "W2xCAPEN",
                                            "W2xCAPHN", "W2xCAPMN", "W2xHPIRN"};
    // Nations below 1 get no portrait. k is min(nation, 7) - 1: nation 3 gives 2, and nation 9
    // gives 6, the last entry.
    i32 nation = boat->nation;
    if (nation < 1)
        return nullptr;
    // The other pirate nations wear the pirates' portrait.
    i32 k = std::min(nation, 7) - 1;
    std::snprintf(name, sizeof name, "BOARD\\%s.TGA", boat->flagship ? Flagships[k] : Captains[k]);
    return Path_InData(name);
}

static void DrawPortrait(const BoatRecord* boat, i32 y)
{
    // Draws only for an existing entry. A null path draws no portrait over what was already there.
    i32 i = DashHold.selectedEntry;
    if (!Dash_AboardEntryExists(i))
        return;
    const char* path = Dash_PortraitPath(boat, DashHold.aboard[i]);
    if (path)
        DashPage_CopyPicture(path, 51, y, 1);
}

// ---- Shared pieces ----

static void GaugeText(i32 value, i32 y)
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    // The number is centred in 60 pixels from x 64.
    DashPage_Text(text, DashPage_CentreX(text, 64, 60), y, DASH_WHITE);
}

// A gauge of the button at (64, gaugeY) with its figure at textY; the
// aboard choice shows full with "1".
static void DrawGauge(i32 button, i32 gaugeY, i32 textY, i32 value, i32 capacity)
{
    // The button is drawn first so the gauge and figure land on top of it.
    DashPage_Draw(button);
    if (DashGoods == DASH_GOODS_ABOARD) {
        value = capacity = 1;
    }
    if (PanelBuffer)
        Gauge_DrawHorizontal(value, PanelBuffer, 192, 64, gaugeY, 60, 3, 0, capacity);
    GaugeText(value, textY);
}

static void DrawStockGauge(const BoatRecord* boat)
{
    i32 g = HoldGoods();
    // The current goods' stock is measured against the boat type's capacity for them.
    DrawGauge(Hold.stockGauge, 100, 86, boat->stock[g], Capacity(boat, g));
}

static void DrawSecondName(const char* text)
{
    DashPage_Draw(Hold.secondName);
    i32 x = DashPage_CentreX(text, 18, 158);
    // A black copy one pixel down and right goes under the coloured name, which is centred in 158
    // pixels from x 18.
    DashPage_Text(text, x + 1, 305, DASH_BLACK);
    DashPage_Text(text, x, 304, DASH_NAME_COLOUR);
}

static void DrawGoodsPicture()
{
    DashPage_Draw(Hold.frame);
    // The picture slot is 80 + goods, so goods 1 shows slot 81.
    DashPage_SetPicture(Hold.goods, 80 + HoldGoods());
    DashPage_Draw(Hold.goods);
}

static void DrawHeader(const BoatRecord* boat)
{
    DashPage_NamePlate(Hold.name, boat->name);
    DashPage_Draw(Hold.boat[0]);
    DashPage_Draw(Hold.boat[1]);
    DashPage_Draw(Hold.arrow[0]);
    DashPage_Draw(Hold.arrow[1]);
}

static void MakeHeader()
{
    // Every role is reset to 0 before the page makes its buttons, so numbers from the previous
    // page cannot match a press.
    Hold = {};
    Hold.name = DashPage_Button(0, 62, 18, 18);
    Hold.arrow[0] = DashPage_LookButton(10, 113, 58, 62);
    Hold.arrow[1] = DashPage_LookButton(149, 113, 61, 62);
}

static void Redraw(void (*draw)())
{
    draw();
    // Every redraw of these pages is blitted to zone 2.
    Dash_BlitZone(2);
}

// Goods 1 to 10 stepped with wrapping.
static void StepGoods(i32 step)
{
    // Goods 10 with step +1 gives (9 + 1 + 10) % 10 + 1 = 1. Goods 1 with step -1 gives (0 - 1 +
    // 10) % 10 + 1 = 10. The + 10 keeps the left side from going negative.
    DashGoods = (HoldGoods() - 1 + step + 10) % 10 + 1;
}

// ---- Hold ----

void Dash_DrawHold()
{
    BoatRecord* boat = DashPage_Shown();
    if (!boat)
        return;
    DrawHeader(boat);
    DrawGoodsPicture();
    DrawStockGauge(boat);
    // The list is rebuilt at every draw, with the selection kept and clamped, so people or items
    // that moved show at once.
    Dash_BuildAboardList(boat, DashHold.selectedEntry);
    DashPage_Draw(Hold.aboardFrame);
    DashPage_Draw(Hold.aboard[0]);
    DashPage_Draw(Hold.aboard[1]);
    DrawPortrait(boat, 217);
}

static i32 KeptGoods()
{
    // Arriving from the goods page keeps DashGoods when it is in 1 to GOODS_GOLD, and takes
    // GOODS_MERCHANDISE1 otherwise. Any other arrival opens on GOODS_MEN.
    if (!DashPage_CameFromGoodsPage())
        return GOODS_MEN;
    return DashGoods >= 1 && DashGoods <= GOODS_GOLD ? DashGoods : GOODS_MERCHANDISE1;
}

void Dash_BuildHoldPage()
{
    BoatRecord* boat = DashPage_Shown();
    DashGoods = KeptGoods();
    // The list is built before the buttons because the aboard arrows are made only when entry 1,
    // someone besides the captain, exists.
    Dash_BuildAboardList(boat, 0);
    MakeHeader();
    Hold.frame = DashPage_Button(51, 107, 210, 83);
    Hold.goods = DashPage_Button(51, 107, 80 + HoldGoods(), 83);
    Hold.stockGauge = DashPage_Button(61, 83, 92, 92);
    Hold.aboardFrame = DashPage_Button(51, 217, 211, 83);
    if (Dash_AboardEntryExists(1)) {
        Hold.aboard[0] = DashPage_LookButton(10, 226, 180, 62);
        Hold.aboard[1] = DashPage_LookButton(149, 226, 183, 62);
    }
    DashPage_BoatArrows(&Hold.boat[0], &Hold.boat[1]);
    Dash_DrawHold();
}

static void HoldStepBoat(i32 direction)
{
    // The shown boat changes and Dash_SetMode rebuilds the hold for it. An idle boat gets the step
    // sound and its site buttons; a moving one gets the choice sound and a cleared strip.
    BoatRecord* boat = direction < 0 ? Dash_ShowPreviousBoat() : Dash_ShowNextBoat();
    if (!boat)
        return;
    Dash_DrawGold(boat->stock[GOODS_GOLD]);
    Dash_SetMode(DASH_HOLD);
    if (boat->motionState == MOTION_IDLE) {
        DashPage_Sound(DASH_SOUND_STEP);
        Dash_SetSiteButtons(boat->placeKind, boat->placeIndex);
    } else {
        DashPage_Sound(DASH_SOUND_CHOICE);
        Dash_SetSiteButtons(0, 0);
    }
}

void Dash_HoldAction(i32 id)
{
    if (!DashPage_Shown() || id <= 0)
        return;
    if (id == Id(Hold.arrow[0]) || id == Id(Hold.arrow[1])) {
        StepGoods(id == Id(Hold.arrow[1]) ? 1 : -1);
        DashPage_Sound(DASH_SOUND_STEP);
        Redraw(Dash_DrawHold);
    } else if (id == Id(Hold.aboard[0])) {
        // At the captain entry nothing happens, with no sound.
        if (DashHold.selectedEntry <= 0)
            return;
        --DashHold.selectedEntry;
        DashPage_Sound(DASH_SOUND_STEP);
        Redraw(Dash_DrawHold);
    } else if (id == Id(Hold.aboard[1])) {
        // Stops at the last existing entry, with no sound.
        if (!Dash_AboardEntryExists(DashHold.selectedEntry + 1))
            return;
        ++DashHold.selectedEntry;
        DashPage_Sound(DASH_SOUND_STEP);
        Redraw(Dash_DrawHold);
    } else if (id == Id(Hold.boat[0]) || id == Id(Hold.boat[1])) {
        HoldStepBoat(id == Id(Hold.boat[0]) ? -1 : 1);
    }
}

void Dash_RefreshStockGauge(const BoatRecord* boat, i32 goods)
{
    BoatRecord* shown = DashPage_Shown();
    // Acts only when the hold is open on this boat and shows these goods.
    if (DashMode != DASH_HOLD || !shown || shown != boat || HoldGoods() != goods)
        return;
    DrawStockGauge(shown);
    Dash_BlitZone(2);
}

// ---- Exchange ----

static BoatRecord* Partner()
{
    // The boat at the chosen place in the partner list.
    return Boattab_Boat(Dash_PartnerAt(PartnerList.chosen));
}

// The chosen partner still lies beside the shown boat: a live boat of the
// player, idle, moored at the same place and in no armada.
static bool PartnerStillThere(const BoatRecord* shown)
{
    const BoatRecord* p = Partner();
    return p && shown && p != shown && p->nation == PlayerNation &&
           p->motionState == MOTION_IDLE && p->atTown && p->placeKind != PLACE_OPEN_SEA &&
           p->placeIndex == shown->placeIndex && p->armada == -1;
}

void Dash_DrawExchange()
{
    BoatRecord* boat = DashPage_Shown();
    BoatRecord* partner = Partner();
    if (!boat)
        return;
    DrawHeader(boat);
    DashPage_Draw(Hold.transfer[0]);
    DashPage_Draw(Hold.transfer[1]);
    DashPage_Draw(Hold.picture);
    // In aboard mode the goods frame shows the selected entry's portrait, and both gauges show
    // full with "1".
    if (DashGoods == DASH_GOODS_ABOARD) {
        Dash_BuildAboardList(boat, DashHold.selectedEntry);
        DashPage_Draw(Hold.frame);
        DrawPortrait(boat, 107);
        DrawGauge(Hold.stockGauge, 100, 86, 1, 1);
        DrawGauge(Hold.secondGauge, 280, 288, 1, 1);
    } else {
        i32 g = HoldGoods();
        DrawGoodsPicture();
        DrawStockGauge(boat);
        // Without a partner the second gauge shows 0 against a capacity of 0.
        DrawGauge(Hold.secondGauge, 280, 288, partner ? partner->stock[g] : 0, Capacity(partner, g));
    }
    DrawSecondName(partner ? partner->name : "");
    DashPage_Draw(Hold.partner[0]);
    DashPage_Draw(Hold.partner[1]);
}

void Dash_BuildExchangePage()
{
    BoatRecord* boat = DashPage_Shown();
    i32 slot = DashPage_ShownSlot();
    // Built anew the page starts on the first partner; built again in place
    // it stays on the partner it showed, while that boat is still beside.
    Dash_BuildPartnerList();
    if (DashFrameState.previousMode != DASH_EXCHANGE)
        PartnerList.chosen = Dash_FirstPartner(slot);
    // A rebuild counts as in place only with the captain entry selected. Any other selection sends
    // the page back to aboard mode at entry 0.
    bool inPlace = DashFrameState.previousMode == DASH_EXCHANGE && DashHold.selectedEntry == 0;
    if (!inPlace) {
        DashHold.selectedEntry = 0;
        DashGoods = DASH_GOODS_ABOARD;
    }
    // A goods choice is kept but clamped to 1 to GOODS_GOLD.
    if (DashGoods != DASH_GOODS_ABOARD)
        DashGoods = HoldGoods();
    Dash_BuildAboardList(boat, DashHold.selectedEntry);
    MakeHeader();
    Hold.transfer[0] = DashPage_LookButton(48, 186, 79, 77);
    Hold.transfer[1] = DashPage_LookButton(96, 186, 76, 77);
    Hold.frame = DashPage_Button(51, 107, 210, 83);
    Hold.goods = DashPage_Button(51, 107, 80 + HoldGoods(), 83);
    Hold.stockGauge = DashPage_Button(61, 83, 92, 92);
    Hold.secondGauge = DashPage_Button(61, 276, 93, 93);
    Hold.picture = DashPage_Button(37, 213, 107, 107);
    Hold.secondName = DashPage_Button(0, 300, 19, 19);
    DashPage_BoatArrows(&Hold.boat[0], &Hold.boat[1]);
    // The partner arrows are made only when there are two or more partners to step between.
    if (Dash_GetPartnerCount() >= 2) {
        Hold.partner[0] = DashPage_LookButton(0, 300, 52, 52);
        Hold.partner[1] = DashPage_LookButton(174, 300, 55, 55);
    }
    Dash_DrawExchange();
}

// The amount of goods that may move: the source's stock within the
// destination's room.
static i32 TransferLimit(i32 stock, i32 capacity, i32 destinationStock)
{
    // With stock 50, capacity 40 and a destination holding 30, this gives min(50, 10) = 10. A
    // destination already holding 45 gives -5, raised to 0.
    return std::max(0, std::min(stock, capacity - destinationStock));
}

void Dash_ExchangeTransfer(BoatRecord* source, BoatRecord* destination)
{
    if (!source || !destination || source == destination)
        return;
    if (DashGoods == DASH_GOODS_ABOARD) {
        // A selection that no longer exists is treated as the end marker and falls through to the
        // nothing sound.
        i32 i = DashHold.selectedEntry;
        DashAboardEntry entry = Dash_AboardEntryExists(i) ? DashHold.aboard[i]
                                                          : DashAboardEntry{ABOARD_END, 0};
        if (entry.kind == ABOARD_PERSON && entry.value == 0) {
            // The two flagship flags are swapped: a flagship source and a plain destination end
            // the other way round. When neither is a flagship, the move is refused with a message.
            if (source->flagship || destination->flagship) {
                std::swap(source->flagship, destination->flagship);
                DashPage_Sound(DASH_SOUND_CHOICE);
            } else {
                DashPage_Refuse(VS_NOSWITCHCAPTAIN);
            }
        } else if (entry.kind == ABOARD_PERSON &&
                   Character_IsInList(entry.value - 1, &source->characterHead)) {
            DashPage_Sound(DASH_SOUND_CHOICE);
            // Unlinked before being pushed, so the character sits in only one boat's list.
            Character_Unlink(entry.value - 1, &source->characterHead);
            Character_PushFront(entry.value - 1, &destination->characterHead);
        } else if (entry.kind == ABOARD_ITEM && Item_IsInList(entry.value - 1, &source->itemHead)) {
            DashPage_Sound(DASH_SOUND_CHOICE);
            Item_Unlink(entry.value - 1, &source->itemHead);
            Item_PushFront(entry.value - 1, &destination->itemHead);
        } else {
            DashPage_Sound(DASH_SOUND_NOTHING);
        }
    } else {
        i32 g = HoldGoods();
        i32 limit = TransferLimit(source->stock[g], Capacity(destination, g), destination->stock[g]);
        // Dash_RepeatStep turns the limit into this press's amount; 0 or less moves nothing and
        // draws nothing.
        i32 amount = Dash_RepeatStep(limit);
        if (amount <= 0)
            return;
        DashPage_Sound(DASH_SOUND_CHOICE);
        source->stock[g] -= amount;
        destination->stock[g] += amount;
        if (g == GOODS_GOLD) {
            // Gold changes are shown for both boats.
            Supply_ShowGold(source);
            Supply_ShowGold(destination);
        }
    }
    Redraw(Dash_DrawExchange);
}

// 0 when the page gave way to the boat page.
static bool SettlePartner(BoatRecord* shown)
{
    // The chosen partner is kept while it is still beside. Otherwise the list is rebuilt and its
    // first partner tried, and if that fails too, the boat page replaces this one and the press
    // ends.
    if (PartnerStillThere(shown))
        return true;
    Dash_BuildPartnerList();
    PartnerList.chosen = Dash_FirstPartner(Boattab_SlotOf(shown));
    if (PartnerList.chosen >= 0 && PartnerStillThere(shown))
        return true;
    Dash_SetMode(DASH_BOAT);
    return false;
}

static void StepExchangeChoice(i32 step)
{
    DashPage_Sound(DASH_SOUND_STEP);
    // The choice runs in a ring: aboard entries 0 to last, then GOODS_MEN up to GOODS_GOLD, then
    // entry 0 again. Stepping back from entry 0 goes to GOODS_GOLD, and back from GOODS_MEN goes
    // to entry 0.
    if (DashGoods == DASH_GOODS_ABOARD) {
        i32 i = DashHold.selectedEntry + step;
        if (step < 0 && DashHold.selectedEntry == 0)
            DashGoods = GOODS_GOLD;
        else if (step > 0 && !Dash_AboardEntryExists(i))
            DashGoods = GOODS_MEN;
        else
            DashHold.selectedEntry = i;
    } else if (step < 0 && DashGoods == GOODS_MEN) {
        DashGoods = DASH_GOODS_ABOARD;
        DashHold.selectedEntry = 0;
    } else if (step > 0 && DashGoods == GOODS_GOLD) {
        DashGoods = DASH_GOODS_ABOARD;
        DashHold.selectedEntry = 0;
    } else {
        // Other goods move by one; the ends of the goods range are handled above.
        DashGoods = HoldGoods() + step;
    }
    Redraw(Dash_DrawExchange);
}

void Dash_ExchangeAction(i32 id)
{
    BoatRecord* boat = DashPage_Shown();
    if (!boat || id <= 0)
        return;
    if (id == Id(Hold.boat[0]) || id == Id(Hold.boat[1])) {
        // Boat arrows are handled before the partner check, stepping to page 8.
        DashPage_StepBoat(id == Id(Hold.boat[0]) ? -1 : 1, 8);
        return;
    }
    if (!SettlePartner(boat))
        return;
    if (id == Id(Hold.arrow[0]) || id == Id(Hold.arrow[1])) {
        StepExchangeChoice(id == Id(Hold.arrow[1]) ? 1 : -1);
    } else if (id == Id(Hold.transfer[0])) {
        // transfer[0] sends from the shown boat to the partner, and transfer[1] the other way.
        Dash_ExchangeTransfer(boat, Partner());
    } else if (id == Id(Hold.transfer[1])) {
        Dash_ExchangeTransfer(Partner(), boat);
    } else if (id == Id(Hold.partner[0]) || id == Id(Hold.partner[1])) {
        i32 slot = Boattab_SlotOf(boat);
        i32 next = id == Id(Hold.partner[1]) ? Dash_NextPartner(slot, PartnerList.chosen)
                                             : Dash_PrevPartner(slot, PartnerList.chosen);
        // Without another partner the choice stays as it is, with no sound.
        if (next < 0)
            return;
        PartnerList.chosen = next;
        DashPage_Sound(DASH_SOUND_CHOICE);
        Redraw(Dash_DrawExchange);
    }
}

// ---- Equipment ----

static TownRecord* Lair(const BoatRecord* boat)
{
    i32 town = DashPage_TownOf(boat);
    // Gives a town only when DashPage_TownOf finds one and the boat lies at a lair.
    return town >= 0 && boat->placeKind == PLACE_LAIR ? &TownTable[town] : nullptr;
}

void Dash_DrawEquipment()
{
    BoatRecord* boat = DashPage_Shown();
    TownRecord* lair = Lair(boat);
    if (!boat || !lair)
        return;
    i32 g = HoldGoods();
    DrawHeader(boat);
    DashPage_Draw(Hold.transfer[0]);
    DashPage_Draw(Hold.transfer[1]);
    DashPage_Draw(Hold.picture);
    DrawGoodsPicture();
    DrawStockGauge(boat);
    // The lair's stock is measured against MAXCTUREPAIRE, indexed from goods 1 at position 0.
    DrawGauge(Hold.secondGauge, 280, 288, lair->stock[g], MAXCTUREPAIRE[g - 1]);
    char name[TOWN_LOCAL_NAME_SIZE + 1];
    // The local name is used when it is non-empty, otherwise the name. At most
    // TOWN_LOCAL_NAME_SIZE characters are printed, and snprintf terminates them within the buffer.
    std::snprintf(name, sizeof name, "%.*s", TOWN_LOCAL_NAME_SIZE,
                  lair->localName[0] ? lair->localName : lair->name);
    DrawSecondName(name);
}

void Dash_BuildEquipmentPage()
{
    // The equipment page always opens on GOODS_MEN.
    DashGoods = GOODS_MEN;
    MakeHeader();
    Hold.transfer[0] = DashPage_LookButton(48, 186, 79, 77);
    Hold.transfer[1] = DashPage_LookButton(96, 186, 76, 77);
    Hold.frame = DashPage_Button(51, 107, 210, 83);
    Hold.goods = DashPage_Button(51, 107, 80 + HoldGoods(), 83);
    Hold.stockGauge = DashPage_Button(61, 83, 92, 92);
    Hold.secondGauge = DashPage_Button(61, 276, 93, 93);
    Hold.picture = DashPage_Button(37, 213, 220, 220);
    Hold.secondName = DashPage_Button(0, 300, 19, 19);
    DashPage_BoatArrows(&Hold.boat[0], &Hold.boat[1]);
    Dash_DrawEquipment();
}

void Dash_EquipmentAction(i32 id)
{
    BoatRecord* boat = DashPage_Shown();
    TownRecord* lair = Lair(boat);
    // The boat arrows work without a lair; every other button below needs one.
    if (!boat || id <= 0)
        return;
    if (id == Id(Hold.boat[0]) || id == Id(Hold.boat[1])) {
        DashPage_StepBoat(id == Id(Hold.boat[0]) ? -1 : 1, 12);
        return;
    }
    if (!lair)
        return;
    i32 g = HoldGoods();
    if (id == Id(Hold.arrow[0]) || id == Id(Hold.arrow[1])) {
        StepGoods(id == Id(Hold.arrow[1]) ? 1 : -1);
        DashPage_Sound(DASH_SOUND_STEP);
        Redraw(Dash_DrawEquipment);
        return;
    }
    // transfer[0] moves goods from the boat down to the lair, and transfer[1] from the lair to the
    // boat.
    bool down = id == Id(Hold.transfer[0]);
    if (!down && id != Id(Hold.transfer[1]))
        return;
    // Moving down is limited by the lair's room under MAXCTUREPAIRE; moving up is limited by the
    // boat type's capacity.
    i32 limit = down ? TransferLimit(boat->stock[g], MAXCTUREPAIRE[g - 1], lair->stock[g])
                     : TransferLimit(lair->stock[g], Capacity(boat, g), boat->stock[g]);
    i32 amount = Dash_RepeatStep(limit);
    if (amount <= 0)
        return;
    DashPage_Sound(DASH_SOUND_CHOICE);
    boat->stock[g] += down ? -amount : amount;
    lair->stock[g] += down ? amount : -amount;
    // Only the boat's gold display is updated.
    if (g == GOODS_GOLD)
        Supply_ShowGold(boat);
    Redraw(Dash_DrawEquipment);
}
