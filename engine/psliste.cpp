#include "engine/psliste.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/anm.h"
#include "engine/blit.h"
#include "engine/err.h"
#include "engine/layer.h"
#include "engine/ssliste.h"
#include "engine/util.h"
#include "engine/view.h"

PsListeHeadPair PsListeHeads[PSLISTE_PLANES] = {
    {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
    {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
};

// ---------------------------------------------------------------------------
// The lists

static bool IsIndex(i32 index, i32 capacity)
{
    return index >= 0 && index < capacity;
}

i32 PsListe_Insert(DisplayEntry* array, AnmFrame* frame, i32 plane, const u16* palette,
                   SpritePos* pos, i32 x, i32 y)
{
    if (plane < 0 || plane >= PSLISTE_PLANES || !pos)
        return -1;
    DisplayEntry* registered = nullptr;
    i32 capacity = -1;
    Layer_GetArray(plane, &registered, &capacity);
    if (!registered || array != registered)
        return -1;
    PsListeHeadPair& heads = PsListeHeads[plane];
    if (heads.free == -1) {
        Err_Report(ERR_PSLISTE_FULL, 244, "Psliste");
        return -1;
    }
    if (!IsIndex(heads.free, capacity) || (heads.used != -1 && !IsIndex(heads.used, capacity)))
        return -1;
    i32 index = heads.free;
    DisplayEntry& entry = array[index];
    heads.free = entry.next;
    if (heads.used != -1)
        array[heads.used].prev = index;
    entry.next = heads.used;
    entry.prev = -1;
    heads.used = index;
    entry.frame = frame;
    entry.palette = palette;
    entry.pos = pos;
    pos->x = x;
    pos->y = y;
    return index;
}

static bool OnUsedList(i32 index, i32 head, const DisplayEntry* array, i32 capacity)
{
    for (i32 at = head, steps = 0; at != -1 && steps < capacity; ++steps) {
        if (at == index)
            return true;
        if (!IsIndex(at, capacity))
            return false;
        at = array[at].next;
    }
    return false;
}

void PsListe_Remove(DisplayEntry*, i32 plane, DisplayEntry* entry)
{
    if (!entry || plane < 0 || plane >= PSLISTE_PLANES)
        return;
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(plane, &array, &capacity);
    if (!array)
        return;
    // Compared as addresses: the entry may belong to no array at all.
    intptr_t offset = reinterpret_cast<intptr_t>(entry) - reinterpret_cast<intptr_t>(array);
    if (offset < 0 || offset % static_cast<intptr_t>(sizeof(DisplayEntry)) != 0)
        return;
    intptr_t position = offset / static_cast<intptr_t>(sizeof(DisplayEntry));
    if (position >= capacity)
        return;
    i32 index = static_cast<i32>(position);
    PsListeHeadPair& heads = PsListeHeads[plane];
    bool headsValid = (heads.used == -1 || IsIndex(heads.used, capacity)) &&
                      (heads.free == -1 || IsIndex(heads.free, capacity));
    if (!headsValid || !OnUsedList(index, heads.used, array, capacity))
        return;
    if (IsIndex(entry->next, capacity))
        array[entry->next].prev = entry->prev;
    if (IsIndex(entry->prev, capacity))
        array[entry->prev].next = entry->next;
    else
        heads.used = entry->next;
    entry->next = heads.free;
    entry->prev = -1;
    heads.free = index;
}

i32 PsListe_NextFrame(DisplayEntry* entry)
{
    if (!entry || !entry->frame || !entry->frame->next)
        return 0;
    entry->frame = entry->frame->next;
    return 1;
}

i32 PsListe_PrevFrame(DisplayEntry* entry)
{
    if (!entry || !entry->frame || !entry->frame->previous)
        return 0;
    entry->frame = entry->frame->previous;
    return 1;
}

void PsListe_SetFrame(DisplayEntry* entry, AnmFrame* frame)
{
    if (entry)
        entry->frame = frame;
}

// ---------------------------------------------------------------------------
// Run blitters
//
// The blends are exact in integers: (background x (32 - level) + sprite x
// level) / 32 per 5-bit channel for mixed elements, (k x sprite + (m - k) x
// background) / m for faded full runs. So the three channels are computed
// side by side instead of looked up one by one: spread apart in a 32-bit
// word (blue in bits 0-4, red 10-14, green 21-25) each has room for its
// 10-bit sums, and the SSE2 path does eight pixels at a time with a channel
// per 16-bit lane. Both give the blend table's values to the bit.

enum : u32 { SPREAD_MASK = 0x03E07C1F, FADE_LOW_BITS = 0x0421, TOP_BIT = 0x8000 };
enum : i32 { LANES = 8 };

static inline u16* TargetRow(const RunTarget& target, i32 xo, i32 yo)
{
    return target.pixels + static_cast<ptrdiff_t>(yo) * target.pitch + xo;
}

// Rows must hold the clip box; a shift past the level's bits is no level.
static bool TargetUsable(const RunTarget& target)
{
    return target.pixels && target.width > 0 && target.height > 0 &&
           target.width <= target.pitch && target.mixShift >= 0 && target.mixShift < 16;
}

// The sea's map view, as every unclipped blitter and the display list draw.
static RunTarget ViewTarget()
{
    return {ViewBuffer, VIEW_BUFFER_WIDTH, VIEW_BUFFER_WIDTH, VIEW_BUFFER_HEIGHT, 0};
}

static inline u16* ViewRow(i32 xo, i32 yo)
{
    return reinterpret_cast<u16*>(reinterpret_cast<u8*>(ViewBuffer) + ViewRowTable[yo]) + xo;
}

static inline u32 Spread(u32 colour)
{
    return (colour | colour << 16) & SPREAD_MASK;
}

static inline u16 Gather(u32 spread)
{
    return static_cast<u16>(spread | spread >> 16);
}

// Levels 0 and 32 give the colours with their top bit cleared, as the
// table does.
static inline u16 BlendLevel(u32 level, u32 background, u32 sprite)
{
    u32 sum = Spread(background) * (PS_MAX_LEVEL - level) + Spread(sprite) * level;
    return Gather(sum >> 5 & SPREAD_MASK);
}

// A mixed element: level 32 copies the colour and level 0 keeps the
// background, both as they are, top bit included.
static inline u16 MixPixel(const u8* element, u16 background, const u16* palette, u32 shift)
{
    u32 level = (element[1] & SPRITE_FADE_MASK) >> shift;
    u16 sprite = palette[element[0]];
    u16 mixed = BlendLevel(level, background, sprite);
    mixed = level == PS_MAX_LEVEL ? sprite : mixed;
    return level == 0 ? background : mixed;
}

// Faded, a level used up keeps the background; any other goes through the
// blend, so even level 32 loses the colour's top bit.
static inline u16 MixOpacPixel(const u8* element, u16 background, const u16* palette,
                               i32 opacity)
{
    i32 level = static_cast<i32>(element[1] & SPRITE_FADE_MASK) - opacity;
    u16 mixed = BlendLevel(level > 0 ? static_cast<u32>(level) : 0, background, palette[element[0]]);
    return level > 0 ? mixed : background;
}

struct OpacityShare {
    i32 lastOpacity;
    u32 k;
    u32 shift;   // m = 1 << shift
};

// The sprite's share k/m by band of opacity: 15/16, 7/8, 3/4, 1/2, 1/4, 1/8.
static const OpacityShare OpacityShares[] = {
    {3, 15, 4}, {7, 7, 3}, {13, 3, 2}, {19, 1, 1}, {24, 1, 2}, {31, 1, 3},
};

static const OpacityShare& ShareOf(i32 opacity)
{
    const OpacityShare* share = OpacityShares;
    while (opacity > share->lastOpacity)
        ++share;
    return *share;
}

// Every channel of both colours has its lowest bit set first; 16 x 31 fits
// a spread channel with room to spare.
static inline u16 SharePixel(const OpacityShare& share, u16 background, u16 sprite)
{
    u32 rest = (1u << share.shift) - share.k;
    u32 sum = Spread(sprite | FADE_LOW_BITS) * share.k + Spread(background | FADE_LOW_BITS) * rest;
    return Gather(sum >> share.shift & SPREAD_MASK);
}

#if defined(__SSE2__)

static inline __m128i Splat(i32 value)
{
    return _mm_set1_epi16(static_cast<i16>(value));
}

static inline __m128i Load(const void* at)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

static inline void Store(void* at, __m128i value)
{
    _mm_storeu_si128(static_cast<__m128i*>(at), value);
}

static inline __m128i Select(__m128i mask, __m128i whenSet, __m128i otherwise)
{
    return _mm_or_si128(_mm_and_si128(mask, whenSet), _mm_andnot_si128(mask, otherwise));
}

// Eight palette colours by index bytes STEP bytes apart.
template <int STEP>
static inline __m128i PaletteLanes(const u16* palette, const u8* index)
{
    auto colour = [&](int lane) { return static_cast<i16>(palette[index[lane * STEP]]); };
    return _mm_setr_epi16(colour(0), colour(1), colour(2), colour(3), colour(4), colour(5),
                          colour(6), colour(7));
}

static inline __m128i LevelLanes(__m128i elements)
{
    return _mm_and_si128(_mm_srli_epi16(elements, 8), Splat(SPRITE_FADE_MASK));
}

// A channel per lane, kept at bits 0-4 (blue) or 5-9 (green, and red
// shifted down) so that no weighed sum passes 15 bits: a weight of up to
// 32 times 31 x 32 still fits.
struct ChannelLanes {
    __m128i blue, green, red;
};

static inline ChannelLanes SplitLanes(__m128i colour)
{
    const __m128i low = Splat(0x001F), middle = Splat(0x03E0);
    return {_mm_and_si128(colour, low), _mm_and_si128(colour, middle),
            _mm_and_si128(_mm_srli_epi16(colour, 5), middle)};
}

static inline __m128i WeighLanes(__m128i a, __m128i weightA, __m128i b, __m128i weightB)
{
    return _mm_add_epi16(_mm_mullo_epi16(a, weightA), _mm_mullo_epi16(b, weightB));
}

static inline __m128i BlendLanes(__m128i background, __m128i sprite, __m128i level)
{
    const __m128i middle = Splat(0x03E0), high = Splat(0x7C00);
    __m128i inverse = _mm_sub_epi16(Splat(PS_MAX_LEVEL), level);
    ChannelLanes b = SplitLanes(background), s = SplitLanes(sprite);
    __m128i blue = _mm_srli_epi16(WeighLanes(b.blue, inverse, s.blue, level), 5);
    __m128i green =
        _mm_and_si128(_mm_srli_epi16(WeighLanes(b.green, inverse, s.green, level), 5), middle);
    __m128i red = _mm_and_si128(WeighLanes(b.red, inverse, s.red, level), high);
    return _mm_or_si128(_mm_or_si128(blue, green), red);
}

static inline __m128i ShareLanes(const OpacityShare& share, __m128i background, __m128i sprite)
{
    const __m128i middle = Splat(0x03E0), lowBits = Splat(FADE_LOW_BITS);
    const __m128i k = Splat(static_cast<i32>(share.k));
    const __m128i rest = Splat(static_cast<i32>((1u << share.shift) - share.k));
    const __m128i shift = _mm_cvtsi32_si128(static_cast<i32>(share.shift));
    ChannelLanes s = SplitLanes(_mm_or_si128(sprite, lowBits));
    ChannelLanes b = SplitLanes(_mm_or_si128(background, lowBits));
    __m128i blue = _mm_srl_epi16(WeighLanes(s.blue, k, b.blue, rest), shift);
    __m128i green = _mm_and_si128(_mm_srl_epi16(WeighLanes(s.green, k, b.green, rest), shift), middle);
    __m128i red = _mm_and_si128(_mm_srl_epi16(WeighLanes(s.red, k, b.red, rest), shift), middle);
    return _mm_or_si128(_mm_or_si128(blue, green), _mm_slli_epi16(red, 5));
}

// The first bytes (4 to 14) of elements as a vector, the bytes after them
// zero. Reads nothing past them, but may read the four bytes before them:
// in a run stream that is the run's header.
static inline __m128i ShortElements(const u8* elements, i32 bytes)
{
    __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(elements + bytes - 8));
    if (bytes <= 8)
        return _mm_srl_epi64(high, _mm_cvtsi32_si128(8 * (8 - bytes)));
    __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(elements));
    return _mm_unpacklo_epi64(low, _mm_srl_epi64(high, _mm_cvtsi32_si128(8 * (16 - bytes))));
}

