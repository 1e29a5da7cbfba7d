/*
 * Follows a flake from spawn to motion: it takes the lowest free slot of the pool, starts with
 * given or random values, and gains speed from wind, drag and gravity on a move. Each test or case
 * zeroes pool and wind before placing flakes. The random generator lies outside that memory, so
 * tests that draw from it seed it themselves. Positions count 1024 steps to a world unit, and
 * speeds are added to them unshifted.
 */
#include "snow/flakes.h"
#include "snow/random.h"
#include "snow/wind_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A flake pool and a calm wind field; the field alone is half a megabyte.
struct Snow {
    FlakePool pool;
    WindField wind;
};

class SnowFlakes : public testing::Test {
protected:
    // All zero bytes mean that every slot is free and every wind cell calm, so a loop can run each
    // case from the same start.
    void clearSnow() { std::memset(snow.get(), 0, sizeof(Snow)); }
    Snowflake& flake(int slot) { return snow->pool.slots[slot]; }
    void spawnFlake(int32_t x, int32_t y, int32_t z, int32_t vx, int32_t vy) { ::spawnFlake(snow->pool, x, y, z, vx, vy); }
    void spawnScheduledFlake() { ::spawnScheduledFlake(snow->pool); }
    void moveFlakes() { ::moveFlakes(snow->pool, snow->wind); }
    int liveFlakes() {
        int n = 0;
        for (const Snowflake& f : snow->pool.slots) n += f.active != 0;
        return n;
    }

    std::unique_ptr<Snow> snow = std::make_unique<Snow>();
};

}  // namespace

TEST_F(SnowFlakes, SpawnFillsTheFirstFreeSlotInFixedPoint) {
    clearSnow();
    flake(0).active = 1;
    spawnFlake(-480, -720, 271, -3, 767);
    const Snowflake& f = flake(1);
    EXPECT_EQ(f.active, 1);
    EXPECT_EQ(f.x, -480 * 1024);
    EXPECT_EQ(f.y, -720 * 1024);
    EXPECT_EQ(f.z, 271);  // depth and speeds are stored unshifted
    EXPECT_EQ(f.vx, -3);
    EXPECT_EQ(f.vy, 767);
    EXPECT_EQ(f.ax, 0);
    EXPECT_EQ(f.ay, 144);
    EXPECT_EQ(liveFlakes(), 2);
}

TEST_F(SnowFlakes, AFullPoolDropsTheSpawnAndAFreedSlotIsReusedLowestFirst) {
    clearSnow();
    for (int n = 0; n < FlakePoolSize; ++n) spawnFlake(n, 0, 16, 0, 256);
    Snowflake before[FlakePoolSize];
    std::memcpy(before, snow->pool.slots, sizeof before);
    spawnFlake(7, 7, 100, 0, 300);
    EXPECT_EQ(std::memcmp(before, snow->pool.slots, sizeof before), 0);

    // The higher slot is freed first, so picking slot 50 shows that position in the pool decides,
    // not the order of freeing.
    flake(200).active = 0;
    flake(50).active = 0;
    spawnFlake(7, 7, 100, 0, 300);
    EXPECT_EQ(flake(50).active, 1);
    EXPECT_EQ(flake(50).x, 7 * 1024);
    EXPECT_EQ(flake(200).active, 0);
}

// The generator seeded with 1 gives 41, 18467, 6334, 26500, ... (the C
// library's classic sequence): the spawn takes the first three, for x,
// depth and fall speed in that order, and leaves the fourth for the next
// user.
TEST_F(SnowFlakes, ScheduledSpawnTakesThreeDrawsForXDepthAndSpeed) {
    clearSnow();
    seedRandom(1);
    spawnScheduledFlake();
    EXPECT_EQ(nextRandom(), 26500);
    const Snowflake& f = flake(0);
    EXPECT_EQ(f.active, 1);
    EXPECT_EQ(f.x, (41 - 480) * 1024);  // 41 % 960 - 480
    EXPECT_EQ(f.y, -720 * 1024);
    EXPECT_EQ(f.z, 35 + 16);            // 18467 % 256 + 16
    EXPECT_EQ(f.vx, 0);
    EXPECT_EQ(f.vy, 190 + 256);         // 6334 % 512 + 256
    EXPECT_EQ(liveFlakes(), 1);
}

TEST_F(SnowFlakes, ScheduledSpawnsStayInTheirRanges) {
    seedRandom(42);
    for (int n = 0; n < 2000; ++n) {
        // Emptying the pool puts each new flake in slot 0; the seed stays outside the loop so that
        // the draws keep changing.
        clearSnow();
        spawnScheduledFlake();
        const Snowflake& f = flake(0);
        ASSERT_GE(f.x, -480 * 1024);
        ASSERT_LE(f.x, 479 * 1024);
        ASSERT_GE(f.z, 16);
        ASSERT_LE(f.z, 271);
        ASSERT_GE(f.vy, 256);
        ASSERT_LE(f.vy, 767);
    }
}

