// The towns list (page 6) and the market information page (7).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "campaign/market.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/blit.h"
#include "engine/lang.h"
#include "engine/draw.h"
#include "engine/motif.h"
#include "engine/path.h"
#include "engine/widget.h"
#include "interface/dash.h"
#include "interface/dashpage.h"
#include "sea/boattab.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sea/supply.h"
#include "sea/world.h"
#include "sound/sndevent.h"


// MERCHANT_NATION is the one nation besides the player's whose list shows prices and can be
// price-sorted; ROWS_PER_PAGE rows are drawn and clickable per page.
enum : i32 {
    MERCHANT_NATION = 6,
    ROWS_PER_PAGE = 4,
    PRICE_NONE_KEY = 32767,   // a town that does not sell: last in the price sort
    SORT_NAME = 0,
    SORT_BUY = 1,    // the town's buying price, descending
    SORT_SELL = 2,   // the town's selling price, ascending
};

// Button ids of the towns list, in creation order.
enum : i32 {
    // Ids start at 1 and index TownsButtons; Dash_TownsListAction switches on these same values.
    TL_GOODS = 1, TL_PREV_GOODS, TL_NEXT_GOODS, TL_FLAG, TL_SORT_SELL, TL_SORT_BUY, TL_PREV_NATION,
    TL_NEXT_NATION, TL_ROW0, TL_ROW1, TL_ROW2, TL_ROW3, TL_PREV_PAGE, TL_NEXT_PAGE, TL_NATION_NAME,
    TL_MARK1, TL_MARK2, TL_MARK3, TL_BUTTONS = TL_MARK3,
};

// Button numbers of the open towns list by id (0 unused).
static i32 TownsButtons[TL_BUTTONS + 1];

// Entries are fixed slots of DASH_TOWNS_ENTRY_SIZE characters, laid one after another.
static char* Entry(i32 i)
{
    return TownsListEntries + static_cast<size_t>(i) * DASH_TOWNS_ENTRY_SIZE;
}

static i32 EntryCapacity()
{
    // Capacity is 0 without an entry buffer, otherwise MapTownCount held within 0..TOWN_SLOTS.
    return TownsListEntries ? std::clamp(MapTownCount, 0, static_cast<i32>(TOWN_SLOTS)) : 0;
}

static i32 ListGoods()
{
    // Goods outside 1..PRICE_LAST_GOODS fall back to GOODS_MERCHANDISE1 for every price lookup.
    return DashGoods >= 1 && DashGoods <= PRICE_LAST_GOODS ? DashGoods : GOODS_MERCHANDISE1;
}

