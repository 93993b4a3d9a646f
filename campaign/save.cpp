/*
 * Builds, checks, applies and writes saved games as one chunked byte image. The image holds a
 * "V1.0" word, a zero word, then for each entry of Chunks a tag word (SAVE_CHUNK_TAG ORed with the
 * id), a length word and the data, and finally the end tag. Save_Write builds the image from the
 * live tables, runs the loader's own check over it, writes it to a .TMP file and renames that onto
 * the final name. Save_Load reads a file whole, and Save_CheckBytes validates the layout, the
 * lists, the pools, the mission and the fields before any live state is touched. Only then does
 * Save_ApplyImage copy the chunks into the tables, rebuild the pools and turn saved byte offsets
 * back into index + 1 heads. The explored bits and visibility map are held aside until the map
 * exists, and Save_ApplyExploredBits installs them.
 */
#include "campaign/save.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "boarding/aboengage.h"
#include "campaign/character.h"
#include "campaign/gamesnapshot.h"
#include "campaign/holder.h"
#include "campaign/item.h"
#include "campaign/market.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/obj.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/config.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/ini.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/reader.h"
#include "engine/state.h"
#include "engine/util.h"
#include "engine/view.h"
#include "interface/dash.h"
#include "interface/flashlib.h"
#include "interface/mapinput.h"
#include "interface/minimap.h"
#include "interface/msgwin.h"
#include "interface/savemenu.h"
#include "platform/sysclock.h"
#include "platform/sysfile.h"
#include "platform/sysrand.h"
#include "platform/sysreport.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"
#include "sea/bgtir.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/canball.h"
#include "sea/fort.h"
#include "sea/fow.h"
#include "sea/order.h"
#include "sea/reload.h"
#include "sea/armada.h"
#include "sea/route.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/wind.h"
#include "sea/world.h"
#include "sound/sndevent.h"

// ---------------------------------------------------------------------------
// The chunk table

namespace {

// A chunk whose length the table cannot fix: ReadLayout accepts any length for it, and
// PoolChunksAreSound, MissionIsSound or the saved-orders step then compares the length with one
// derived from other chunks.
enum : u32 { VARIABLE = 0xFFFFFFFF };
// Counts and saved byte sizes shared by the writer and the checks; attack-group pools are written
// for nations 1 to ATTACK_NATIONS, and ORDER_LOAD_LIMIT caps the order count a saved behaviour may
// claim.
enum : i32 {
    POOL_HEADER_BYTES = 24,
    ATTACK_NATIONS = 10,
    ITEM_SAVED_BYTES = 104,
    CHARACTER_SAVED_BYTES = 109,
    SAVED_ITEMS = 8,
    SAVED_CHARACTERS = 8,
    ORDER_LOAD_LIMIT = 4096,    // orders of one behaviour a file may hold
};

// Where the checks find a saved record's fields: the character's and the
// item's next link (prev and holder follow), the armada's boat count.
constexpr i32 CharacterSavedNextAt = CHARACTER_NAME_SIZE + 4 + 4 + 1;
// The item's next link follows its name and one 4-byte word; CharactersAndItemsAreSound reads the
// holder 8 bytes after the next link in both tables.
constexpr i32 ItemSavedNextAt = ITEM_NAME_SIZE + 4;
// The boat count of a saved armada record lies after its name, one byte and two words;
// SelectionIsSound checks it in each armada of the snapshot.
constexpr i32 ArmadaNumberAt = ARMADA_NAME_SIZE + 1 + 4 + 4;

// One row of the layout: ReadLayout demands exactly this size unless it is VARIABLE.
struct ChunkSpec {
    u16 id;
    u32 size;   // VARIABLE: worked out from the chunks before it
};

// The chunks in the order written.
const ChunkSpec Chunks[SAVE_CHUNKS] = {
    {0x100, SAVE_TITLE_BYTES}, {0x1D0, SAVE_DATE_BYTES}, {0x101, 4}, {0x110, GAME_SNAPSHOT_BYTES},
    {0x200, 4}, {0x201, 1}, {0xC00, u32{NATION_COUNT} * NATION_SAVED_BYTES},
    {0xC01, u32{ATTACK_NATIONS} * POOL_HEADER_BYTES}, {0xC02, VARIABLE},
    {0xC03, u32{ATTACK_NATIONS} * NATION_ATTACK_GROUPS * POOL_HEADER_BYTES}, {0xC04, VARIABLE},
    {0xA02, 4 * TOWN_OWNERS}, {0xA01, u32{TOWN_SLOTS} * TOWN_SAVED_BYTES}, {0xA00, 4},
    {0xB02, 4 * (BOAT_NATIONS + 1)}, {0xB01, u32{BOAT_SLOTS} * BOAT_SAVED_RECORD_SIZE}, {0xB03, 4},
    {0xB04, 4 * SELECTION_SIZE}, {0xB05, 4}, {0xB10, VARIABLE},
    {0x900, 4}, {0x901, u32{BALL_TABLE_SIZE} * CANNONBALL_SAVED_BYTES}, {0xB20, 4},
    {0xB21, sizeof(ReloadListRecord::slots)}, {0xB22, 4}, {0xB23, sizeof(ShotQueueRecord::entries)},
    {0x400, 4}, {0x310, VARIABLE}, {0x320, VARIABLE},
    {0xD00, ENGAGEMENT_SLOTS * EngagementSerialisedBytes}, {0xA11, POOL_HEADER_BYTES},
    {0xA12, VARIABLE}, {0xA20, 4}, {0xA21, POOL_HEADER_BYTES}, {0xA22, VARIABLE},
    {0xB31, POOL_HEADER_BYTES}, {0xB32, VARIABLE}, {0xB33, VARIABLE}, {0x800, 4}, {0x801, 1},
    {0xE01, SNAP_OBJECTIVE_BYTES}, {0x501, 572}, {0x502, 132},
    {0xE11, SAVED_CHARACTERS * CHARACTER_SAVED_BYTES}, {0xE12, SAVED_ITEMS * ITEM_SAVED_BYTES},
};

// Linear search of the table, -1 for an id not in it; ChunkData and ChunkSize index with this
// result unchecked, so they may be given only ids that appear in Chunks.
i32 ChunkIndex(u32 id)
{
    for (i32 i = 0; i < SAVE_CHUNKS; ++i)
        if (Chunks[i].id == id)
            return i;
    return -1;
}

// Module state.
char Title[SAVE_TITLE_BYTES];
// Kept between saves: a new game stamps it with NowAsDate, while an overwritten slot copies the
// date back from its old file.
char Date[SAVE_DATE_BYTES];
// The file last written or loaded; Save_Replace compares the new path with it to decide whether an
// old file must be deleted.
char CurrentPath[PATH_BUFFER_SIZE];
// Held from ApplyChunk until Save_ApplyExploredBits, which checks the byte count against the
// loaded map before using it and then frees both blocks.
u8* ExploredBits = nullptr;    // the loaded game's, until the map is loaded
u32 ExploredBytes = 0;
u16* SavedVisibility = nullptr;
u32 SavedVisibilityBytes = 0;

// Pools kept in the file: their capacity and record size here and saved.
struct PoolForm {
    // Records in the pool; the check demands this value in the saved header.
    i32 capacity;
    // Bytes per record in the file, which is not always the in-memory size: MarketForm uses the
    // packed market size.
    i32 savedSize;
};
// The attack, fort-shot and route pools are saved as raw memory copies of their records, and the
// market pool through Market_PackRecord.
const PoolForm AttackGroupForm = {NATION_ATTACK_GROUPS, sizeof(AttackGroupRecord)};
const PoolForm AttackMemberForm = {NATION_ATTACK_MEMBERS, sizeof(AttackMemberRecord)};
const PoolForm FortShotForm = {FORT_SHOT_RECORDS, sizeof(FortShot)};
const PoolForm MarketForm = {TOWN_SLOTS, static_cast<i32>(MarketSerialisedBytes)};
const PoolForm RouteForm = {ROUTE_SLOTS, sizeof(Route)};

} // namespace

// Returns 0 for an index outside the table, so a caller cannot read past Chunks.
u16 Save_ChunkId(i32 i)
{
    return i >= 0 && i < SAVE_CHUNKS ? Chunks[i].id : 0;
}

const char* Save_CurrentPath()
{
    return CurrentPath;
}

// ---------------------------------------------------------------------------
// Writing the image

