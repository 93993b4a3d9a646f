// Field-by-field copies of records into the saved-game form: each field's
// bytes one after the other, without the padding the record has in memory.
#pragma once

#include <cstring>

#include "platform/systypes.h"

struct PackCursor {
    u8* at;
    template <class T> PackCursor& operator()(const T& field)
    {
        std::memcpy(at, &field, sizeof field);
        at += sizeof field;
        return *this;
    }
};

struct UnpackCursor {
    const u8* at;
    template <class T> UnpackCursor& operator()(T& field)
    {
        std::memcpy(&field, at, sizeof field);
        at += sizeof field;
        return *this;
    }
};