void Dash_BuildTownsList()
{
    // The count is reset first, so an early return leaves an empty list.
    DashTownsList.entryCount = 0;
    i32 capacity = EntryCapacity();
    if (!capacity)
        return;
    // Clears the slots that may be used, so each entry ends in zeros after snprintf.
    std::memset(TownsListEntries, 0, static_cast<size_t>(capacity) * DASH_TOWNS_ENTRY_SIZE);
    i32 nation = DashTownsList.nation;
    // An out-of-range nation starts the walk from -1.
    i32 t = nation >= 0 && nation < TOWN_OWNERS ? TownOwnerHead[nation] : -1;
    // A damaged owner list cannot run past the map's towns.
    for (i32 steps = 0; Town_IsMapTown(t) && steps < TOWN_SLOTS && DashTownsList.entryCount < capacity;
         ++steps, t = TownTable[t].next) {
        const TownRecord& town = TownTable[t];
        char* out = Entry(DashTownsList.entryCount);
        // The name sort skips towns marked notKnown; the price sorts list every town of the chain.
        if (DashTownsList.sort == SORT_NAME) {
            if (town.notKnown)
                continue;
            // An entry holds at most 14 name characters, a bar and the town number, such as
            // "Port|12"; sorting whole strings orders by name.
            std::snprintf(out, DASH_TOWNS_ENTRY_SIZE, "%.14s|%i", town.name, t);
        } else {
            i32 key = DashTownsList.sort == SORT_BUY ? Trade_TownBuyPrice(ListGoods(), t)
                                                 : Trade_TownSellPrice(ListGoods(), t);
            // A selling price of 0 becomes 32767, so towns that do not sell come after every real
            // price in the ascending order; in the buy sort a 0 stays and sinks to the end of the
            // descending order.
            if (DashTownsList.sort == SORT_SELL && key == 0)
                key = PRICE_NONE_KEY;
            // Zero-padding to eight digits makes string order equal numeric order: 120 gives
            // "00000120|t", which sorts before "00001500|t"; the clamp keeps negatives and huge
            // keys within eight digits.
            std::snprintf(out, DASH_TOWNS_ENTRY_SIZE, "%08i|%i", std::clamp(key, 0, 99999999), t);
        }
        ++DashTownsList.entryCount;
    }
    // Capture-less lambdas compare whole entry strings; the unary + below turns them into function
    // pointers for qsort.
    auto less = [](const void* a, const void* b) {
        return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
    };
    auto more = [](const void* a, const void* b) {
        return std::strcmp(static_cast<const char*>(b), static_cast<const char*>(a));
    };
    // Only the buy sort uses the reversed compare, which makes it descending.
    std::qsort(TownsListEntries, static_cast<size_t>(DashTownsList.entryCount), DASH_TOWNS_ENTRY_SIZE,
               DashTownsList.sort == SORT_BUY ? +more : +less);
}

i32 Dash_TownOfEntry(i32 i)
{
    // The index must lie within both the built count and the capacity.
    if (i < 0 || i >= DashTownsList.entryCount || i >= EntryCapacity())
        return -1;
    // The search is bounded by the slot size; a slot without a bar gives -1.
    const char* bar = static_cast<const char*>(std::memchr(Entry(i), '|', DASH_TOWNS_ENTRY_SIZE));
    if (!bar)
        return -1;
    i32 town = std::atoi(bar + 1);
    return Town_IsMapTown(town) ? town : -1;
}

// The six nations a name-sorted list runs through, by the player's nation.
static const i32 NationCircles[4][7] = {
    {1, 1, 6, 2, 4, 5, 7},
    {2, 2, 6, 1, 4, 5, 7},
    {4, 4, 6, 2, 1, 5, 7},
    {5, 5, 6, 2, 1, 4, 7},
};

// Each NationCircles row holds the player's nation first, then six nations in turn, beginning with
// the player's own; only players 1, 2, 4 and 5 have a row.
static i32 StepListNation(i32 n, i32 step)
{
    i32 player = PlayerNation;
    // Outside the name sort only two lists exist: from the player's nation the step goes to the
    // merchant, and from any other nation back to the player's.
    if (DashTownsList.sort != SORT_NAME)
        return n == player ? MERCHANT_NATION : player;
    for (const auto& row : NationCircles) {
        if (row[0] != player)
            continue;
        // Example: player 2, n 6, step 1 gives i 1 and (1 + 1) % 6 = 2, so nation 1; step -1 from
        // 2 gives (0 - 1 + 6) % 6 = 5, so nation 7.
        for (i32 i = 0; i < 6; ++i)
            if (row[1 + i] == n)
                return row[1 + (i + step + 6) % 6];
    }
    // A nation missing from the row, or a player without a row, returns to the player's nation.
    return player;
}

i32 Dash_NextListNation(i32 n)
{
    return StepListNation(n, 1);
}

i32 Dash_PrevListNation(i32 n)
{
    return StepListNation(n, -1);
}

static bool ListsPrices(i32 nation)
{
    return nation == PlayerNation || nation == MERCHANT_NATION;
}

static i32 PageCount()
{
    // Always at least one page; 9 entries give (9 - 1) / 4 + 1 = 3.
    return DashTownsList.entryCount > 0 ? (DashTownsList.entryCount - 1) / ROWS_PER_PAGE + 1 : 1;
}

