#include "platform/desktop/shm_warmup.h"

#include "platform/desktop/sysv_segment.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

int shmWarmupDescribe(SDL_Window* window, const SDL_Surface* surface, ShmWarmup* out) {
    *out = ShmWarmup{};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    // The request carries the image's row length in 16 bits.
    if (surface->format->BytesPerPixel != 4 || surface->pitch % 4 != 0 || surface->pitch / 4 > 0xFFFF) return 0;
    const char* name = XDisplayString(info.info.x11.display);
    if (!name || strlen(name) >= sizeof out->display) return 0;
    strcpy(out->display, name);
    out->window = (uint32_t)info.info.x11.window;
    out->pixels = surface->pixels;
    out->width = surface->w;
    out->height = surface->h;
    out->pitchPixels = surface->pitch / 4;
    return 1;
}

// Its own connection, so that the main thread is not held while the server
// reads, and XCB, whose errors come back to the call instead of going to the
// process's one Xlib error handler.
void shmWarmupRun(const ShmWarmup* warmup) {
    int id = sysvSegmentAt(warmup->pixels);  // -1: SDL fell back on plain memory
    if (id < 0) return;
    xcb_connection_t* connection = xcb_connect(warmup->display, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, warmup->window), nullptr);
    if (shm && shm->present && geometry && geometry->width == warmup->width && geometry->height == warmup->height) {
        xcb_shm_seg_t segment = xcb_generate_id(connection);
        xcb_gcontext_t gc = xcb_generate_id(connection);
        xcb_shm_attach(connection, segment, (uint32_t)id, 1);
        xcb_create_gc(connection, gc, warmup->window, 0, nullptr);
        // In bands, each waited for: the server reads one request at a time,
        // and the whole window in one would hold up the main thread's own
        // round trips for as long as the read takes.
        const int bands = 16;
        for (int band = 0; band < bands; ++band) {
            int top = warmup->height * band / bands, bottom = warmup->height * (band + 1) / bands;
            if (bottom == top) continue;
            xcb_shm_put_image(connection, warmup->window, gc, (uint16_t)warmup->pitchPixels, (uint16_t)warmup->height,
                              0, (uint16_t)top, (uint16_t)warmup->width, (uint16_t)(bottom - top), 0, (int16_t)top,
                              geometry->depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
            // A reply comes only after every request before it was carried out.
            xcb_get_input_focus_reply_t* done =
                xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
            if (!done) break;  // the connection is gone
            free(done);
        }
        xcb_free_gc(connection, gc);
        xcb_shm_detach(connection, segment);
        xcb_flush(connection);
    }
    free(geometry);
    xcb_disconnect(connection);
}
