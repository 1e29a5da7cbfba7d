#include "snow/flake_drawing.h"
#include "snow/ground.h"
#include "snow/random.h"
#include "snow_fixture.h"

#include <vector>

namespace {

constexpr uint16_t kWhite = 0x7FFF;
constexpr int kColumn = 320;  // where world x 0 falls at any depth

// Paints the bottom `run` pixels of a strip column with `value`.
void paintBottom(Surface& strip, int col, int run, uint16_t value = kWhite) {
    for (int row = 29; row > 29 - run; --row) surfacePixel(strip, col, row) = value;
}

std::vector<uint16_t> surfaceCopy(const Surface& s) {
    const uint16_t* bits = surfaceBits(s);
    return std::vector<uint16_t>(bits, bits + surfaceWidth(s) * surfaceHeight(s));
}

}  // namespace

TEST(SnowProjection, TruncatesTowardZero) {
    struct Case {
        int32_t worldX, worldY, z, px, py;
    } cases[] = {
        {100, -100, 16, 92, -92},
        {-100, 100, 16, -92, 92},
        {-1, 1, 16, 0, 0},
        {260, 261, 16, 240, 241},
        {479, -720, 271, 203, -305},
        {-480, 0, 0, -480, 0},
    };
    for (const Case& c : cases) {
        const FlakeProjection p = projectFlake(c.worldX * 1024, c.worldY * 1024, c.z);
        EXPECT_EQ(p.px, c.px) << c.worldX;
        EXPECT_EQ(p.py, c.py) << c.worldY;
    }
    // The fraction bits are dropped toward minus infinity before projecting.
    EXPECT_EQ(projectFlake(-1, 0, 0).px, -1);
}

TEST_F(SnowScene, WhiteRunCountsFromTheBottomUpToSeventeen) {
    struct Case {
        int col, run, expected;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {320, 5, 5}, {321, 16, 16}, {322, 17, 17}, {323, 20, 17}, {639, 30, 17}};
    for (const Case& c : cases) {
        paintBottom(strip(), c.col, c.run);
        EXPECT_EQ(whiteRun(strip(), world->format, c.col), c.expected) << "column " << c.col;
        EXPECT_EQ(landingLimit(strip(), world->format, c.col, 1), 16 - c.expected) << "column " << c.col;
    }
}

TEST_F(SnowScene, WhiteRunStopsAtTheFirstPixelThatIsNotWhite) {
    struct Case {
        uint16_t stopper;
    } cases[] = {{0x7FE0}, {0x7C1F}, {0x03FF}, {0x7FFE}, {0x0000}};  // one channel short of white
    for (const Case& c : cases) {
        paintBottom(strip(), 100, 10);
        pixel(strip(), 100, 29 - 5) = c.stopper;
        EXPECT_EQ(whiteRun(strip(), world->format, 100), 5) << std::hex << c.stopper;
    }
    // A column whose bottom pixel is not white has no run, whatever lies above.
    paintBottom(strip(), 200, 20);
    pixel(strip(), 200, 29) = 0x7BDE;
    EXPECT_EQ(whiteRun(strip(), world->format, 200), 0);
    EXPECT_EQ(landingLimit(strip(), world->format, 200, 1), 16);
}

TEST_F(SnowScene, LandingLimitOffScreenAndWithoutCharacters) {
    paintBottom(strip(), 0, 17);
    paintBottom(strip(), 639, 17);
    struct Case {
        int col, showCharacters, limit;
    } cases[] = {{-1, 1, 16}, {640, 1, 16}, {-5000, 1, 16}, {0, 1, -1}, {639, 1, -1}, {0, 0, 44}, {-1, 0, 44}};
    for (const Case& c : cases) EXPECT_EQ(landingLimit(strip(), world->format, c.col, c.showCharacters), c.limit) << c.col;
}

