// The surfaces the snow draws on, made through the scripted platform, with an
// empty flake pool and a calm wind field.
#pragma once
#include "platform/scripted/scripted_platform.h"
#include "render/pixel_format.h"
#include "render/surface.h"
#include "snow/flake_drawing.h"
#include "snow/flake_sprites.h"
#include "snow/flakes.h"
#include "snow/wind_field.h"

#include <gtest/gtest.h>

#include <memory>

// Pixel at column x of picture row `row` counted from the top.
inline uint16_t& surfacePixel(Surface& s, int x, int row) {
    const BitmapInfoHeader* h = s.image->header;
    return ((uint16_t*)s.image->bits)[(h->biHeight - 1 - row) * h->biWidth + x];
}

// What the snow works on: the screen, the ground strip, the sprites, the
// flakes and the wind.
struct SnowWorld {
    Surface back;
    Surface strip;
    FlakeSprites sprites;
    FlakePool flakes;
    WindField wind;
    PixelFormat format;
};

class SnowScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Release the previous set's surfaces while their handles still exist.
        if (world) release();
        scripted::reset();
        world = std::make_unique<SnowWorld>();  // zeroed: no flakes, no wind
        ASSERT_EQ(createSurface(&world->back, 16, 640, 480, kEnglishTexts), 1);
        probePixelFormat(world->back.dc, world->back.image, 16, &world->format);
        ASSERT_EQ(createSurface(&world->strip, 16, 640, 30, kEnglishTexts), 1);
        for (Surface& glow : world->sprites.glow) ASSERT_EQ(createSurface(&glow, 16, 28, 28, kEnglishTexts), 1);
        buildFlakeSprites(world->sprites, world->format);
    }

    void TearDown() override { release(); }

    void release() {
        destroySurface(&world->back);
        destroySurface(&world->strip);
        for (Surface& glow : world->sprites.glow) destroySurface(&glow);
    }

    Surface& back() { return world->back; }
    Surface& strip() { return world->strip; }
    Surface& glow(int i) { return world->sprites.glow[i]; }
    Snowflake& flake(int slot) { return world->flakes.slots[slot]; }
    void drawFlakes(int32_t showCharacters) {
        ::drawFlakes(world->back, world->strip, world->flakes, world->sprites, world->format, showCharacters);
    }

    static uint16_t& pixel(Surface& s, int x, int row) { return surfacePixel(s, x, row); }

    static int countNonBlack(const Surface& s) {
        int n = 0;
        for (int i = 0; i < surfaceWidth(s) * surfaceHeight(s); ++i) n += surfaceBits(s)[i] != 0;
        return n;
    }

    static Snowflake placedFlake(int32_t worldX, int32_t worldY, int32_t z) {
        Snowflake f{};
        f.active = 1;
        f.x = worldX * 1024;
        f.y = worldY * 1024;
        f.z = z;
        f.ay = FlakeGravity;
        return f;
    }

    std::unique_ptr<SnowWorld> world;
};

inline uint16_t channel555(uint16_t p, int shift) { return (p >> shift) & 31; }
