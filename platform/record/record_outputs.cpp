#include "platform/record/record_outputs.h"

#include "platform/record/record_stop.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace record {
namespace {

// Has to match the rate at which main.cpp renders the synthesizer, as the WAV header states this
// one.
constexpr uint32_t kSampleRate = 44100;

void put16(uint8_t* at, uint16_t v) {
    at[0] = (uint8_t)v;
    at[1] = (uint8_t)(v >> 8);
}
void put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = (uint8_t)(v >> (8 * i));
}

// Runs ffmpeg with `args` (without the program name); its standard input is
// the write end returned in *input when `input` is not null, else nothing.
// Its own chatter goes nowhere: errors are reported at level "error".
pid_t spawnFfmpeg(const char* const* args, int* input) {
    int fds[2] = {-1, -1};
    // Close-on-exec keeps both pipe ends out of the child except for the copy made as its standard
    // input. If ffmpeg inherited the write end, it would never see the end of its input.
    if (input && pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input)
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[32];
    int n = 0;
    argv[n++] = "ffmpeg";
    // Stops at 31 entries, program name included, to leave room for the closing null. Further
    // arguments would be dropped silently; the longer list, in videoOpen, uses 29.
    for (const char* const* a = args; *a && n < 31; ++a) argv[n++] = *a;
    argv[n] = nullptr;
    pid_t pid = -1;
    // posix_spawnp returns an error number, 0 for success, and does not report through errno.
    int failed = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (input) {
        // With the parent's read end closed, a write fails once ffmpeg has exited instead of
        // blocking on a full pipe.
        close(fds[0]);
        if (failed) {
            close(fds[1]);
            return -1;
        }
        *input = fds[1];
    }
    return failed ? -1 : pid;
}

// ffmpeg reads any argument that starts with '-' as an option, wherever it
// stands, and has no "--" to end them: a name is given as a file: URL, which
// is taken as a file name whatever follows.
std::string fileUrl(const char* path) { return std::string("file:") + path; }

// A stop signal while ffmpeg works ends ffmpeg too: the run is failing.
int waitSucceeded(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 0;
        if (stopSignal()) kill(pid, SIGKILL);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int writeAll(int fd, const void* data, size_t size) {
    const uint8_t* p = (const uint8_t*)data;
    while (size > 0) {
        // A pipe may take only part of a frame, so the loop goes on from where the write stopped.
        // main ignores SIGPIPE, so a vanished ffmpeg shows here as an error.
        ssize_t n = write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        p += n;
        size -= (size_t)n;
    }
    return 1;
}

}  // namespace

int writeFrameBmp(const char* path, const uint16_t* bits, int width, int height) {
    // BMP rows are padded to multiples of 4 bytes, which an even width meets at 2 bytes a pixel. A
    // width of 641 would give 1282 bytes and need 2 more.
    const uint32_t pixelBytes = (uint32_t)width * (uint32_t)height * 2;  // 640 x 2 rows need no padding
    uint8_t header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, 54 + pixelBytes);  // file size
    put32(header + 10, 54);              // offset of the pixel data
    put32(header + 14, 40);              // BITMAPINFOHEADER
    put32(header + 18, (uint32_t)width);
    put32(header + 22, (uint32_t)height);  // positive: bottom-up, as the surface stores it
    put16(header + 26, 1);                 // planes
    put16(header + 28, 16);                // bits per pixel
    put32(header + 30, 0);                 // BI_RGB: 5-5-5
    put32(header + 34, pixelBytes);
    FILE* file = fopen(path, "wbe");
    if (!file) return 0;
    int ok = fwrite(header, 1, sizeof header, file) == sizeof header && fwrite(bits, 1, pixelBytes, file) == pixelBytes;
    // fclose comes first so that the file is closed even after a failed write; it also flushes, so
    // it can fail itself.
    return fclose(file) == 0 && ok;
}

