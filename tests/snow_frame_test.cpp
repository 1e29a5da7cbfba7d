// The snow inside the scene's set-up and frame: seeding from the clock, the
// built sprites, the spawn on every other frame before the motion, and the
// ground strip shown only with characters.
#include "scene/scene.h"
#include "snow/flake_sprites.h"
#include "snow/flakes.h"
#include "snow/random.h"
#include "snow/wind_field.h"
#include "snow_fixture.h"
#include "support/process_state.h"

namespace {

class SnowFrame : public testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        scripted::script.timeSeconds = 777;
        ASSERT_EQ(setupScene(*scene, kDefaultSettings, 0x100, 1, kEnglishTexts), 1);
    }
    void TearDown() override {
        teardownScene(*scene);
        resetProcessState();
    }

    int liveFlakes() {
        int n = 0;
        for (const Snowflake& f : scene->flakes.slots) n += f.active != 0;
        return n;
    }

    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

}  // namespace

TEST_F(SnowFrame, SetupSeedsFromTheClockAndBuildsTheSprites) {
    EXPECT_EQ(surfacePixel(scene->flakeSprites.glow[0], 14, 13), 0x7FFF);
    EXPECT_EQ(surfacePixel(scene->flakeSprites.glow[16], 14, 13), 0x3DEF);  // 15 in every channel
    const int32_t drawn = nextRandom();
    seedRandom(777);
    EXPECT_EQ(drawn, nextRandom());
}

TEST_F(SnowFrame, FirstFrameSpawnsThenEveryOtherAndMovesTheNewFlakeOnce) {
    drawFrame(*scene);
    ASSERT_EQ(liveFlakes(), 1);
    seedRandom(777);  // the three draws of the first spawn
    const int32_t r1 = nextRandom(), r2 = nextRandom(), r3 = nextRandom();
    const Snowflake& f = scene->flakes.slots[0];
    EXPECT_EQ(f.z, r2 % 256 + 16);
    EXPECT_EQ(f.x, (r1 % 960 - 480) * 1024);                    // no sideways wind above the grid
    EXPECT_EQ(f.vy, dragVelocity(r3 % 512 + 256) + FlakeGravity);  // moved once in its first frame
    EXPECT_EQ(f.y, -720 * 1024 + f.vy);

    drawFrame(*scene);
    EXPECT_EQ(liveFlakes(), 1);
    drawFrame(*scene);
    EXPECT_EQ(liveFlakes(), 2);
}

TEST_F(SnowFrame, GroundStripIsShownOnlyWithCharacters) {
    struct Case {
        int16_t showCharacters;
        bool shown;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        scene->settings.showCharacters = c.showCharacters;
        surfacePixel(scene->groundStrip, 320, 29) = 0x7FFF;
        drawFrame(*scene);
        ASSERT_EQ(scripted::record.lastFrame.size(), 640u * 480u);
        const uint16_t shown = scripted::record.lastFrame[320];  // bottom-up: screen row 479
        ASSERT_NE(surfacePixel(scene->composite, 320, 479), 0x7FFF);
        if (c.shown)
            EXPECT_EQ(shown, 0x7FFF);
        else
            EXPECT_EQ(shown, surfacePixel(scene->composite, 320, 479));
    }
}
