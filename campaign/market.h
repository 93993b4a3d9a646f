// The merchant ports' markets: spies and the used boats on sale.
#pragma once

#include <cstddef>

#include "engine/pool.h"
#include "platform/systypes.h"

enum : i32 {
    MARKET_NATIONS = 11,        // spy rows and columns by nation 0 to 10
    MARKET_USED_SLOTS = 4,
    MARKET_MAX_SPIES = 8,       // a town holds at most this many
    MARKET_USED_NAME_SIZE = 15,
};

// A boat on sale; type -1 marks an empty slot.
struct UsedBoatSlot {
    i32 type;
    char name[MARKET_USED_NAME_SIZE];
    i32 hull;
    i32 sails;
};
static_assert(sizeof(UsedBoatSlot) == 28);

// One per merchant port, in the market pool. spies[a][b]: spies of nation a
// watching nation b (b = 0: any nation); row 0 holds the totals by watched
// nation.
struct MarketRecord {
    PoolLink link;
    u8 spies[MARKET_NATIONS][MARKET_NATIONS];
    u32 onSale;                 // 0 to 4
    UsedBoatSlot slots[MARKET_USED_SLOTS];
};
static_assert(sizeof(MarketRecord) == 252);

// Saved games write the fields one after another without padding.
inline constexpr size_t UsedBoatSlotSerialisedBytes =
    sizeof(UsedBoatSlot::type) + sizeof(UsedBoatSlot::name) + sizeof(UsedBoatSlot::hull) +
    sizeof(UsedBoatSlot::sails);
static_assert(UsedBoatSlotSerialisedBytes == 27);
inline constexpr size_t MarketSerialisedBytes = sizeof(PoolLink) + sizeof(MarketRecord::spies) +
                                                sizeof(MarketRecord::onSale) +
                                                MARKET_USED_SLOTS * UsedBoatSlotSerialisedBytes;
static_assert(MarketSerialisedBytes == 245);

// Null outside a game.
extern RecordPool* MarketPool;

// The pool made anew (empty), room for a market per town.
void Market_CreatePool();
// New game: one market per map town of the merchants; every other town none.
void Market_InitAll();
// Mission end.
void Market_FreeAll();
// The town's market, or null (no market, or an index the pool does not hold).
MarketRecord* Market_Of(i32 town);

// The saved-game form of one record: MarketSerialisedBytes bytes.
void Market_PackRecord(const MarketRecord* market, u8* out);
void Market_UnpackRecord(const u8* in, MarketRecord* market);