static void DrawPrice(i32 price, i32 left, i32 y, u16 colour)
{
    char text[16];
    // A price of 0 shows "--"; either text is centred in an 80-pixel column.
    if (price == 0)
        std::snprintf(text, sizeof text, "--");
    else
        std::snprintf(text, sizeof text, "%i", price);
    DashPage_Text(text, DashPage_CentreX(text, left, 80), y, colour);
}

static void DrawAggression()
{
    i32 a = Nation_Aggression(DashTownsList.nation, PlayerNation);
    // Three marks, first lit for any non-zero aggression, second above 127, third only at 255; a =
    // 200 lights two.
    const bool lit[3] = {a != 0, a > 127, a == 255};
    for (i32 i = 0; i < 3; ++i) {
        DashPage_SetPicture(TownsButtons[TL_MARK1 + i], lit[i] ? 219 : 218);
        DashPage_Draw(TownsButtons[TL_MARK1 + i]);
    }
    char word[16];
    const char* text = DashPage_Word(VS_AGRESSIVITE);
    // Words of 12 characters or more are cut to 11 plus a dot, which fits the 16-byte buffer; the
    // text is then centred in 117 pixels from x 0 with truncating division.
    if (std::strlen(text) >= 12)
        std::snprintf(word, sizeof word, "%.11s.", text);
    else
        std::snprintf(word, sizeof word, "%s", text);
    i32 x = (117 - DashPage_TextWidth(word)) / 2;
    DashPage_Text(word, x, 305, DASH_BLACK);
    // Black goes at (x, 305) and white one pixel right and down, so the dark copy sits above-left,
    // the reverse of DashPage_ShadowText.
    DashPage_Text(word, x + 1, 306, DASH_WHITE);
}

static void DrawSortButtons()
{
    i32 sell = TownsButtons[TL_SORT_SELL], buy = TownsButtons[TL_SORT_BUY];
    bool sellOn = DashTownsList.sort == SORT_SELL, buyOn = DashTownsList.sort == SORT_BUY;
    // By the motif table, 187 and 190 are the pressed pictures of the two groups and 186 and 189
    // the normal ones; the active sort's button also gets a white label.
    DashPage_SetPicture(sell, sellOn ? 187 : 186);
    DashPage_SetLabel(sell, DashPage_Word(VS_ACHAT), sellOn ? DASH_WHITE : DASH_BLACK);
    DashPage_SetPicture(buy, buyOn ? 190 : 189);
    DashPage_SetLabel(buy, DashPage_Word(VS_VENTE), buyOn ? DASH_WHITE : DASH_BLACK);
    DashPage_Draw(sell);
    DashPage_Draw(buy);
}

