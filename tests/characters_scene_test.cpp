// The characters inside the scene: loaded and reset at set-up, stepped by
// the frame only when shown, and a damaged sheet stopping the set-up.
#include "characters/actor.h"
#include "characters/character_sheet.h"
#include "characters_fixture.h"
#include "scene/scene.h"
#include "support/process_state.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace chars;

// The scene is held by pointer so that a test can swap in a freshly constructed one between
// rounds. The platform's script and record are process-wide, so they are reset before and after
// each test.
class CharactersInScene : public testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override {
        // The scene goes first, while the scripted platform still knows the handles it holds; the
        // reset would wipe them from under it.
        teardownScene(*scene);
        resetProcessState();
    }
    // A fresh scene set up with or without characters, on the first picture
    // and without music.
    int setUp(int16_t showCharacters) {
        // This also runs on a scene that was never set up or was torn down already, so
        // teardownScene has to accept both.
        teardownScene(*scene);
        resetProcessState();
        scene = std::make_unique<Scene>();
        return setupScene(*scene, SaverSettings{showCharacters, 0, 0}, 0x100, 1, kEnglishTexts);
    }

    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

TEST_F(CharactersInScene, ActorsAreResetAtSetUpAndSteppedOnlyWhenShown) {
    for (int16_t shown : {0, 1}) {
        SCOPED_TRACE(shown);
        ASSERT_EQ(setUp(shown), 1);
        for (const Actor& a : scene->actors) {
            // This is the state before any frame; the hidden round must still show it after three
            // frames.
            EXPECT_EQ(a.needsNextAct, 1);
            EXPECT_EQ(a.actIndex, 0);
        }
        ASSERT_NE(scene->sheet, nullptr);
        EXPECT_NE(surfaceBits(scene->sheetPicture), nullptr);
        for (int frame = 0; frame < 3; ++frame) drawFrame(*scene);
        if (shown) {
            // Actor 0 came in at x 680 and moves 3 on every second step.
            EXPECT_EQ(scene->actors[0].actIndex, 1);
            // Two moves in three steps: the first and the third step move, the second does not.
            EXPECT_EQ(scene->actors[0].x, 680 - 3 - 3);
            EXPECT_EQ(scene->actors[1].actIndex, 1);
        } else {
            EXPECT_EQ(scene->actors[0].needsNextAct, 1);
            EXPECT_EQ(scene->actors[1].needsNextAct, 1);
        }
        teardownScene(*scene);
        EXPECT_EQ(scene->sheet, nullptr);
    }
}

TEST_F(CharactersInScene, DamagedOrMissingSheetStopsTheSetUp) {
    const std::string surface = std::string(textOf(kEnglishTexts, TextSurfaceCreateFailed)) + "|" + textOf(kEnglishTexts, TextCaptionCheck);
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing);
        // The steps of setUp are spelled out here because the script must be changed after the
        // reset, which would undo it, and before setupScene reads the resource.
        teardownScene(*scene);
        resetProcessState();
        scene = std::make_unique<Scene>();
        // Sixteen zero bytes are fewer than the 28 of the block's header, so the size alone is
        // ground for refusal.
        if (missing)
            scripted::script.hiddenResources.push_back({ResourceRcdata, kSheetResourceId});
        else
            offerBlock(std::vector<uint8_t>(16, 0));
        EXPECT_EQ(setupScene(*scene, SaverSettings{1, 0, 0}, 0x100, 1, kEnglishTexts), 0);
        // A failed set-up must not leave a timer running.
        EXPECT_EQ(scripted::record.liveTimers, 0);
        if (missing) {
            EXPECT_TRUE(scripted::record.messageBoxes.empty());
        } else {
            ASSERT_EQ(scripted::record.messageBoxes.size(), 1u);
            EXPECT_EQ(scripted::record.messageBoxes[0].text + "|" + scripted::record.messageBoxes[0].caption, surface);
        }
    }
}

}  // namespace
