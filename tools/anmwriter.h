// Writer of ANM animations: frames of sprite pictures in the run-length
// form the sprite blitters read (PsRunStream), and the encoder that makes
// that form from an indexed picture with a level per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dataset.h"

// Per-pixel level: clear (not drawn), full (the palette colour as it is),
// or a mixed level 1 to 32 (the sprite's weight in 32nds).
enum : uint8_t { ANM_PIXEL_CLEAR = 0, ANM_PIXEL_FULL = 255 };

struct AnmPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> index;   // palette index per pixel, rows top-down
    std::vector<uint8_t> level;   // ANM_PIXEL_CLEAR, 1..32 or ANM_PIXEL_FULL
};

enum AnmEncodeResult {
    ANM_ENCODED,
    ANM_BAD_PICTURE,     // sizes do not match, or a level outside the three kinds
    ANM_TOO_WIDE,        // a pixel at column 510 or beyond: no run can reach it
    ANM_ROW_TOO_LONG,    // a row over 4095 bytes: its distance field cannot hold it
};

// The run stream. Runs hold at most 255 pixels and start at a column below
// 256; pixels further right are reached by a mixed run that carries level 0
// over the clear pixels it spans.
AnmEncodeResult AnmWriter_EncodeRuns(const AnmPicture& picture, Bytes* out);

struct AnmWriterFrame {
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t hotX = 0;
    int16_t hotY = 0;
    uint16_t word24 = 0;   // 0 in a good frame
    uint16_t word26 = 3;   // 3 in a good frame
    Bytes data;            // the run stream
};

// A frame of the encoded picture; false when it cannot be encoded.
bool AnmWriter_Frame(const AnmPicture& picture, int hotX, int hotY, AnmWriterFrame* out);

// The file. Frame offsets count from the end of the offset table; with no
// offsets given the frames follow one another from offset 0. Gaps between
// frames placed by explicit offsets are zeros.
Bytes AnmWriter_File(const std::vector<AnmWriterFrame>& frames,
                     const std::vector<uint32_t>& offsets = {});

// The file of the pictures in order, every frame with the same hot spot;
// empty when a picture cannot be encoded.
Bytes AnmWriter_PicturesFile(const std::vector<AnmPicture>& pictures, int hotX, int hotY);
