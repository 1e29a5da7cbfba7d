// Small BRD blocks built in memory for the character tests, and the scripted
// platform set up so that the loader finds them as raw resource 300.
#pragma once
#include "characters/actor.h"
#include "characters/character_sheet.h"
#include "platform/resources.h"
#include "platform/scripted/scripted_platform.h"
#include "render/pixel_format.h"
#include "support/process_state.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace chars {

using Rgb = std::array<uint8_t, 3>;

struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> indices;  // top-down, width per row
    std::vector<Rgb> palette;      // written as biClrUsed entries (0: 256 written)
    uint32_t compression = 0;      // 0 plain, 1 run-length
};

struct Parts {
    int32_t unread[3] = {1732, 452, 68};
    std::vector<int32_t> starts;
    std::vector<uint16_t> lists;
    std::vector<FrameRect> rects;
    std::vector<uint8_t> picture;  // packed: header, colour table, pixels
};

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}
inline void set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (uint8_t)(v >> (8 * i));
}

// Run-length codes, every row run to its end: runs of equal pixels only.
inline std::vector<uint8_t> rle8(const Picture& p) {
    std::vector<uint8_t> out;
    for (int32_t y = p.height - 1; y >= 0; --y) {
        const uint8_t* row = &p.indices[(size_t)y * p.width];
        for (int32_t x = 0; x < p.width;) {
            int32_t run = 1;
            while (x + run < p.width && run < 255 && row[x + run] == row[x]) ++run;
            out.push_back((uint8_t)run);
            out.push_back(row[x]);
            x += run;
        }
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);
    }
    return out;
}

inline std::vector<uint8_t> packPicture(const Picture& p) {
    std::vector<uint8_t> pixels;
    if (p.compression == 1) {
        pixels = rle8(p);
    } else {
        int32_t stride = (p.width + 3) & ~3;
        for (int32_t y = p.height - 1; y >= 0; --y) {
            for (int32_t x = 0; x < stride; ++x) pixels.push_back(x < p.width ? p.indices[(size_t)y * p.width + x] : 0);
        }
    }
    std::vector<uint8_t> out;
    uint32_t used = p.palette.size() == 256 ? 0 : (uint32_t)p.palette.size();
    put32(out, 40);
    put32(out, (uint32_t)p.width);
    put32(out, (uint32_t)p.height);
    put16(out, 1);
    put16(out, 8);
    put32(out, p.compression);
    put32(out, (uint32_t)pixels.size());
    put32(out, 2834);
    put32(out, 2834);
    put32(out, used);
    put32(out, 0);
    for (const Rgb& c : p.palette) {
        out.push_back(c[2]);
        out.push_back(c[1]);
        out.push_back(c[0]);
        out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

inline std::vector<uint8_t> packBlock(const Parts& parts) {
    std::vector<uint8_t> out;
    for (int32_t w : parts.unread) put32(out, (uint32_t)w);
    put32(out, (uint32_t)parts.rects.size());
    put32(out, (uint32_t)parts.starts.size());
    put32(out, (uint32_t)parts.lists.size());
    put32(out, (uint32_t)parts.picture.size());
    for (int32_t s : parts.starts) put32(out, (uint32_t)s);
    for (uint16_t e : parts.lists) put16(out, e);
    for (const FrameRect& r : parts.rects) {
        put32(out, (uint32_t)r.left);
        put32(out, (uint32_t)r.top);
        put32(out, (uint32_t)r.right);
        put32(out, (uint32_t)r.bottom);
    }
    out.insert(out.end(), parts.picture.begin(), parts.picture.end());
    return out;
}

// Colours of the small sheet: 0 black, 1 red, 2 green, 3 blue, 4 white.
inline const std::vector<Rgb> kSmallPalette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// A 16 x 8 sheet of four 4 x 8 frames. Frame k is colour k + 1 with one black
// (transparent) pixel at its column 1, row 2. Sequences 0..4 (the first
// character) show frames 0, 1 then restart; sequences 5..9 show frames 2, 3
// then restart.
inline Parts smallSheet(uint32_t compression = 0) {
    Parts parts;
    Picture p;
    p.width = 16;
    p.height = 8;
    p.palette = kSmallPalette;
    p.compression = compression;
    p.indices.assign(16 * 8, 0);
    for (int k = 0; k < 4; ++k) {
        parts.rects.push_back(FrameRect{4 * k, 0, 4 * k + 4, 8});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x) p.indices[(size_t)y * 16 + 4 * k + x] = (x == 1 && y == 2) ? 0 : (uint8_t)(k + 1);
    }
    parts.lists = {0, 1, 0xFFFF, 2, 3, 0xFFFF};
    for (int s = 0; s < 10; ++s) parts.starts.push_back(s < 5 ? 0 : 3);
    parts.picture = packPicture(p);
    return parts;
}

// What the characters work with: the screen and the ground strip they draw
// on, the sheet's picture, the sheet and the two actors.
struct Stage {
    Surface back, strip, sheetPicture;
    CharacterSheet* sheet;
    Actor actors[2];
    PixelFormat format;

    ActorCanvas canvas() { return ActorCanvas{&back, &strip, &sheetPicture, format}; }
    int loadSheet() { return loadCharacterSheet(&sheet, &sheetPicture, format, kEnglishTexts); }
    void releaseSurfaces() {
        for (Surface* s : {&back, &strip, &sheetPicture}) destroySurface(s);
    }
    // Frees everything while the platform's handles still exist.
    void release() {
        releaseSurfaces();
        destroyCharacterSheet(&sheet);
        for (Actor& a : actors) a = Actor{};
    }
};

inline Stage stage;

inline void useFiveFiveFive() { stage.format = pixelFormatFromMasks(0x7C00, 0x03E0, 0x001F); }

// The loader will find `block` as raw resource 300.
inline void offerBlock(const std::vector<uint8_t>& block) {
    scripted::script.replacedResources[{ResourceRcdata, kSheetResourceId}] = block;
}

// The 16-bit value at picture position (x, y) of a bottom-up surface.
inline uint16_t pixelAt(const Surface& s, int x, int y) {
    return surfaceBits(s)[(size_t)(surfaceHeight(s) - 1 - y) * surfaceWidth(s) + x];
}

}  // namespace chars
