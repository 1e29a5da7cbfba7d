// The characters inside the scene: loaded and reset at set-up, stepped by
// the frame only when shown, and a damaged sheet stopping the set-up.
#include "characters/actor.h"
#include "characters/character_sheet.h"
#include "characters_fixture.h"
#include "render/sjis_texts.h"
#include "scene/scene.h"
#include "scene/scene_state.h"
#include "shell/settings_store.h"
#include "shell/settings_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace chars;

class CharactersInScene : public testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
    static void store(int16_t showCharacters) {
        SaverSettings s = {showCharacters, 0, 0};
        ASSERT_EQ(SetRegData(&s, SETTINGS_VALUE), 1);
    }
};

TEST_F(CharactersInScene, ActorsAreResetAtSetUpAndSteppedOnlyWhenShown) {
    for (int16_t shown : {0, 1}) {
        SCOPED_TRACE(shown);
        resetProcessState();
        store(shown);
        ASSERT_EQ(setupScene(0x100, 1), 1);
        for (const Actor& a : gActors) {
            EXPECT_EQ(a.needsNextAct, 1);
            EXPECT_EQ(a.actIndex, 0);
        }
        ASSERT_NE(gCharacterSheet, nullptr);
        EXPECT_NE(surfaceBits(sceneSurface(SheetSurface)), nullptr);
        EXPECT_NE(surfaceBits(sceneSurface(SheetMask)), nullptr);
        for (int frame = 0; frame < 3; ++frame) drawFrame(0x100, 1);
        if (shown) {
            // Actor 0 came in at x 680 and moves 3 on every second step.
            EXPECT_EQ(gActors[0].actIndex, 1);
            EXPECT_EQ(gActors[0].x, 680 - 3 - 3);
            EXPECT_EQ(gActors[1].actIndex, 1);
        } else {
            EXPECT_EQ(gActors[0].needsNextAct, 1);
            EXPECT_EQ(gActors[1].needsNextAct, 1);
        }
        teardownScene(0x100);
        EXPECT_EQ(gCharacterSheet, nullptr);
    }
}

TEST_F(CharactersInScene, DamagedOrMissingSheetStopsTheSetUp) {
    const std::string surface = std::string(TEXT_SURFACE_CREATE_FAILED) + "|" + CAPTION_CHECK;
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing);
        resetProcessState();
        store(1);
        if (missing)
            scripted::script.hiddenResources.push_back({ResourceRcdata, kSheetResourceId});
        else
            offerBlock(std::vector<uint8_t>(16, 0));
        EXPECT_EQ(setupScene(0x100, 1), 0);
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
