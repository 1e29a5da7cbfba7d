/*
 * Checks that a seed fixes the whole sequence, which other tests rely on when they work out
 * expected draws by hand.
 */
#include "snow/random.h"

#include <gtest/gtest.h>

// The classic C library sequence: seed 1 gives 41, 18467, 6334, 26500.
TEST(SnowRandom, FollowsTheLinearCongruentialSequence) {
    seedRandom(1);
    EXPECT_EQ(nextRandom(), 41);
    EXPECT_EQ(nextRandom(), 18467);
    EXPECT_EQ(nextRandom(), 6334);
    EXPECT_EQ(nextRandom(), 26500);
}

TEST(SnowRandom, SeedingRestartsTheSequenceAndValuesStayIn15Bits) {
    seedRandom(0x7FFFFFFFu);
    int first[64];
    for (int& v : first) {
        v = nextRandom();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 32767);
    }
    seedRandom(0x7FFFFFFFu);
    for (int v : first) EXPECT_EQ(nextRandom(), v);
    // Seed 0 cancels the multiplied term, so the first state is the increment alone, 2531011.
    seedRandom(0);
    EXPECT_EQ(nextRandom(), 38);  // (2531011 >> 16) & 0x7FFF
}
