#include "platform/resources.h"
#include "platform/scripted/scripted_platform.h"
#include "render/bitmap_resource.h"
#include "render/pixel_format.h"
#include "scene/background.h"
#include "scene/scene.h"
#include "scene/scene_state.h"
#include "shell/saver_settings.h"
#include "shell/settings_store.h"
#include "shell/settings_texts.h"
#include "support/process_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Thresholds of the ordered dither, rows from the top.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

bool tileKeeps(int tile, int x, int row) { return kBayer[row % 4][x % 4] < tile; }

using Pixels = std::vector<uint16_t>;  // bottom-up, 640 x 480

Pixels surfacePixels(int id) {
    const Surface& s = sceneSurface(id);
    const uint16_t* bits = surfaceBits(s);
    return Pixels(bits, bits + surfaceWidth(s) * surfaceHeight(s));
}

uint16_t at(const Pixels& p, int x, int row) { return p[(kHeight - 1 - row) * kWidth + x]; }

// The station picture as the resource decodes, independently of the scene.
Pixels decodedPicture(int id) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    Pixels out(kWidth * kHeight, 0);
    EXPECT_EQ(1, platFindResource(ResourceBitmap, id, &data, &size));
    EXPECT_EQ(1, drawBmpFile(data, size, out.data(), kWidth, kHeight, 0, 0));
    return out;
}

// Compares the composite with `picture` AND tile `tile` (16: the whole picture).
::testing::AssertionResult compositeShows(const Pixels& picture, int tile) {
    Pixels composite = surfacePixels(Composite);
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x) {
            uint16_t expected = (tile >= 16 || tileKeeps(tile, x, row)) ? at(picture, x, row) : 0;
            if (at(composite, x, row) != expected)
                return ::testing::AssertionFailure() << "tile " << tile << " at " << x << "," << row << ": "
                                                     << at(composite, x, row) << " expected " << expected;
        }
    return ::testing::AssertionSuccess();
}

bool isBlack(const Pixels& p) {
    for (uint16_t v : p)
        if (v) return false;
    return true;
}

class SceneBackground : public testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        gBackground = BackgroundState{};
    }
    void TearDown() override {
        teardownScene(0x100);
        resetProcessState();
        gBackground = BackgroundState{};
    }

    // Stores the settings (no characters, no music) and sets the scene up.
    void start(int16_t backgroundChoice) {
        SaverSettings settings = {0, backgroundChoice, 0};
        ASSERT_EQ(1, SetRegData(&settings, SETTINGS_VALUE));
        ASSERT_EQ(1, setupScene(0x100, 1));
        ASSERT_EQ(backgroundChoice, gSettings.backgroundChoice);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) drawFrame(0x100, 1);
    }
};

TEST_F(SceneBackground, WipeStripHoldsTheSixteenDitherTiles) {
    start(0);
    const Surface& wipe = sceneSurface(WipeMask);
    ASSERT_EQ(512, surfaceWidth(wipe));
    ASSERT_EQ(32, surfaceHeight(wipe));
    const uint16_t* bits = surfaceBits(wipe);
    const uint16_t white = (uint16_t)packColor(255, 255, 255);
    ASSERT_EQ(0x7FFF, white);
    for (int tile = 0; tile < 16; ++tile) {
        int kept = 0;
        for (int row = 0; row < 32; ++row)
            for (int x = 0; x < 32; ++x) {
                uint16_t v = bits[(31 - row) * 512 + tile * 32 + x];
                ASSERT_EQ(tileKeeps(tile, x, row) ? white : 0, v) << tile << ": " << x << "," << row;
                kept += v != 0;
            }
        EXPECT_EQ(64 * tile, kept);
    }
}

// A chosen picture fades in over 17 frames, black first, and then stays.
TEST_F(SceneBackground, ChosenPictureFadesInOnceAndStays) {
    start(1);
    Pixels picture = decodedPicture(251);
    EXPECT_EQ(picture, surfacePixels(BackgroundPicture));
    EXPECT_TRUE(isBlack(surfacePixels(Composite)));
    for (int frame = 1; frame <= 17; ++frame) {
        drawFrame(0x100, 1);
        ASSERT_TRUE(compositeShows(picture, frame - 1)) << "frame " << frame;
    }
    EXPECT_EQ(Showing, gBackground.phase);
    frames(1100);  // past the point where alternation would fade out
    EXPECT_EQ(Showing, gBackground.phase);
    EXPECT_EQ(0, gBackground.phaseStep);
    EXPECT_TRUE(compositeShows(picture, 16));
    EXPECT_EQ(picture, surfacePixels(BackgroundPicture));
}

