/*
 * Shows 16-bit frames in an X11 window by converting them into an image in shared memory and
 * leaving any scaling to the X server through XRender. Preparing builds the image, a pixmap and
 * two pictures, then starts a thread that touches the new memory. Each present joins that thread,
 * has bandsCompose convert the changed rows, and sends them straight to the window at 1:1 or
 * through the pixmap when scaled. The window size and area of the last present decide whether
 * everything must be drawn again. Both sides use the same image memory, so a present that sent
 * something waits for the server before it returns.
 */
#include "platform/desktop/present_server_scaled.h"

#include "platform/common/map_pages.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace {

// An Xlib error handler is given no pointer of the caller's, so the result comes back through this
// global; it has meaning only inside sharedImage.
int gAttachFailed = 0;

// Takes the place of Xlib's default handler, which would end the process when the server refuses
// the segment.
int onAttachError(Display*, XErrorEvent*) {
    gAttachFailed = 1;
    return 0;
}

// Shared memory only reaches a server on this machine.
int localDisplay(Display* display) {
    const char* name = DisplayString(display);
    // ":0" passes; a forwarded display such as "localhost:10.0" does not.
    return name && (name[0] == ':' || strncmp(name, "unix:", 5) == 0);
}

// A segment of this user's alone, attached on both sides; removed at once so
// that it goes with the last of them.
XImage* sharedImage(Display* display, Visual* visual, int depth, int width, int height, XShmSegmentInfo* shm) {
    // Made without data first, because the segment's size depends on the bytes_per_line chosen
    // here.
    XImage* image = XShmCreateImage(display, visual, (unsigned)depth, ZPixmap, nullptr, shm, (unsigned)width,
                                    (unsigned)height);
    if (!image) return nullptr;
    // pixman later writes this memory as x8r8g8b8 in whole 32-bit words, so a visual with another
    // layout would show wrong colours and is turned down.
    if (image->bits_per_pixel != 32 || image->red_mask != 0xff0000 || image->green_mask != 0xff00 ||
        image->blue_mask != 0xff || image->bytes_per_line % 4 != 0) {
        XDestroyImage(image);
        return nullptr;
    }
    shm->shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)height, IPC_CREAT | 0600);
    // shmat reports failure as -1, not null; a failed shmget is folded into the same value so that
    // one test covers both.
    shm->shmaddr = shm->shmid >= 0 ? (char*)shmat(shm->shmid, nullptr, 0) : (char*)-1;
    if (shm->shmaddr == (char*)-1) {
        // A segment outlives the process unless it is removed, so one that was made but not
        // attached is removed here.
        if (shm->shmid >= 0) shmctl(shm->shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return nullptr;
    }
    image->data = shm->shmaddr;
    shm->readOnly = False;
    // Errors of this request alone are ours to see, not the process's handler's.
    XSync(display, False);
    gAttachFailed = 0;
    XErrorHandler previous = XSetErrorHandler(onAttachError);
    XShmAttach(display, shm);
    // The attach is only queued until now. Waiting brings any error in while our handler is still
    // installed, and makes sure the server has attached before the segment is marked for removal.
    XSync(display, False);
    XSetErrorHandler(previous);
    shmctl(shm->shmid, IPC_RMID, nullptr);
    if (gAttachFailed) {
        shmdt(shm->shmaddr);
        XDestroyImage(image);
        return nullptr;
    }
    return image;
}

// Draws nothing when the area covers the window. For an area of 1440 x 1080 at x 240 in 1920 x
// 1080 it fills two bars of 240 columns, at x 0 and x 1680.
void fillBars(Display* display, Picture target, int width, int height, PresentRect area) {
    XRenderColor black = {0, 0, 0, 0xffff};
    PresentRect bars[4];
    XRectangle rects[4];
    int count = letterboxBars(width, height, area, bars);
    for (int i = 0; i < count; i++)
        rects[i] = {(short)bars[i].x, (short)bars[i].y, (unsigned short)bars[i].width, (unsigned short)bars[i].height};
    if (count) XRenderFillRectangles(display, PictOpSrc, target, &black, rects, count);
}

