// The sound banks, the music track files and the videos of the data set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundwriter.h"

// The entries of bank 'A', 'B' or 'N' as written.
std::vector<BankEntry> SoundSet_Bank(char bank);
// Every variant sounds its own tone: this many hertz.
double SoundSet_ToneHz(char bank, size_t entryIndex, size_t variantIndex);
// Music track n (2 .. 6): its tone and length.
double SoundSet_TrackHz(int track);
int SoundSet_TrackMs(int track);

struct VideoFile {
    const char* path;
    uint32_t colour;       // the flat colour of every frame but the first
    uint32_t firstColour;  // of the first frame
    double toneHz;
    int frames;            // at 10 frames a second
};
extern const VideoFile SoundSetVideos[5];

bool SoundSet_Generate(const std::string& root);
