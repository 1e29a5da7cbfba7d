// The floor the saver's own cost is measured against: a program that does
// nothing but show the saver's frames on the same kind of window, 20 a
// second. It reads each frame from a BMP written by the recorder (`--out DIR`,
// 640 x 480, 16-bit 5-5-5, bottom-up), converts and scales it with pixman into
// the window surface, and puts it on the display through X11 shared memory.
//   present_floor FRAME_DIR [SECONDS]
// SNOWLARK_PRESENT_LOG=1 writes the wall-clock time of the first frame shown
// to stderr, in the saver's words.
#include <SDL.h>
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr Uint32 kPeriodMs = 50;

// Reads the pixels of frame_NNNNN.bmp; 0 when there is no such frame.
int readFrame(const std::string& dir, int index, uint16_t* pixels) {
    char name[32];
    snprintf(name, sizeof name, "/frame_%05d.bmp", index);
    FILE* file = fopen((dir + name).c_str(), "rb");
    if (!file) return 0;
    unsigned char header[14];
    int ok = fread(header, 1, sizeof header, file) == sizeof header;
    long offset = header[10] | header[11] << 8 | header[12] << 16 | (long)header[13] << 24;
    ok = ok && fseek(file, offset, SEEK_SET) == 0 &&
         fread(pixels, 2, (size_t)kWidth * kHeight, file) == (size_t)kWidth * kHeight;
    fclose(file);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: present_floor FRAME_DIR [SECONDS]\n");
        return 2;
    }
    std::string dir = argv[1];
    Uint32 runMs = argc > 2 ? (Uint32)atoi(argv[2]) * 1000u : 0;
    static uint16_t frame[kWidth * kHeight];
    static uint32_t wide[kWidth * kHeight];
    int frames = 0;
    for (;; ++frames) {
        char name[32];
        snprintf(name, sizeof name, "/frame_%05d.bmp", frames);
        FILE* file = fopen((dir + name).c_str(), "rb");
        if (!file) break;
        fclose(file);
    }
    if (frames > 0 && !readFrame(dir, 0, frame)) frames = 0;
    if (frames == 0) {
        fprintf(stderr, "present_floor: no frames in %s\n", dir.c_str());
        return 1;
    }

    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Rect bounds;
    SDL_GetDisplayBounds(0, &bounds);
    SDL_Window* window =
        SDL_CreateWindow("Present Floor", bounds.x, bounds.y, bounds.w, bounds.h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->format->format != SDL_PIXELFORMAT_XRGB8888) {
        fprintf(stderr, "present_floor: needs a 32-bit window surface\n");
        return 1;
    }
    // The picture's place: the largest 4:3 rectangle, centred.
    int w = surface->w, h = surface->h;
    int pw = w, ph = h;
    if ((long)kWidth * h > (long)w * kHeight) ph = kHeight * w / kWidth;
    else pw = kWidth * h / kHeight;
    int px = (w - pw) / 2, py = (h - ph) / 2;

    pixman_image_t* target = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, w, h, (uint32_t*)surface->pixels,
                                                               surface->pitch);
    pixman_image_t* source = pixman_image_create_bits_no_clear(
        PIXMAN_x1r5g5b5, kWidth, kHeight, (uint32_t*)(frame + (kHeight - 1) * kWidth), -kWidth * 2);
    pixman_image_t* scaled = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, kWidth, kHeight, wide, kWidth * 4);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed((double)kWidth / pw),
                                pixman_double_to_fixed((double)kHeight / ph));
    pixman_image_set_transform(scaled, &scale);
    pixman_image_set_filter(scaled, PIXMAN_FILTER_NEAREST, nullptr, 0);
    SDL_FillRect(surface, nullptr, 0);

    Uint32 start = SDL_GetTicks();
    Uint32 due = start;
    for (int shown = 0;; ++shown) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        if (shown > 0 && !readFrame(dir, shown % frames, frame)) return 1;
        if (pw == kWidth && ph == kHeight) {
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, px, py, pw, ph);
        } else {
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, scaled, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
            pixman_image_composite32(PIXMAN_OP_SRC, scaled, nullptr, target, 0, 0, 0, 0, px, py, pw, ph);
        }
        SDL_UpdateWindowSurface(window);
        if (shown == 0 && getenv("SNOWLARK_PRESENT_LOG")) {
            struct timeval now;
            gettimeofday(&now, nullptr);
            struct rusage usage;
            getrusage(RUSAGE_SELF, &usage);
            long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
            fprintf(stderr, "present_floor: first frame shown (software) after %ld ms of CPU at %ld.%06ld\n", cpuMs,
                    (long)now.tv_sec, (long)now.tv_usec);
        }
        due += kPeriodMs;
        Uint32 now = SDL_GetTicks();
        if (runMs && now - start >= runMs) return 0;
        if ((Sint32)(due - now) > 0) SDL_Delay(due - now);
        else due = now;
    }
}
