#include "snow/random.h"
#include "snow/wind_field.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void clearWind() { std::memset(&gWindField, 0, sizeof gWindField); }

}  // namespace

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

// One frame adds 1024 impulses drawn as (cell column, cell row, strength,
// direction) and then relaxes every component once, the fresh ones included.
TEST(SnowWind, UpdateStirsWithFourDrawsPerImpulseThenRelaxesEverything) {
    clearWind();
    for (int32_t j = 0; j < WindGridSize; ++j)
        for (int32_t i = 0; i < WindGridSize; ++i) windCell(i, j) = WindCell{1000, -1000};

    // The expected field, from the same draws replayed one by one.
    static WindCell expected[WindGridSize][WindGridSize];
    for (auto& row : expected)
        for (WindCell& c : row) c = WindCell{1000, -1000};
    seedRandom(12345);
    for (int n = 0; n < 1024; ++n) {
        const int32_t i = nextRandom() & 255;
        const int32_t j = nextRandom() & 255;
        const int32_t m = (nextRandom() & 511) + 128;
        const int32_t k = nextRandom() & 255;
        applyWindImpulse(expected[j][i], m, k);
    }
    const int32_t nextDraw = nextRandom();

    seedRandom(12345);
    updateWindField();
    int untouched = 0;
    for (int32_t j = 0; j < WindGridSize; ++j) {
        for (int32_t i = 0; i < WindGridSize; ++i) {
            ASSERT_EQ(windCell(i, j).dx, relaxWindValue(expected[j][i].dx)) << i << "," << j;
            ASSERT_EQ(windCell(i, j).dy, relaxWindValue(expected[j][i].dy)) << i << "," << j;
            untouched += windCell(i, j).dx == 969 && windCell(i, j).dy == -969;
        }
    }
    EXPECT_GT(untouched, 60000);  // most cells got no impulse and were only relaxed
    // Exactly 4096 draws were taken.
    EXPECT_EQ(nextRandom(), nextDraw);
}