static const u16 FirstLanes[2 * LANES] = {
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0,
};

#endif

// The blend rules of the faded and mixed runs. Pixel(elements, background)
// gives one new pixel; with SSE2, Lanes(elements, eight backgrounds) gives
// eight.
struct MixRule {
    static constexpr i32 ELEMENT_BYTES = 2;
    const u16* palette;
    u32 shift = 0;   // the target's mixShift

    u16 Pixel(const u8* element, u16 background) const
    {
        return MixPixel(element, background, palette, shift);
    }
#if defined(__SSE2__)
    __m128i Lanes(const u8* elements, __m128i background) const
    {
        __m128i level = _mm_srl_epi16(LevelLanes(Load(elements)),
                                      _mm_cvtsi32_si128(static_cast<i32>(shift)));
        __m128i sprite = PaletteLanes<2>(palette, elements);
        __m128i mixed = BlendLanes(background, sprite, level);
        mixed = Select(_mm_cmpeq_epi16(level, Splat(PS_MAX_LEVEL)), sprite, mixed);
        return Select(_mm_cmpeq_epi16(level, _mm_setzero_si128()), background, mixed);
    }
#endif
};

struct MixOpacRule {
    static constexpr i32 ELEMENT_BYTES = 2;
    const u16* palette;
    i32 opacity;   // 0..32

