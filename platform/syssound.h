// Sound in the old static-buffer model, the in-process mixer lines, and the
// log of every media device call.
//
// A buffer holds PCM (8-bit unsigned or 16-bit signed, mono or stereo, any
// rate from 100 to 100000 Hz) written whole through a lock; duplicates share
// the data. Only the volume (hundredths of a decibel, -10000 silent .. 0)
// changes while it plays, once or looping; its status is polled.
//
// Every buffer is mixed by one integer routine at 22050 Hz (linear
// interpolation, gain 10^(cB / 2000)), doubled to the 44100 Hz stereo
// output, and scaled by the mixer lines: speakers x wave. Music and video
// sound are mixed at 44100 Hz, speakers x CD and speakers x wave. The SDL
// back-end plays the mix; the headless one renders it up to the virtual time
// before every call (and at the end), silent, optionally into a WAV file.
#pragma once

#include <string>
#include <vector>

#include "platform/systypes.h"
#include "platform/syswin.h"

enum : u32 {
    SYS_DS_OK = 0,
    SYS_DSERR_OUTOFMEMORY = 0x88780007u,
    SYS_DSERR_ALLOCATED = 0x8878000Au,
    SYS_DSERR_INVALIDCALL = 0x88780032u,
    SYS_DSERR_INVALIDPARAM = 0x88780057u,
    SYS_DSERR_BADFORMAT = 0x88780064u,
    SYS_DSERR_NODRIVER = 0x88780078u,
    SYS_DSERR_GENERIC = 0x88784005u,
};

// Status bits.
enum : u32 { SYS_DSSTATUS_PLAYING = 1, SYS_DSSTATUS_LOOPING = 4 };

enum : i32 { SYS_DS_VOLUME_MIN = -10000, SYS_DS_VOLUME_MAX = 0 };
enum : u32 { SYS_MIX_RATE = 44100, SYS_BUFFER_MIX_RATE = 22050 };

typedef i32 SysSoundBuffer;   // 0 = none

// The sound object (one at a time) and the primary format it mixes to.
u32 SysSound_CreateDevice(SysWindow window);
u32 SysSound_SetPrimaryFormat(i32 channels, i32 rate, i32 bits);
u32 SysSound_ReleaseDevice();
int SysSound_HasDevice();

// A zero-filled secondary buffer of bytes bytes.
u32 SysSound_CreateBuffer(i32 channels, i32 rate, i32 bits, u32 bytes, SysSoundBuffer* out);
u32 SysSound_Duplicate(SysSoundBuffer source, SysSoundBuffer* out);
// The whole buffer for writing; Unlock ends the write.
u32 SysSound_Lock(SysSoundBuffer buffer, u8** data, u32* bytes);
u32 SysSound_Unlock(SysSoundBuffer buffer);
u32 SysSound_SetPosition(SysSoundBuffer buffer, u32 byteOffset);
u32 SysSound_SetVolume(SysSoundBuffer buffer, i32 hundredthsOfDb);
u32 SysSound_Play(SysSoundBuffer buffer, int loop);
u32 SysSound_Stop(SysSoundBuffer buffer);
u32 SysSound_Status(SysSoundBuffer buffer, u32* status);
u32 SysSound_Release(SysSoundBuffer buffer);
// Buffers not yet released.
i32 SysSound_LiveBuffers();

// Test hook: the next call of the operation fails with code (0 clears).
enum SysSoundOp : i32 {
    SYS_SOUND_OP_DEVICE, SYS_SOUND_OP_PRIMARY, SYS_SOUND_OP_CREATE, SYS_SOUND_OP_DUPLICATE,
    SYS_SOUND_OP_POSITION, SYS_SOUND_OP_VOLUME, SYS_SOUND_OP_PLAY, SYS_SOUND_OP_STOP,
    SYS_SOUND_OP_RELEASE, SYS_SOUND_OP_COUNT
};
void SysSound_InjectFault(SysSoundOp op, u32 code);

// ---- Mixer lines: seven, 0 .. 65535, all at 65535 when the platform starts ----

enum : i32 { SYS_MIXER_LINES = 7 };
enum : u32 { SYS_MIXERR_BADDEVICE = 2, SYS_MIXERR_INVALLINE = 1024, SYS_MIXERR_NOTOPEN = 5 };
// Line indices and the component types that name them.
enum : i32 {
    SYS_LINE_SPEAKERS, SYS_LINE_WAVE, SYS_LINE_SYNTH, SYS_LINE_CD, SYS_LINE_LINEIN,
    SYS_LINE_MICROPHONE, SYS_LINE_PCSPEAKER
};
u32 SysMixer_Open();
u32 SysMixer_Close();
u32 SysMixer_FindLine(u32 componentType, i32* line);
u32 SysMixer_GetValue(i32 line, u32* value);
u32 SysMixer_SetValue(i32 line, u32 value);
// Test hook: the next open fails with code (0 clears).
void SysMixer_InjectOpenFault(u32 code);

// ---- The mix as heard (headless) ----

// Renders up to the current (virtual) time; the back-ends call it too.
void SysSound_CatchUp();
// Keeps the headless mix in memory (tests; --sound-out turns it on).
void SysSound_SetRecording(int on);
// The recorded 44100 Hz stereo frames, interleaved left, right.
const std::vector<i16>& SysSound_Recorded();
int SysSound_WriteWav(const char* hostPath);

// ---- Media log: a line per device call, on return ----

// Lines are kept only while on (--media-log, or a test that reads them);
// off drops the lines kept.
void SysMedia_KeepLog(int on);
// "ms TAB device TAB call TAB code TAB answer"
void SysMedia_Log(const char* device, const std::string& call, u32 code,
                  const std::string& answer);
const std::vector<std::string>& SysMedia_LogLines();
void SysMedia_ClearLog();
int SysMedia_WriteLog(const char* hostPath);