int wavOpen(WavFile* wav, const char* path, uint32_t sampleFrames) {
    // The sizes go into the header before any sound exists and are not corrected later, so exactly
    // sampleFrames must follow. For 200 frames of 2205 samples that is 441000 x 4 = 1764000 bytes.
    const uint32_t dataBytes = sampleFrames * 4;
    uint8_t header[44];
    memcpy(header, "RIFF", 4);
    put32(header + 4, 36 + dataBytes);
    memcpy(header + 8, "WAVEfmt ", 8);
    put32(header + 16, 16);
    put16(header + 20, 1);  // PCM
    put16(header + 22, 2);  // stereo
    put32(header + 24, kSampleRate);
    put32(header + 28, kSampleRate * 4);
    put16(header + 32, 4);
    put16(header + 34, 16);
    memcpy(header + 36, "data", 4);
    put32(header + 40, dataBytes);
    wav->file = fopen(path, "wbe");
    if (!wav->file) return 0;
    // After a failed header write the file stays open, for wavClose to close.
    return fwrite(header, 1, sizeof header, wav->file) == sizeof header;
}

int wavWrite(WavFile* wav, const int16_t* samples, uint32_t sampleFrames) {
    return fwrite(samples, 4, sampleFrames, wav->file) == sampleFrames;  // little-endian host
}

int wavClose(WavFile* wav) {
    if (!wav->file) return 1;
    // The stream's error flag remembers any earlier failed write.
    int ok = !ferror(wav->file);
    ok = fclose(wav->file) == 0 && ok;
    wav->file = nullptr;
    return ok;
}

int ffmpegFound() {
    const char* path = getenv("PATH");
    if (!path) return 0;
    std::string dirs = path;
    size_t start = 0;
    // The <= lets an empty last entry count: "/usr/bin:" ends with start equal to the size, and an
    // empty entry means the current directory.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = (end > start ? dirs.substr(start, end - start) : std::string(".")) + "/ffmpeg";
        struct stat st;
        // Folders can carry execute permission too, hence the test for a regular file.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) return 1;
        start = end + 1;
    }
    return 0;
}

int videoOpen(VideoEncoder* video, const char* path, int width, int height, int framesPerSecond) {
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string rate = std::to_string(framesPerSecond);
    // Temporary names end in random letters, so the format is given with -f mp4 rather than taken
    // from the extension.
    std::string output = fileUrl(path);
    // The frames go in as the back buffer holds them: bottom-up 5-5-5 rows.
    const char* args[] = {"-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                          "-f", "rawvideo", "-pixel_format", "rgb555le", "-video_size", size.c_str(),
                          "-framerate", rate.c_str(), "-i", "pipe:0",
                          "-vf", "vflip", "-c:v", "libx264", "-preset", "veryfast", "-crf", "20",
                          "-pix_fmt", "yuv420p", "-f", "mp4", output.c_str(), nullptr};
    video->input = -1;
    video->width = width;
    video->height = height;
    video->pid = spawnFfmpeg(args, &video->input);
    return video->pid > 0;
}

int videoWriteFrame(VideoEncoder* video, const uint16_t* bits) {
    return writeAll(video->input, bits, (size_t)video->width * (size_t)video->height * 2);
}

int videoClose(VideoEncoder* video) {
    if (video->pid <= 0) return 0;
    if (stopSignal()) kill(video->pid, SIGKILL);
    close(video->input);
    video->input = -1;
    int ok = waitSucceeded(video->pid);
    video->pid = -1;
    return ok;
}

int videoAddSound(const char* videoPath, const char* wavPath, const char* path) {
    std::string video = fileUrl(videoPath), sound = fileUrl(wavPath), output = fileUrl(path);
    // The pictures are copied as already encoded; only the sound is compressed here.
    const char* args[] = {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-i", video.c_str(), "-i", sound.c_str(),
                          "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-b:a", "160k",
                          "-movflags", "+faststart", "-f", "mp4", output.c_str(), nullptr};
    pid_t pid = spawnFfmpeg(args, nullptr);
    return pid > 0 && waitSucceeded(pid);
}

}  // namespace record