    u16 Pixel(const u8* element, u16 background) const
    {
        return MixOpacPixel(element, background, palette, opacity);
    }
#if defined(__SSE2__)
    __m128i Lanes(const u8* elements, __m128i background) const
    {
        __m128i level = _mm_subs_epu16(LevelLanes(Load(elements)), Splat(opacity));
        __m128i mixed = BlendLanes(background, PaletteLanes<2>(palette, elements), level);
        return Select(_mm_cmpeq_epi16(level, _mm_setzero_si128()), background, mixed);
    }
#endif
};

struct ShareRule {
    static constexpr i32 ELEMENT_BYTES = 1;
    const u16* palette;
    OpacityShare share;

    u16 Pixel(const u8* index, u16 background) const
    {
        return SharePixel(share, background, palette[*index]);
    }
#if defined(__SSE2__)
    __m128i Lanes(const u8* indexes, __m128i background) const
    {
        return ShareLanes(share, background, PaletteLanes<1>(palette, indexes));
    }
#endif
};

// Where a run's elements come from: any array (the blitters' callers), or
// a run stream, whose run header lies before them and may be read.
enum RunSource { ANY_ELEMENTS, STREAM_ELEMENTS };

// One run through a blend rule into row pixels from column x. Runs of
// eight or more go eight at a time; their last eight are computed from the
// background before anything is stored, so the pixels they share with the
// group before them are written twice with the same values. Shorter runs
// from a stream go as one group of eight when the row has room for it (room:
// the pixels of the row's storage from out on): the lanes past the run are
// written back as they were.
template <RunSource SOURCE, class Rule>
static inline void BlendRun(u16* out, [[maybe_unused]] i32 room, i32 count, const u8* elements,
                            const Rule& rule)
{
    constexpr i32 BYTES = Rule::ELEMENT_BYTES;
#if defined(__SSE2__)
    if (count >= LANES) {
        i32 last = count - LANES;
        __m128i tail = rule.Lanes(elements + last * BYTES, Load(out + last));
        for (i32 i = 0; i < last; i += LANES)
            Store(out + i, rule.Lanes(elements + i * BYTES, Load(out + i)));
        Store(out + last, tail);
        return;
    }
    if (SOURCE == STREAM_ELEMENTS && count * BYTES >= 4 && room >= LANES) {
        alignas(16) u8 lanes[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), ShortElements(elements, count * BYTES));
        __m128i background = Load(out);
        __m128i mixed = rule.Lanes(lanes, background);
        Store(out, Select(Load(FirstLanes + LANES - count), mixed, background));
        return;
    }
