/*
 * Each call reads the environment afresh and keeps nothing; earlyBlankWanted combines the other
 * two answers.
 */
#include "platform/desktop/saver_video_choice.h"

#include <cstdlib>
#include <cstring>

namespace {

int forced(const char* name) {
    const char* video = getenv("SNOWLARK_VIDEO");
    return video && strcmp(video, name) == 0;
}

}  // namespace

const char* forcedVideoDriver() {
    if (forced("x11")) return "x11";
    if (forced("wayland")) return "wayland";
    return nullptr;
}

int layerSaverWanted() {
    if (forced("x11") || forced("window")) return 0;
    // Not a Wayland session: no module, no GTK.
    return forced("wayland") || getenv("WAYLAND_DISPLAY");
}

int earlyBlankWanted() {
    const char* driver = forcedVideoDriver();
    // SNOWLARK_VIDEO=window gives 1 even under Wayland: no overlay, and a null driver.
    return !layerSaverWanted() && !(driver && strcmp(driver, "x11") != 0);
}
