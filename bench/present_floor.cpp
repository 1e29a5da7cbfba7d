// The floor the saver's own cost is measured against: the least a saver of
// these frames can do on X11. A plain Xlib program (no toolkit) that maps a
// full-screen window and every 50 ms reads one of the saver's frames from a
// BMP written by the recorder (`--out DIR`: 640 x 480, 16-bit 5-5-5,
// bottom-up), expands it to 32 bits and scales it nearest-neighbour to the
// largest 4:3 area with pixman, and puts it with MIT-SHM.
//   present_floor FRAME_DIR [SECONDS]
// SNOWLARK_PRESENT_LOG=1 writes the wall-clock time of the first frame shown
// to stderr, in the saver's words.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <pixman.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr long kPeriodNs = 50 * 1000000L;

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

int countFrames(const std::string& dir) {
    int frames = 0;
    for (;; ++frames) {
        char name[32];
        snprintf(name, sizeof name, "/frame_%05d.bmp", frames);
        FILE* file = fopen((dir + name).c_str(), "rb");
        if (!file) return frames;
        fclose(file);
    }
}

void logFirstFrame() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
    fprintf(stderr, "present_floor: first frame shown (software) after %ld ms of CPU at %ld.%06ld\n", cpuMs,
            (long)now.tv_sec, (long)now.tv_usec);
}

void addNs(timespec* t, long ns) {
    t->tv_nsec += ns;
    while (t->tv_nsec >= 1000000000L) {
        t->tv_nsec -= 1000000000L;
        t->tv_sec += 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: present_floor FRAME_DIR [SECONDS]\n");
        return 2;
    }
    std::string dir = argv[1];
    long runSeconds = argc > 2 ? atol(argv[2]) : 0;
    static uint16_t frame[kWidth * kHeight];
    static uint32_t wide[kWidth * kHeight];
    int frames = countFrames(dir);
    if (frames == 0 || !readFrame(dir, 0, frame)) {
        fprintf(stderr, "present_floor: no frames in %s\n", dir.c_str());
        return 1;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    int w = DisplayWidth(display, screen), h = DisplayHeight(display, screen);
    if (DefaultDepth(display, screen) != 24 || !XShmQueryExtension(display)) {
        fprintf(stderr, "present_floor: needs a 24-bit display with MIT-SHM\n");
        return 1;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = StructureNotifyMask;
    Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, w, h, 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window, "Present Floor");
    GC gc = XCreateGC(display, window, 0, nullptr);

    // The window surface in shared memory, zeroed (black) by the system.
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &segment, w, h);
    if (!image || image->bits_per_pixel != 32) return 1;
    segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * h, IPC_CREAT | 0600);
    if (segment.shmid < 0) return 1;
    segment.shmaddr = image->data = (char*)shmat(segment.shmid, nullptr, 0);
    segment.readOnly = False;
    if (segment.shmaddr == (char*)-1 || !XShmAttach(display, &segment)) return 1;
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);  // freed once both sides detach

    // The picture's place: the largest 4:3 rectangle, centred.
    int pw = w, ph = h;
    if ((long)kWidth * h > (long)w * kHeight) ph = kHeight * w / kWidth;
    else pw = kWidth * h / kHeight;
    int px = (w - pw) / 2, py = (h - ph) / 2;
    pixman_image_t* target =
        pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, w, h, (uint32_t*)image->data, image->bytes_per_line);
    pixman_image_t* source = pixman_image_create_bits_no_clear(
        PIXMAN_x1r5g5b5, kWidth, kHeight, (uint32_t*)(frame + (kHeight - 1) * kWidth), -kWidth * 2);
    pixman_image_t* scaled = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, kWidth, kHeight, wide, kWidth * 4);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed((double)kWidth / pw),
                                pixman_double_to_fixed((double)kHeight / ph));
    pixman_image_set_transform(scaled, &scale);
    pixman_image_set_filter(scaled, PIXMAN_FILTER_NEAREST, nullptr, 0);

    XMapRaised(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.window == window) break;
    }

    timespec due;
    clock_gettime(CLOCK_MONOTONIC, &due);
    timespec end = due;
    end.tv_sec += runSeconds;
    for (int shown = 0;; ++shown) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        if (shown > 0 && !readFrame(dir, shown % frames, frame)) return 1;
        if (pw == kWidth && ph == kHeight) {
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, px, py, pw, ph);
        } else {
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, scaled, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
            pixman_image_composite32(PIXMAN_OP_SRC, scaled, nullptr, target, 0, 0, 0, 0, px, py, pw, ph);
        }
        // The borders stay black: after the first frame only the picture goes.
        if (shown == 0) XShmPutImage(display, window, gc, image, 0, 0, 0, 0, w, h, False);
        else XShmPutImage(display, window, gc, image, px, py, px, py, pw, ph, False);
        XSync(display, False);  // the server has read the memory before it is written again
        if (shown == 0 && getenv("SNOWLARK_PRESENT_LOG")) logFirstFrame();
        addNs(&due, kPeriodNs);
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (runSeconds && (now.tv_sec > end.tv_sec || (now.tv_sec == end.tv_sec && now.tv_nsec >= end.tv_nsec)))
            return 0;
        if (now.tv_sec > due.tv_sec || (now.tv_sec == due.tv_sec && now.tv_nsec > due.tv_nsec)) due = now;
        else clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
    }
}
