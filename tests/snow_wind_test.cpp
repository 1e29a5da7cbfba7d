#include "snow/random.h"
#include "snow/wind_field.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SnowWind, RelaxationTruncatesTowardZero) {
    struct Case {
        int32_t before, after;
    } cases[] = {
        {0, 0}, {31, 31}, {-31, -31}, {32, 31}, {-32, -31}, {1000, 969}, {-1000, -969}, {63, 62}, {-63, -62},
    };
    for (const Case& c : cases) EXPECT_EQ(relaxWindValue(c.before), c.after) << c.before;
}

TEST(SnowWind, ImpulseDirections) {
    struct Case {
        int32_t m, k, dx, dy;
    } cases[] = {
        {200, 0, 0, -200},   // up
        {200, 64, 200, 0},   // right; cos is 6e-17 and truncates to 0
        {200, 128, 0, 200},  // down; sin is 2e-14 times 200, truncated to 0
        {200, 192, -200, 0}, // left
        {639, 32, 451, -451},  // 639 * 0.7071 = 451.8, truncated
        {128, 160, -90, 90},   // 128 * 0.7071 = 90.5, truncated toward zero on both signs
    };
    for (const Case& c : cases) {
        WindCell cell{5, 7};
        applyWindImpulse(cell, c.m, c.k);
        EXPECT_EQ(cell.dx, 5 + c.dx) << "k " << c.k;
        EXPECT_EQ(cell.dy, 7 + c.dy) << "k " << c.k;
    }
}

// One frame from a calm field, the generator seeded with 1 (41, 18467, 6334,
// 26500, ... as the C library's classic generator gives them): the first
// impulse goes to column 41, row 35 with strength 6334 % 512 + 128 = 318 in
// direction 26500 % 256 = 132, just past straight down, so that cell holds
// (-31, 316) relaxed once to (-31, 307). No other impulse of that frame hits
// it. The other 1023 impulses disturb about as many cells, the rest stays
// calm, and exactly 4096 draws are taken.
TEST(SnowWind, OneFrameStirsCellsByTheirDrawsAndRelaxesThem) {
    auto field = std::make_unique<WindField>();  // calm
    seedRandom(1);
    updateWindField(*field);
    const int32_t nextDraw = nextRandom();

    EXPECT_EQ(windCell(*field, 41, 35).dx, -31);
    EXPECT_EQ(windCell(*field, 41, 35).dy, 307);
    EXPECT_EQ(windCell(*field, 35, 41).dx, 0);  // rows and columns are not swapped
    EXPECT_EQ(windCell(*field, 35, 41).dy, 0);

    // Directions are spread evenly: each way gets roughly a quarter of the
    // impulses (a component within +-31 of zero counts for neither side).
    int disturbed = 0, right = 0, left = 0, down = 0, up = 0;
    for (int32_t j = 0; j < WindGridSize; ++j) {
        for (int32_t i = 0; i < WindGridSize; ++i) {
            const WindCell& c = windCell(*field, i, j);
            disturbed += c.dx != 0 || c.dy != 0;
            right += c.dx > 31;
            left += c.dx < -31;
            down += c.dy > 31;
            up += c.dy < -31;
        }
    }
    EXPECT_GT(disturbed, 990);
    EXPECT_LE(disturbed, 1024);
    for (int side : {right, left, down, up}) {
        EXPECT_GT(side, 350);
        EXPECT_LT(side, 650);
    }

    seedRandom(1);
    for (int n = 0; n < 4 * WindImpulsesPerFrame; ++n) nextRandom();
    EXPECT_EQ(nextRandom(), nextDraw);
}

// Left alone, a stirred field decays toward its floor: every component ends
// within +-31 and none changes sign.
TEST(SnowWind, RelaxationAloneDecaysTheFieldToItsFloor) {
    auto field = std::make_unique<WindField>();
    seedRandom(99);
    for (int frame = 0; frame < 20; ++frame) updateWindField(*field);
    auto before = std::make_unique<WindField>(*field);
    for (int frame = 0; frame < 400; ++frame) relaxWindField(*field);
    for (int32_t j = 0; j < WindGridSize; ++j) {
        for (int32_t i = 0; i < WindGridSize; ++i) {
            const WindCell& was = windCell(*before, i, j);
            const WindCell& now = windCell(*field, i, j);
            ASSERT_LE(now.dx > 0 ? now.dx : -now.dx, 31) << i << "," << j;
            ASSERT_LE(now.dy > 0 ? now.dy : -now.dy, 31) << i << "," << j;
            ASSERT_GE((int64_t)now.dx * was.dx, 0) << i << "," << j;
            ASSERT_GE((int64_t)now.dy * was.dy, 0) << i << "," << j;
        }
    }
}