namespace {

// The image under construction, which grows only at its end.
typedef std::vector<u8> Bytes;

// Copies raw bytes in host byte order; the reader uses memcpy the same way, so a file moves only
// between machines with the same byte order.
void Append(Bytes* out, const void* data, size_t size)
{
    const u8* from = static_cast<const u8*>(data);
    out->insert(out->end(), from, from + size);
}
void AppendWord(Bytes* out, i32 value) { Append(out, &value, 4); }
// The new bytes are zeroed, and the returned pointer stays valid only until the vector grows
// again, so every caller fills it before appending anything else.
u8* Grow(Bytes* out, size_t size)
{
    size_t at = out->size();
    out->resize(at + size, 0);
    return out->data() + at;
}

// The first 24 bytes of a pool, the record size word holding the saved
// size; a pool that does not exist is written as an empty one.
void AppendPoolHeader(Bytes* out, const RecordPool* pool, const PoolForm& form)
{
    // The six words are capacity, used count, saved record size, used head, free head and link
    // offset. A missing pool writes used 0, used head -1 and free head 0, which is the header of a
    // fresh pool whose free chain starts at record 0.
    i32 header[6] = {form.capacity, 0, form.savedSize, -1, 0, 0};
    if (pool) {
        header[1] = pool->usedCount;
        header[3] = pool->usedHead;
        header[4] = pool->freeHead;
        header[5] = pool->linkOffset;
    }
    Append(out, header, sizeof header);
}

// The records of a pool in their saved form: packed by the owner, or raw.
typedef void (*PackFn)(const void* record, u8* out);
// Always writes capacity records of savedSize bytes, so each pool chunk has a fixed length that
// PoolChunksAreSound can verify.
void AppendPoolRecords(Bytes* out, RecordPool* pool, const PoolForm& form, PackFn pack)
{
    for (i32 i = 0; i < form.capacity; ++i) {
        u8* at = Grow(out, static_cast<size_t>(form.savedSize));
        const void* record = pool ? Pool_Record(pool, i) : nullptr;
        if (!record) {
            // A fresh free chain, as an empty pool of this capacity holds.
            i32 next = i + 1 < form.capacity ? i + 1 : -1;
            std::memcpy(at, &next, 4);
        } else if (pack) {
            pack(record, at);
        } else {
            std::memcpy(at, record, static_cast<size_t>(form.savedSize));
        }
    }
}

void PackMarket(const void* record, u8* out)
{
    Market_PackRecord(static_cast<const MarketRecord*>(record), out);
}

// A record index + 1 (0 none) as a byte offset in its table (-1 none).
i32 HeadToOffset(u32 head, i32 savedSize)
{
    // Example: head 3 with 104-byte items gives offset 208, and head 0 gives -1; OffsetToHead
    // turns 208 back into 208 / 104 + 1 = 3, and a negative offset back into 0.
    return head == 0 ? -1 : static_cast<i32>(head - 1) * savedSize;
}
u32 OffsetToHead(i32 offset, i32 savedSize)
{
    return offset < 0 ? 0 : static_cast<u32>(offset / savedSize) + 1;
}

void AppendTowns(Bytes* out)
{
    // Works on a copy, so the live town table keeps its heads and handles while the saved form
    // takes offsets and cleared display state.
    for (const TownRecord& town : TownTable) {
        TownRecord copy = town;
        copy.itemHead = HeadToOffset(static_cast<u32>(town.itemHead), ITEM_SAVED_BYTES);
        copy.characterHead = HeadToOffset(static_cast<u32>(town.characterHead), CHARACTER_SAVED_BYTES);
        // The display entries and the drawn flag belong to the running picture, so they are
        // written as none.
        copy.postEntry = copy.flagEntry = 0;
        copy.postPos.pick &= ~SPRITE_DRAWN;
        copy.flagPos.pick &= ~SPRITE_DRAWN;
        for (i32 k = 0; k < BUILDING_KINDS; ++k) {
            BuildingRecord& b = copy.buildings[k];
            b.head.pick &= ~SPRITE_DRAWN;
            // Only the fortress keeps a mark, and only when it had a display entry; every other
            // building is saved with none.
            b.displayEntry = k == BUILDING_FORTRESS && b.displayEntry ? BUILDING_ENTRY_FORTRESS_MARK
                                                                       : BUILDING_ENTRY_NONE;
            b.workEffect = -1;   // the sea game's enter starts the worker again
        }
        Town_PackRecord(&copy, Grow(out, TOWN_SAVED_BYTES));
    }
}

// The running program's handles are written as none: the sea game's enter
// makes them again.
BoatRecord SavedFormOfBoat(const BoatRecord& boat)
{
    // A copy again, so saving leaves the live boat untouched.
    BoatRecord copy = boat;
    // Offsets rather than indexes, so that HeadIsSound can check them against the saved tables'
    // byte layout.
    copy.itemHead = static_cast<u32>(HeadToOffset(boat.itemHead, ITEM_SAVED_BYTES));
    copy.characterHead = static_cast<u32>(HeadToOffset(boat.characterHead, CHARACTER_SAVED_BYTES));
    copy.head.pick &= ~SPRITE_DRAWN;
    copy.damageEffect = -1;
    copy.objectiveMarker = copy.hullEntry = copy.sailEntry = copy.plane6Entry = 0;
    copy.selectionMarker = copy.groupMarker = 0;
    copy.workBlock = copy.workBlockSize = 0;
    // The order arrays themselves go to chunk 0xB10, so the handle in each behaviour is cleared;
    // ApplyOrders allocates new arrays.
    for (BoatBehaviour& b : copy.behaviours)
        b.orders = 0;
    return copy;
}

void AppendBoats(Bytes* out)
{
    // Every slot is written, free ones included, so the chunk is always BOAT_SLOTS records long.
    for (const BoatRecord& boat : BoatTable) {
        BoatRecord copy = SavedFormOfBoat(boat);
        Boattab_PackRecord(&copy, Grow(out, BOAT_SAVED_RECORD_SIZE));
    }
}

// Walks a list by index with a step bound, so a damaged chain cannot loop.
template <class Next> void ForEachInList(i32 head, i32 limit, Next next, auto visit)
{
    // At most limit visits, so even a chain that loops back on itself ends; a negative index or
    // one at or beyond limit also stops the walk.
    i32 steps = 0;
    for (i32 at = head; at >= 0 && at < limit && steps < limit; at = next(at), ++steps)
        visit(at);
}

void AppendOrders(Bytes* out)
{
    // Walks the list of all boats from BoatListHead[0], in the same order SavedOrderBytes and
    // ApplyOrders use, because the orders carry no slot of their own.
    ForEachInList(BoatListHead[0], BOAT_SLOTS, [](i32 s) { return BoatTable[s].next; }, [&](i32 s) {
        const BoatRecord& boat = BoatTable[s];
        for (i32 b = 0; b < boat.behaviourCount && b < BOAT_BEHAVIOURS; ++b) {
            const BoatBehaviour& entry = boat.behaviours[b];
            const BoatOrder* orders = Order_ArrayOf(entry.orders);
            for (u32 o = 0; o < entry.orderCount; ++o) {
                // A missing array, or an index beyond its capacity, writes a zeroed order, so the
                // chunk is always the sum of orderCount times sizeof(BoatOrder) and stays in step
                // with the counts.
                BoatOrder order = orders && o < static_cast<u32>(Order_ArrayCapacity(entry.orders))
                                      ? orders[o] : BoatOrder{};
                Append(out, &order, sizeof order);
            }
        }
    });
}

void AppendBalls(Bytes* out)
{
    // Every table entry is packed, in use or not.
    for (const CannonballRecord& ball : CannonballTable.balls)
        Canball_PackRecord(&ball, Grow(out, CANNONBALL_SAVED_BYTES));
}

void AppendExplored(Bytes* out)
{
    // One bit per cell, lowest bit first; cells / 8 bytes, so a remainder is dropped. For a 100 by
    // 101 map, 10100 cells give 1262 bytes, and the last 4 cells are not saved.
    u32 cells = static_cast<u32>(MapWidth) * static_cast<u32>(MapHeight);
    u8* bits = Grow(out, MapGrid ? cells / 8 : 0);
    for (u32 i = 0; MapGrid && i < cells / 8 * 8; ++i)
        if (MapGrid[i] & CELL_EXPLORED)
            bits[i / 8] |= static_cast<u8>(1u << (i % 8));
}

void AppendVisibility(Bytes* out)
{
    // Two bytes per cell; with a map but no VisibilityMap the chunk is zeros of the right length,
    // and without a map it is empty.
    u32 cells = MapGrid ? static_cast<u32>(MapWidth) * static_cast<u32>(MapHeight) : 0;
    u8* at = Grow(out, cells * 2);
    if (VisibilityMap)
        std::memcpy(at, VisibilityMap, cells * 2);
}

void AppendRoutePoints(Bytes* out)
{
    if (!RoutePool)
        return;
    // Points of the used routes only, in used-chain order; PoolChunksAreSound sums the counts
    // along that same chain, and ApplyRoutePoints reads them back in the same order.
    ForEachInList(RoutePool->usedHead, RoutePool->capacity,
                  [](i32 r) { return Pool_GetLink(RoutePool, r).next; }, [&](i32 r) {
                      const RoutePoint* points = Route_Points(r);
                      i32 count = Route_PointCount(r);
                      for (i32 p = 0; p < count; ++p) {
                          RoutePoint point = points ? points[p] : RoutePoint{};
                          Append(out, &point, sizeof point);
                      }
                  });
}

// 0 when no market pool exists; CountsAreSound demands that it match the used count in the market
// pool header.
i32 MarketCount()
{
    return MarketPool ? MarketPool->usedCount : 0;
}

void AppendChunkData(Bytes* out, u16 id)
{
    // One case per table id; an id without a case writes no data, which ReadLayout then refuses
    // unless its size is VARIABLE or 0.
    switch (id) {
    case 0x100: Append(out, Title, sizeof Title); break;
    case 0x1D0: Append(out, Date, sizeof Date); break;
    case 0x101: AppendWord(out, GAME_SNAPSHOT_BYTES); break;
    case 0x110: GameSnapshot_Pack(Grow(out, GAME_SNAPSHOT_BYTES)); break;
    case 0x200: AppendWord(out, CurrentMission); break;
    case 0x201: Append(out, &PlayerNation, 1); break;
    case 0xC00:
        for (const NationRecord& nation : NationTable)
            Nation_PackRecord(&nation, Grow(out, NATION_SAVED_BYTES));
        break;
    case 0xC01:
        for (i32 n = 1; n <= ATTACK_NATIONS; ++n)
            AppendPoolHeader(out, Nation_AttackGroupPool(n), AttackGroupForm);
        break;
    case 0xC02:
        for (i32 n = 1; n <= ATTACK_NATIONS; ++n)
            AppendPoolRecords(out, Nation_AttackGroupPool(n), AttackGroupForm, nullptr);
        break;
    case 0xC03:
        // Member pools run from index NATION_ATTACK_GROUPS upward, giving (NATION_COUNT - 1) ×
        // NATION_ATTACK_GROUPS headers; the fixed size of 0xC03 counts ATTACK_NATIONS ×
        // NATION_ATTACK_GROUPS, and ReadLayout accepts the file only when the two agree.
        for (i32 w = NATION_ATTACK_GROUPS; w < NATION_COUNT * NATION_ATTACK_GROUPS; ++w)
            AppendPoolHeader(out, Nation_AttackMemberPool(w), AttackMemberForm);
        break;
    case 0xC04:
        for (i32 w = NATION_ATTACK_GROUPS; w < NATION_COUNT * NATION_ATTACK_GROUPS; ++w)
            AppendPoolRecords(out, Nation_AttackMemberPool(w), AttackMemberForm, nullptr);
        break;
    case 0xA02: Append(out, TownOwnerHead, sizeof TownOwnerHead); break;
    case 0xA01: AppendTowns(out); break;
    case 0xA00: AppendWord(out, MapTownCount); break;
    case 0xB02: Append(out, BoatListHead, sizeof BoatListHead); break;
    case 0xB01: AppendBoats(out); break;
    case 0xB03: AppendWord(out, SelectionList.count); break;
    case 0xB04:
        for (i32 i = 0; i < SELECTION_SIZE; ++i)
            AppendWord(out, i < SelectionList.count ? Boattab_SlotOf(SelectionList.boats[i]) : 0);
        break;
    case 0xB05: {
        i32 slot = -1;
        // Only a followed object with 0x10000 in bits 16 to 23 of its pick is saved, and its low
        // 16 bits are taken as the boat slot; anything else, or a slot out of range, is written as
        // -1.
        if (ViewState.followed && (ViewState.followed->pick & 0xFF0000) == 0x10000)
            slot = static_cast<i32>(ViewState.followed->pick & 0xFFFF);
        AppendWord(out, slot >= 0 && slot < BOAT_SLOTS ? slot : -1);
        break;
    }
    case 0xB10: AppendOrders(out); break;
    case 0x900: AppendWord(out, CannonballTable.last); break;
    case 0x901: AppendBalls(out); break;
    case 0xB20: AppendWord(out, ReloadList.last); break;
    case 0xB21: Append(out, ReloadList.slots, sizeof ReloadList.slots); break;
    case 0xB22: AppendWord(out, ShotQueue.last); break;
    case 0xB23: Append(out, ShotQueue.entries, sizeof ShotQueue.entries); break;
    case 0x400: AppendWord(out, FrameCounter); break;
    case 0x310: AppendExplored(out); break;
    case 0x320: AppendVisibility(out); break;
    case 0xD00:
        for (const BoardingEngagement& e : EngagementTable)
            AboEngage_PackRecord(&e, Grow(out, EngagementSerialisedBytes));
        break;
    case 0xA11: AppendPoolHeader(out, FortShotPool, FortShotForm); break;
    case 0xA12: AppendPoolRecords(out, FortShotPool, FortShotForm, nullptr); break;
    case 0xA20: AppendWord(out, MarketCount()); break;
    case 0xA21: AppendPoolHeader(out, MarketPool, MarketForm); break;
    case 0xA22: AppendPoolRecords(out, MarketPool, MarketForm, PackMarket); break;
    case 0xB31: AppendPoolHeader(out, RoutePool, RouteForm); break;
    case 0xB32: AppendPoolRecords(out, RoutePool, RouteForm, nullptr); break;
    case 0xB33: AppendRoutePoints(out); break;
    case 0x800: AppendWord(out, WindState.strength); break;
    case 0x801: Append(out, &WindState.direction, 1); break;
    case 0xE01: Obj_PackAll(Grow(out, SNAP_OBJECTIVE_BYTES)); break;
    case 0x501:
    case 0x502: {
        // One packer gives both queues; each chunk keeps its own.
        u8 objective[572] = {}, information[132] = {};
        // The packer always fills both buffers, so each chunk has its fixed size even when only
        // one queue is in use.
        MsgWin_PackQueues(objective, information);
        if (id == 0x501)
            Append(out, objective, sizeof objective);
        else
            Append(out, information, sizeof information);
        break;
    }
    case 0xE11: Character_PackTable(Grow(out, SAVED_CHARACTERS * CHARACTER_SAVED_BYTES)); break;
    case 0xE12: Item_PackTable(Grow(out, SAVED_ITEMS * ITEM_SAVED_BYTES)); break;
    default: break;
    }
}

} // namespace

