/*
 * Splits a wake animation into 16 heading sequences and starts foam effects behind boats on the
 * frames they are due. Wake_Init reads the frequency and modulo from the boat types file, then
 * passes the loaded file to Wake_UseAnimation, which cuts the frame list into sequences. Wake_Free
 * joins the sequences again before freeing them. Wake_EmitAll walks the boat list, picks a
 * sequence by heading and a frame by wind speed factor, and does nothing while no sequences are
 * set.
 */
#include "sea/wake.h"

#include <cstdio>

#include "engine/anm.h"
#include "engine/app.h"
#include "engine/config.h"
#include "engine/ini.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "sea/boattab.h"
#include "sea/effect.h"
#include "sea/session.h"
#include "sea/wind.h"

// Both values stay at the default until Wake_Init reads the file; keys missing from the file keep
// it too.
WakeSettings WakeConfig = {WAKE_DEFAULT_SETTING, WAKE_DEFAULT_SETTING};

// The file's frames, and each sequence's first frame. The sequences are cut
// apart so that an effect ends at its sequence's end; the links cut are kept
// to join the frames again before they are freed.
static AnmFrame* WakeFrames = nullptr;
static AnmFrame* SequenceFirst[WAKE_SEQUENCES] = {};
static AnmFrame* CutLinks[WAKE_SEQUENCES] = {};

void Wake_UseAnimation(AnmFrame* frames)
{
    // An earlier animation is joined and freed first, so a second call replaces it.
    Wake_Free();
    WakeFrames = frames;
    i32 count = 0;
    for (AnmFrame* f = frames; f; f = f->next)
        ++count;
    // With fewer than 16 frames every sequence stays empty, which turns wakes off in Wake_EmitAll.
    if (count < WAKE_SEQUENCES)
        return;
    // With 35 frames, per is 2: sequences 0 to 14 get two frames each and sequence 15 gets the
    // last five.
    i32 per = count / WAKE_SEQUENCES;
    AnmFrame* f = frames;
    for (i32 s = 0; s < WAKE_SEQUENCES; ++s) {
        SequenceFirst[s] = f;
        for (i32 i = 1; i < per; ++i)
            f = f->next;
        AnmFrame* following = f->next;
        // The last sequence keeps any frames past 16 x per as its tail.
        if (s + 1 < WAKE_SEQUENCES) {
            CutLinks[s] = following;
            f->next = nullptr;
            following->previous = nullptr;
        }
        f = following;
    }
}

void Wake_Init()
{
    IniHandle file = {};
    Ini_Open(ConfigPaths.boatTypes ? ConfigPaths.boatTypes : "", &file);
    WakeConfig.frequency = Ini_GetInt("NEW_WAKE", "WAKE_ANM_FREQUENCY", WAKE_DEFAULT_SETTING, &file);
    WakeConfig.modulo = Ini_GetInt("NEW_WAKE", "WAKE_ANM_MODULO", WAKE_DEFAULT_SETTING, &file);
    Ini_Close(&file);
    char path[512];
    std::snprintf(path, sizeof path, "%s", Path_InData("NEW_WAKE.ANM"));
    Wake_UseAnimation(Anm_Load(path));
}

void Wake_Free()
{
    // Only the first 15 sequences were cut. Each is walked to its end and relinked to the frame
    // that followed it, so Anm_Free gets one whole list again.
    for (i32 s = 0; s + 1 < WAKE_SEQUENCES; ++s) {
        if (!CutLinks[s] || !SequenceFirst[s])
            continue;
        AnmFrame* last = SequenceFirst[s];
        while (last->next)
            last = last->next;
        last->next = CutLinks[s];
        CutLinks[s]->previous = last;
    }
    for (i32 s = 0; s < WAKE_SEQUENCES; ++s)
        SequenceFirst[s] = CutLinks[s] = nullptr;
    if (WakeFrames)
        Anm_Free(&WakeFrames);
}

AnmFrame* Wake_SequenceFrame(i32 heading, i32 n)
{
    if (heading < 0 || heading >= WAKE_SEQUENCES)
        return nullptr;
    return Anm_FrameAt(SequenceFirst[heading], n);
}

static bool Emits(const BoatRecord& b, i32 frequency)
{
    // Adding the owner staggers the boats across frames. With frequency 4, a boat whose owner is 5
    // emits when the frame counter is 3, 7, 11 and so on.
    u32 due = (b.head.owner + static_cast<u32>(FrameCounter)) % static_cast<u32>(frequency);
    return due == 0 && (b.head.fade & SPRITE_FADE_MASK) != 0 && b.sailVariant > 0 && b.motionState != 0;
}

void Wake_EmitAll()
{
    // A frequency from the file below 1 would divide by zero: no wakes.
    if (!DisplaySwitches.ambient || WakeConfig.frequency < 1 || !SequenceFirst[0])
        return;
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(WAKE_PLANE, &array, &capacity);
    T_PALETTE* palette = Pal_Slot(WAKE_PALETTE);
    const u16* colours = palette ? palette->PalStart : nullptr;
    i32 visits = 0;
    // The visit count stops the walk after BOAT_SLOTS boats, even if the next links form a loop.
    for (i32 s = BoatListHead[0]; s >= 0 && s < BOAT_SLOTS && visits < BOAT_SLOTS; s = BoatTable[s].next, ++visits) {
        const BoatRecord& b = BoatTable[s];
        if (!Emits(b, WakeConfig.frequency))
            continue;
        // The heading's low four bits choose one of the 16 sequences. A fast boat gets the
        // sequence's third frame, or its last frame if the sequence is shorter.
        i32 heading = b.heading & 15;
        i32 fast = Wind_SpeedFactor(b.type, heading, b.sailLevel) >= WAKE_FAST_FACTOR;
        AnmFrame* frame = Wake_SequenceFrame(heading, fast ? 2 : 0);
        Effect_Create(array, WAKE_PLANE, nullptr, nullptr, b.head.x, b.head.y, frame, colours, WakeConfig.modulo,
                      1, 1, nullptr, b.nation);
    }
}