#endif
    for (i32 i = 0; i < count; ++i)
        out[i] = rule.Pixel(elements + i * BYTES, out[i]);
}

// A full run copies, so its last eight may simply be written again.
static inline void CopyRun(u16* out, i32 count, const u16* palette, const u8* indexes)
{
#if defined(__SSE2__)
    if (count >= LANES) {
        i32 last = count - LANES;
        for (i32 i = 0; i < last; i += LANES)
            Store(out + i, PaletteLanes<1>(palette, indexes + i));
        Store(out + last, PaletteLanes<1>(palette, indexes + last));
        return;
    }
#endif
    for (i32 i = 0; i < count; ++i)
        out[i] = palette[indexes[i]];
}

// A negative opacity would raise levels past 32; from 32 on every level
// is used up.
static inline i32 MixOpacity(i32 opacity)
{
    return opacity < 0 ? 0 : opacity > PSLISTE_MAX_OPACITY ? PSLISTE_MAX_OPACITY : opacity;
}

void PSFullDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas)
{
    CopyRun(ViewRow(xo, yo), lendata, palette, datas);
}

void PSMixDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas)
{
    BlendRun<ANY_ELEMENTS>(ViewRow(xo, yo), VIEW_BUFFER_WIDTH - xo, lendata, datas,
                           MixRule{palette});
}

void PSFullOpacDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas,
                       i32 opacity)
{
    if (opacity < PSLISTE_MAX_OPACITY)
        BlendRun<ANY_ELEMENTS>(ViewRow(xo, yo), VIEW_BUFFER_WIDTH - xo, lendata, datas,
                               ShareRule{palette, ShareOf(opacity)});
}

void PSMixOpacDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas,
                      i32 opacity)
{
    BlendRun<ANY_ELEMENTS>(ViewRow(xo, yo), VIEW_BUFFER_WIDTH - xo, lendata, datas,
                           MixOpacRule{palette, MixOpacity(opacity)});
}

// Keeps the part of a run inside the target's clip box; false when none is.
static bool ClipRun(const RunTarget& target, i32* xo, i32 yo, i32* count, i32* skipped)
{
    *skipped = 0;
    if (!TargetUsable(target) || yo < 0 || yo >= target.height || *count <= 0)
        return false;
    i64 left = *xo, right = static_cast<i64>(*xo) + *count;
    if (right > target.width)
        right = target.width;
    if (left < 0) {
        *skipped = static_cast<i32>(-left);
        left = 0;
    }
    if (right <= left)
        return false;
    *xo = static_cast<i32>(left);
    *count = static_cast<i32>(right - left);
    return true;
}

void PSFullDisplayTo(const RunTarget& target, i32 xo, i32 yo, i32 lendata, const u16* palette,
                     const u8* datas)
{
    i32 skipped;
    if (ClipRun(target, &xo, yo, &lendata, &skipped))
        CopyRun(TargetRow(target, xo, yo), lendata, palette, datas + skipped);
}

void PSMixDisplayTo(const RunTarget& target, i32 xo, i32 yo, i32 lendata, const u16* palette,
                    const u8* datas)
{
    i32 skipped;
    if (ClipRun(target, &xo, yo, &lendata, &skipped))
        BlendRun<ANY_ELEMENTS>(TargetRow(target, xo, yo), target.pitch - xo, lendata,
                               datas + 2 * skipped,
                               MixRule{palette, static_cast<u32>(target.mixShift)});
}

// ---------------------------------------------------------------------------
// The run stream

static u16 ControlAt(const u8* data, u32 position)
{
    return static_cast<u16>(data[position] | data[position + 1] << 8);
}

static u32 RunBytes(u16 control, u32 count)
{
    return PS_RUN_HEADER_SIZE + ((control & PS_FULL) ? count : 2 * count);
}

// Every record is tested against the data size before it is read, and every
// run against the frame's width, so that no stream, checked or not, takes the
// decoder past its data or a run past its frame: a cheap test per record
// instead of a walk of the whole stream per draw.
static bool Holds(u32 size, u32 position, u32 bytes)
{
    return position <= size && bytes <= size - position;
}

struct RunRecord {
    u32 count;
    u32 column;
    u32 bytes;   // the whole record
};

// False when the run record at position does not lie inside the data or
// its run not inside the frame's width.
static inline bool ReadRun(const AnmFrame& frame, u32 position, u16 control, RunRecord* run)
{
    if (!Holds(frame.dataSize, position, PS_RUN_HEADER_SIZE))
        return false;
    run->count = frame.data[position + 2];
    run->column = frame.data[position + 3];
    run->bytes = RunBytes(control, run->count);
    return Holds(frame.dataSize, position, run->bytes) && run->column + run->count <= frame.width;
}

// ---------------------------------------------------------------------------
// Drawing one entry

struct SpriteDraw {
    const RunTarget* target;
    const u16* palette;
    u32 pickValue;
    i32 opacity;          // faded: 0..31
    OpacityShare share;   // faded: the share of full runs
};

