/*
 * Drives setupScene, drawFrame, teardownScene and the saver's entry against the scripted platform:
 * a test sets failures, ticks and input in scripted::script, runs the code, then reads the boxes,
 * events and counters left in scripted::record. The fixture resets process state before and after
 * each test. Some tests work on the fixture's own scene, while those that go through saverMain or
 * saverWindowProc look at the globals gSaverScene and gShell. Failures must show their boxes in a
 * fixed order, and success must follow a fixed order of platform calls.
 */
#include "platform/registry.h"
#include "platform/scripted/scripted_platform.h"
#include "scene/scene.h"
#include "shell/shell.h"
#include "support/process_state.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Boxes = std::vector<std::string>;  // "text|caption" in order

// Flattens the recorded boxes so that one comparison checks text, caption, count and order
// together.
Boxes boxes() {
    Boxes out;
    for (const auto& b : scripted::record.messageBoxes) out.push_back(b.text + "|" + b.caption);
    return out;
}

// The two boxes that come before the scene's own box whenever a DIB section fails.
const std::string kBindBoxes[2] = {
    std::string(textOf(kEnglishTexts, TextDibHdcFailed)) + "|" + textOf(kEnglishTexts, TextCaptionCompatibleDib),
    std::string(textOf(kEnglishTexts, TextSurfaceGdiFailed)) + "|" + textOf(kEnglishTexts, TextCaptionCheck)};

// TearDown also runs after tests that never set the scene up or have already torn it down, so
// teardownScene has to accept both.
class SceneSetup : public testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override {
        teardownScene(*scene);
        resetProcessState();
    }
    // Gives 1 on success and 0 on failure; 0x100 stands in as the window handle.
    int setUp() { return setupScene(*scene, kDefaultSettings, 0x100, 1, kEnglishTexts); }
    // Starts again from program start with a fresh scene.
    void restart() {
        teardownScene(*scene);
        resetProcessState();
        scene = std::make_unique<Scene>();
    }

    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

// The scene's surfaces in the order the set-up makes their DIB sections.
std::vector<const Surface*> surfacesInMakingOrder(const Scene& scene) {
    // This order has to match the section numbers in the failure test: these five are sections 1
    // to 5.
    std::vector<const Surface*> out = {&scene.backBuffer, &scene.composite, &scene.backgroundPicture,
                                       &scene.groundStrip, &scene.wipeMask};
    // The first glow sprite is section 6 and the last is 38, so there are 38 - 5 = 33 of them.
    for (const Surface& glow : scene.flakeSprites.glow) out.push_back(&glow);
    return out;
}

TEST_F(SceneSetup, SurfaceFailuresShowTheirMessagesInOrder) {
    struct Case {
        int section;  // DIB sections are made in surface-table order
        const char* sceneText;
    } cases[] = {
        {1, textOf(kEnglishTexts, TextSceneSurfaceFailed)},    // the back buffer
        {2, textOf(kEnglishTexts, TextSceneSurfaceFailed)},    // the composite
        {3, textOf(kEnglishTexts, TextSceneSurfaceFailed)},    // the background picture
        {4, textOf(kEnglishTexts, TextSceneSurface00Failed)},  // the ground strip
        {5, textOf(kEnglishTexts, TextSceneSurface00Failed)},  // the wipe mask
        {6, textOf(kEnglishTexts, TextSceneSurface00Failed)},  // the first flake sprite
        {38, textOf(kEnglishTexts, TextSceneSurface00Failed)}, // the last flake sprite
    };
    for (const Case& c : cases) {
        // Boxes and events pile up in the record, so each case needs a fresh start, and the
        // failure is scripted only after the reset.
        restart();
        // The count starts at 1: with 3, the back buffer and the composite are made and the
        // background picture fails.
        scripted::script.failDibSectionAt = c.section;
        EXPECT_EQ(setUp(), 0) << c.section;
        Boxes expected = {kBindBoxes[0], kBindBoxes[1], std::string(c.sceneText) + "|" + textOf(kEnglishTexts, TextCaptionDibCreate)};
        EXPECT_EQ(boxes(), expected) << c.section;
        // The frame timer is the last step of the set-up, so a failed scene must not have started
        // it.
        EXPECT_FALSE(scripted::hasEvent("SetTimer")) << c.section;
    }
}

TEST_F(SceneSetup, FontFailureStopsBeforeAnySurface) {
    scripted::script.failFont = 1;
    EXPECT_EQ(setUp(), 0);
    EXPECT_EQ(boxes(), (Boxes{std::string(textOf(kEnglishTexts, TextFontFailed)) + "|" + textOf(kEnglishTexts, TextCaptionFontCreate)}));
    // The font is made before the surfaces, so its failure leaves the back buffer unmade and shows
    // a single box.
    EXPECT_EQ(scene->backBuffer.image, nullptr);
}

