/*
 * Builds synthetic sound data: three banks of short tones, five music tracks and five videos with
 * flat-colour frames over a tone. PlanOf gives a bank its ids, kind and base pitch. SoundSet_Bank
 * turns each id into one to four variants that rotate through Formats, each sounding the pitch
 * from SoundSet_ToneHz. SoundSet_Generate writes the banks, tracks and videos, folding every
 * result into one flag so a failure does not stop the later files.
 */
#include "tools/soundset.h"

#include <cstdio>

#include "tools/mediawriter.h"

namespace {

// The formats the banks cycle through.
struct FormatSpec {
    // format uses the codes of BankVariant, 0 PCM and 4 IMA ADPCM; blockSize matters only for
    // ADPCM and is 0 for the PCM rows.
    int channels, bits, rate, format, blockSize;
};
const FormatSpec Formats[] = {
    {1, 8, 11025, 0, 0},    {1, 16, 22050, 0, 0},   {2, 16, 22050, 0, 0},
    {1, 16, 44100, 0, 0},   {2, 16, 44100, 0, 0},   {1, 16, 22050, 4, 256},
    {2, 16, 22050, 4, 512}, {1, 16, 44100, 4, 1024},
};
const int FormatCount = sizeof Formats / sizeof Formats[0];
// Each variant lasts this long: 2205 frames at 22050 Hz.
const int VariantMs = 100;

struct BankPlan {
    char letter;
    std::vector<uint32_t> ids;
    uint16_t kind;
    double baseHz;
};

uint32_t Id(int a, int b, int c)
{
    // Places a above bit 16, b in bits 8 to 15 and c in the low byte: Id(9, 14, 0) is 0x090E00.
    return static_cast<uint32_t>((a << 16) | (b << 8) | c);
}

BankPlan PlanOf(char bank)
{
    BankPlan plan = {bank, {}, 0, 300.0};
    // Bank B holds 110 ids for a 0 to 9 and b 0 to 10, then five more under a = 9, so 115 in all.
    if (bank == 'B') {
        for (int a = 0; a <= 9; ++a)
            for (int b = 0; b <= 10; ++b)
                plan.ids.push_back(Id(a, b, 0));
        for (int b = 11; b <= 13; ++b)   // the boarding battle's shot, landing and clash
            plan.ids.push_back(Id(9, b, 0));
        // The men's answers: to a move order, and to being picked out.
        for (int b = 14; b <= 15; ++b)
            plan.ids.push_back(Id(9, b, 0));
    } else if (bank == 'A') {
        // Bank A holds 60 ids plus four boarding calls, so 64 in all.
        plan.baseHz = 500.0;
        for (int a = 0; a <= 9; ++a)
            for (int b = 0; b <= 5; ++b)
                plan.ids.push_back(Id(a, b, 0));
        for (int b = 6; b <= 9; ++b)   // the boarding battle's calls
            plan.ids.push_back(Id(3, b, 0));
    } else {
        // Any letter but 'A' or 'B' lands here, so 'N' and every other letter get this plan: kind
        // 256 and 44 ids.
        plan.baseHz = 700.0;
        plan.kind = 256;
        for (int n = 0; n <= 15; ++n)
            plan.ids.push_back(Id(8, n, 0));
        plan.ids.push_back(Id(8, 38, 0));   // a boat of another nation sunk by the player
        // The boarding announcements.
        for (int n : {31, 32, 33, 35, 43, 47, 59})
            plan.ids.push_back(Id(8, n, 0));
        plan.ids.push_back(Id(8, 34, 0));   // a ship launched or bought
        // The alerts: supplies needed, towns attacked, buildings lost, boats
        // under fire.
        for (int n : {19, 22, 23, 24, 25, 61, 62, 63, 64, 65, 72, 73})
            plan.ids.push_back(Id(8, n, 0));
        // A first sight of a town not the player's: a lair, a trading port,
        // or a town by its owner.
        for (int n : {42, 45, 54, 55, 56, 57, 58})
            plan.ids.push_back(Id(8, n, 0));
    }
    return plan;
}

}  // namespace

