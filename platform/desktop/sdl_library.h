// SDL, and the forty-odd libraries Debian's build of it brings (sound
// servers, Wayland, DRM, codecs), are mapped when a start first needs them,
// not by the loader with the program: the full-screen saver shows its first
// frame on Xlib alone before that. The program calls SDL directly; the calls
// are bound when first made, after this has put SDL in the global scope.
#pragma once

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// 1 when SDL is mapped, now or before; on failure says why on stderr.
int sdlLoad();
int sdlLoaded();
