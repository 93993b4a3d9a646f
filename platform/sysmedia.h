// Music and video devices: each command the game sends becomes one typed
// call that blocks until done and returns 0 or a device error code. Nothing
// is parsed, so no path or setting can change what a command does.
//
// CD audio plays ripped track files from "MUSIC\" in the program directory.
// Track n is the first existing of "Track%02d", "Track %02d",
// "track%02d.cdda" and "%02d", each with .flac, .ogg, .opus, .mp3, .m4a or
// .wav, else the first file by name that starts with the two digits and a
// non-digit ("02 - Sea.flac"). The track count is the highest track found
// (track 1 is the disc's data and needs no file); none found: open fails.
// A track without playable sound (no file, or none that decodes) is a data
// track: its length and a play from it fail as "cannot be played", and
// what was found is remembered. Playing from a track returns at once and
// runs on into the next tracks that have sound.
//
// Video files (uncompressed AVI, or any format the FFmpeg libraries read)
// play into the destination rectangle of the screen; a play blocks until
// the end, the break key going down, or the run's stop request.
#pragma once

#include "platform/systypes.h"
#include "platform/syswin.h"

enum : u32 {
    SYS_MCIERR_INVALID_DEVICE_ID = 257,
    SYS_MCIERR_HARDWARE = 262,
    SYS_MCIERR_DEVICE_OPEN = 263,
    SYS_MCIERR_FILE_NOT_FOUND = 275,
    SYS_MCIERR_DEVICE_NOT_READY = 276,
    SYS_MCIERR_OUTOFRANGE = 282,
    SYS_MCIERR_INVALID_FILE = 296,
};

// The text of a device error code (at most 100 characters); 0 for codes the
// devices do not use.
int SysMci_ErrorText(u32 code, char* out, u32 outSize);

enum SysTimeFormat : i32 { SYS_TIME_MS, SYS_TIME_TMSF, SYS_TIME_FRAMES };

// ---- CD audio ("cdrud") ----

u32 SysCd_Open(char driveLetter);
u32 SysCd_TrackCount(u32* count);
u32 SysCd_SetTimeFormat(SysTimeFormat format);
// The track's length in the current format: milliseconds, or (tmsf)
// minutes | seconds << 8 | frames << 16.
u32 SysCd_TrackLength(i32 track, u32* length);
u32 SysCd_PlayFrom(i32 track);
u32 SysCd_Stop();
u32 SysCd_Close();
// The track now heard (0 when none); for tests.
i32 SysCd_PlayingTrack();
// Frames of the playing track decoded so far: tracks are decoded as they
// are heard, a block at a time, and a few whole ones kept; for tests.
u64 SysCd_DecodedFrames();

// ---- Video ("vid") ----

u32 SysVideo_Open(const char* path);
u32 SysVideo_SetTimeFormatFrames();
u32 SysVideo_BreakOn(u32 virtualKey);
u32 SysVideo_Close();
u32 SysVideo_SetWindow(SysWindow window);
// Destination at x, y, width x height on the screen.
u32 SysVideo_Put(i32 x, i32 y, i32 width, i32 height);
u32 SysVideo_SetAudio(int on);
u32 SysVideo_Seek(int toEnd);
u32 SysVideo_Play(int reverse);

// Test hook: the next video call of this kind fails with code (0 clears).
enum SysVideoOp : i32 {
    SYS_VIDEO_OP_OPEN, SYS_VIDEO_OP_SET, SYS_VIDEO_OP_PUT, SYS_VIDEO_OP_PLAY, SYS_VIDEO_OP_COUNT
};
void SysVideo_InjectFault(SysVideoOp op, u32 code);