TEST_F(SceneSetup, SucceedsInOrderEvenWhenTheDisplayRefusesTheMode) {
    // A refused display mode is not fatal: the set-up carries on, returns 1 and shows no box.
    scripted::script.refuseDisplayMode = 1;
    scripted::script.cursor = Point32{321, 123};
    ASSERT_EQ(setUp(), 1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(scene->startCursorPos.x, 321);
    EXPECT_EQ(scene->startCursorPos.y, 123);
    // One hide takes the counter from 0 to -1; the cursor is visible only while the counter is 0
    // or more.
    EXPECT_EQ(scripted::record.cursorCounter, -1);
    for (const Surface* s : surfacesInMakingOrder(*scene)) EXPECT_NE(s->image, nullptr);
    EXPECT_NE(scene->sheetPicture.image, nullptr);  // sized and made by the sheet loader
    EXPECT_EQ(surfaceWidth(scene->groundStrip), 640);
    EXPECT_EQ(surfaceHeight(scene->groundStrip), 30);
    EXPECT_EQ(surfaceWidth(scene->wipeMask), 512);
    EXPECT_EQ(surfaceHeight(scene->wipeMask), 32);
    // 0x7C00 is bits 10 to 14, the red field of a 16-bit pixel with five bits per colour.
    EXPECT_EQ(scene->pixelFormat.redMask, 0x7C00u);
    int cursor = scripted::eventIndex("ShowCursor 0");
    int mode = scripted::eventIndex("ChangeDisplayMode 640x480x16");
    int font = scripted::eventIndex("CreateFont 16 400");
    int move = scripted::eventIndex("MoveWindow 0,0 640x480");
    int timer = scripted::eventIndex("SetTimer 50");
    // Testing only the first index against 0 is enough: a missing event has a negative index and
    // breaks the chain of comparisons.
    EXPECT_TRUE(cursor >= 0 && cursor < mode && mode < font && font < move && move < timer);
    EXPECT_EQ(scene->frameCounter, 0);
    EXPECT_NE(scene->frameTimer, 0u);
}

TEST_F(SceneSetup, TeardownReleasesEverythingInOrder) {
    ASSERT_EQ(setUp(), 1);
    // Drops the set-up's events, so the indexes below can only come from the teardown.
    scripted::record.events.clear();
    teardownScene(*scene);
    for (const Surface* s : surfacesInMakingOrder(*scene)) EXPECT_EQ(s->image, nullptr);
    EXPECT_EQ(scene->sheetPicture.image, nullptr);
    EXPECT_EQ(scene->sheet, nullptr);
    EXPECT_EQ(scene->sequencer, nullptr);
    EXPECT_EQ(scripted::record.liveAllocations, 0);
    int font = scripted::eventIndex("DeleteFont");
    int restore = scripted::eventIndex("RestoreDisplayMode");
    int update = scripted::eventIndex("UpdateAllWindows");
    EXPECT_TRUE(font >= 0 && font < restore && restore < update);
    // A frame after teardown does nothing.
    int64_t frames = scene->frameCounter;
    drawFrame(*scene);
    EXPECT_EQ(scene->frameCounter, frames);
}

// The scene runs with the settings it is handed, whatever the store holds
// and even when the store cannot be opened: that is what lets a caller
// override them for one run.
TEST_F(SceneSetup, RunsWithTheSettingsItIsHandedNotTheStoredOnes) {
    const std::string key = "HKEY_USERS\\.Default\\ScreenSaver\\Snowlark";
    struct Case {
        bool storeOpens;
        // The fields are showCharacters, backgroundChoice and playMusic: {1, 0, 1} expects picture
        // 0 and a sequencer, {0, 1, 0} picture 1 and no sequencer.
        SaverSettings handed;
        int32_t picture;
        bool music;
    } cases[] = {{true, {1, 0, 1}, 0, true}, {false, {0, 1, 0}, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeOpens);
        restart();
        scripted::shellRecord.registry[key]["setupdata"] = scripted::RegistryValue{REG_BINARY, {0, 0, 1, 0, 0, 0}};
        if (!c.storeOpens) scripted::shellScript.unopenableKeys.push_back(key);
        ASSERT_EQ(setupScene(*scene, c.handed, 0x100, 1, kEnglishTexts), 1);
        EXPECT_EQ(scene->settings.showCharacters, c.handed.showCharacters);
        EXPECT_EQ(scene->background.currentBackground, c.picture);
        EXPECT_EQ(scene->sequencer != nullptr, c.music);
        // No registry key may stay open, whether or not the store could be opened.
        EXPECT_EQ(scripted::shellRecord.liveKeys, 0);
    }
}

TEST_F(SceneSetup, FrameWithoutBackBufferDoesNothing) {
    // The scene was never set up, so its back buffer is null and the frame must neither count nor
    // present.
    drawFrame(*scene);
    EXPECT_EQ(scene->frameCounter, 0);
    EXPECT_EQ(scripted::record.presents, 0);
}

// The whole saver through its entry: frames on timer ticks, then a key ends it.
TEST_F(SceneSetup, SaverRunsFramesAndEndsOnAKey) {
    scripted::script.timerTicks = 5;
    scripted::script.input.push_back(WindowMessage{0, WM_ACTIVATEAPP, 1, 0});
    scripted::script.input.push_back(WindowMessage{0, WM_KEYDOWN, 'A', 0});
    // The 0 is the code given to PostQuitMessage.
    EXPECT_EQ(saverMain(1, "/s"), 0);
    EXPECT_EQ(scripted::record.presents, 5);
    EXPECT_EQ(gSaverScene.frameCounter, 5);
    EXPECT_TRUE(scripted::hasEvent("DestroyWindow"));
    EXPECT_TRUE(scripted::hasEvent("PostQuitMessage 0"));
    EXPECT_EQ(scripted::record.cursorCounter, 0);  // hidden at set-up, shown again at the end
    EXPECT_EQ(scripted::record.liveTimers, 0);
    EXPECT_EQ(scripted::record.displayRestores, 1);
    int teardown = scripted::eventIndex("RestoreDisplayMode");
    int kill = scripted::eventIndex("KillTimer");
    int quit = scripted::eventIndex("PostQuitMessage");
    // The scene is torn down before its timer is killed, so a tick in between would meet a scene
    // without a back buffer, which drawFrame leaves alone.
    EXPECT_TRUE(teardown >= 0 && teardown < kill && kill < quit);
    EXPECT_EQ(scripted::record.liveAllocations, 0);
}

// Every box, the surface's, the scene's and the window's, speaks the
// language the platform reports.
TEST_F(SceneSetup, StartupFailureShowsTheWindowMessageLast) {
    for (Language language : {LanguageEnglish, LanguageJapanese}) {
        restart();
        scripted::script.userLanguage = language;
        // Failing the first section makes the set-up fail inside window creation, so the boxes
        // build up from the surface through the scene to the window.
        scripted::script.failDibSectionAt = 1;
        EXPECT_EQ(saverMain(1, "/s"), 0);
        const TextTable& texts = textTable(language);
        auto box = [&](TextKey text, TextKey caption) {
            return std::string(textOf(texts, text)) + "|" + textOf(texts, caption);
        };
        EXPECT_EQ(boxes(), (Boxes{box(TextDibHdcFailed, TextCaptionCompatibleDib),
                                  box(TextSurfaceGdiFailed, TextCaptionCheck),
                                  box(TextSceneSurfaceFailed, TextCaptionDibCreate),
                                  box(TextWindowFailed, TextCaptionInitError)}));
    }
}

// Both failures come before the scene is set up, so no surface or scene box precedes the window's.
// Pass 0 fails the class registration, pass 1 the window creation.
TEST_F(SceneSetup, ClassOrWindowFailureShowsOnlyTheWindowMessage) {
    for (int which : {0, 1}) {
        restart();
        if (which == 0) scripted::script.failRegisterClass = 1;
        else scripted::script.failCreateWindow = 1;
        EXPECT_EQ(saverMain(1, "/s"), 0);
        EXPECT_EQ(boxes(), (Boxes{std::string(textOf(kEnglishTexts, TextWindowFailed)) + "|" + textOf(kEnglishTexts, TextCaptionInitError)}));
    }
}

TEST_F(SceneSetup, RunningSaverOrNoSwitchEndsAtOnce) {
    scripted::script.saverAlreadyRunning = 1;
    EXPECT_EQ(saverMain(1, "/s"), 0);
    EXPECT_FALSE(scripted::hasEvent("RegisterClass"));
    // Clears the running-saver flag, so the second half tests the bad switch alone.
    restart();
    EXPECT_EQ(saverMain(1, "/x"), 2);  // a bad argument
    EXPECT_FALSE(scripted::hasEvent("RegisterClass"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SceneSetup, TimerTickDuringAFrameDrawsNothing) {
    // The window procedure draws the global scene, so that one is set up here instead of the
    // fixture's.
    ASSERT_EQ(setupScene(gSaverScene, kDefaultSettings, 0x100, 1, kEnglishTexts), 1);
    gShell.saverMode = Saver;
    saverWindowProc(0x100, WM_TIMER, 0, 0);
    EXPECT_EQ(gSaverScene.frameCounter, 1);
    // A depth above 0 makes the window procedure skip the tick, which keeps a frame from starting
    // inside another.
    gShell.timerDepth = 1;  // a frame is under way
    saverWindowProc(0x100, WM_TIMER, 0, 0);
    EXPECT_EQ(gSaverScene.frameCounter, 1);
    // The skipped tick must leave the depth as it found it; a leftover count would block every
    // later frame.
    EXPECT_EQ(gShell.timerDepth, 1);
    gShell.timerDepth = 0;
    saverWindowProc(0x100, WM_TIMER, 0, 0);
    EXPECT_EQ(gSaverScene.frameCounter, 2);
}

}  // namespace
