// Inside the platform layer only: audio and video files decoded for the
// mix and the screen. The data set's own formats (PCM WAV, uncompressed
// AVI) are read by the platform itself; anything else goes to FFmpeg's
// libraries, opened on first need, so ripped tracks and users' own videos
// play too. Without those libraries such files do not open.
#pragma once

#include <vector>

#include "platform/systypes.h"

// ---- Sound: 44100 Hz 16-bit stereo, a block at a time ----

struct SysAudioDecoder;
// Null when the file cannot be opened or has no decodable sound.
SysAudioDecoder* SysDecode_OpenAudio(const char* hostPath);
// The length as the file's headers give it, in milliseconds, without
// decoding; 0 when they do not say.
u32 SysDecode_AudioLengthMs(const SysAudioDecoder* decoder);
// Appends at least frames more frames (fewer only at the end, possibly a
// few more); the number appended, 0 at the end or after a failure.
u32 SysDecode_ReadAudio(SysAudioDecoder* decoder, u32 frames, std::vector<i16>* out);
void SysDecode_CloseAudio(SysAudioDecoder* decoder);

// What the last open of a sound or a video that failed found wrong: a short
// phrase, for the line that names the file.
const char* SysDecode_OpenFailure();

// The file's whole sound. 1, or 0 when it has none that decodes.
int SysDecode_Audio(const char* hostPath, std::vector<i16>* out);

// ---- Pictures ----

struct SysVideoFile;
// Null when the file cannot be opened or has no video stream.
SysVideoFile* SysDecode_OpenVideo(const char* hostPath);
// Frame size and the time between frames in milliseconds (at least 1).
void SysDecode_VideoInfo(const SysVideoFile* file, i32* width, i32* height, u32* frameMs);
// The number of frames the file's headers promise; 0 when they do not say.
u32 SysDecode_VideoFrames(const SysVideoFile* file);
// A frame: 3 bytes a pixel (red, green, blue), top row first.
struct SysVideoFrame {
    i32 width = 0, height = 0;
    std::vector<u8> rgb;
};
// The next frame, 0 at the end of the video. FFmpeg's frames come scaled to
// width x height; the platform's own keep their size (the screen copy
// scales them by the nearest pixel, without a picture in between).
int SysDecode_NextFrame(SysVideoFile* file, i32 width, i32 height, SysVideoFrame* frame);
void SysDecode_CloseVideo(SysVideoFile* file);
