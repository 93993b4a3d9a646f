// Pick spans: while the sprites of a frame are drawn, every run that reaches
// the view buffer is also painted with its owner's PickId into per-row
// spans that partition each buffer row, so the next frame finds the object
// under the mouse without testing sprite shapes.
#pragma once

#include "platform/systypes.h"

// Kind in bits 16-23, index in bits 0-15; 0 means nothing.
typedef u32 PickId;

enum : u32 {
    PICK_KIND_SHIFT = 16,
    PICK_BOAT = 0x01,
    PICK_BUILDING = 0x02,
    PICK_PANEL = 0x0C,
    PICK_ALERT = 0x0D,
    PICK_MINIMAP = 0x0E,
    PICK_EFFECT = 0x0F,
    PICK_ENGAGEMENT = 0x10,
    PICK_MESSAGE_WINDOW = 0x20,
    PICK_VALUE_MASK = 0xFFFFFF,   // the drawn bit above it is not part of the id
};

enum : u32 { ERR_SSLISTE_POOL = 0x10050001 };
enum : i32 { SPAN_POOL_SIZE = 42000, SPAN_ROWS = 640, SPAN_ROW_WIDTH = 640 };

struct PickSpan {
    u32 start;    // buffer offset: row x 640 + column of its first pixel
    u32 length;
    u32 value;    // the pick word painted there; 0 nothing
    i32 next;     // next span of the row; -1 after the last row's last span
};
static_assert(sizeof(PickSpan) == 16);

// Row r's chain begins at span r.
extern PickSpan* SpanPool;
extern i32 SpanLastUsed;

void SsListe_Create();
void SsListe_Free();
void SsListe_Reset();
// Buffer pixels x .. x + length - 1 of row y take value.
void SsListe_Paint(i32 x, i32 y, i32 length, u32 value);
// Gives the part [start, start + length) of the span the value: 1, or 0
// with nothing changed when the part is empty or does not lie inside the
// span, or when the pool has no span left for the split.
i32 SsListe_SplitSpan(i32 span, u32 start, u32 length, u32 value);
// The PickId under point (x, y) of the shown view.
PickId SsListe_Pick(i32 x, i32 y);
// The raw value painted at a buffer pixel (0 without a pool).
u32 SsListe_ValueAt(i32 x, i32 y);