// New memory: the first frame would fault in every page of the picture and
// of the copy the changed rows are found by, on the main thread. Here they
// come in while the scene is set up. (The X server's own first read of the
// picture is left to the first frame: warmed from here it would hold up the
// main thread's round trips for longer than it costs there.)
void* warmPicture(void* arg) {
    // Runs on the warming thread: it makes no X calls and touches only memory that the main thread
    // leaves alone until finishWarming has returned.
    ServerScaledPresenter* presenter = (ServerScaledPresenter*)arg;
    const XImage* image = (const XImage*)presenter->image;
    size_t bytes = (size_t)image->bytes_per_line * (size_t)presenter->height;
    mapPagesAhead(image->data, bytes);
    memset(image->data, 0, bytes);  // black, as a new segment is
    FrameBands* bands = &presenter->bands;
    size_t copyBytes = (size_t)bands->width * (size_t)bands->height * 2;
    mapPagesAhead(bands->previous, copyBytes);
    memset(bands->previous, 0, copyBytes);  // overwritten whole by the first frame
    return nullptr;
}

// Reserves unscaled bands, as serverScaledPresent always composes 1:1, so a first frame of the
// prepared size keeps this very buffer. Failure here is not fatal: without the thread the pages
// come in with the first frame, and bandsCompose tries the reservation again.
void startWarming(ServerScaledPresenter* presenter) {
    if (!bandsReserve(&presenter->bands, presenter->width, presenter->height, 0)) return;
    presenter->warming = pthread_create(&presenter->warmer, nullptr, warmPicture, presenter) == 0;
}

// Must run before anything writes or frees the picture or the bands, or the thread's memset could
// blank a drawn frame or reach freed memory. Clearing the flag lets every present call it, since a
// thread may be joined only once.
void finishWarming(ServerScaledPresenter* presenter) {
    if (!presenter->warming) return;
    pthread_join(presenter->warmer, nullptr);
    presenter->warming = 0;
}

}  // namespace

int serverScaledPrepare(ServerScaledPresenter* presenter, SDL_Window* window, int width, int height) {
    *presenter = ServerScaledPresenter{};
    SDL_SysWMinfo info;
    // SDL reads this version to know which layout of the structure the caller was built with, so
    // it is set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return serverScaledPrepareOn(presenter, info.info.x11.display, info.info.x11.window, width, height);
}

// Returns 1 when ready. Every step that returns 0 comes before the presenter is filled in, and
// frees what was made so far, so a failed presenter stays empty and may still be passed to
// serverScaledRelease.
int serverScaledPrepareOn(ServerScaledPresenter* presenter, void* connection, unsigned long window, int width,
                          int height) {
    *presenter = ServerScaledPresenter{};
    Display* display = (Display*)connection;
    Window xwindow = (Window)window;
    int eventBase, errorBase;
    if (!localDisplay(display) || !XShmQueryExtension(display) ||
        !XRenderQueryExtension(display, &eventBase, &errorBase))
        return 0;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return 0;
    XRenderPictFormat* format = XRenderFindVisualFormat(display, attributes.visual);
    if (!format) return 0;
    // On the heap because the XImage keeps a pointer to it for later puts; it must live as long as
    // the image.
    XShmSegmentInfo* shm = new XShmSegmentInfo{};
    XImage* image = sharedImage(display, attributes.visual, attributes.depth, width, height, shm);
    if (!image) {
        delete shm;
        return 0;
    }
    // Wraps the segment without copying, so what bandsCompose draws into `pixels` is already in
    // the image the server reads.
    pixman_image_t* pixels = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, width, height, (uint32_t*)image->data,
                                                                image->bytes_per_line);
    if (!pixels) {
        XShmDetach(display, shm);
        XSync(display, False);
        shmdt(shm->shmaddr);
        XDestroyImage(image);
        delete shm;
        return 0;
    }
    presenter->pixels = pixels;
    presenter->display = display;
    presenter->window = xwindow;
    presenter->image = image;
    presenter->shmInfo = shm;
    presenter->width = width;
    presenter->height = height;
    presenter->gc = (unsigned long)XCreateGC(display, xwindow, 0, nullptr);
    // Holds the frame at its own size on the server, as the source for scaling; at 1:1 it is not
    // used.
    presenter->pixmap = XCreatePixmap(display, xwindow, (unsigned)width, (unsigned)height, (unsigned)attributes.depth);
    presenter->source = XRenderCreatePicture(display, presenter->pixmap, format, 0, nullptr);
    presenter->target = XRenderCreatePicture(display, xwindow, format, 0, nullptr);
    XRenderSetPictureFilter(display, presenter->source, FilterNearest, nullptr, 0);
    // Last, because the thread reads the image and the height from the presenter.
    startWarming(presenter);
    return 1;
}