void Save_BuildImage(std::vector<u8>* out)
{
    // Clears the vector first, so a reused one never keeps bytes from an earlier image.
    out->clear();
    Append(out, "V1.0", 4);
    // The second header word is always 0 here; ReadLayout skips it without looking.
    AppendWord(out, 0);
    for (const ChunkSpec& chunk : Chunks) {
        u32 tag = SAVE_CHUNK_TAG | chunk.id;
        Append(out, &tag, 4);
        size_t sizeAt = out->size();
        // The length is not known until the chunk has been written.
        AppendWord(out, 0);   // patched once the data is written
        AppendChunkData(out, chunk.id);
        // Example: a chunk with 4 data bytes starts its length word at sizeAt, so the vector ends
        // at sizeAt + 8, and 8 - 4 leaves a size of 4.
        u32 size = static_cast<u32>(out->size() - sizeAt - 4);
        std::memcpy(out->data() + sizeAt, &size, 4);
    }
    // No length word follows the end tag: ReadLayout stops at it and demands that no bytes remain.
    u32 end = SAVE_CHUNK_TAG | SAVE_END_ID;
    Append(out, &end, 4);
}

// ---------------------------------------------------------------------------
// Checking a file

namespace {

i32 WordAt(const u8* data)
{
    // Through memcpy, because chunk data has no alignment.
    i32 value;
    std::memcpy(&value, data, 4);
    return value;
}

// One pool of the file: its header and records as saved.
struct SavedPool {
    const u8* header;
    const u8* records;
    PoolForm form;
};

i32 RecordLinkNext(const SavedPool& pool, i32 index, i32 linkOffset)
{
    // Every caller passes an index that has already been checked against the capacity.
    return WordAt(pool.records + static_cast<size_t>(index) * pool.form.savedSize + linkOffset);
}

// Header as this program makes it, used and free chains in range, without
// cycles, disjoint, the used count their length.
bool PoolIsSound(const SavedPool& pool)
{
    // The header words, in the order AppendPoolHeader writes them.
    i32 capacity = WordAt(pool.header), used = WordAt(pool.header + 4);
    i32 size = WordAt(pool.header + 8), usedHead = WordAt(pool.header + 12);
    i32 freeHead = WordAt(pool.header + 16), linkOffset = WordAt(pool.header + 20);
    // The link must sit at offset 0, since the walk reads next from there; a header whose capacity
    // or size differs from this program's form is refused before any record is read.
    if (capacity != pool.form.capacity || size != pool.form.savedSize || linkOffset != 0 ||
        used < 0 || used > capacity)
        return false;
    // One array for both chains, so a record on the used chain and also on the free chain is seen
    // twice and fails the check.
    std::vector<u8> seen(static_cast<size_t>(capacity), 0);
    auto walk = [&](i32 head, i32* length) {
        *length = 0;
        for (i32 at = head; at != -1; at = RecordLinkNext(pool, at, linkOffset)) {
            if (at < 0 || at >= capacity || seen[static_cast<size_t>(at)])
                return false;
            seen[static_cast<size_t>(at)] = 1;
            ++*length;
        }
        return true;
    };
    i32 usedLength = 0, freeLength = 0;
    // The used chain's length must equal the used count; the free chain's length is not compared
    // with anything.
    return walk(usedHead, &usedLength) && walk(freeHead, &freeLength) && usedLength == used;
}

// The field SaveCheck_FirstBadField named in the last check, or null; it is reset on every call to
// Save_CheckBytes.
const char* LastBadField = nullptr;
// What the last check refused: a field, a list or the layout; null when it
// accepted.
const char* Refusal = nullptr;

// Each saved record unpacked once, for the list and holder rules.
struct CheckState {
    // Pointers into the buffer being checked, valid only while that buffer lives.
    const u8* chunk[SAVE_CHUNKS];
    u32 size[SAVE_CHUNKS];
    std::vector<BoatRecord> boats;
    std::vector<TownRecord> towns;
    // Filled by MissionIsSound before FieldsAreSound reads them, which is why the steps run in
    // their fixed order.
    i32 mapWidth = 0, mapHeight = 0;   // cells, from the mission's map file
};

const u8* ChunkData(const CheckState& s, u16 id) { return s.chunk[ChunkIndex(id)]; }
u32 ChunkSize(const CheckState& s, u16 id) { return s.size[ChunkIndex(id)]; }

bool InRange(i32 value, i32 low, i32 high) { return value >= low && value <= high; }

bool IsLiveBoat(const CheckState& s, i32 slot)
{
    // A slot outside the table is never live, so the callers need no range check of their own.
    return slot >= 0 && slot < BOAT_SLOTS && s.boats[static_cast<size_t>(slot)].type != BOAT_FREE_TYPE;
}

// A list by index: in range, no cycle, no record in two lists (marks).
template <class Next>
bool ListIsSound(i32 head, i32 limit, Next next, std::vector<u8>* marks, auto member)
{
    // Example: the chain 2→5→2 marks 2 and 5 and then finds 2 already marked, so it fails; -1 ends
    // the list, and any other negative index fails.
    for (i32 at = head; at != -1; at = next(at)) {
        if (at < 0 || at >= limit || (*marks)[static_cast<size_t>(at)] || !member(at))
            return false;
        (*marks)[static_cast<size_t>(at)] = 1;
    }
    return true;
}

bool HeadIsSound(i32 offset, i32 savedSize, i32 records)
{
    // Example with 104-byte records and 8 records: 208 passes, 210 fails on the remainder and 832
    // fails because 832 / 104 = 8; -1 means an empty list.
    return offset == -1 || (offset >= 0 && offset % savedSize == 0 && offset / savedSize < records);
}

bool BoatsAreSound(const CheckState& s)
{
    const u8* heads = ChunkData(s, 0xB02);
    std::vector<u8> inAll(BOAT_SLOTS, 0), inNation(BOAT_SLOTS, 0);
    auto live = [&](i32 slot) { return IsLiveBoat(s, slot); };
    // Word 0 of 0xB02 heads the list of all boats, and words 1 to BOAT_NATIONS head the nation
    // lists; each list may hold only live boats.
    if (!ListIsSound(WordAt(heads), BOAT_SLOTS,
                     [&](i32 b) { return s.boats[static_cast<size_t>(b)].next; }, &inAll, live))
        return false;
    // The nation lists share one array of marks, so a boat on two nation lists fails; being on no
    // nation list is not checked.
    for (i32 n = 1; n <= BOAT_NATIONS; ++n)
        if (!ListIsSound(WordAt(heads + 4 * n), BOAT_SLOTS,
                         [&](i32 b) { return s.boats[static_cast<size_t>(b)].nationNext; },
                         &inNation, live))
            return false;
    for (i32 slot = 0; slot < BOAT_SLOTS; ++slot) {
        const BoatRecord& boat = s.boats[static_cast<size_t>(slot)];
        if (boat.type == BOAT_FREE_TYPE)
            continue;
        // Every live boat must be on the list of all boats, which is the list the order walk
        // follows.
        if (boat.type >= BoatTypeCount || boat.nation < 1 || boat.nation > BOAT_NATIONS ||
            !inAll[static_cast<size_t>(slot)] || boat.behaviourCount < 0 ||
            boat.behaviourCount > BOAT_BEHAVIOURS ||
            !HeadIsSound(static_cast<i32>(boat.itemHead), ITEM_SAVED_BYTES, SAVED_ITEMS) ||
            !HeadIsSound(static_cast<i32>(boat.characterHead), CHARACTER_SAVED_BYTES,
                         SAVED_CHARACTERS))
            return false;
        for (i32 b = 0; b < boat.behaviourCount; ++b) {
            const BoatBehaviour& entry = boat.behaviours[b];
            // With orders present, the current index must point at one of them; with none, current
            // is not checked.
            if (entry.orderCount > ORDER_LOAD_LIMIT ||
                (entry.orderCount > 0 && entry.current >= entry.orderCount))
                return false;
        }
    }
    return true;
}

// Mirrors the walk in AppendOrders, including the step bound and the behaviour cap, so it yields
// the exact byte count the writer produced for a sound file.
u64 SavedOrderBytes(const CheckState& s)
{
    u64 total = 0;
    i32 steps = 0;
    for (i32 at = WordAt(ChunkData(s, 0xB02)); at >= 0 && at < BOAT_SLOTS && steps < BOAT_SLOTS;
         at = s.boats[static_cast<size_t>(at)].next, ++steps) {
        const BoatRecord& boat = s.boats[static_cast<size_t>(at)];
        for (i32 b = 0; b < boat.behaviourCount && b < BOAT_BEHAVIOURS; ++b)
            total += static_cast<u64>(boat.behaviours[b].orderCount) * sizeof(BoatOrder);
    }
    return total;
}

bool TownsAreSound(const CheckState& s, i32 mapTowns)
{
    std::vector<u8> marks(TOWN_SLOTS, 0);
    const u8* heads = ChunkData(s, 0xA02);
    // One list per owner, bounded by the map town count rather than TOWN_SLOTS, and each town on
    // owner n's list must have owner n; the shared marks refuse a town on two lists.
    for (i32 n = 0; n < TOWN_OWNERS; ++n)
        if (!ListIsSound(WordAt(heads + 4 * n), mapTowns,
                         [&](i32 t) { return s.towns[static_cast<size_t>(t)].next; }, &marks,
                         [&](i32 t) { return s.towns[static_cast<size_t>(t)].owner == n; }))
            return false;
    // Only the first mapTowns towns are checked here; the other slots are left to the field table.
    for (i32 t = 0; t < mapTowns; ++t) {
        const TownRecord& town = s.towns[static_cast<size_t>(t)];
        if (!HeadIsSound(town.itemHead, ITEM_SAVED_BYTES, SAVED_ITEMS) ||
            !HeadIsSound(town.characterHead, CHARACTER_SAVED_BYTES, SAVED_CHARACTERS))
            return false;
    }
    return true;
}

bool SelectionIsSound(const CheckState& s)
{
    i32 count = WordAt(ChunkData(s, 0xB03));
    // The count is checked first, so the loop below reads only written entries of 0xB04.
    if (count < 0 || count > SELECTION_SIZE)
        return false;
    for (i32 i = 0; i < count; ++i)
        if (!IsLiveBoat(s, WordAt(ChunkData(s, 0xB04) + 4 * i)))
            return false;
    i32 followed = WordAt(ChunkData(s, 0xB05));
    if (followed != -1 && !IsLiveBoat(s, followed))
        return false;
    const u8* snapshot = ChunkData(s, 0x110);
    for (i32 g = 0; g < SELECTION_GROUPS; ++g)
        for (i32 half = 0; half < 2; ++half) {
            // Each group has two mask words; bits of the first word stand for slots 32 to 63 and
            // those of the second for slots 0 to 31, and every set bit must name a live boat.
            u32 mask = static_cast<u32>(WordAt(snapshot + SNAP_GROUPS + 8 * g + 4 * half));
            for (i32 bit = 0; bit < 32; ++bit)
                if ((mask >> bit & 1) && !IsLiveBoat(s, (half == 0 ? 32 : 0) + bit))
                    return false;
        }
    // An armada's boat count may be -1 up to ARMADA_BOATS.
    for (i32 a = 0; a < ARMADA_RECORDS; ++a)
        if (!InRange(WordAt(snapshot + SNAP_ARMADAS + a * ARMADA_SAVED_BYTES + ArmadaNumberAt), -1,
                     ARMADA_BOATS))
            return false;
    return InRange(WordAt(snapshot + SNAP_DASHBOARD), 0, DASH_MODES - 1) &&
           InRange(WordAt(snapshot + SNAP_PARTNER_COUNT), 0, DASH_PARTNERS) &&
           InRange(WordAt(snapshot + SNAP_ISLAND_COUNT), 0, WORLD_ISLAND_TABLE);
}

// The character or item table as saved: where a record's next link and
// holder code lie.
struct SavedHeldTable {
    // Pointer to the table chunk, its record size, its record count, and the byte offsets of the
    // next link and the holder word within a record.
    const u8* records;
    i32 savedSize, count, nextAt, holderAt;
};

// Every list that starts at a live boat or a map town: on records, no
// cycle, no record in two lists; every record's holder nobody, a live boat
// or a map town.
bool HeldListsAreSound(const CheckState& s, i32 mapTowns, const SavedHeldTable& table,
                       i32 characters)
{
    // One array of marks for all lists, so a record reached from two heads, or twice from one,
    // fails.
    std::vector<u8> marks(static_cast<size_t>(table.count), 0);
    auto at = [&](i32 r, i32 field) { return WordAt(table.records + r * table.savedSize + field); };
    auto walk = [&](i32 offset) {
        for (i32 steps = 0; offset != -1; ++steps) {
            // Each step checks the offset before it is used to read the next link; since a marked
            // record stops the walk, it ends within count + 1 steps.
            if (!HeadIsSound(offset, table.savedSize, table.count))
                return false;
            i32 r = offset / table.savedSize;
            if (marks[static_cast<size_t>(r)])
                return false;
            marks[static_cast<size_t>(r)] = 1;
            // The next link is read at nextAt bytes into the record.
            offset = at(r, table.nextAt);
        }
        return true;
    };
    for (i32 b = 0; b < BOAT_SLOTS; ++b) {
        const BoatRecord& boat = s.boats[static_cast<size_t>(b)];
        if (IsLiveBoat(s, b) &&
            !walk(static_cast<i32>(characters ? boat.characterHead : boat.itemHead)))
            return false;
    }
    for (i32 t = 0; t < mapTowns; ++t) {
        const TownRecord& town = s.towns[static_cast<size_t>(t)];
        if (!walk(characters ? town.characterHead : town.itemHead))
            return false;
    }
    // Checks every record, including those reached from no list.
    for (i32 r = 0; r < table.count; ++r) {
        u32 holder = static_cast<u32>(at(r, table.holderAt));
        i32 index = static_cast<i32>(holder & HOLDER_INDEX);
        // The holder must equal the tag ORed with its index exactly, so stray bits outside the tag
        // and index fail; the boat must be live and the town under the map town count.
        bool sound = holder == HOLDER_NONE ||
                     (holder == (HOLDER_BOAT | static_cast<u32>(index)) && IsLiveBoat(s, index)) ||
                     (holder == (HOLDER_TOWN | static_cast<u32>(index)) && index < mapTowns);
        if (!sound)
            return false;
    }
    return true;
}

bool CharactersAndItemsAreSound(const CheckState& s, i32 mapTowns)
{
    const SavedHeldTable characters = {ChunkData(s, 0xE11), CHARACTER_SAVED_BYTES, SAVED_CHARACTERS,
                                       CharacterSavedNextAt, CharacterSavedNextAt + 8};
    const SavedHeldTable items = {ChunkData(s, 0xE12), ITEM_SAVED_BYTES, SAVED_ITEMS,
                                  ItemSavedNextAt, ItemSavedNextAt + 8};
    // The last argument selects characterHead (1) or itemHead (0) as the head each boat and town
    // supplies.
    return HeldListsAreSound(s, mapTowns, characters, 1) && HeldListsAreSound(s, mapTowns, items, 0);
}


bool CountsAreSound(const CheckState& s)
{
    // -1 is allowed where the table may be empty; the market count may not exceed the pool
    // capacity.
    return InRange(WordAt(ChunkData(s, 0x900)), -1, BALL_TABLE_SIZE - 1) &&
           InRange(WordAt(ChunkData(s, 0xB20)), -1, RELOAD_LIST_LIMIT) &&
           InRange(WordAt(ChunkData(s, 0xB22)), -1, SHOT_QUEUE_SIZE - 1) &&
           InRange(WordAt(ChunkData(s, 0xA20)), 0, MarketForm.capacity);
}

SavedPool PoolOf(const CheckState& s, const u8* header, const u8* records, const PoolForm& form)
{
    (void)s;
    return {header, records, form};
}

// The variable sizes, worked out from the chunks before them.
bool PoolChunksAreSound(const CheckState& s)
{
    // Sizes are compared in 64 bits, so a large capacity times a record size cannot wrap before
    // the comparison.
    const u64 groupBytes = static_cast<u64>(AttackGroupForm.capacity) * AttackGroupForm.savedSize;
    const u64 memberBytes = static_cast<u64>(AttackMemberForm.capacity) * AttackMemberForm.savedSize;
    if (ChunkSize(s, 0xC02) != ATTACK_NATIONS * groupBytes ||
        ChunkSize(s, 0xC04) != u64{ATTACK_NATIONS} * NATION_ATTACK_GROUPS * memberBytes)
        return false;
    // Header and record offsets for pool n are n times the header size and n times the pool's
    // record bytes.
    for (i32 n = 0; n < ATTACK_NATIONS; ++n)
        if (!PoolIsSound(PoolOf(s, ChunkData(s, 0xC01) + n * POOL_HEADER_BYTES,
                                ChunkData(s, 0xC02) + n * groupBytes, AttackGroupForm)))
            return false;
    for (i32 p = 0; p < i32{ATTACK_NATIONS} * NATION_ATTACK_GROUPS; ++p)
        if (!PoolIsSound(PoolOf(s, ChunkData(s, 0xC03) + p * POOL_HEADER_BYTES,
                                ChunkData(s, 0xC04) + p * memberBytes, AttackMemberForm)))
            return false;
    struct Single {
        u16 header, records;
        PoolForm form;
    };
    // Each single pool must have exactly capacity × savedSize bytes of records and a sound header
    // and chains.
    for (const Single& single : {Single{0xA11, 0xA12, FortShotForm}, Single{0xA21, 0xA22, MarketForm},
                                 Single{0xB31, 0xB32, RouteForm}}) {
        if (ChunkSize(s, single.records) !=
                static_cast<u64>(single.form.capacity) * single.form.savedSize ||
            !PoolIsSound(PoolOf(s, ChunkData(s, single.header), ChunkData(s, single.records),
                                single.form)))
            return false;
    }
    // The market count word must repeat the used count that sits in the market pool header.
    if (WordAt(ChunkData(s, 0xA20)) != WordAt(ChunkData(s, 0xA21) + 4))
        return false;
    // The used roads' points.
    u64 points = 0;
    const u8* routes = ChunkData(s, 0xB32);
    // This chain was proved free of cycles and in range by the route pool check just above. Each
    // route is read in 16-byte strides, with its next link in the first word and its point count
    // at byte 12.
    for (i32 at = WordAt(ChunkData(s, 0xB31) + 12); at != -1; at = WordAt(routes + at * 16)) {
        u32 count = static_cast<u32>(WordAt(routes + at * 16 + 12));
        // A count above ROUTE_MAX_POINTS is refused before it is added, so the total stays
        // bounded.
        if (count > ROUTE_MAX_POINTS)
            return false;
        points += count;
    }
    // The points chunk must hold exactly the summed points of the used routes.
    return ChunkSize(s, 0xB33) == points * sizeof(RoutePoint);
}

// The mission and its map exist, and the map's facts fit the save; the map's
// size is kept for the field ranges.
bool MissionIsSound(CheckState& s)
{
    i32 mission = WordAt(ChunkData(s, 0x200));
    i32 nation = *ChunkData(s, 0x201);
    char stem[MISSION_PATH_SIZE], path[MISSION_PATH_SIZE + 8];
    // The mission number must be 0 to 99, and the directory path must build for that mission and
    // the saved nation.
    if (mission < 0 || mission > 99 || !Mission_BuildDirPath(stem, sizeof stem, mission, nation))
        return false;
    std::snprintf(path, sizeof path, "%s.sno", stem);
    i32 width = 0, height = 0, towns = 0;
    // The ".sno" file beside the mission directory must exist, and the map facts must be readable.
    if (!File_Exists(path) || !World_MissionMapFacts(mission, nation, &width, &height, &towns))
        return false;
    s.mapWidth = width;
    s.mapHeight = height;
    u64 cells = static_cast<u64>(width) * static_cast<u64>(height);
    // Example: a 64 by 64 map needs 512 explored bytes and 8192 visibility bytes, and its town
    // count must equal the saved map town count.
    return ChunkSize(s, 0x310) == cells / 8 && ChunkSize(s, 0x320) == cells * 2 &&
           WordAt(ChunkData(s, 0xA00)) == towns;
}

// Every field in the range the game keeps it in (the table of savecheck.cpp),
// on the map that the mission check read.
bool FieldsAreSound(const CheckState& s, i32 mapTowns)
{
    SaveCheckInput in = {};
    in.boats = s.boats.data();
    in.towns = s.towns.data();
    in.mapWidth = s.mapWidth;
    in.mapHeight = s.mapHeight;
    in.mapTowns = mapTowns;
    in.snapshot = ChunkData(s, 0x110);
    in.nations = ChunkData(s, 0xC00);
    in.attackGroups = ChunkData(s, 0xC02);
    in.attackMembers = ChunkData(s, 0xC04);
    in.orders = ChunkData(s, 0xB10);
    // Derived from the chunk length, which the saved-orders step already matched to the behaviour
    // counts.
    in.orderCount = ChunkSize(s, 0xB10) / sizeof(BoatOrder);
    in.balls = ChunkData(s, 0x901);
    in.ballLast = WordAt(ChunkData(s, 0x900));
    in.reloads = ChunkData(s, 0xB21);
    in.reloadLast = WordAt(ChunkData(s, 0xB20));
    in.shots = ChunkData(s, 0xB23);
    in.shotLast = WordAt(ChunkData(s, 0xB22));
    in.frame = WordAt(ChunkData(s, 0x400));
    in.engagements = ChunkData(s, 0xD00);
    in.fortShots = ChunkData(s, 0xA12);
    in.routes = ChunkData(s, 0xB32);
    in.routePoints = ChunkData(s, 0xB33);
    in.routePointCount = ChunkSize(s, 0xB33) / sizeof(RoutePoint);
    in.windStrength = WordAt(ChunkData(s, 0x800));
    in.windDirection = *ChunkData(s, 0x801);
    in.objectives = ChunkData(s, 0xE01);
    in.characters = ChunkData(s, 0xE11);
    // Null when every field is in range; otherwise the name the table gives, which Save_CheckBytes
    // also reports as the refusal.
    LastBadField = SaveCheck_FirstBadField(in);
    return LastBadField == nullptr;
}

// The chunk layout: every chunk of the table once and in order, unknown ones
// skipped, nothing after the end tag.
bool ReadLayout(const u8* data, u32 size, CheckState* s, SaveImage* image)
{
    ByteReader reader;
    Reader_Init(&reader, data, size);
    char header[4];
    // The second header word is skipped unread.
    Reader_Copy(&reader, header, 4);
    Reader_Skip(&reader, 4);
    if (reader.overflow || std::memcmp(header, "V1.0", 4) != 0)
        return false;
    i32 expected = 0;
    for (;;) {
        u32 tag = Reader_U32(&reader);
        // Every chunk must start with the fixed high half of the tag; a short read sets overflow
        // and ends the check.
        if (reader.overflow || (tag & 0xFFFF0000u) != SAVE_CHUNK_TAG)
            return false;
        u32 id = tag & 0xFFFF;
        if (id == SAVE_END_ID)
            return expected == SAVE_CHUNKS && Reader_Remaining(&reader) == 0;
        u32 length = Reader_U32(&reader);
        // The length must fit in what remains, so every recorded pointer and size lies inside
        // data.
        if (reader.overflow || length > Reader_Remaining(&reader))
            return false;
        const u8* at = data + reader.position;
        i32 index = ChunkIndex(id);
        if (index >= 0) {
            // A table chunk out of order, or one repeated, fails, because expected has already
            // moved past it.
            if (index != expected)
                return false;
            if (Chunks[index].size != VARIABLE && length != Chunks[index].size)
                return false;
            s->chunk[index] = at;
            s->size[index] = length;
            // Offsets rather than pointers, so the image stays valid once its bytes are copied
            // into image->bytes.
            image->at[index] = static_cast<u32>(at - data);
            image->size[index] = length;
            ++expected;
        } else if (id == 0x300 && length >= 8) {
            image->hasScroll = 1;
            image->scroll[0] = WordAt(at);
            image->scroll[1] = WordAt(at + 4);
        }
        Reader_Skip(&reader, length);
    }
}

} // namespace

