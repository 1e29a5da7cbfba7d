// A scene with the surfaces the snow draws on, made through the scripted
// platform, with the flake pool and the wind field cleared.
#pragma once
#include "platform/scripted/scripted_platform.h"
#include "render/pixel_format.h"
#include "render/surface.h"
#include "scene/scene_state.h"
#include "snow/flake_sprites.h"
#include "snow/flakes.h"
#include "snow/wind_field.h"

#include <gtest/gtest.h>

#include <cstring>

// Pixel at column x of picture row `row` counted from the top.
inline uint16_t& scenePixel(int id, int x, int row) {
    const BitmapInfoHeader* h = gScene.surfaces[id].image->header;
    return ((uint16_t*)gScene.surfaces[id].image->bits)[(h->biHeight - 1 - row) * h->biWidth + x];
}

class SnowScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Release the previous test's surfaces while their handles still exist.
        for (Surface& s : gScene.surfaces) destroySurface(&s);
        scripted::reset();
        std::memset(gFlakes, 0, sizeof gFlakes);
        std::memset(&gWindField, 0, sizeof gWindField);
        ASSERT_EQ(createSurface(&gScene.surfaces[BackBuffer], 16, 640, 480), 1);
        probePixelFormat(gScene.surfaces[BackBuffer].dc, gScene.surfaces[BackBuffer].image, 16);
        ASSERT_EQ(createSurface(&gScene.surfaces[GroundStrip], 16, 640, 30), 1);
        for (int id = FlakeSpriteFirst; id <= FlakeSpriteLast; ++id)
            ASSERT_EQ(createSurface(&gScene.surfaces[id], 16, 28, 28), 1);
        buildFlakeSprites();
    }

    void TearDown() override {
        for (Surface& s : gScene.surfaces) destroySurface(&s);
    }

    static uint16_t& pixel(int id, int x, int row) { return scenePixel(id, x, row); }

    static int countNonBlack(int id) {
        Surface& s = gScene.surfaces[id];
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
};

inline uint16_t channel555(uint16_t p, int shift) { return (p >> shift) & 31; }
