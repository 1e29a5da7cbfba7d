#include "platform/resources.h"
#include "platform/scripted/scripted_platform.h"
#include "render/bitmap_resource.h"
#include "render/pixel_format.h"
#include "scene/background.h"
#include "scene/scene.h"
#include "support/process_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Thresholds of the ordered dither, rows from the top.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

bool tileKeeps(int tile, int x, int row) { return kBayer[row % 4][x % 4] < tile; }

using Pixels = std::vector<uint16_t>;  // bottom-up, 640 x 480

Pixels surfacePixels(const Surface& s) {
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
    const PixelFormat fiveFiveFive = pixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);  // the scripted display's
    EXPECT_EQ(1, drawBmpFile(fiveFiveFive, data, size, out.data(), kWidth, kHeight, 0, 0));
    return out;
}

// Compares the composite with `picture` AND tile `tile` (16: the whole picture).
::testing::AssertionResult compositeShows(const Surface& compositeSurface, const Pixels& picture, int tile) {
    Pixels composite = surfacePixels(compositeSurface);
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
        scene = std::make_unique<Scene>();
    }
    void TearDown() override {
        teardownScene(*scene);
        resetProcessState();
    }

    // Sets the scene up with this background choice, no characters, no music.
    void start(int16_t backgroundChoice) {
        ASSERT_EQ(1, setupScene(*scene, SaverSettings{0, backgroundChoice, 0}, 0x100, 1, kEnglishTexts));
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) drawFrame(*scene);
    }
    ::testing::AssertionResult compositeShows(const Pixels& picture, int tile) {
        return ::compositeShows(scene->composite, picture, tile);
    }

    std::unique_ptr<Scene> scene;
};

TEST_F(SceneBackground, WipeStripHoldsTheSixteenDitherTiles) {
    start(0);
    const Surface& wipe = scene->wipeMask;
    ASSERT_EQ(512, surfaceWidth(wipe));
    ASSERT_EQ(32, surfaceHeight(wipe));
    const uint16_t* bits = surfaceBits(wipe);
    const uint16_t white = (uint16_t)packColor(scene->pixelFormat, 255, 255, 255);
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
    EXPECT_EQ(picture, surfacePixels(scene->backgroundPicture));
    EXPECT_TRUE(isBlack(surfacePixels(scene->composite)));
    for (int frame = 1; frame <= 17; ++frame) {
        drawFrame(*scene);
        ASSERT_TRUE(compositeShows(picture, frame - 1)) << "frame " << frame;
    }
    EXPECT_EQ(Showing, scene->background.phase);
    frames(1100);  // past the point where alternation would fade out
    EXPECT_EQ(Showing, scene->background.phase);
    EXPECT_EQ(0, scene->background.phaseStep);
    EXPECT_TRUE(compositeShows(picture, 16));
    EXPECT_EQ(picture, surfacePixels(scene->backgroundPicture));
}

// Tile 8 keeps a checkerboard of each cell, tile 4 one pixel of every 2 x 2
// block, at even column and row: seen on frames 9 and 5 of the fade-in.
TEST_F(SceneBackground, HalfAndQuarterTilesKeepTheirRegularPatterns) {
    start(0);
    Pixels picture = decodedPicture(250);
    frames(5);
    Pixels quarter = surfacePixels(scene->composite);
    frames(4);
    Pixels half = surfacePixels(scene->composite);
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
    EXPECT_EQ(first, surfacePixels(scene->backgroundPicture));

    frames(17);
    ASSERT_TRUE(compositeShows(first, 16));
    frames(1023);  // frame 1040: the 1023rd shown
    EXPECT_EQ(Showing, scene->background.phase);
    frames(1);  // frame 1041: the 1024th shown switches, the picture still whole
    EXPECT_EQ(FadingOut, scene->background.phase);
    ASSERT_TRUE(compositeShows(first, 16));

    // The fade-out never copies the picture again: spoil the stored picture and
    // the tiles still cut the one already shown.
    Surface& stored = scene->backgroundPicture;
    fillWords(stored.image->bits, 0x7FFF7FFF, surfaceWordCount(stored));
    for (int tile = 15; tile >= 1; --tile) {
        drawFrame(*scene);
        ASSERT_TRUE(compositeShows(first, tile)) << "tile " << tile;
    }
    EXPECT_EQ(FadingOut, scene->background.phase);

    drawFrame(*scene);  // frame 1057: black, and the other picture is loaded
    EXPECT_TRUE(isBlack(surfacePixels(scene->composite)));
    EXPECT_EQ(second, surfacePixels(scene->backgroundPicture));
    EXPECT_EQ(FadingIn, scene->background.phase);
    drawFrame(*scene);  // frame 1058: tile 0, black again
    EXPECT_TRUE(isBlack(surfacePixels(scene->composite)));
    drawFrame(*scene);
    ASSERT_TRUE(compositeShows(second, 1));

    frames(2114 - 1059 - 1);
    EXPECT_EQ(FadingOut, scene->background.phase);
    EXPECT_EQ(0, scene->background.phaseStep);
    frames(1);  // frame 2114: back to the first picture
    EXPECT_EQ(first, surfacePixels(scene->backgroundPicture));
    EXPECT_TRUE(isBlack(surfacePixels(scene->composite)));
}

// A stored choice outside 0..2 never indexes past the two pictures: it counts
// as alternation, starting with the first picture.
TEST_F(SceneBackground, ChoiceOutsideTheTableAlternates) {
    for (int16_t choice : {int16_t(3), int16_t(-1), int16_t(0x7FFF)}) {
        SCOPED_TRACE(choice);
        TearDown();
        SetUp();
        start(choice);
        EXPECT_EQ(0, scene->background.currentBackground);
        EXPECT_EQ(decodedPicture(250), surfacePixels(scene->backgroundPicture));
        frames(19);  // two frames into showing: only alternation counts them
        EXPECT_EQ(Showing, scene->background.phase);
        EXPECT_EQ(2, scene->background.phaseStep);
    }
}

// Set-up keeps the picture index of an earlier run with alternation, and
// takes a chosen one.
TEST_F(SceneBackground, SetupKeepsTheCurrentPictureOnlyWithAlternation) {
    scene->background.currentBackground = 1;
    start(2);
    EXPECT_EQ(1, scene->background.currentBackground);
    EXPECT_EQ(decodedPicture(251), surfacePixels(scene->backgroundPicture));
    TearDown();
    SetUp();
    scene->background.currentBackground = 1;
    start(0);
    EXPECT_EQ(0, scene->background.currentBackground);
    EXPECT_EQ(decodedPicture(250), surfacePixels(scene->backgroundPicture));
}

}  // namespace
