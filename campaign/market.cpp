/*
 * Holds one market record per merchant-owned map town in a record pool. Each town finds its record
 * through marketIndex, which is -1 for none. Pack and unpack run the same field list, so the saved
 * form stays in step with the record.
 */
#include "campaign/market.h"

#include <cstring>

#include "campaign/town.h"
#include "engine/pack.h"

RecordPool* MarketPool = nullptr;

enum : i32 { MERCHANT_NATION = 6 };

void Market_CreatePool()
{
    // Freeing first means a second call replaces the pool instead of leaving the old one
    // allocated.
    Market_FreeAll();
    MarketPool = Pool_Create(static_cast<i32>(sizeof(MarketRecord)), TOWN_SLOTS,
                             static_cast<i32>(offsetof(MarketRecord, link)));
}

static void ClearMarket(MarketRecord* market)
{
    // The pool's link survives the clear, and every used-boat slot is marked empty with type -1.
    PoolLink link = market->link;
    std::memset(market, 0, sizeof *market);
    market->link = link;
    for (UsedBoatSlot& slot : market->slots)
        slot.type = -1;
}

void Market_InitAll()
{
    Market_CreatePool();
    for (i32 t = 0; t < TOWN_SLOTS; ++t) {
        TownRecord& town = TownTable[t];
        // Set before the owner test, so non-merchant towns and failed allocations read -1.
        town.marketIndex = -1;
        if (!MarketPool || !Town_IsMapTown(t) || town.owner != MERCHANT_NATION)
            continue;
        i32 index = Pool_Alloc(MarketPool);
        if (MarketRecord* market = static_cast<MarketRecord*>(Pool_Record(MarketPool, index))) {
            ClearMarket(market);
            town.marketIndex = index;
        }
    }
}

void Market_FreeAll()
{
    if (MarketPool)
        Pool_Destroy(MarketPool);
    MarketPool = nullptr;
}

MarketRecord* Market_Of(i32 town)
{
    if (town < 0 || town >= TOWN_SLOTS || !MarketPool)
        return nullptr;
    return static_cast<MarketRecord*>(Pool_Record(MarketPool, TownTable[town].marketIndex));
}

// ---------------------------------------------------------------------------
// Saved-game form

template <class Cursor, class Record> static void MarketFields(Cursor c, Record& r)
{
    c(r.link)(r.spies)(r.onSale);
    for (auto& slot : r.slots)
        c(slot.type)(slot.name)(slot.hull)(slot.sails);
}

void Market_PackRecord(const MarketRecord* market, u8* out)
{
    MarketFields(PackCursor{out}, *market);
}

void Market_UnpackRecord(const u8* in, MarketRecord* market)
{
    *market = {};
    MarketFields(UnpackCursor{in}, *market);
}