// The pieces of a row that touch are painted into the pick spans as one:
// the spans read the same as painted piece by piece, and the pool gives out
// one span where it would give out one per run.
struct PickRun {
    i32 x, y, length;
};

static inline void FlushPick(PickRun* run, u32 value)
{
    if (run->length > 0)
        SsListe_Paint(run->x, run->y, run->length, value);
    run->length = 0;
}

static inline void AddPick(PickRun* run, i32 x, i32 y, i32 length, u32 value)
{
    if (run->length > 0 && run->y == y && run->x + run->length == x) {
        run->length += length;
        return;
    }
    FlushPick(run, value);
    *run = {x, y, length};
}

template <bool FADED, bool PICK>
static inline void DrawPiece(const SpriteDraw& draw, u16 control, i32 x, i32 y, i32 count,
                             const u8* elements, PickRun* pick)
{
    const RunTarget& target = *draw.target;
    u16* out = TargetRow(target, x, y);
    i32 room = target.pitch - x;
    bool full = (control & PS_FULL) != 0;
    if (!FADED && full)
        CopyRun(out, count, draw.palette, elements);
    else if (!FADED)
        BlendRun<STREAM_ELEMENTS>(out, room, count, elements,
                                  MixRule{draw.palette, static_cast<u32>(target.mixShift)});
    else if (full)
        BlendRun<STREAM_ELEMENTS>(out, room, count, elements, ShareRule{draw.palette, draw.share});
    else
        BlendRun<STREAM_ELEMENTS>(out, room, count, elements,
                                  MixOpacRule{draw.palette, draw.opacity});
    if (PICK)
        AddPick(pick, x, y, count, draw.pickValue);
}

// Steps over skip records to the next run record; false when the frame's
// rows or its data have ended.
static inline bool NextRunRecord(const AnmFrame& frame, u32* position, u64* row, u16* control)
{
    while (*row < frame.height) {
        if (!Holds(frame.dataSize, *position, 2))
            return false;
        *control = ControlAt(frame.data, *position);
        if (!(*control & PS_SKIP))
            return true;
        *row += *control & PS_LOW_BITS;
        *position += 2;
    }
    return false;
}

// Moves past a run; false when it ended the picture.
static inline bool StepPastRun(u16 control, u32 runBytes, u32* position, u64* row)
{
    *position += runBytes;
    if (control & PS_ROW_END) {
        ++*row;
        if (control & PS_PICTURE_END)
            return false;
    }
    return true;
}

// The frame lies wholly inside the buffer: every run is drawn where it is.
template <bool FADED, bool PICK>
static void DecodeInside(const SpriteDraw& draw, const AnmFrame& frame, i32 x, i32 y)
{
    u32 position = 0;
    u64 row = 0;
    u16 control = 0;
    PickRun pick = {0, 0, 0};
    while (NextRunRecord(frame, &position, &row, &control)) {
        RunRecord run;
        if (!ReadRun(frame, position, control, &run))
            break;
        if (run.count > 0)
            DrawPiece<FADED, PICK>(draw, control, x + static_cast<i32>(run.column),
                                   y + static_cast<i32>(row), static_cast<i32>(run.count),
                                   frame.data + position + PS_RUN_HEADER_SIZE, &pick);
        if (!StepPastRun(control, run.bytes, &position, &row))
            break;
    }
    if (PICK)
        FlushPick(&pick, draw.pickValue);
}

// Clipping is per run: rows outside the target are jumped over whole, and
// each run keeps only its columns inside the target's width.
template <bool FADED, bool PICK>
static void DecodeClipped(const SpriteDraw& draw, const AnmFrame& frame, i32 x, i32 y)
{
    const u8* data = frame.data;
    const i64 width = draw.target->width, height = draw.target->height;
    u32 position = 0;
    u64 row = 0;
    u16 control = 0;
    PickRun pick = {0, 0, 0};
    while (NextRunRecord(frame, &position, &row, &control)) {
        i64 bufferRow = static_cast<i64>(y) + static_cast<i64>(row);
        if (bufferRow >= height)
            break;
        RunRecord run;
        if (!ReadRun(frame, position, control, &run))
            break;
        i64 left = static_cast<i64>(x) + run.column;
        bool rowAbove = bufferRow < 0;
        if (rowAbove || left >= width) {
            if (control & PS_PICTURE_END)
                break;
            position += control & PS_LOW_BITS;
            ++row;
            continue;
        }
        i64 right = left + run.count;
        if (right > 0) {
            i32 skipped = left < 0 ? static_cast<i32>(-left) : 0;
            i64 end = right < width ? right : width;
            i32 visible = static_cast<i32>(end - left) - skipped;
            u32 elementBytes = (control & PS_FULL) ? 1 : 2;
            DrawPiece<FADED, PICK>(draw, control, static_cast<i32>(left) + skipped,
                                   static_cast<i32>(bufferRow), visible,
                                   data + position + PS_RUN_HEADER_SIZE + skipped * elementBytes,
                                   &pick);
        }
        if (!StepPastRun(control, run.bytes, &position, &row))
            break;
    }
    if (PICK)
        FlushPick(&pick, draw.pickValue);
}