const char* Save_LastBadField()
{
    return LastBadField;
}

const char* Save_LastRefusal()
{
    return Refusal;
}

i32 Save_CheckBytes(const u8* data, u32 size, SaveImage* image)
{
    // Refusal starts as "layout", so every early return below reports that unless a later step
    // names itself.
    LastBadField = nullptr;
    Refusal = "layout";
    SaveImage local;
    // A null image still gets checked, using a local that is then discarded; Save_Write's
    // self-check calls it this way.
    SaveImage* out = image ? image : &local;
    std::memset(out->at, 0, sizeof out->at);
    std::memset(out->size, 0, sizeof out->size);
    out->formatWarning = out->hasScroll = 0;
    out->scroll[0] = out->scroll[1] = 0;
    CheckState s = {};
    if (!data || size > SAVE_FILE_LIMIT || !ReadLayout(data, size, &s, out))
        return 0;
    // Boats and towns are unpacked once here so that every list rule reads records rather than raw
    // bytes.
    s.boats.resize(BOAT_SLOTS);
    for (i32 b = 0; b < BOAT_SLOTS; ++b)
        Boattab_UnpackRecord(ChunkData(s, 0xB01) + b * BOAT_SAVED_RECORD_SIZE, &s.boats[static_cast<size_t>(b)]);
    s.towns.resize(TOWN_SLOTS);
    for (i32 t = 0; t < TOWN_SLOTS; ++t)
        Town_UnpackRecord(ChunkData(s, 0xA01) + t * TOWN_SAVED_BYTES, &s.towns[static_cast<size_t>(t)]);
    // Read before it is checked; the first step refuses a count outside 0 to TOWN_SLOTS before any
    // step uses it as a bound.
    i32 mapTowns = WordAt(ChunkData(s, 0xA00));
    // In this order: the later steps lean on what the earlier ones found.
    const std::pair<const char*, bool (*)(CheckState&, i32)> steps[] = {
        {"map town count", [](CheckState&, i32 towns) { return InRange(towns, 0, TOWN_SLOTS); }},
        {"boat lists", [](CheckState& c, i32) { return BoatsAreSound(c); }},
        {"town lists", [](CheckState& c, i32 towns) { return TownsAreSound(c, towns); }},
        {"selection", [](CheckState& c, i32) { return SelectionIsSound(c); }},
        {"table counts", [](CheckState& c, i32) { return CountsAreSound(c); }},
        {"pools", [](CheckState& c, i32) { return PoolChunksAreSound(c); }},
        {"characters and items", [](CheckState& c, i32 towns) { return CharactersAndItemsAreSound(c, towns); }},
        {"saved orders", [](CheckState& c, i32) { return ChunkSize(c, 0xB10) == SavedOrderBytes(c); }},
        {"mission", [](CheckState& c, i32) { return MissionIsSound(c); }},
    };
    // Stops at the first failing step and records its name as the refusal.
    for (const auto& [name, sound] : steps)
        if (!sound(s, mapTowns)) {
            Refusal = name;
            return 0;
        }
    if (!FieldsAreSound(s, mapTowns)) {
        Refusal = LastBadField;
        return 0;
    }
    // A snapshot size word other than this program's is only a warning; ApplyChunk shows it in a
    // box when the image is applied.
    out->formatWarning = WordAt(ChunkData(s, 0x101)) != static_cast<i32>(GAME_SNAPSHOT_BYTES);
    // The image owns a copy of the bytes, and the offsets in at[] refer to that copy.
    out->bytes.assign(data, data + size);
    Refusal = nullptr;
    return 1;
}