int serverScaledPresent(ServerScaledPresenter* presenter, const uint16_t* bits, int stridePixels, int width,
                        int height, PresentRect area, int windowWidth, int windowHeight) {
    finishWarming(presenter);
    Display* display = (Display*)presenter->display;
    XImage* image = (XImage*)presenter->image;
    // A smaller frame than prepared is accepted; a larger one would run past the shared image and
    // the pixmap.
    if (!display || width <= 0 || height <= 0 || width > presenter->width || height > presenter->height ||
        area.width <= 0 || area.height <= 0)
        return 0;
    PresentRect last = presenter->lastArea;
    // A fresh presenter has a drawn size of 0 x 0, so its first frame is drawn whole.
    int whole = presenter->drawnWidth != windowWidth || presenter->drawnHeight != windowHeight || last.x != area.x ||
                last.y != area.y || last.width != area.width || last.height != area.height;
    // Into the shared image as it is, 1:1; the server scales.
    PresentRect frameArea = {0, 0, width, height};
    PresentRect changed[kMaxChangedBands];
    // An unchanged frame gives 0 and sends no rows; a whole redraw gives one band of all rows.
    int count = bandsCompose(&presenter->bands, bits, stridePixels, width, height, (pixman_image_t*)presenter->pixels,
                             frameArea, whole, changed);
    if (count < 0) {
        // No window has width 0, so the next present is forced to draw everything.
        presenter->drawnWidth = 0;
        return 0;
    }
    GC gc = (GC)presenter->gc;
    int scaled = area.width != width || area.height != height;
    if (whole) fillBars(display, presenter->target, windowWidth, windowHeight, area);
    // The transform follows the area, which changes only with a whole redraw.
    if (scaled && whole) {
        // XRender maps target positions back to the source, so the factor is frame over window:
        // 640 / 1440, about 0.44, for a picture that is enlarged.
        XTransform scale = {{{XDoubleToFixed((double)width / area.width), 0, 0},
                             {0, XDoubleToFixed((double)height / area.height), 0},
                             {0, 0, XDoubleToFixed(1.0)}}};
        XRenderSetPictureTransform(display, presenter->source, &scale);
    }
    for (int i = 0; i < count; i++) {
        int top = changed[i].y, rows = changed[i].height;
        if (!scaled) {
            XShmPutImage(display, presenter->window, gc, image, 0, top, area.x, area.y + top, (unsigned)width,
                         (unsigned)rows, False);
            continue;
        }
        // Only the changed rows are uploaded. Rows of earlier frames remain in the pixmap, so the
        // extra window rows that scaledRows adds have pixels to sample.
        XShmPutImage(display, presenter->pixmap, gc, image, 0, top, 0, top, (unsigned)width, (unsigned)rows, False);
        int windowTop, windowBottom;
        scaledRows(top, top + rows, height, area.height, &windowTop, &windowBottom);
        // Through a transform the source's place is counted in window rows.
        XRenderComposite(display, PictOpSrc, presenter->source, None, presenter->target, 0, windowTop, 0, 0, area.x,
                         area.y + windowTop, (unsigned)area.width, (unsigned)(windowBottom - windowTop));
    }
    // The next frame writes the shared image again: the server must have read it.
    if (count || whole) XSync(display, False);
    presenter->drawnWidth = windowWidth;
    presenter->drawnHeight = windowHeight;
    presenter->lastArea = area;
    return 1;
}

void serverScaledRelease(ServerScaledPresenter* presenter) {
    finishWarming(presenter);
    Display* display = (Display*)presenter->display;
    // Null when preparing failed or the presenter was already released; then there is nothing on
    // the server to free.
    if (display) {
        XShmSegmentInfo* shm = (XShmSegmentInfo*)presenter->shmInfo;
        XRenderFreePicture(display, presenter->target);
        XRenderFreePicture(display, presenter->source);
        XFreePixmap(display, presenter->pixmap);
        XFreeGC(display, (GC)presenter->gc);
        XShmDetach(display, shm);
        // The server has let go of the segment once this returns, before our own side is taken
        // down.
        XSync(display, False);
        pixman_image_unref((pixman_image_t*)presenter->pixels);
        XDestroyImage((XImage*)presenter->image);
        // Destroying a shared image frees only its structure, so the memory is detached
        // separately.
        shmdt(shm->shmaddr);
        delete shm;
    }
    bandsRelease(&presenter->bands);
    *presenter = ServerScaledPresenter{};
}
