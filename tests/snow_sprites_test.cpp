/*
 * Checks how bright a flake is drawn, from the glow's falloff, through the packed full sprite and
 * its dimmed copies, to the sprite chosen for a depth. The SnowScene tests read surfaces that the
 * fixture's SetUp has already built; the plain tests call functions alone. Raw surface words start
 * at the bottom picture row, whereas pixel() counts from the top, so memory row 14 is picture row
 * 13.
 */
#include "snow_fixture.h"

namespace {

// Brightness of the centre row of the full glow, columns 0 to 27.
const int kCentreRow[28] = {17,  20,  24,  29,  37,  44,  55,  66,  81,  99,  122, 148, 182, 223,
                            255, 223, 182, 148, 122, 99,  81,  66,  55,  44,  37,  29,  24,  20};

uint16_t grey555(int v) { return (uint16_t)(((v >> 3) << 10) | ((v >> 3) << 5) | (v >> 3)); }

}  // namespace

TEST(SnowGlow, IntensityTable) {
    // The centre gives 256, yet the table above has 255 there: 256 >> 3 is 32, which no longer
    // fits a five-bit channel.
    EXPECT_EQ(glowIntensity(0, 0), 256);
    EXPECT_EQ(glowIntensity(1, 0), 210);
    EXPECT_EQ(glowIntensity(0, 1), 210);
    EXPECT_EQ(glowIntensity(14, 14), 5);  // the sprite's corners, the dimmest pixels
    EXPECT_EQ(glowIntensity(27, 27), 0);
}

TEST_F(SnowScene, FullGlowCentreRowAndColumnInMemory) {
    const Surface& s = glow(0);
    const uint16_t* bits = surfaceBits(s);
    for (int k = 0; k < 28; ++k) {
        EXPECT_EQ(bits[14 * 28 + k], grey555(kCentreRow[k])) << "column " << k;
        EXPECT_EQ(bits[k * 28 + 14], grey555(kCentreRow[k])) << "memory row " << k;
    }
    EXPECT_EQ(bits[14 * 28 + 14], 0x7FFF);
    EXPECT_EQ(bits[14 * 28 + 13], 0x6F7B);  // v = 223: 27 in each channel
}

// Read top-down, the brightest pixel is at column 14, row 13: one row more
// below it than above it.
TEST_F(SnowScene, FullGlowOrientationTopDown) {
    int bestX = -1, bestRow = -1, best = -1;
    for (int row = 0; row < 28; ++row)
        for (int x = 0; x < 28; ++x) {
            const int v = pixel(glow(0), x, row) & 31;
            if (v > best) best = v, bestX = x, bestRow = row;
        }
    EXPECT_EQ(bestX, 14);
    EXPECT_EQ(bestRow, 13);
    EXPECT_EQ(pixel(glow(0), 14, 0), grey555(20));   // top row, middle
    EXPECT_EQ(pixel(glow(0), 14, 27), grey555(17));  // bottom row, middle
}

TEST_F(SnowScene, GradedSpritesScaleEveryChannel) {
    const uint16_t* full = surfaceBits(glow(0));
    // The factor is the sprite's percentage in 128ths, truncated: sprite 1 has 96 percent, and 96
    // * 128 / 100 = 122.
    struct Case {
        int sprite, factor;
    } cases[] = {{1, 122}, {2, 119}, {16, 64}, {18, 55}, {31, 3}, {32, 0}};
    for (const Case& c : cases) {
        const uint16_t* bits = surfaceBits(glow(c.sprite));
        for (int i = 0; i < 28 * 28; ++i)
            for (int shift : {0, 5, 10})
                ASSERT_EQ(channel555(bits[i], shift), channel555(full[i], shift) * c.factor / 128)
                    << "sprite " << c.sprite << " pixel " << i;
    }
    EXPECT_EQ(channel555(surfaceBits(glow(2))[14 * 28 + 14], 0), 28);
    EXPECT_EQ(countNonBlack(glow(FlakeSpriteCount - 1)), 0);
}

TEST(SnowGlow, SpritePercentages) {
    // The percentages match (32 - sprite) * 100 / 32, truncated: sprite 9 gives 2300 / 32 = 71.
    struct Case {
        int sprite, percent;
    } cases[] = {{0, 100}, {1, 96}, {2, 93}, {9, 71}, {16, 50}, {17, 46}, {25, 21}, {31, 3}, {32, 0}};
    for (const Case& c : cases) EXPECT_EQ(flakeSpritePercent(c.sprite), c.percent) << c.sprite;
}

TEST(SnowGlow, SpriteIndexAtTheBandEdges) {
    // Neighbouring depths such as 19 and 20 are the last of one band and the first of the next.
    // Spawned depths run from 16 to 271, so their sprites run from 2 to 18.
    struct Case {
        int z, sprite;
    } cases[] = {
        {16, 2},   {19, 2},   {20, 3},   {27, 3},   {28, 4},   {53, 6},   {54, 7},   {77, 8},
        {78, 9},   {150, 13}, {151, 14}, {225, 16}, {226, 17}, {254, 17}, {255, 18}, {271, 18},
        {0, 0},    {-100, 0},  // nearer than the spawn range: the full glow, never negative
    };
    for (const Case& c : cases) EXPECT_EQ(spriteIndex(c.z), c.sprite) << "z " << c.z;
}
