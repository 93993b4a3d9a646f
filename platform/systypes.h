// Basic types shared by the platform layer and the game.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int8_t i8;
typedef uint8_t u8;
typedef int16_t i16;
typedef uint16_t u16;
typedef int32_t i32;
typedef uint32_t u32;
typedef int64_t i64;
typedef uint64_t u64;

// Opaque handles: small positive numbers, 0 means none.
typedef i32 SysInstance;
typedef i32 SysWindow;
typedef i32 SysCursor;
typedef i32 SysIcon;
typedef i32 SysBrush;

struct SysRect {
    i32 left, top, right, bottom;   // right and bottom exclusive
};