void Dash_DrawTownsPage(i32 page, i32 highlight)
{
    if (!PanelBuffer)
        return;
    Motif_Draw(207, PanelBuffer, 0, 62, 192);
    // The second background is placed directly below the first, at the first's height.
    Motif_Draw(208, PanelBuffer, 0, 62 + Motif_GetHeight(207), 192);
    DrawSortButtons();
    for (i32 id : {TL_PREV_NATION, TL_NEXT_NATION, TL_PREV_PAGE, TL_NEXT_PAGE})
        DashPage_Draw(TownsButtons[id]);
    // The nation is clamped to 1..7 for the flag (196 + nation, so nation 6 gives slot 202) and
    // the name text 81 + nation.
    i32 nation = std::clamp(DashTownsList.nation, 1, 7);
    DashPage_SetPicture(TownsButtons[TL_FLAG], 196 + nation);
    DashPage_Draw(TownsButtons[TL_FLAG]);
    DashPage_SetLabel(TownsButtons[TL_NATION_NAME], DashPage_Word(81 + nation), DASH_NAME_COLOUR);
    DashPage_Draw(TownsButtons[TL_NATION_NAME]);
    // A page past the last entry resets to 0, in DashTownsList.page too; an empty list keeps its
    // page.
    if (page * ROWS_PER_PAGE >= DashTownsList.entryCount && DashTownsList.entryCount)
        page = DashTownsList.page = 0;
    char label[24];
    std::snprintf(label, sizeof label, "%i/%i", page + 1, PageCount());
    DashPage_Text(label, 169, 236, DASH_WHITE);
    // The colour tables are indexed by sort: names change colour under a price sort, the
    // highlighted row uses Lit, and only the active sort's price column gets the lit colour.
    static const u16 Names[3] = {DASH_LIST_NAME_COLOUR, DASH_LIST_SORTED_COLOUR, DASH_LIST_SORTED_COLOUR};
    static const u16 Lit[3] = {DASH_GOLD_COLOUR, DASH_LIST_LIT_COLOUR, DASH_LIST_LIT_COLOUR};
    static const u16 SellColumn[3] = {DASH_GOLD_COLOUR, DASH_GOLD_COLOUR, DASH_LIST_LIT_COLOUR};
    static const u16 BuyColumn[3] = {DASH_GOLD_COLOUR, DASH_LIST_LIT_COLOUR, DASH_GOLD_COLOUR};
    i32 sort = std::clamp(DashTownsList.sort, 0, 2);
    // Page p shows entries 4p to 4p + 3; page 1 draws entries 4 to 7 at y 182, 212, 242 and 272.
    for (i32 i = 0; i < ROWS_PER_PAGE && page * ROWS_PER_PAGE + i < DashTownsList.entryCount; ++i) {
        i32 t = Dash_TownOfEntry(page * ROWS_PER_PAGE + i);
        if (t < 0)
            continue;
        const char* name = TownTable[t].localName;
        char local[TOWN_LOCAL_NAME_SIZE + 1];
        // The copy is bounded by TOWN_LOCAL_NAME_SIZE, so localName needs no terminator within its
        // field.
        std::snprintf(local, sizeof local, "%.*s", TOWN_LOCAL_NAME_SIZE, name);
        // The width is capped at 162, so a long name starts no further left than x 1.
        i32 width = std::min(DashPage_TextWidth(local), 162);
        DashPage_Text(local, (162 - width) / 2 + 1, 182 + 30 * i, i == highlight ? Lit[sort] : Names[sort]);
        if (ListsPrices(DashTownsList.nation)) {
            // Selling price left at x 2, buying price at x 84, both 15 pixels below the name.
            DrawPrice(Trade_TownSellPrice(ListGoods(), t), 2, 197 + 30 * i, SellColumn[sort]);
            DrawPrice(Trade_TownBuyPrice(ListGoods(), t), 84, 197 + 30 * i, BuyColumn[sort]);
        }
    }
    DrawAggression();
}

static void DrawGoodsPicture()
{
    // Goods n shows slot 80 + n, so goods 1 gives 81.
    DashPage_SetPicture(TownsButtons[TL_GOODS], 80 + ListGoods());
    for (i32 id : {TL_GOODS, TL_PREV_GOODS, TL_NEXT_GOODS})
        DashPage_Draw(TownsButtons[id]);
}

void Dash_DrawTownsList()
{
    Dash_DrawTownsPage(DashTownsList.page, -1);
    DrawGoodsPicture();
}

void Dash_HighlightTownRow(i32 row)
{
    Dash_DrawTownsPage(DashTownsList.page, row);
    DrawGoodsPicture();
    // After a highlight, the panel area is copied to the surface at once instead of through
    // Dash_BlitZone.
    Blit_PanelRectToSurface(0, 62, 192, 303);
}

