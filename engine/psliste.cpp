#include "engine/psliste.h"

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

static u16* ViewRow(i32 xo, i32 yo)
{
    return reinterpret_cast<u16*>(reinterpret_cast<u8*>(ViewBuffer) + ViewRowTable[yo]) + xo;
}

static u16 Channels(u32 red, u32 green, u32 blue)
{
    return static_cast<u16>(red << 10 | green << 5 | blue);
}

static u16 Blend(u32 level, u16 background, u16 sprite)
{
    const u8* table = BlendTable + level * BLEND_LEVEL_BYTES;
    return Channels(table[(background >> 10 & 31) * 32 + (sprite >> 10 & 31)],
                    table[(background >> 5 & 31) * 32 + (sprite >> 5 & 31)],
                    table[(background & 31) * 32 + (sprite & 31)]);
}

void PSFullDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas)
{
    u16* out = ViewRow(xo, yo);
    for (i32 i = 0; i < lendata; ++i)
        out[i] = palette[datas[i]];
}

void PSMixDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas)
{
    u16* out = ViewRow(xo, yo);
    for (i32 i = 0; i < lendata; ++i) {
        u32 level = datas[2 * i + 1] & SPRITE_FADE_MASK;
        if (level == PS_MAX_LEVEL)
            out[i] = palette[datas[2 * i]];
        else if (level != 0)
            out[i] = Blend(level, out[i], palette[datas[2 * i]]);
    }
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

void PSFullOpacDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas,
                       i32 opacity)
{
    if (opacity >= PSLISTE_MAX_OPACITY)
        return;
    const OpacityShare* share = OpacityShares;
    while (opacity > share->lastOpacity)
        ++share;
    const u32 k = share->k;
    const u32 rest = (1u << share->shift) - k;
    const u32 shift = share->shift;
    u16* out = ViewRow(xo, yo);
    for (i32 i = 0; i < lendata; ++i) {
        u32 sprite = palette[datas[i]] | 0x0421u;
        u32 background = out[i] | 0x0421u;
        // Each channel (k x sprite + (m - k) x background) / m; no channel
        // carries into the next, as 15 x 31 + 1 x 31 fits in 9 bits.
        u32 red = (k * (sprite >> 10 & 31) + rest * (background >> 10 & 31)) >> shift;
        u32 green = (k * (sprite >> 5 & 31) + rest * (background >> 5 & 31)) >> shift;
        u32 blue = (k * (sprite & 31) + rest * (background & 31)) >> shift;
        out[i] = Channels(red, green, blue);
    }
}

void PSMixOpacDisplay(i32 xo, i32 yo, i32 lendata, const u16* palette, const u8* datas,
                      i32 opacity)
{
    // A negative opacity would raise levels past the blend table.
    if (opacity < 0)
        opacity = 0;
    u16* out = ViewRow(xo, yo);
    for (i32 i = 0; i < lendata; ++i) {
        i32 level = static_cast<i32>(datas[2 * i + 1] & SPRITE_FADE_MASK) - opacity;
        if (level > 0)
            out[i] = Blend(static_cast<u32>(level), out[i], palette[datas[2 * i]]);
    }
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
static bool ReadRun(const AnmFrame& frame, u32 position, u16 control, RunRecord* run)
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
    const u16* palette;
    u32 pickValue;
    bool faded;
    bool paintPick;
    i32 opacity;
};

static void DrawPiece(const SpriteDraw& draw, u16 control, i32 x, i32 y, i32 count,
                      const u8* elements)
{
    bool full = (control & PS_FULL) != 0;
    if (!draw.faded && full)
        PSFullDisplay(x, y, count, draw.palette, elements);
    else if (!draw.faded)
        PSMixDisplay(x, y, count, draw.palette, elements);
    else if (full)
        PSFullOpacDisplay(x, y, count, draw.palette, elements, draw.opacity);
    else
        PSMixOpacDisplay(x, y, count, draw.palette, elements, draw.opacity);
    if (draw.paintPick)
        SsListe_Paint(x, y, count, draw.pickValue);
}

