// Inside the platform layer only: audio and video files decoded by the
// FFmpeg libraries, so ripped tracks and old or new video files all play.
#pragma once

#include <vector>

#include "platform/systypes.h"

// The file's first audio stream as 44100 Hz 16-bit stereo, interleaved.
// 1, or 0 when the file cannot be opened or has no decodable audio.
int SysDecode_Audio(const char* hostPath, std::vector<i16>* out);
// 1 when the file exists and the libraries can open it at all.
int SysDecode_CanOpen(const char* hostPath);

struct SysVideoFile;
// Null when the file cannot be opened or has no video stream.
SysVideoFile* SysDecode_OpenVideo(const char* hostPath);
// Frame size and the time between frames in milliseconds (at least 1).
void SysDecode_VideoInfo(const SysVideoFile* file, i32* width, i32* height, u32* frameMs);
// The next frame scaled to width x height, 3 bytes a pixel (red, green,
// blue), top row first; 0 at the end of the video.
int SysDecode_NextFrame(SysVideoFile* file, i32 width, i32 height, std::vector<u8>* rgb);
void SysDecode_CloseVideo(SysVideoFile* file);
