// The recorder's files: frame pictures, the WAV sound track and the video
// made by ffmpeg.
#pragma once
#include <cstdint>
#include <cstdio>
#include <sys/types.h>

namespace record {

// A 16-bit BI_RGB BMP with a positive height whose pixel data are `bits` as
// they are: bottom-up rows of little-endian 5-5-5 pixels. 1 written.
int writeFrameBmp(const char* path, const uint16_t* bits, int width, int height);

// 44.1 kHz 16-bit stereo PCM. The length is known before the first sample.
struct WavFile {
    FILE* file;
};
int wavOpen(WavFile* wav, const char* path, uint32_t sampleFrames);
int wavWrite(WavFile* wav, const int16_t* samples, uint32_t sampleFrames);
int wavClose(WavFile* wav);  // 1 when every write went through

// 1 when an ffmpeg program is on the search path.
int ffmpegFound();
// The pictures are encoded while the run goes on (frames piped to ffmpeg);
// the sound is joined to them at the end.
struct VideoEncoder {
    pid_t pid;
    int input;  // pipe to ffmpeg's standard input
    int width, height;
};
int videoOpen(VideoEncoder* video, const char* path, int width, int height, int framesPerSecond);
int videoWriteFrame(VideoEncoder* video, const uint16_t* bits);
int videoClose(VideoEncoder* video);  // waits for ffmpeg; 1 when it succeeded
// Joins a video-only file and a WAV file into `path`. 1 done.
int videoAddSound(const char* videoPath, const char* wavPath, const char* path);

}  // namespace record