TEST_F(SnowFlakes, FallSpeedSettlesAt4608) {
    struct Case {
        // Each move takes off vy / 32, truncated, and adds 144: 256 - 8 + 144 = 392, and 767 - 23
        // + 144 = 888. At 4608 the loss is exactly 144, so the speed holds there.
        int32_t spawnSpeed, firstMove, movesTo4608;
    } cases[] = {{256, 392, 174}, {767, 888, 170}};
    for (const Case& c : cases) {
        clearSnow();
        spawnFlake(0, -720, 16, 0, c.spawnSpeed);  // above the grid: no wind at all
        // Falling from -720, the flake would reach the grid at -480 before settling.
        flake(0).y = -100000 * 1024;            // and it stays above while it speeds up
        moveFlakes();
        EXPECT_EQ(flake(0).vy, c.firstMove);
        int moves = 1;
        while (flake(0).vy != 4608 && moves < 1000) {
            moveFlakes();
            ++moves;
        }
        EXPECT_EQ(moves, c.movesTo4608) << c.spawnSpeed;
        moveFlakes();
        EXPECT_EQ(flake(0).vy, 4608);
    }
}

TEST_F(SnowFlakes, DragTruncatesTowardZeroAndMovesThePosition) {
    // A loss of v / 32 rounded toward zero leaves speeds within +-31 alone: -20 stays, where an
    // arithmetic shift would give -19. -40 loses -1 and becomes -39.
    struct Case {
        int32_t vx, after;
    } cases[] = {{20, 20}, {-20, -20}, {31, 31}, {32, 31}, {-40, -39}, {1000, 969}};
    for (const Case& c : cases) {
        clearSnow();
        spawnFlake(0, -2000, 16, c.vx, 0);
        moveFlakes();
        EXPECT_EQ(flake(0).vx, c.after) << c.vx;
        // The flake started at x 0 and has moved by its new speed, so speed is updated before
        // position.
        EXPECT_EQ(flake(0).x, c.after);
        EXPECT_EQ(flake(0).vy, 144);
        EXPECT_EQ(flake(0).y, -2000 * 1024 + 144);
    }
}

// Cell (i, j) covers X from 4i - 480 to 4i - 477; outside the grid there is no wind.
TEST_F(SnowFlakes, WindLookupAtTheGridEdges) {
    struct Case {
        int32_t worldX, worldY, fracX, fracY;
        int32_t cellI, cellJ;  // -1: no wind
    } cases[] = {
        {-481, 0, 1023, 0, -1, -1},
        {-480, 0, 0, 0, 0, 120},
        {-477, 0, 1023, 0, 0, 120},
        {-476, 0, 0, 0, 1, 120},
        {543, 0, 1023, 0, 255, 120},
        {544, 0, 0, 0, -1, -1},
        {0, -481, 0, 0, -1, -1},
        {0, -480, 0, 0, 120, 0},
        {0, 543, 0, 512, 120, 255},
        {0, 544, 0, 0, -1, -1},
        {-1, -1, 1023, 1023, 119, 119},  // just below zero rounds toward minus infinity
    };
    for (const Case& c : cases) {
        clearSnow();
        // j stays below 1000, so i * 1000 + j names one cell and swapped indexes would show: cell
        // (0, 120) holds 120, cell (120, 0) holds 120000.
        for (int32_t j = 0; j < WindGridSize; ++j)
            for (int32_t i = 0; i < WindGridSize; ++i) windCell(snow->wind, i, j) = WindCell{i * 1000 + j, 7};
        spawnFlake(0, 0, 16, 0, 0);
        flake(0).x = c.worldX * 1024 + c.fracX;
        flake(0).y = c.worldY * 1024 + c.fracY;
        moveFlakes();
        // From rest, the flake takes on the wind, then drag, then gravity: in cell (0, 120) vx is
        // 120 - 3 = 117 and vy is 7 - 0 + 144 = 151.
        const int32_t windX = c.cellI < 0 ? 0 : c.cellI * 1000 + c.cellJ;
        const int32_t windY = c.cellI < 0 ? 0 : 7;
        EXPECT_EQ(flake(0).vx, dragVelocity(windX)) << c.worldX << "," << c.worldY;
        EXPECT_EQ(flake(0).vy, dragVelocity(windY) + 144) << c.worldX << "," << c.worldY;
    }
}

TEST_F(SnowFlakes, FreeSlotsAreNotMoved) {
    clearSnow();
    spawnFlake(10, 10, 16, 50, 50);
    flake(0).active = 0;
    const Snowflake before = flake(0);
    moveFlakes();
    EXPECT_EQ(std::memcmp(&before, &flake(0), sizeof before), 0);
}