// A flake at depth 16 over column 320: the last world Y at which it is still
// drawn on the back buffer, and the first at which it lands, over bare ground
// and over white runs of 5 and 17.
TEST_F(SnowScene, LandingTestAgainstTheWhiteRun) {
    struct Case {
        int run, drawnY, landsY;
    } cases[] = {{0, 260, 261}, {5, 254, 255}, {17, 241, 242}};
    for (const Case& c : cases) {
        SetUp();
        paintBottom(strip(), kColumn, c.run);
        const std::vector<uint16_t> stripBefore = surfaceCopy(strip());

        flake(0) = placedFlake(0, c.drawnY, 16);
        drawFlakes(1);
        EXPECT_EQ(flake(0).active, 1) << "run " << c.run;
        EXPECT_GT(countNonBlack(back()), 0) << "run " << c.run;
        EXPECT_EQ(surfaceCopy(strip()), stripBefore) << "run " << c.run;

        fillWords(surfaceBits(back()), 0, surfaceWordCount(back()));
        flake(0) = placedFlake(0, c.landsY, 16);
        drawFlakes(1);
        EXPECT_EQ(flake(0).active, 0) << "run " << c.run;
        EXPECT_EQ(countNonBlack(back()), 0) << "run " << c.run;
        EXPECT_NE(surfaceCopy(strip()), stripBefore) << "run " << c.run;
    }
}

// The glow's centre lands where it was falling: drawn at (px + 306, py + 226)
// on the screen, or at (px + 306, py - 224) in the strip.
TEST_F(SnowScene, FlakesAreDrawnWhereTheirGlowCentreFalls) {
    flake(0) = placedFlake(0, 0, 16);
    flake(1) = placedFlake(100, -100, 255);  // px 64, py -64 at depth 255: sprite 18
    drawFlakes(1);
    EXPECT_EQ(pixel(back(), 320, 239), pixel(glow(2), 14, 13));
    EXPECT_EQ(pixel(back(), 306, 226), pixel(glow(2), 0, 0));
    EXPECT_EQ(pixel(back(), 320 + 43, 239 - 43), pixel(glow(18), 14, 13));
    EXPECT_EQ(pixel(back(), 305, 239), 0);

    // Over bare ground the landed glow covers strip rows 17 to 29 with the
    // sprite's rows 0 to 12.
    flake(2) = placedFlake(0, 261, 16);
    drawFlakes(1);
    for (int r = 0; r <= 12; ++r)
        for (int x = 0; x < 28; ++x) ASSERT_EQ(pixel(strip(), 306 + x, 17 + r), pixel(glow(2), x, r));
    EXPECT_EQ(pixel(strip(), 320, 16), 0);
}

// A flake whose centre column is off the screen lands like one over bare
// ground, and its glow still reaches the strip's edge columns.
TEST_F(SnowScene, OffScreenColumnsLandAtTheBottom) {
    paintBottom(strip(), 639, 17);  // a run that column 640 must not borrow
    flake(0) = placedFlake(-347, 261, 16);  // px -321: column -1
    flake(1) = placedFlake(346, 250, 16);   // px 320: column 640, py 231 is not below 16 + 224
    drawFlakes(1);
    EXPECT_EQ(flake(0).active, 0);
    EXPECT_EQ(flake(1).active, 1);

    flake(1) = placedFlake(346, 261, 16);
    drawFlakes(1);
    EXPECT_EQ(flake(1).active, 0);
    // Sprite left edge at strip column -15 and 626, top at strip row 17.
    for (int r = 0; r <= 12; ++r) {
        for (int x = 0; x <= 12; ++x) ASSERT_EQ(pixel(strip(), x, 17 + r), pixel(glow(2), 15 + x, r));
        for (int x = 626; x <= 638; ++x)
            ASSERT_EQ(pixel(strip(), x, 17 + r), pixel(glow(2), x - 626, r));
    }
}

