// libFuzzer entry: the first byte (signed) is the frames-per-sequence of the
// split, the other bytes an ANM file image. Every frame that keeps
// its picture is then walked the way the unclipped sprite blitters walk it,
// and every record read and pixel written is checked against the data size
// and the frame's size, so a stream the loader let through that could
// overrun a blitter stops the run.
#include <cstddef>
#include <cstdint>

#include "engine/anm.h"
#include "engine/app.h"

static void WalkLikeTheBlitters(const AnmFrame* frame)
{
    const u8* at = frame->data;
    const u8* end = frame->data + frame->dataSize;
    for (u32 row = 0; row < frame->height;) {
        if (end - at < 2)
            __builtin_trap();
        u16 control = static_cast<u16>(at[0] | at[1] << 8);
        if (control & PS_SKIP) {
            row += control & PS_LOW_BITS;
            at += 2;
            continue;
        }
        u32 count = at[2];
        u32 column = at[3];
        u32 length = PS_RUN_HEADER_SIZE + ((control & PS_FULL) ? count : 2 * count);
        if (static_cast<u32>(end - at) < length || column + count > frame->width)
            __builtin_trap();
        volatile u8 last = count ? at[length - 1] : 0;
        (void)last;
        at += length;
        if (control & PS_ROW_END) {
            ++row;
            if (control & PS_PICTURE_END)
                break;
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    SilentErrors = 1;
    i32 framesPerSequence = static_cast<int8_t>(data[0]);
    AnmFrame* first = Anm_LoadImage(data + 1, static_cast<u32>(size - 1), "fuzz.anm");
    if (!first)
        return 0;
    u32 count = 0;
    for (AnmFrame* frame = first; frame; frame = frame->next, ++count) {
        if ((frame->data == nullptr) != (frame->dataSize == 0))
            __builtin_trap();
        if (frame->data)
            WalkLikeTheBlitters(frame);
    }
    AnmSequence* sequences = Anm_SplitSequences(first, framesPerSequence);
    // An accepted split cuts every frame into sequences of the asked length.
    u32 split = 0;
    for (AnmSequence* sequence = sequences; sequence; sequence = sequence->next) {
        i32 length = 0;
        for (AnmFrame* frame = sequence->first; frame; frame = frame->next)
            ++length;
        if (length != framesPerSequence)
            __builtin_trap();
        split += static_cast<u32>(length);
    }
    if (sequences && split != count)
        __builtin_trap();
    if (sequences)
        Anm_FreeSequences(&sequences);
    else
        Anm_Free(&first);
    return 0;
}