// The whole file, at most SAVE_FILE_LIMIT bytes; 0 when it cannot be read.
static i32 ReadWholeFile(const char* path, std::vector<u8>* out)
{
    // The handle is closed on every path after it has been opened.
    SysFileHandle file = SysFile_CreateHandle(path, SYS_FILE_READ, SYS_FILE_OPEN_EXISTING);
    if (file == -1)
        return 0;
    i64 size = SysFile_SizeOfHandle(file);
    // The size is checked before resizing, so an oversized file never allocates its length.
    bool ok = size >= 0 && size <= SAVE_FILE_LIMIT;
    if (ok) {
        out->resize(static_cast<size_t>(size));
        u32 done = 0;
        ok = SysFile_ReadHandle(file, out->data(), static_cast<u32>(size), &done) &&
             done == static_cast<u32>(size);
    }
    SysFile_CloseHandle(file);
    return ok ? 1 : 0;
}

i32 Save_Check(const char* path, SaveImage* image)
{
    std::vector<u8> bytes;
    // A failed read and a refused check take the same path: a warning line with the reason, then
    // the error report.
    bool read = ReadWholeFile(path, &bytes) != 0;
    if (!read || !Save_CheckBytes(bytes.data(), static_cast<u32>(bytes.size()), image)) {
        // The box names the file only; what the check found goes to
        // standard error, so that whoever edited or damaged the file can
        // tell which field to look at.
        std::string why = std::string("the saved game ") + path + " is refused: " +
                          (!read ? "it cannot be read whole" : Save_LastRefusal() ? Save_LastRefusal() : "layout");
        SysRun_Warn(why.c_str());
        Err_ReportDetail(ERR_SAVE_FILE, path, ERR_HERE);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Applying a checked image

namespace {

typedef void (*UnpackFn)(const u8* in, void* record);

void ApplyPool(RecordPool* pool, const u8* header, const u8* records, const PoolForm& form,
               UnpackFn unpack)
{
    // Skips a missing pool, or one of a different capacity, leaving it as it was; the capacity and
    // link offset are never taken from the file.
    if (!pool || pool->capacity != form.capacity)
        return;
    pool->usedCount = WordAt(header + 4);
    pool->usedHead = WordAt(header + 12);
    pool->freeHead = WordAt(header + 16);
    for (i32 i = 0; i < form.capacity; ++i) {
        const u8* from = records + static_cast<size_t>(i) * form.savedSize;
        void* to = Pool_Record(pool, i);
        if (unpack)
            unpack(from, to);
        else
            std::memcpy(to, from, static_cast<size_t>(form.savedSize));
    }
}

void UnpackMarket(const u8* in, void* record)
{
    Market_UnpackRecord(in, static_cast<MarketRecord*>(record));
}

void ApplyTowns(const u8* data)
{
    for (i32 t = 0; t < TOWN_SLOTS; ++t) {
        TownRecord& town = TownTable[t];
        // Unpacking overwrites the whole record, so the handle reset and the head conversion must
        // follow it.
        Town_UnpackRecord(data + t * TOWN_SAVED_BYTES, &town);
        // Older saves carry the running program's effect handle: never ours.
        for (BuildingRecord& b : town.buildings)
            b.workEffect = -1;
        town.itemHead = static_cast<i32>(OffsetToHead(town.itemHead, ITEM_SAVED_BYTES));
        town.characterHead = static_cast<i32>(OffsetToHead(town.characterHead, CHARACTER_SAVED_BYTES));
    }
}

void ApplyBoats(const u8* data)
{
    for (i32 b = 0; b < BOAT_SLOTS; ++b) {
        BoatRecord& boat = BoatTable[b];
        Boattab_UnpackRecord(data + b * BOAT_SAVED_RECORD_SIZE, &boat);
        // Saved offsets back to index + 1 heads, with -1 becoming 0 for none.
        boat.itemHead = OffsetToHead(static_cast<i32>(boat.itemHead), ITEM_SAVED_BYTES);
        boat.characterHead = OffsetToHead(static_cast<i32>(boat.characterHead), CHARACTER_SAVED_BYTES);
        // A boat built after the load must not take a serial that an armada
        // entry or a queued shot still holds for a boat of the saved game.
        if (boat.head.owner >= BoatSerialCounter)
            BoatSerialCounter = boat.head.owner + 1;
    }
}

void ApplyOrders(const u8* data)
{
    const u8* at = data;
    // Same walk and order as AppendOrders, so the bytes line up; it needs BoatListHead and
    // BoatTable from 0xB02 and 0xB01, which come earlier in Chunks.
    ForEachInList(BoatListHead[0], BOAT_SLOTS, [](i32 s) { return BoatTable[s].next; }, [&](i32 s) {
        BoatRecord& boat = BoatTable[s];
        for (i32 b = 0; b < boat.behaviourCount; ++b) {
            BoatBehaviour& entry = boat.behaviours[b];
            entry.orders = Order_AllocArray(static_cast<i32>(entry.orderCount));
            BoatOrder* orders = Order_ArrayOf(entry.orders);
            // When no array is returned the boat gets no orders, but the pointer still moves past
            // its bytes, so later boats stay aligned.
            if (orders)
                std::memcpy(orders, at, entry.orderCount * sizeof(BoatOrder));
            at += entry.orderCount * sizeof(BoatOrder);
        }
    });
}

void ApplyRoutePoints(const u8* data)
{
    const u8* at = data;
    // Needs RoutePool with its used chain already restored, so it runs after ApplyPool for routes.
    ForEachInList(RoutePool->usedHead, RoutePool->capacity,
                  [](i32 r) { return Pool_GetLink(RoutePool, r).next; }, [&](i32 r) {
                      Route_AllocPoints(r);
                      i32 count = Route_PointCount(r);
                      if (RoutePoint* points = Route_Points(r))
                          std::memcpy(points, at, static_cast<size_t>(count) * sizeof(RoutePoint));
                      at += static_cast<size_t>(count) * sizeof(RoutePoint);
                  });
}

void KeepBlock(u8** block, u32* kept, const u8* data, u32 size)
{
    // Frees a block kept by an earlier load first, so loading twice does not keep two blocks.
    if (*block)
        OurMem_Free(block, ERR_MEM_FREE);
    *kept = 0;
    // A size of 0 leaves the block null and the count 0; a failed allocation does the same.
    if (size == 0)
        return;
    *block = static_cast<u8*>(OurMem_Alloc(size, ERR_MEM_ALLOC));
    if (*block) {
        std::memcpy(*block, data, size);
        *kept = size;
    }
}

// Fills the live tables from one checked chunk; 0xC02 to 0xC04, the fort, market and route pools,
// and the message queues have no case and are applied afterwards.
void ApplyChunk(u16 id, const u8* data, u32 size)
{
    switch (id) {
    case 0x100: std::memcpy(Title, data, sizeof Title); Title[sizeof Title - 1] = 0; break;
    case 0x1D0: std::memcpy(Date, data, sizeof Date); Date[sizeof Date - 1] = 0; break;
    case 0x101:
        // The check did not refuse a different snapshot size, so the load goes on after the box.
        if (WordAt(data) != static_cast<i32>(GAME_SNAPSHOT_BYTES)) {
            SysWin_ShowCursor(1);
            SysWin_MessageBox(MainWindow, "SAUVEGARDE DE FORMAT DIFFERENT", "WARNING!!!", SYS_MB_OK);
            SysWin_ShowCursor(0);
        }
        break;
    case 0x110: GameSnapshot_Unpack(data); break;
    case 0x200: CurrentMission = WordAt(data); break;
    case 0x201: PlayerNation = *data; break;
    case 0xC00:
        for (i32 n = 0; n < NATION_COUNT; ++n)
            Nation_UnpackRecord(data + n * NATION_SAVED_BYTES, &NationTable[n]);
        break;
    case 0xC01: Nation_CreateAttackGroupPools(); break;
    case 0xC02: break;   // with 0xC04 below, once both headers and records are known
    case 0xA02: std::memcpy(TownOwnerHead, data, sizeof TownOwnerHead); break;
    case 0xA01: ApplyTowns(data); break;
    case 0xA00: MapTownCount = WordAt(data); break;
    case 0xB02: std::memcpy(BoatListHead, data, sizeof BoatListHead); break;
    case 0xB01: ApplyBoats(data); break;
    case 0xB03: SelectionList.count = WordAt(data); break;
    case 0xB04:
        for (i32 i = 0; i < SELECTION_SIZE; ++i)
            SelectionList.boats[i] = i < SelectionList.count ? &BoatTable[WordAt(data + 4 * i)] : nullptr;
        break;
    case 0xB05: {
        i32 slot = WordAt(data);
        // The check allows -1 or a live slot; -1 clears the followed object.
        ViewState.followed = slot >= 0 ? &BoatTable[slot].head : nullptr;
        break;
    }
    case 0xB10: ApplyOrders(data); break;
    case 0x900: CannonballTable.last = WordAt(data); break;
    case 0x901:
        // Every table entry is unpacked; CountsAreSound bounded the last index.
        for (i32 i = 0; i < BALL_TABLE_SIZE; ++i)
            Canball_UnpackRecord(data + i * CANNONBALL_SAVED_BYTES, &CannonballTable.balls[i]);
        break;
    case 0xB20: ReloadList.last = WordAt(data); break;
    case 0xB21: std::memcpy(ReloadList.slots, data, sizeof ReloadList.slots); break;
    case 0xB22: ShotQueue.last = WordAt(data); break;
    case 0xB23: std::memcpy(ShotQueue.entries, data, sizeof ShotQueue.entries); break;
    case 0x400: FrameCounter = WordAt(data); break;
    // Kept aside rather than applied, since the map grid of the loaded mission may not exist yet.
    case 0x310: KeepBlock(&ExploredBits, &ExploredBytes, data, size); break;
    case 0x320: {
        // KeepBlock works on bytes, so the u16 pointer passes through a byte pointer and back.
        u8* block = reinterpret_cast<u8*>(SavedVisibility);
        KeepBlock(&block, &SavedVisibilityBytes, data, size);
        SavedVisibility = reinterpret_cast<u16*>(block);
        break;
    }
    case 0xD00:
        for (i32 e = 0; e < ENGAGEMENT_SLOTS; ++e)
            AboEngage_UnpackRecord(data + e * EngagementSerialisedBytes, &EngagementTable[e]);
        break;
    case 0x800: WindState.strength = WordAt(data); break;
    case 0x801: WindState.direction = *data; break;
    case 0xE01: Obj_UnpackAll(data); break;
    case 0xE11: Character_UnpackTable(data); break;
    case 0xE12: Item_UnpackTable(data); break;
    default: break;
    }
}

void ApplyPools(const SaveImage& image)
{
    const u8* base = image.bytes.data();
    auto chunk = [&](u16 id) { return base + image.at[ChunkIndex(id)]; };
    // Byte strides between the per-nation record blocks, the same products the check compared.
    const u32 groupBytes = AttackGroupForm.capacity * AttackGroupForm.savedSize;
    const u32 memberBytes = AttackMemberForm.capacity * AttackMemberForm.savedSize;
    // The fort-shot pool is destroyed and created afresh, so its capacity matches FortShotForm
    // before ApplyPool compares them.
    if (FortShotPool)
        Pool_Destroy(FortShotPool);
    FortShotPool = Pool_Create(sizeof(FortShot), FORT_SHOT_RECORDS, 0);
    Market_CreatePool();
    for (i32 n = 1; n <= ATTACK_NATIONS; ++n)
        ApplyPool(Nation_AttackGroupPool(n), chunk(0xC01) + (n - 1) * POOL_HEADER_BYTES,
                  chunk(0xC02) + (n - 1) * groupBytes, AttackGroupForm, nullptr);
    for (i32 w = NATION_ATTACK_GROUPS; w < NATION_COUNT * NATION_ATTACK_GROUPS; ++w) {
        // Member pool w takes block w - NATION_ATTACK_GROUPS, matching the order in which
        // AppendChunkData wrote them.
        i32 p = w - NATION_ATTACK_GROUPS;
        ApplyPool(Nation_AttackMemberPool(w), chunk(0xC03) + p * POOL_HEADER_BYTES,
                  chunk(0xC04) + p * memberBytes, AttackMemberForm, nullptr);
    }
    ApplyPool(FortShotPool, chunk(0xA11), chunk(0xA12), FortShotForm, nullptr);
    ApplyPool(MarketPool, chunk(0xA21), chunk(0xA22), MarketForm, UnpackMarket);
    ApplyPool(RoutePool, chunk(0xB31), chunk(0xB32), RouteForm, nullptr);
    ApplyRoutePoints(chunk(0xB33));
}

} // namespace

void Save_ApplyImage(const SaveImage& image)
{
    const u8* base = image.bytes.data();
    for (i32 i = 0; i < SAVE_CHUNKS; ++i) {
        u16 id = Chunks[i].id;
        ApplyChunk(id, base + image.at[i], image.size[i]);
    }
    ApplyPools(image);
    // Both queues are restored after the chunks, from the offsets of 0x501 and 0x502.
    MsgWin_UnpackQueues(base + image.at[ChunkIndex(0x501)], base + image.at[ChunkIndex(0x502)]);
    if (image.hasScroll) {
        // Example: a saved scroll of -5 becomes 0, and one past the world becomes WORLD_MAX_CELLS
        // - 1.
        auto clamp = [](i32 v, i32 high) { return v < 0 ? 0 : v > high ? high : v; };
        ViewState.scrollX = clamp(image.scroll[0], WORLD_MAX_CELLS - 1);
        ViewState.scrollY = clamp(image.scroll[1], WORLD_MAX_CELLS - 1);
    }
    // A boat outside an attack group has no member index, and the reverse.
    ForEachInList(BoatListHead[0], BOAT_SLOTS, [](i32 s) { return BoatTable[s].next; }, [](i32 s) {
        BoatRecord& boat = BoatTable[s];
        if (boat.attackGroup == -1)
            boat.attackMember = -1;
        if (boat.attackMember == -1)
            boat.attackGroup = -1;
    });
}

// ---------------------------------------------------------------------------
// Names, titles and the header scan

void Save_NameFromTitle(const char* title, u32 number, char* out, u32 size)
{
    // Example: the title "Ab1" and number 31 give "Ab__1f.SAV": the digit and the end of the title
    // both become '_', and the number is written in hexadecimal.
    char stem[5] = "____";
    bool ended = !title;
    for (i32 i = 0; i < 4; ++i) {
        char c = ended ? 0 : title[i];
        if (c == 0)
            ended = true;
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        stem[i] = letter ? c : '_';
    }
    std::snprintf(out, size, "%s%x.SAV", stem, number);
}

void Save_SetTitle(i32, const char* title)
{
    // Cleared first, so a shorter title leaves no bytes of the previous one; a longer one is cut
    // at SAVE_TITLE_BYTES - 1.
    std::memset(Title, 0, sizeof Title);
    if (title)
        std::snprintf(Title, sizeof Title, "%s", title);
}

i32 Save_ReadHeader(const char* path, char* title, char* date, u8* header)
{
    SysFileHandle file = SysFile_CreateHandle(path, SYS_FILE_READ, SYS_FILE_OPEN_EXISTING);
    if (file == -1)
        return 0;
    u8 head[SAVE_HEADER_BYTES] = {};
    u32 done = 0;
    // The first SAVE_HEADER_BYTES are read and copied out as they are; a short read leaves the
    // rest zero.
    SysFile_ReadHandle(file, head, sizeof head, &done);
    if (header)
        std::memcpy(header, head, sizeof head);
    i32 found = 0;
    // At most 4096 chunks are stepped over, so a damaged file cannot keep the scan going.
    for (i32 guard = 0; guard < 4096 && !found; ++guard) {
        u32 tagAndSize[2] = {};
        if (!SysFile_ReadHandle(file, tagAndSize, 8, &done) || done != 8 ||
            (tagAndSize[0] & 0xFFFF0000u) != SAVE_CHUNK_TAG || (tagAndSize[0] & 0xFFFF) == SAVE_END_ID)
            break;
        u32 id = tagAndSize[0] & 0xFFFF, size = tagAndSize[1];
        // The start of the next chunk, measured from the position after the tag and size words.
        i64 next = SysFile_SeekHandle(file, 0, SYS_SEEK_CUR) + size;
        // The title is copied only when it comes before the date, because finding the date ends
        // the loop.
        if (id == 0x100 && title) {
            char text[SAVE_TITLE_BYTES] = {};
            // Reads at most the buffer, and the last byte is forced to 0, so a long chunk still
            // gives a terminated string.
            SysFile_ReadHandle(file, text, size < sizeof text ? size : sizeof text, &done);
            text[sizeof text - 1] = 0;
            std::memcpy(title, text, sizeof text);
        } else if (id == 0x1D0) {
            char text[SAVE_DATE_BYTES] = {};
            SysFile_ReadHandle(file, text, size < sizeof text ? size : sizeof text, &done);
            text[sizeof text - 1] = 0;
            if (date)
                std::memcpy(date, text, sizeof text);
            found = 1;
        }
        if (SysFile_SeekHandle(file, next, SYS_SEEK_SET) != next)
            break;
    }
    SysFile_CloseHandle(file);
    return found;
}

// ---------------------------------------------------------------------------
// Writing files

namespace {

void SystemBox(i32 text)
{
    SysWin_ShowCursor(1);
    // An empty string is shown when the text table has no entry.
    SysWin_MessageBox(MainWindow, TextTable[text] ? TextTable[text] : "", "", SYS_MB_OK);
    SysWin_ShowCursor(0);
}

void NowAsDate(char* out)
{
    // Fourteen digits: a four-digit year, then month, day, hour, minute and second with two digits
    // each, every value reduced by modulo so it cannot widen the text.
    SysLocalTime now = {};
    SysClock_LocalTime(&now);
    char text[48];
    std::snprintf(text, sizeof text, "%04i%02i%02i%02i%02i%02i", now.year % 10000, now.month % 100,
                  now.day % 100, now.hour % 100, now.minute % 100, now.second % 100);
    // Only SAVE_DATE_BYTES - 1 characters are kept, followed by a terminator.
    std::memcpy(out, text, SAVE_DATE_BYTES - 1);
    out[SAVE_DATE_BYTES - 1] = 0;
}

// The .TMP beside a path ending in .SAV (or any name).
void TempPathOf(const char* path, char* out, u32 size)
{
    // Example: "X.SAV" becomes "X.TMP" and "NAME" becomes "NAME.TMP", while "a.b" has a dot that
    // does not begin a 3-letter extension and so becomes "a.b.TMP".
    std::snprintf(out, size, "%s", path);
    char* dot = std::strrchr(out, '.');
    if (dot && std::strlen(dot) == 4)
        std::snprintf(dot, static_cast<size_t>(out + size - dot), ".TMP");
    else
        std::snprintf(out + std::strlen(out), size - std::strlen(out), ".TMP");
}

// A new name not taken yet, with its temporary file made exclusively.
SysFileHandle CreateNewName(char* finalPath, u32 size, char* tempPath)
{
    // Each try draws a random number for the name, so two games with the same title still get
    // different files.
    for (i32 tries = 0; tries < SAVE_NAME_TRIES; ++tries) {
        char name[64], relative[96];
        Save_NameFromTitle(Title, static_cast<u32>(Util_Random(0x7FFFFFFF)), name, sizeof name);
        std::snprintf(relative, sizeof relative, "SAVINGS\\%s", name);
        std::snprintf(finalPath, size, "%s", Path_InExeDir(relative));
        if (File_Exists(finalPath))
            continue;
        TempPathOf(finalPath, tempPath, size);
        SysFileHandle file =
            SysFile_CreateHandle(tempPath, SYS_FILE_READ | SYS_FILE_WRITE, SYS_FILE_CREATE_NEW);
        // Returns the handle on success or on any failure other than the name being taken; only a
        // taken name moves on to another try, and after SAVE_NAME_TRIES the result is -1.
        if (file != -1 || SysFile_LastError() != SYS_ERROR_FILE_EXISTS)
            return file;
    }
    return -1;
}

bool WriteAll(SysFileHandle file, const std::vector<u8>& bytes)
{
    // Writes in pieces of 64 KiB, so each call's size fits a u32, and a short write counts as a
    // failure.
    const u32 piece = 1u << 16;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        u32 size = static_cast<u32>(bytes.size() - at < piece ? bytes.size() - at : piece);
        u32 done = 0;
        if (!SysFile_WriteHandle(file, bytes.data() + at, size, &done) || done != size)
            return false;
    }
    return true;
}

void TellSaved()
{
    // In the office state a box reports the save; elsewhere a status line with the title and an
    // alert sound do.
    if (State_GetCurrent() == STATE_OFFICE) {
        SystemBox(VS_SAVEOK);
        return;
    }
    char line[256];
    std::snprintf(line, sizeof line, "%s : %s", TextTable[VS_SAVEOK] ? TextTable[VS_SAVEOK] : "",
                  Title);
    MsgWin_SetStatus(line, 0);
    // Announced by the alert voice, with no place to go back to.
    SndEvent_PlayAlert(8, 3, 0, -1, -1, -1);
    // Keys pressed during the save are discarded.
    Input_EmptyQueue(&KeyQueue);
}

// A game that writes what it would refuse to load has a fault of its own:
// told (without a box, the file is written all the same) so that no test
// run passes over it.
void ReportIfOwnCheckRefuses(const std::vector<u8>& image)
{
    // Runs the loader's full check, mission file included; as a side effect it resets LastBadField
    // and Refusal to what this image gave.
    if (Save_CheckBytes(image.data(), static_cast<u32>(image.size()), nullptr))
        return;
    char line[160];
    std::snprintf(line, sizeof line, "the saved game written is refused by its own check: %s",
                  Save_LastRefusal() ? Save_LastRefusal() : "?");
    SysWin_Report(line);
}

} // namespace

i32 Save_Write(i32 slot, i32 isNew)
{
    // A free space of 0 is not refused, only a known amount below SAVE_FREE_KB_NEEDED.
    u64 freeKb = SysFile_FreeSpace(Path_InExeDir("")) / 1024;
    if (freeKb != 0 && freeKb < SAVE_FREE_KB_NEEDED) {
        SystemBox(VS_PBDISKSPACE);
        return 0;
    }
    SysFile_SetLastError(SYS_ERROR_SUCCESS);
    char finalPath[PATH_BUFFER_SIZE], tempPath[PATH_BUFFER_SIZE];
    SysFile_MakeDir(Path_InExeDir("SAVINGS"));
    SysFileHandle file = -1;
    // A new game gets a fresh name and the current date; an existing slot keeps its path and, when
    // its header can be read, its old date.
    if (isNew) {
        NowAsDate(Date);
        file = CreateNewName(finalPath, sizeof finalPath, tempPath);
    } else {
        SaveMenu_BuildSavePath(slot, finalPath, sizeof finalPath);
        // An existing game keeps its date.
        char oldTitle[SAVE_TITLE_BYTES], oldDate[SAVE_DATE_BYTES] = {};
        if (Save_ReadHeader(finalPath, oldTitle, oldDate, nullptr))
            std::memcpy(Date, oldDate, sizeof Date);
        else
            NowAsDate(Date);
        TempPathOf(finalPath, tempPath, sizeof tempPath);
        file = SysFile_CreateHandle(tempPath, SYS_FILE_READ | SYS_FILE_WRITE, SYS_FILE_CREATE_ALWAYS);
    }
    if (file == -1) {
        SystemBox(VS_PBONSAVE);
        return 0;
    }
    std::vector<u8> image;
    Save_BuildImage(&image);
    // Reports only; the file is written whatever the self-check finds.
    ReportIfOwnCheckRefuses(image);
    bool written = WriteAll(file, image);
    // The handle is closed even after a failed write, and a failed close also counts as a failed
    // save.
    written = SysFile_CloseHandle(file) && written;
    // The final file changes only through the rename, so a failure leaves any earlier file whole
    // and deletes the temporary one.
    if (!written || !SysFile_Rename(tempPath, finalPath)) {
        SysFile_Delete(tempPath);
        SystemBox(VS_PBONSAVE);
        return 0;
    }
    std::snprintf(CurrentPath, sizeof CurrentPath, "%s", finalPath);
    TellSaved();
    // Only a new file adds to the count of saved games.
    if (isNew)
        ++SavedGamesCount;
    return 1;
}

i32 Save_Replace(i32 slot, i32 isNew)
{
    char oldPath[PATH_BUFFER_SIZE];
    // Copied before Save_Write, which overwrites CurrentPath with the new file's path.
    std::snprintf(oldPath, sizeof oldPath, "%s", CurrentPath);
    if (!Save_Write(slot, isNew))
        return 0;
    // The old file goes only once the new one is whole; one already gone is
    // no failure.
    if (oldPath[0] && std::strcmp(oldPath, CurrentPath) != 0) {
        SysFile_Delete(oldPath);
        if (isNew)
            --SavedGamesCount;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Loading

static u32 LoadedDraws = 1;

void Save_ResumeDraws()
{
    // Restores the random-number state taken just after the last load, so draws start where that
    // load left them.
    SysRand_SetState(LoadedDraws);
}

i32 Save_Load(i32 slot)
{
    char path[PATH_BUFFER_SIZE];
    SaveMenu_BuildSavePath(slot, path, sizeof path);
    SaveImage image;
    // Checks before applying: a refused file leaves every live table as it was.
    if (!Save_Check(path, &image))
        return 0;
    i32 difficulty = DifficultyLevel;
    Save_ApplyImage(image);
    // Taken after the image is applied, so Save_ResumeDraws restores the state as it stood at the
    // end of the load.
    LoadedDraws = SysRand_State();
    std::snprintf(CurrentPath, sizeof CurrentPath, "%s", path);
    // The game-play file was opened at the program's difficulty: the
    // loaded game's own is read again, the balls in flight kept.
    if (DifficultyLevel != difficulty) {
        i32 loaded = DifficultyLevel;
        DifficultyLevel = difficulty;
        Config_SetDifficulty(loaded);
        if (GameplayIni.data)
            Ini_Close(&GameplayIni);
        Ini_Open(ConfigPaths.gameplay ? ConfigPaths.gameplay : "", &GameplayIni);
        Canball_ReadSettings();
    }
    return 1;
}

i32 Save_ApplyExploredBits()
{
    // Returns 0 when nothing is held; it must run after the loaded mission's map grid exists.
    if (!ExploredBits && !SavedVisibility)
        return 0;
    u32 cells = MapGrid ? static_cast<u32>(MapWidth) * static_cast<u32>(MapHeight) : 0;
    i32 applied = 0;
    // Used only when the byte count matches the current map; blocks of any other size are freed
    // without being applied.
    if (ExploredBits && ExploredBytes == cells / 8) {
        // Example: bit 3 of byte 2 sets or clears the explored flag of cell 19.
        for (u32 i = 0; i < cells / 8 * 8; ++i) {
            bool on = ExploredBits[i / 8] >> (i % 8) & 1;
            MapGrid[i] = on ? MapGrid[i] | CELL_EXPLORED : MapGrid[i] & ~CELL_EXPLORED;
        }
        applied = 1;
    }
    if (SavedVisibility && SavedVisibilityBytes == cells * 2) {
        Fow_FreeVisibilityMap();
        // The map now owns the block, and the pointer is cleared, so the free below cannot release
        // it.
        VisibilityMap = SavedVisibility;
        SavedVisibility = nullptr;
    }
    if (ExploredBits)
        OurMem_Free(&ExploredBits, ERR_MEM_FREE);
    if (SavedVisibility)
        OurMem_Free(&SavedVisibility, ERR_MEM_FREE);
    // Both blocks are gone from here on, so a second call returns 0.
    ExploredBytes = SavedVisibilityBytes = 0;
    if (applied && MapGrid) {
        // Redraws the fog border inside a margin of two cells and the whole minimap, only when
        // explored bits were applied.
        FlashLib_UpdateFowBorder(2, 2, MapWidth - 4, MapHeight - 4);
        if (MiniMapState.drawRect)
            MiniMapState.drawRect(0, 0, MapWidth, MapHeight);
    }
    return applied;
}