template <bool FADED, bool PICK>
static void Decode(const SpriteDraw& draw, const AnmFrame& frame, i32 x, i32 y, bool inside)
{
    if (inside)
        DecodeInside<FADED, PICK>(draw, frame, x, y);
    else
        DecodeClipped<FADED, PICK>(draw, frame, x, y);
}

static bool BoxTouches(const AnmFrame& frame, i64 x, i64 y, const RunTarget& target)
{
    return x + frame.width >= 1 && y + frame.height >= 1 && x < target.width && y < target.height;
}

static bool BoxInside(const AnmFrame& frame, i64 x, i64 y, const RunTarget& target)
{
    return x >= 0 && y >= 0 && x + frame.width <= target.width && y + frame.height <= target.height;
}

i32 PsListe_DrawFrameTo(AnmFrame* frame, const u16* palette, i32 x, i32 y,
                        const RunTarget& target)
{
    if (!frame || !palette || !TargetUsable(target) || !BoxTouches(*frame, x, y, target))
        return 0;
    if (!Anm_FrameRunsValid(frame))
        return 1;
    SpriteDraw draw = {&target, palette, 0, 0, ShareOf(0)};
    Decode<false, false>(draw, *frame, x, y, BoxInside(*frame, x, y, target));
    return 1;
}

static i32 DrawEntry(DisplayEntry* entry, i32 world, bool faded, bool paintPick, i32 opacity)
{
    if (!entry || !entry->frame || !entry->palette || !entry->pos)
        return 0;
    const AnmFrame& frame = *entry->frame;
    SpritePos* pos = entry->pos;
    i64 x, y;
    if (world) {
        x = static_cast<i64>(pos->x) - static_cast<i64>(ViewState.scrollX) * 32 - frame.hotX;
        y = static_cast<i64>(pos->y) - static_cast<i64>(ViewState.scrollY) * 32 - frame.hotY;
    } else {
        x = static_cast<i64>(pos->x) - frame.hotX + ViewState.offsetX;
        y = static_cast<i64>(pos->y) - frame.hotY + ViewState.offsetY;
    }
    RunTarget target = ViewTarget();
    if (!BoxTouches(frame, x, y, target)) {
        pos->pick &= ~SPRITE_DRAWN;
        return 0;
    }
    // From here the sprite counts as drawn, whether or not its picture shows
    // anything: a fully faded one, or one whose stream is unusable, still
    // lies inside the view.
    pos->pick |= SPRITE_DRAWN;
    if (!ViewBuffer || (faded && opacity >= PSLISTE_MAX_OPACITY))
        return 1;
    if (!Anm_FrameRunsValid(entry->frame))
        return 1;
    SpriteDraw draw = {&target, entry->palette, pos->pick, opacity, ShareOf(faded ? opacity : 0)};
    bool inside = BoxInside(frame, x, y, target);
    i32 left = static_cast<i32>(x), top = static_cast<i32>(y);
    if (faded)
        Decode<true, true>(draw, frame, left, top, inside);
    else if (paintPick)
        Decode<false, true>(draw, frame, left, top, inside);
    else
        Decode<false, false>(draw, frame, left, top, inside);
    return 1;
}

i32 PsListe_Draw(DisplayEntry* entry, i32 world, i32 pick)
{
    return DrawEntry(entry, world, false, pick != 0, 0);
}

i32 PsListe_DrawFaded(DisplayEntry* entry, i32 opacity, i32 world)
{
    if (opacity < 0)
        opacity = 0;
    return DrawEntry(entry, world, true, true, opacity);
}