void Dash_BuildTownsListPage()
{
    // State is kept only when coming from a goods page with goods that are neither gold nor the
    // aboard value; all-trade or out-of-range goods then reset to GOODS_MERCHANDISE1. Otherwise
    // nation, page and sort are reset as well.
    bool keep = DashPage_CameFromGoodsPage() && DashGoods != GOODS_GOLD && DashGoods != DASH_GOODS_ABOARD;
    if (keep) {
        if (DashGoods == DASH_GOODS_ALL_TRADE || DashGoods < 1 || DashGoods > PRICE_LAST_GOODS)
            DashGoods = GOODS_MERCHANDISE1;
    } else {
        DashGoods = GOODS_MERCHANDISE1;
        DashTownsList.nation = PlayerNation;
        DashTownsList.page = 0;
        DashTownsList.sort = SORT_NAME;
    }
    i32* b = TownsButtons;
    // Buttons are created in TL id order and stored so the drawing and action code can find them
    // by id.
    b[TL_GOODS] = DashPage_Button(51, 66, 80 + ListGoods(), 209);
    b[TL_PREV_GOODS] = DashPage_LookButton(10, 72, 192, 192);
    b[TL_NEXT_GOODS] = DashPage_LookButton(149, 72, 195, 195);
    b[TL_FLAG] = DashPage_Button(25, 146, 197, 197);
    b[TL_SORT_SELL] = DashPage_LookButton(1, 164, 186, 186);
    b[TL_SORT_BUY] = DashPage_LookButton(97, 164, 189, 189);
    b[TL_PREV_NATION] = DashPage_LookButton(1, 147, 153, 153);
    b[TL_NEXT_NATION] = DashPage_LookButton(167, 147, 157, 157);
    for (i32 r = 0; r < ROWS_PER_PAGE; ++r)
        b[TL_ROW0 + r] = DashPage_AreaButton(1, 183 + 30 * r, 162, 212 + 30 * r);
    // The previous-page button shows base 165 but takes its size from slot 161.
    b[TL_PREV_PAGE] = DashPage_LookButton(167, 208, 165, 161);
    b[TL_NEXT_PAGE] = DashPage_LookButton(167, 261, 161, 161);
    b[TL_NATION_NAME] = DashPage_LabelButton(46, 146, 150, 150, "", DASH_NAME_COLOUR);
    for (i32 m = 0; m < 3; ++m)
        b[TL_MARK1 + m] = DashPage_Button(125 + 22 * m, 300, 218, 218);
    // The list is built before drawing, since drawing reads the entries.
    Dash_BuildTownsList();
    Dash_DrawTownsList();
}

void Dash_OrderToTown(i32 town)
{
    if (!Town_IsMapTown(town))
        return;
    for (i32 i = 0; i < SelectionList.count && i < SELECTION_SIZE; ++i) {
        BoatRecord* boat = SelectionList.boats[i];
        // Only live boats of the player's nation in the selection are sent; any other is skipped.
        if (!DashPage_IsPlayers(boat))
            continue;
        Group_SendBoatToTown(boat, town);
    }
}

static void Redraw()
{
    Dash_DrawTownsList();
    Dash_BlitZone(5);
}

static void ChooseSort(i32 sort)
{
    DashPage_Sound(DASH_SOUND_CHOICE);
    DashTownsList.page = 0;
    // Choosing the active sort again returns to the name order.
    if (DashTownsList.sort == sort) {
        // Back to the order by name, shown on the screen like every change.
        DashTownsList.sort = SORT_NAME;
        Dash_BuildTownsList();
        Redraw();
        return;
    }
    // Price-sorting a nation without prices switches to the player's list first.
    if (!ListsPrices(DashTownsList.nation))
        DashTownsList.nation = PlayerNation;
    DashTownsList.sort = sort;
    Dash_BuildTownsList();
    Redraw();
}

static void StepNation(i32 direction)
{
    DashPage_Sound(DASH_SOUND_STEP);
    i32 n = direction < 0 ? Dash_PrevListNation(DashTownsList.nation)
                          : Dash_NextListNation(DashTownsList.nation);
    if (n == 8)
        n = 1;
    DashTownsList.nation = n;
    // Stepping to a nation without prices forces the name sort; the page resets after the rebuild.
    if (!ListsPrices(n))
        DashTownsList.sort = SORT_NAME;
    Dash_BuildTownsList();
    DashTownsList.page = 0;
    Redraw();
}