// Tile 8 keeps a checkerboard of each cell, tile 4 one pixel of every 2 x 2
// block, at even column and row: seen on frames 9 and 5 of the fade-in.
TEST_F(SceneBackground, HalfAndQuarterTilesKeepTheirRegularPatterns) {
    start(0);
    Pixels picture = decodedPicture(250);
    frames(5);
    Pixels quarter = surfacePixels(Composite);
    frames(4);
    Pixels half = surfacePixels(Composite);
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ((x % 2 == 0 && row % 2 == 0) ? at(picture, x, row) : 0, at(quarter, x, row)) << x << "," << row;
            ASSERT_EQ((x + row) % 2 == 0 ? at(picture, x, row) : 0, at(half, x, row)) << x << "," << row;
        }
}

// Automatic alternation: 17 frames in, 1024 shown, 15 tiles out, a black frame
// that swaps, the next picture's black first frame; 250, 251, 250.
TEST_F(SceneBackground, AlternationFadesOutToBlackAndSwapsPictures) {
    start(2);
    Pixels first = decodedPicture(250);
    Pixels second = decodedPicture(251);
    ASSERT_NE(first, second);
    EXPECT_EQ(first, surfacePixels(BackgroundPicture));

    frames(17);
    ASSERT_TRUE(compositeShows(first, 16));
    frames(1023);  // frame 1040: the 1023rd shown
    EXPECT_EQ(Showing, gBackground.phase);
    frames(1);  // frame 1041: the 1024th shown switches, the picture still whole
    EXPECT_EQ(FadingOut, gBackground.phase);
    ASSERT_TRUE(compositeShows(first, 16));

    // The fade-out never copies the picture again: spoil the stored picture and
    // the tiles still cut the one already shown.
    Surface& stored = sceneSurface(BackgroundPicture);
    fillWords(stored.image->bits, 0x7FFF7FFF, surfaceWordCount(stored));
    for (int tile = 15; tile >= 1; --tile) {
        drawFrame(0x100, 1);
        ASSERT_TRUE(compositeShows(first, tile)) << "tile " << tile;
    }
    EXPECT_EQ(FadingOut, gBackground.phase);

    drawFrame(0x100, 1);  // frame 1057: black, and the other picture is loaded
    EXPECT_TRUE(isBlack(surfacePixels(Composite)));
    EXPECT_EQ(second, surfacePixels(BackgroundPicture));
    EXPECT_EQ(FadingIn, gBackground.phase);
    drawFrame(0x100, 1);  // frame 1058: tile 0, black again
    EXPECT_TRUE(isBlack(surfacePixels(Composite)));
    drawFrame(0x100, 1);
    ASSERT_TRUE(compositeShows(second, 1));

    frames(2114 - 1059 - 1);
    EXPECT_EQ(FadingOut, gBackground.phase);
    EXPECT_EQ(0, gBackground.phaseStep);
    frames(1);  // frame 2114: back to the first picture
    EXPECT_EQ(first, surfacePixels(BackgroundPicture));
    EXPECT_TRUE(isBlack(surfacePixels(Composite)));
}

// A stored choice outside 0..2 never indexes past the two pictures: it counts
// as alternation, starting with the first picture.
TEST_F(SceneBackground, ChoiceOutsideTheTableAlternates) {
    for (int16_t choice : {int16_t(3), int16_t(-1), int16_t(0x7FFF)}) {
        SCOPED_TRACE(choice);
        TearDown();
        SetUp();
        start(choice);
        EXPECT_EQ(0, gBackground.currentBackground);
        EXPECT_EQ(decodedPicture(250), surfacePixels(BackgroundPicture));
        frames(19);  // two frames into showing: only alternation counts them
        EXPECT_EQ(Showing, gBackground.phase);
        EXPECT_EQ(2, gBackground.phaseStep);
    }
}

// Set-up keeps the picture index of an earlier run with alternation, and
// takes a chosen one.
TEST_F(SceneBackground, SetupKeepsTheCurrentPictureOnlyWithAlternation) {
    gBackground.currentBackground = 1;
    start(2);
    EXPECT_EQ(1, gBackground.currentBackground);
    EXPECT_EQ(decodedPicture(251), surfacePixels(BackgroundPicture));
    TearDown();
    SetUp();
    gBackground.currentBackground = 1;
    start(0);
    EXPECT_EQ(0, gBackground.currentBackground);
    EXPECT_EQ(decodedPicture(250), surfacePixels(BackgroundPicture));
}

}  // namespace