double SoundSet_ToneHz(char bank, size_t entryIndex, size_t variantIndex)
{
    // Within one bank no two variants share a pitch. That would need 7 times an entry gap to equal
    // 211 times a variant gap, which means entries 211 apart, more than any bank holds. Bank A
    // entry 2, variant 1: 500 + 14 + 211 = 725 Hz.
    return PlanOf(bank).baseHz + 7.0 * entryIndex + 211.0 * variantIndex;
}

std::vector<BankEntry> SoundSet_Bank(char bank)
{
    BankPlan plan = PlanOf(bank);
    std::vector<BankEntry> entries;
    for (size_t i = 0; i < plan.ids.size(); ++i) {
        BankEntry entry;
        entry.id = plan.ids[i];
        entry.kind = plan.kind;
        // Entries 0, 1, 2 and 3 get 1, 2, 3 and 4 variants; entry 4 starts again at 1.
        size_t count = 1 + i % 4;
        for (size_t v = 0; v < count; ++v) {
            // Offsetting by both i and v rotates the formats so that neighbouring entries start on
            // different ones. Entry 5, variant 2 takes Formats[7]: 44100 Hz mono ADPCM in
            // 1024-byte blocks.
            const FormatSpec& format = Formats[(i + v) % FormatCount];
            BankVariant variant;
            variant.channels = format.channels;
            variant.bits = format.bits;
            variant.rate = format.rate;
            variant.format = format.format;
            variant.blockSize = format.blockSize;
            // Every third (i + v) gets 200; the rest get 0, which BankVariant reads as 256.
            variant.volume = (i + v) % 3 == 0 ? 200 : 0;
            variant.samples = MediaWriter_Tone(SoundSet_ToneHz(bank, i, v), format.rate,
                                               format.rate * VariantMs / 1000, format.channels);
            entry.variants.push_back(variant);
        }
        entries.push_back(entry);
    }
    return entries;
}

double SoundSet_TrackHz(int track)
{
    // Track 2 sounds at 220 Hz and track 6 at 660 Hz.
    return 110.0 * track;
}

int SoundSet_TrackMs(int track)
{
    return track <= 3 ? 4000 : 2000;
}

const VideoFile SoundSetVideos[5] = {
    {"INTRO\\QUARLEND.AVI", 0x2040C0, 0xC04020, 440.0, 3},
    {"INTRO\\ZIZEZEDO.AVI", 0x30A050, 0xF0F0F0, 660.0, 3},
    {"INTRO\\CRED_FR.AVI", 0xA0A020, 0x202020, 550.0, 5},
    {"INTRO\\Extro_fr.avi", 0x802080, 0x208080, 770.0, 5},
    {"DATA\\MENU1\\BUROAN00.AVI", 0x806040, 0x406080, 330.0, 5},
};

bool SoundSet_Generate(const std::string& root)
{
    bool ok = SoundWriter_Write(root, "SOUND\\B", SoundSet_Bank('B'));
    ok &= SoundWriter_Write(root, "SOUND\\ENG\\A", SoundSet_Bank('A'));
    ok &= SoundWriter_Write(root, "SOUND\\ENG\\N", SoundSet_Bank('N'));
    for (int track = 2; track <= 6; ++track) {
        // Track 2's 4000 ms at 44100 Hz is 176400 stereo frames.
        int frames = 44100 * SoundSet_TrackMs(track) / 1000;
        char name[32];
        std::snprintf(name, sizeof name, "MUSIC\\Track%02d.wav", track);
        ok &= DataSet_WriteFile(root, name,
                                MediaWriter_Wav(MediaWriter_Tone(SoundSet_TrackHz(track), 44100, frames, 2),
                                                2, 44100));
    }
    for (const VideoFile& video : SoundSetVideos) {
        AviClip clip;
        clip.frameColours.assign(video.frames, video.colour);
        // Every video has at least three frames, so index 0 exists; it takes the contrasting
        // colour.
        clip.frameColours[0] = video.firstColour;
        // The tone lasts as long as the frames do at the clip's frame rate: frames /
        // framesPerSecond seconds of soundRate samples.
        clip.sound = MediaWriter_Tone(video.toneHz, clip.soundRate,
                                      clip.soundRate * video.frames / clip.framesPerSecond, 1);
        ok &= DataSet_WriteFile(root, video.path, MediaWriter_Avi(clip));
    }
    return ok;
}