void Dash_TownsListAction(i32 id)
{
    switch (id) {
    case TL_PREV_GOODS:
    case TL_NEXT_GOODS:
        // Goods cycle through 1..9: next from 9 gives (8 + 1) % 9 + 1 = 1, previous from 1 gives
        // (0 + 8) % 9 + 1 = 9. The name order does not depend on goods, so only price sorts
        // rebuild.
        DashGoods = (ListGoods() - 1 + (id == TL_NEXT_GOODS ? 1 : 8)) % 9 + 1;
        DashPage_Sound(DASH_SOUND_STEP);
        if (DashTownsList.sort != SORT_NAME)
            Dash_BuildTownsList();
        DashTownsList.page = 0;
        Redraw();
        break;
    case TL_SORT_SELL:
        ChooseSort(SORT_SELL);
        break;
    case TL_SORT_BUY:
        ChooseSort(SORT_BUY);
        break;
    case TL_PREV_NATION:
    case TL_NEXT_NATION:
        StepNation(id == TL_PREV_NATION ? -1 : 1);
        break;
    case TL_ROW0:
    case TL_ROW1:
    case TL_ROW2:
    case TL_ROW3: {
        // The row id plus the page offset picks the entry; TL_ROW2 on page 1 gives entry 6.
        i32 town = Dash_TownOfEntry(id - TL_ROW0 + DashTownsList.page * ROWS_PER_PAGE);
        if (town < 0) {
            DashPage_Sound(DASH_SOUND_NOTHING);
            break;
        }
        SndEvent_PlayEffect(1, DASH_SOUND_ROW, 0);
        Dash_OrderToTown(town);
        break;
    }
    case TL_PREV_PAGE:
    case TL_NEXT_PAGE: {
        i32 pages = PageCount();
        // The page wraps both ways after a stale value is clamped: with 3 pages, next from 2 gives
        // 0 and previous from 0 gives (0 + 2) % 3 = 2.
        DashTownsList.page = (std::clamp(DashTownsList.page, 0, pages - 1) + (id == TL_NEXT_PAGE ? 1 : pages - 1)) % pages;
        DashPage_Sound(DASH_SOUND_STEP);
        Redraw();
        break;
    }
    default:
        break;
    }
}

void Dash_TownsListRightClick(i32 id)
{
    // Only the row buttons react to a right click; any other id plays the nothing sound.
    i32 town = id >= TL_ROW0 && id <= TL_ROW3
                   ? Dash_TownOfEntry(id - TL_ROW0 + DashTownsList.page * ROWS_PER_PAGE)
                   : -1;
    if (town < 0) {
        DashPage_Sound(DASH_SOUND_NOTHING);
        return;
    }
    DashPage_Sound(DASH_SOUND_CHOICE);
    // Example: a town at (10, 20) centres the view on (480, 800).
    World_CenterView((TownTable[town].x + 5) * 32, (TownTable[town].y + 5) * 32);
}

// ---- Market information ----

enum : i32 {
    // The eight spy buttons take consecutive ids MI_SPY0 to MI_SPY7.
    MI_NAME = 1, MI_PREV, MI_NEXT, MI_FLAG, MI_PRICE, MI_PAY, MI_SPY0, MI_SPY7 = MI_SPY0 + 7,
    MI_PREV_BOAT, MI_NEXT_BOAT, MI_BUTTONS = MI_NEXT_BOAT,
    // FLAG_SLOT holds the target flag only while it is drawn; FLAG_SLOT + k for k 1 to 6 gives
    // slots 99 to 104, the small flags of the motif table.
    FLAG_SLOT = 98, EMPTY_FLAG = 106, PIRATE_FLAG = 105, SPY_FLAGS = 8,
};

static i32 MarketButtons[MI_BUTTONS + 1];

