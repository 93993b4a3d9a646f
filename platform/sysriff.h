// Inside the platform layer only: the RIFF files the program reads by
// itself, without FFmpeg: PCM WAV (8-bit unsigned or 16-bit, mono or
// stereo), and AVI with uncompressed frames (24 or 32 bits) and PCM sound,
// the formats the data-set writers make. Every size and offset in the file
// is checked against the file before it is used; a file of another kind
// (compressed frames or sound, another container) opens as null, for the
// FFmpeg decoders to try.
#pragma once

#include <vector>

#include "platform/systypes.h"

struct SysPcmFormat {
    i32 channels = 0;   // 1 or 2
    u32 rate = 0;       // frames a second
    i32 bits = 0;       // 8 (unsigned) or 16
};

// A WAV's data, or an AVI's sound chunks in order.
struct SysRiffAudio;
// Null for a file the platform does not read, and for an AVI it reads that
// has no sound stream at all (silent is then set: nothing else need try).
SysRiffAudio* SysRiff_OpenAudio(const char* hostPath, bool* silent);
SysPcmFormat SysRiff_AudioFormat(const SysRiffAudio* audio);
// Source frames in the file as its header gives them (0 when unknown).
u64 SysRiff_AudioFrames(const SysRiffAudio* audio);
// Up to maxFrames source frames as 16-bit samples, channels interleaved;
// 0 at the end.
u32 SysRiff_ReadAudio(SysRiffAudio* audio, i16* out, u32 maxFrames);
void SysRiff_CloseAudio(SysRiffAudio* audio);

struct SysRiffVideo;
SysRiffVideo* SysRiff_OpenVideo(const char* hostPath);
void SysRiff_VideoInfo(const SysRiffVideo* video, i32* width, i32* height, u32* frameMs);
// The frame count of the main header (0 when it gives none).
u32 SysRiff_VideoFrames(const SysRiffVideo* video);
// The next frame at its own size, 3 bytes a pixel (red, green, blue), top
// row first; 0 at the end. An empty frame chunk repeats the last frame.
int SysRiff_NextFrame(SysRiffVideo* video, std::vector<u8>* rgb);
void SysRiff_CloseVideo(SysRiffVideo* video);