// Slots are handled in order: a landing early in the pass already raises the
// run that a later flake in the same column sees.
TEST_F(SnowScene, LandingOrderWithinOneFrame) {
    struct Case {
        int landerSlot, followerSlot;
        bool followerLands;
        int runAfter;
    } cases[] = {{0, 1, true, 17}, {1, 0, false, 13}};
    for (const Case& c : cases) {
        SetUp();
        // Nearly white: any glow on top saturates it.
        paintBottom(strip(), kColumn, 30, 0x7BDE);
        flake(c.landerSlot) = placedFlake(0, 261, 16);    // py 241: lands over bare ground
        flake(c.followerSlot) = placedFlake(0, 253, 16);  // py 234: lands only over a run of 7 or more
        drawFlakes(1);
        EXPECT_EQ(flake(c.landerSlot).active, 0);
        EXPECT_EQ(flake(c.followerSlot).active, c.followerLands ? 0 : 1) << "follower in slot " << c.followerSlot;
        // The lander alone whitens strip rows 17 to 29; a landed follower from row 10 down.
        EXPECT_EQ(whiteRun(strip(), world->format, kColumn), c.runAfter);
    }
}

TEST_F(SnowScene, WithoutCharactersFlakesFallOutOfThePicture) {
    flake(0) = placedFlake(0, 290, 16);  // py 268: sprite top at screen row 494
    flake(1) = placedFlake(0, 291, 16);  // py 269: top at 495, freed
    drawFlakes(0);
    EXPECT_EQ(flake(0).active, 1);
    EXPECT_EQ(flake(1).active, 0);
    EXPECT_EQ(countNonBlack(strip()), 0);
    EXPECT_EQ(countNonBlack(back()), 0);
}

// The frame's snow steps, run for a while: without characters the strip never
// receives anything although flakes keep landing; with them a layer builds up.
TEST_F(SnowScene, SnowOverManyFrames) {
    for (int showCharacters : {0, 1}) {
        SetUp();
        seedRandom(2024);
        int landed = 0;
        for (int frame = 0; frame < 1200; ++frame) {
            if ((frame & 1) == 0) spawnScheduledFlake(world->flakes);
            updateWindField(world->wind);
            moveFlakes(world->flakes, world->wind);
            int liveBefore = 0, liveAfter = 0;
            for (const Snowflake& f : world->flakes.slots) liveBefore += f.active != 0;
            drawFlakes(showCharacters);
            for (const Snowflake& f : world->flakes.slots) liveAfter += f.active != 0;
            landed += liveBefore - liveAfter;
        }
        EXPECT_GT(landed, 200) << "characters " << showCharacters;
        if (showCharacters == 0) {
            EXPECT_EQ(countNonBlack(strip()), 0);
        } else {
            int whiteColumns = 0;
            for (int col = 0; col < 640; ++col) whiteColumns += whiteRun(strip(), world->format, col) > 0;
            EXPECT_GT(countNonBlack(strip()), 640 * 5);
            EXPECT_GT(whiteColumns, 0);
        }
    }
}

TEST_F(SnowScene, StripCompositeAddsTheLayerAtRow450) {
    for (int row = 0; row < 480; ++row)
        for (int x = 0; x < 640; ++x) pixel(back(), x, row) = 0x0842;  // 2 in every channel
    const std::vector<uint16_t> before = surfaceCopy(back());
    compositeGroundStrip(back(), strip(), world->format);  // a black layer changes nothing
    EXPECT_EQ(surfaceCopy(back()), before);

    pixel(strip(), 0, 0) = kWhite;
    pixel(strip(), 639, 29) = 0x0421;
    pixel(strip(), 5, 10) = 0x7C00;
    compositeGroundStrip(back(), strip(), world->format);
    EXPECT_EQ(pixel(back(), 0, 450), kWhite);
    EXPECT_EQ(pixel(back(), 639, 479), 0x0C63);
    EXPECT_EQ(pixel(back(), 5, 460), 0x7C42);
    EXPECT_EQ(pixel(back(), 0, 449), 0x0842);
}