// Indexed by target - 1; any target above 7 uses the last file.
static const char* const TargetFlags[7] = {
    "BOARD\\W2xSABAN.TGA", "BOARD\\W2xSABFR.TGA", "BOARD\\W2xSABPO.TGA", "BOARD\\W2xSABES.TGA",
    "BOARD\\W2xSABHO.TGA", "BOARD\\W2xSABMA.TGA", "BOARD\\W2xSABPI.TGA",
};

// The spy flag pictures the port shows for the player's spies: by the
// nation watched, a spy on any nation with the empty flag.
i32 Dash_SpyFlagPictures(i32 town, i32 pictures[8])
{
    i32 n = 0;
    const MarketRecord* market = Market_Of(town);
    for (i32 k = 0; market && k < MARKET_NATIONS; ++k) {
        // A player nation beyond the market's rows reads row 0.
        i32 player = PlayerNation < MARKET_NATIONS ? PlayerNation : 0;
        // One picture per spy, at most 8 in all. Example: two spies on nation 2 and one on nation
        // 4 give 100, 100, 102, then five empty flags.
        for (i32 s = 0; s < market->spies[player][k] && n < SPY_FLAGS; ++s)
            pictures[n++] = k == 0 ? EMPTY_FLAG : k >= 7 ? PIRATE_FLAG : FLAG_SLOT + k;
    }
    // The remaining places get the empty flag; the count returned is of spies pictured, and a null
    // market gives all empty flags and 0.
    for (i32 i = n; i < SPY_FLAGS; ++i)
        pictures[i] = EMPTY_FLAG;
    return n;
}

void Dash_DrawMarketInfo()
{
    BoatRecord* boat = DashPage_Shown();
    // Nothing is drawn without a shown boat.
    if (!boat)
        return;
    i32* b = MarketButtons;
    DashPage_NamePlate(b[MI_NAME], boat->name);
    DashPage_Draw(b[MI_PREV_BOAT]);
    DashPage_Draw(b[MI_NEXT_BOAT]);
    DashPage_Draw(b[MI_PREV]);
    DashPage_Draw(b[MI_NEXT]);
    i32 target = std::clamp(DashMarket.targetNation, 1, 10);
    // The key is set before the keyed load, and the flag motif is loaded, drawn and freed within
    // this drawing.
    MotifColourKey = 0x7C1F;
    Motif_Load(FLAG_SLOT, MOTIF_SOURCE_FILE | MOTIF_KEYED, Path_InData(TargetFlags[std::min(target, 7) - 1]));
    DashPage_SetPicture(b[MI_FLAG], FLAG_SLOT);
    DashPage_Draw(b[MI_FLAG]);
    Motif_Free(FLAG_SLOT);
    char price[16];
    std::snprintf(price, sizeof price, "%i", DashMarket.spyPrice);
    DashPage_SetLabel(b[MI_PRICE], price, DASH_GOLD_COLOUR);
    DashPage_Draw(b[MI_PRICE]);
    DashPage_Draw(b[MI_PAY]);
    i32 pictures[SPY_FLAGS];
    // The town is -1 when the boat is not at a map town.
    Dash_SpyFlagPictures(DashPage_TownOf(boat), pictures);
    for (i32 i = 0; i < SPY_FLAGS; ++i) {
        DashPage_SetPicture(b[MI_SPY0 + i], pictures[i]);
        DashPage_Draw(b[MI_SPY0 + i]);
    }
}