// Steps over skip records to the next run record; false when the frame's
// rows or its data have ended.
[[gnu::always_inline]] static inline bool NextRunRecord(const AnmFrame& frame, u32* position, u64* row, u16* control)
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
[[gnu::always_inline]] static inline bool StepPastRun(u16 control, u32 runBytes, u32* position, u64* row)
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
static void DecodeInside(const SpriteDraw& draw, const AnmFrame& frame, i32 x, i32 y)
{
    u32 position = 0;
    u64 row = 0;
    u16 control = 0;
    while (NextRunRecord(frame, &position, &row, &control)) {
        RunRecord run;
        if (!ReadRun(frame, position, control, &run))
            return;
        if (run.count > 0)
            DrawPiece(draw, control, x + static_cast<i32>(run.column), y + static_cast<i32>(row),
                      static_cast<i32>(run.count), frame.data + position + PS_RUN_HEADER_SIZE);
        if (!StepPastRun(control, run.bytes, &position, &row))
            return;
    }
}

// Clipping is per run: rows outside the buffer are jumped over whole, and
// each run keeps only its columns inside 0..639.
static void DecodeClipped(const SpriteDraw& draw, const AnmFrame& frame, i32 x, i32 y)
{
    const u8* data = frame.data;
    u32 position = 0;
    u64 row = 0;
    u16 control = 0;
    while (NextRunRecord(frame, &position, &row, &control)) {
        i64 bufferRow = static_cast<i64>(y) + static_cast<i64>(row);
        if (bufferRow >= VIEW_BUFFER_HEIGHT)
            return;
        RunRecord run;
        if (!ReadRun(frame, position, control, &run))
            return;
        i64 left = static_cast<i64>(x) + run.column;
        bool rowAbove = bufferRow < 0;
        if (rowAbove || left >= VIEW_BUFFER_WIDTH) {
            if (control & PS_PICTURE_END)
                return;
            position += control & PS_LOW_BITS;
            ++row;
            continue;
        }
        i64 right = left + run.count;
        if (right > 0) {
            i32 skipped = left < 0 ? static_cast<i32>(-left) : 0;
            i64 end = right < VIEW_BUFFER_WIDTH ? right : i64{VIEW_BUFFER_WIDTH};
            i32 visible = static_cast<i32>(end - left) - skipped;
            u32 elementBytes = (control & PS_FULL) ? 1 : 2;
            DrawPiece(draw, control, static_cast<i32>(left) + skipped, static_cast<i32>(bufferRow),
                      visible, data + position + PS_RUN_HEADER_SIZE + skipped * elementBytes);
        }
        if (!StepPastRun(control, run.bytes, &position, &row))
            return;
    }
}

static i32 DrawEntry(DisplayEntry* entry, i32 world, SpriteDraw draw)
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
    i64 width = frame.width;
    i64 height = frame.height;
    if (x + width < 1 || y + height < 1 || x >= VIEW_BUFFER_WIDTH || y >= VIEW_BUFFER_HEIGHT) {
        pos->pick &= ~SPRITE_DRAWN;
        return 0;
    }
    // From here the sprite counts as drawn, whether or not its picture shows
    // anything: a fully faded one, or one whose stream is unusable, still
    // lies inside the view.
    pos->pick |= SPRITE_DRAWN;
    if (!ViewBuffer || !BlendTable || (draw.faded && draw.opacity >= PSLISTE_MAX_OPACITY))
        return 1;
    if (!Anm_FrameRunsValid(entry->frame))
        return 1;
    draw.palette = entry->palette;
    draw.pickValue = pos->pick;
    bool inside = x >= 0 && y >= 0 && x + width <= VIEW_BUFFER_WIDTH &&
                  y + height <= VIEW_BUFFER_HEIGHT;
    if (inside)
        DecodeInside(draw, frame, static_cast<i32>(x), static_cast<i32>(y));
    else
        DecodeClipped(draw, frame, static_cast<i32>(x), static_cast<i32>(y));
    return 1;
}

i32 PsListe_Draw(DisplayEntry* entry, i32 world, i32 pick)
{
    return DrawEntry(entry, world, SpriteDraw{nullptr, 0, false, pick != 0, 0});
}

i32 PsListe_DrawFaded(DisplayEntry* entry, i32 opacity, i32 world)
{
    if (opacity < 0)
        opacity = 0;
    return DrawEntry(entry, world, SpriteDraw{nullptr, 0, true, true, opacity});
}