void Dash_BuildMarketInfoPage()
{
    // Every build starts on the merchant target, with the spy price of the player's nation.
    DashMarket.targetNation = MERCHANT_NATION;
    DashMarket.spyPrice = Trade_SpyPrice(PlayerNation);
    i32* b = MarketButtons;
    b[MI_NAME] = DashPage_Button(0, 62, 18, 18);
    b[MI_PREV] = DashPage_LookButton(10, 113, 58, 62);
    b[MI_NEXT] = DashPage_LookButton(149, 113, 61, 62);
    // The flag area spans 90 by 70 pixels with inclusive corners and no fill until drawn.
    b[MI_FLAG] = Widget_CreateButton("", 51, 107, 51 + 89, 107 + 69, 0, 0, static_cast<i32>(FILL_NONE), 0);
    b[MI_PRICE] = DashPage_LabelButton(14, 288, 50, 50, "", DASH_GOLD_COLOUR);
    b[MI_PAY] = DashPage_LookButton(131, 283, 48, 49);
    static const i32 SpyX[4] = {22, 62, 102, 142};
    for (i32 i = 0; i < SPY_FLAGS; ++i)
        b[MI_SPY0 + i] = DashPage_Button(SpyX[i % 4], i < 4 ? 197 : 239, EMPTY_FLAG, 105);
    DashPage_BoatArrows(&b[MI_PREV_BOAT], &b[MI_NEXT_BOAT]);
    Dash_DrawMarketInfo();
}

// The market's target circle, never the player's own nation.
i32 Dash_StepSpyTarget(i32 target, i32 step)
{
    // The player's nation is skipped, and a target not in the circle starts from index 0. Example:
    // player 1, target 7, step 1 goes 5 to 0 (nation 1, skipped) to 1, giving 2.
    static const i32 Circle[6] = {1, 2, 4, 5, 6, 7};
    i32 at = 0;
    for (i32 i = 0; i < 6; ++i)
        if (Circle[i] == target)
            at = i;
    for (i32 tries = 0; tries < 6; ++tries) {
        at = (at + step + 6) % 6;
        if (Circle[at] != PlayerNation)
            return Circle[at];
    }
    return target;
}

void Dash_MarketInfoAction(i32 id)
{
    BoatRecord* boat = DashPage_Shown();
    i32 town = DashPage_TownOf(boat);
    // Actions need a shown boat at a map town.
    if (!boat || town < 0)
        return;
    const i32* b = MarketButtons;
    if (id == MI_PREV || id == MI_NEXT) {
        DashMarket.targetNation = Dash_StepSpyTarget(DashMarket.targetNation, id == MI_NEXT ? 1 : -1);
        DashPage_Sound(DASH_SOUND_STEP);
        Dash_DrawMarketInfo();
        Dash_BlitZone(2);
    } else if (id == MI_PAY) {
        // Payment is refused beyond MARKET_MAX_SPIES, and the price is checked against the shown
        // boat's own gold.
        if (Trade_CountSpies(PlayerNation, town) >= MARKET_MAX_SPIES) {
            DashPage_Refuse(VS_NOMORESPY);
        } else if (DashMarket.spyPrice <= boat->stock[GOODS_GOLD]) {
            // The gold comes from the boat's slot, and the spy is added for the boat's nation
            // against the chosen target.
            Supply_PayGold(Boattab_SlotOf(boat), DashMarket.spyPrice, -1);
            Trade_AddSpy(town, boat->nation, DashMarket.targetNation);
            Dash_DrawMarketInfo();
            Dash_BlitZone(2);
        } else {
            DashPage_Refuse(VS_NOTEENOUGHGOLD);
        }
    } else if (id > 0 && (Widget_FrameButton(FrameCount, id) == b[MI_PREV_BOAT] ||
                          Widget_FrameButton(FrameCount, id) == b[MI_NEXT_BOAT]) &&
               b[MI_PREV_BOAT]) {
        // Frame ids are mapped through Widget_FrameButton before comparing with the stored arrow
        // numbers; the non-zero check stops a 0 result matching absent arrows. Mode 7 rebuilds
        // this page for the new boat.
        DashPage_StepBoat(Widget_FrameButton(FrameCount, id) == b[MI_PREV_BOAT] ? -1 : 1, 7);
    }
}

void Dash_RefreshTownPage(i32 town)
{
    BoatRecord* boat = DashPage_Shown();
    // Redraws only while market information is open and the shown boat is at that same town.
    if (DashMode != DASH_MARKET_INFO || !boat || DashPage_TownOf(boat) != town || town < 0)
        return;
    Dash_DrawMarketInfo();
    Dash_BlitZone(2);
}
