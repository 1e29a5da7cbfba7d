// The walking actors: act timing from the scripts, start positions, the
// frame-list markers, jitter, depth order and the tracks cut into the snow.
#include "characters/actor.h"
#include "characters/character_sheet.h"
#include "characters_fixture.h"
#include "render/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace chars;

constexpr uint16_t kRed = 0x7C00, kGreen = 0x03E0, kBlue = 0x001F, kWhite = 0x7FFF;

class Actors : public testing::Test {
protected:
    void SetUp() override {
        stage.release();
        resetProcessState();
        useFiveFiveFive();
        ASSERT_EQ(createSurface(&stage.back, 16, 640, 480, kEnglishTexts), 1);
        ASSERT_EQ(createSurface(&stage.strip, 16, 640, 30, kEnglishTexts), 1);
    }
    void TearDown() override {
        stage.release();
        resetProcessState();
    }

    void loadSmall(const Parts& parts) {
        offerBlock(packBlock(parts));
        ASSERT_EQ(stage.loadSheet(), 1);
    }
    static void clearBack() { fillWords(surfaceBits(stage.back), 0, surfaceWordCount(stage.back)); }
    static bool backIsBlack() {
        const Surface& b = stage.back;
        for (uint32_t i = 0; i < 640u * 480u; ++i)
            if (surfaceBits(b)[i]) return false;
        return true;
    }
    static void step(Actor& a, const Act* script) { stepActor(&a, script, *stage.sheet, stage.canvas()); }
    // Starts the act at the head of `script` without stepping.
    static Actor started(const Act* script) {
        Actor a;
        resetActor(&a);
        a.needsNextAct = 0;
        startNextAct(&a, script, *stage.sheet);
        return a;
    }
};

// Steps an actor through its script once and returns how many steps each
// act ran; `onStep` sees the act being run after every step.
template <typename F>
std::vector<int> runScript(Actor& a, const Act* script, int acts, F onStep) {
    std::vector<int> lengths(acts, 0);
    resetActor(&a);
    for (int n = 0; n < 20000; ++n) {
        bool loads = a.needsNextAct;
        if (loads && a.actIndex == acts && n > 0) break;  // the script is about to start again
        stepActor(&a, script, *stage.sheet, stage.canvas());
        int act = a.actIndex - 1;
        lengths[act] += 1;
        onStep(act);
    }
    return lengths;
}

TEST_F(Actors, ActorZeroScriptTiming) {
    ASSERT_EQ(stage.loadSheet(), 1);  // the shipped sheet
    Actor a;
    int previousVisible = 0;
    int act3Drew = 0;
    std::vector<int> lengths = runScript(a, kActor0Script, 11, [&](int act) {
        if (act == 3 && !backIsBlack()) act3Drew = 1;
        // An act that ends by leaving the screen ends on the first step after
        // a visible one whose frame no longer meets the screen.
        if (a.needsNextAct && a.endRule == -1) {
            EXPECT_EQ(a.visibleNow, 0) << "act " << act;
            EXPECT_EQ(previousVisible, 1) << "act " << act;
            int32_t w = currentActorFrame(*stage.sheet, a.character, a.action, 0).width;
            int32_t left = a.x - w / 2;
            EXPECT_TRUE(left + w <= 0 || left >= 640) << "act " << act << " x " << a.x;
        }
        previousVisible = a.visibleNow;
        clearBack();
    });
    EXPECT_EQ(lengths[3], 97);
    EXPECT_EQ(act3Drew, 0);
    for (int act = 5; act <= 8; ++act) EXPECT_EQ(lengths[act], 15) << "act " << act;
    // Act 0: x from 680 by 3 every second step until the 80-wide frame's right
    // edge reaches column 0 (x = -40): 240 moves, the first on step 1.
    EXPECT_EQ(lengths[0], 479);
}

TEST_F(Actors, ActorOneScriptTiming) {
    ASSERT_EQ(stage.loadSheet(), 1);
    Actor a;
    std::vector<int> lengths = runScript(a, kActor1Script, 9, [](int) {});
    EXPECT_EQ(lengths[2], 48);
    for (int act : {3, 6, 7}) EXPECT_EQ(lengths[act], 15) << "act " << act;
    for (int n : lengths) EXPECT_GT(n, 0);
}

TEST_F(Actors, StartPositions) {
    ASSERT_EQ(stage.loadSheet(), 1);
    struct Case {
        Act act;
        int16_t xBefore;
        int16_t x;
    } cases[] = {
        {{0, 0, 1, 640, -3, 476, 1, -1, -1}, 0, 680},   // 80 wide: left edge on 640
        {{0, 1, 1, 0, 3, 476, 1, -1, -1}, 0, -40},      // right edge on column 0
        {{0, 3, 1, 0, 0, 480, 1, -1, 96}, 0, -48},      // 96 wide
        {{1, 4, 1, 0, 4, 480, 1, -1, -1}, 0, -32},      // 64 wide
        {{1, 2, 1, 100, 0, 480, 1, -1, -1}, 7, 132},    // any other column
        {{1, 2, 1, -1, 0, 480, 1, -1, -1}, 77, 77},     // kept
    };
    for (const Case& c : cases) {
        Act script[2] = {c.act, {-1, 0, 0, 0, 0, 0, 0, 0, 0}};
        Actor a;
        resetActor(&a);
        a.x = c.xBefore;
        EXPECT_EQ(startNextAct(&a, script, *stage.sheet), 1);
        EXPECT_EQ(a.x, c.x) << c.act.startX;
        EXPECT_EQ(a.actIndex, 1);
    }
}

TEST_F(Actors, ScriptStartsAgainAfterItsLastAct) {
    ASSERT_EQ(stage.loadSheet(), 1);
    Actor a;
    resetActor(&a);
    a.actIndex = 11;  // the closing row
    startNextAct(&a, kActor0Script, *stage.sheet);
    EXPECT_EQ(a.actIndex, 1);
    EXPECT_EQ(a.x, 680);
}

TEST_F(Actors, LeftEdgeOnColumn640IsOffScreen) {
    loadSmall(smallSheet());
    for (int16_t startX : {640, 639}) {
        SCOPED_TRACE(startX);
        clearBack();
        const Act script[2] = {{0, 0, 1, startX, 0, 476, 2, -1, -1}, {-1, 0, 0, 0, 0, 0, 0, 0, 0}};
        Actor a = started(script);
        step(a, script);
        EXPECT_EQ(a.visibleNow, startX == 639);
        EXPECT_EQ(a.seenThisAct, startX == 639);
        EXPECT_EQ(backIsBlack(), startX == 640);
    }
}

TEST_F(Actors, MarkersHoldOrRestart) {
    struct Case {
        uint16_t marker;
        int16_t endRule;
        std::vector<int> frameSteps;  // after each step
        int endsAfter;                // step that sets needsNextAct, 0 never
    } cases[] = {
        {0xFFFE, 0, {1, 1, 1, 1}, 0},
        {0xFFFF, 0, {1, 0, 1, 0}, 0},
        {0xFFF3, 0, {1, 0, 1, 0}, 0},  // any other marker restarts too
        {0xFFFE, -2, {1, 1}, 2},       // ends on the first step showing the last frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        Parts parts = smallSheet();
        parts.lists[2] = c.marker;
        resetProcessState();
        SetUp();
        loadSmall(parts);
        const Act script[2] = {{0, 0, 0, 300, 0, 100, 2, -1, c.endRule}, {-1, 0, 0, 0, 0, 0, 0, 0, 0}};
        Actor a = started(script);
        for (size_t n = 0; n < c.frameSteps.size(); ++n) {
            clearBack();
            int16_t showing = a.frameStep;
            step(a, script);
            // The frame shown in this step: frame 0 red, frame 1 green.
            uint16_t shown = pixelAt(stage.back, 300, 92);
            EXPECT_EQ(shown, showing == 0 ? kRed : kGreen) << "step " << n + 1;
            EXPECT_EQ(a.frameStep, c.frameSteps[n]) << "step " << n + 1;
            EXPECT_EQ(a.needsNextAct, (int)(n + 1) == c.endsAfter) << "step " << n + 1;
        }
    }
}

TEST_F(Actors, PositiveEndRuleWaitsForTheSequenceToRestart) {
    loadSmall(smallSheet());
    // Two frames held two steps each: frameStep is 0 again after steps 4, 8...
    const Act script[2] = {{0, 0, 1, 300, 0, 100, 2, -1, 5}, {-1, 0, 0, 0, 0, 0, 0, 0, 0}};
    Actor a = started(script);
    int steps = 0;
    while (!a.needsNextAct && steps < 100) {
        step(a, script);
        ++steps;
    }
    EXPECT_EQ(steps, 8);  // 5 counted, then the first step ending on frameStep 0
}

TEST_F(Actors, JitterStepEightIsUsedAsZero) {
    loadSmall(smallSheet());
    // Row 2 starts with (0, -1): the 4 x 8 frame at (300, 92) is drawn one row up.
    const Act script[2] = {{0, 0, 1, 300, 0, 100, 2, 2, 0}, {-1, 0, 0, 0, 0, 0, 0, 0, 0}};
    for (int16_t jitterStep : {0, 8}) {
        SCOPED_TRACE(jitterStep);
        clearBack();
        Actor a = started(script);
        a.jitterStep = jitterStep;
        step(a, script);
        EXPECT_EQ(a.jitterStep, 1);
        EXPECT_EQ(pixelAt(stage.back, 300, 91), kRed);
        EXPECT_EQ(pixelAt(stage.back, 300, 99), 0);
    }
}

TEST_F(Actors, JitterMovesTheDrawingNotTheVisibility) {
    loadSmall(smallSheet());
    struct Case {
        int16_t startX;      // the frame's left edge
        int16_t jitterStep;  // row 0: step 0 moves left, step 1 right
        int visible;
        int drawn;
    } cases[] = {
        {-4, 1, 0, 0},   // right edge on column 0: moved right it would show, but does not count
        {639, 1, 1, 0},  // one column on the screen: moved right it is clipped away, yet counts
        {639, 0, 1, 1},  // moved left: two columns drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        clearBack();
        const Act script[2] = {{0, 0, 1, c.startX, 0, 100, 2, 0, 0}, {-1, 0, 0, 0, 0, 0, 0, 0, 0}};
        Actor a = started(script);
        a.jitterStep = c.jitterStep;
        step(a, script);
        EXPECT_EQ(a.visibleNow, c.visible);
        EXPECT_EQ(a.seenThisAct, c.visible);
        EXPECT_EQ(!backIsBlack(), c.drawn != 0);
    }
}

TEST_F(Actors, JitterMovesTheCut) {
    loadSmall(smallSheet());
    const Surface& strip = stage.strip;
    fillWords(surfaceBits(strip), 0x7FFF7FFF, surfaceWordCount(strip));
    // Row 1 starts with (0, -1): the frame for rows 452..459 cuts strip rows 1..8.
    const Act script[2] = {{0, 0, 1, 100, 0, 460, 2, 1, 0}, {-1, 0, 0, 0, 0, 0, 0, 0, 0}};
    Actor a = started(script);
    step(a, script);
    EXPECT_EQ(pixelAt(strip, 100, 0), kWhite);
    EXPECT_EQ(pixelAt(strip, 100, 1), 0);
    EXPECT_EQ(pixelAt(strip, 100, 8), 0);
    EXPECT_EQ(pixelAt(strip, 100, 9), kWhite);
}

TEST_F(Actors, CutTouchesOnlyTheRowsTheFrameOverlaps) {
    loadSmall(smallSheet());
    struct Case {
        int16_t baseline;
        int firstRow, lastRow;  // strip rows cut; first > last: none
    } cases[] = {{476, 18, 25}, {454, 0, 3}, {450, 1, 0}, {440, 1, 0}, {484, 26, 29}, {500, 1, 0}};
    const Surface& strip = stage.strip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseline);
        fillWords(surfaceBits(strip), 0x7FFF7FFF, surfaceWordCount(strip));
        const Act script[2] = {{0, 0, 1, 100, 0, c.baseline, 2, -1, 0}, {-1, 0, 0, 0, 0, 0, 0, 0, 0}};
        Actor a = started(script);
        step(a, script);
        for (int row = 0; row < 30; ++row) {
            for (int col = 98; col < 106; ++col) {
                bool inFrame = col >= 100 && col < 104 && row >= c.firstRow && row <= c.lastRow;
                // The frame's transparent pixel (column 1, frame row 2) keeps its snow.
                bool hole = col == 101 && row - (c.baseline - 8 - 450) == 2;
                uint16_t expected = inFrame && !hole ? 0 : kWhite;
                ASSERT_EQ(pixelAt(strip, col, row), expected) << "col " << col << " row " << row;
            }
        }
    }
}

TEST_F(Actors, DepthOrderDrawsTheNearerActorLast) {
    loadSmall(smallSheet());
    resetActor(&stage.actors[0]);
    resetActor(&stage.actors[1]);
    stepActors(stage.actors, *stage.sheet, stage.canvas());  // loads both first acts
    struct Case {
        int16_t baseline0, baseline1;
        bool actor0OnTop;
    } cases[] = {{476, 476, false}, {478, 476, true}, {476, 478, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseline0 * 1000 + c.baseline1);
        clearBack();
        for (Actor& a : stage.actors) {
            a.x = 320;
            a.moveMode = 2;
            a.endRule = 0;
        }
        stage.actors[0].baselineY = c.baseline0;
        stage.actors[1].baselineY = c.baseline1;
        stepActors(stage.actors, *stage.sheet, stage.canvas());
        // Rows 470 and 471 are covered by both 8-row frames in every case.
        uint16_t p = pixelAt(stage.back, 320, 471);
        bool actor0Colour = p == kRed || p == kGreen;   // frames 0 and 1
        bool actor1Colour = p == kBlue || p == kWhite;  // frames 2 and 3
        EXPECT_TRUE(c.actor0OnTop ? actor0Colour : actor1Colour) << std::hex << p;
    }
}

TEST_F(Actors, SequencesWithoutFramesDrawNothingAndEndByTheirRule) {
    struct Case {
        bool startIsMinusOne;  // else the list opens with a marker
        int16_t endRule;
        int endsAfter;  // steps; 0: still running after 50
    } cases[] = {{true, -2, 1}, {false, -2, 1}, {true, 3, 4}, {false, 3, 4}, {true, -1, 0}, {false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endRule);
        Parts parts = smallSheet();
        if (c.startIsMinusOne) {
            parts.starts[0] = -1;
        } else {
            parts.lists.push_back(0xFFFF);
            parts.starts[0] = 6;
        }
        resetProcessState();
        SetUp();
        loadSmall(parts);
        clearBack();
        const Act script[2] = {{0, 0, 1, 300, 1, 470, 0, -1, c.endRule}, {-1, 0, 0, 0, 0, 0, 0, 0, 0}};
        Actor a = started(script);
        EXPECT_EQ(a.x, 300);  // no first frame: no width to centre
        int steps = 0;
        while (!a.needsNextAct && steps < 50) {
            step(a, script);
            ++steps;
        }
        EXPECT_EQ(a.needsNextAct ? steps : 0, c.endsAfter);
        EXPECT_TRUE(backIsBlack());
        EXPECT_EQ(a.seenThisAct, 0);
    }
}

TEST_F(Actors, SixteenBitFieldsWrap) {
    loadSmall(smallSheet());
    const Act script[2] = {{0, 0, 1, 32760, 10, 470, 0, -1, 0}, {-1, 0, 0, 0, 0, 0, 0, 0, 0}};
    Actor a = started(script);
    EXPECT_EQ(a.x, 32762);
    step(a, script);
    EXPECT_EQ(a.x, -32764);
}

TEST_F(Actors, ResetPutsTheStartState) {
    Actor a;
    memset(&a, 0x5A, sizeof a);
    resetActor(&a);
    EXPECT_EQ(a.actIndex, 0);
    EXPECT_EQ(a.needsNextAct, 1);
    EXPECT_EQ(a.endRule, -1);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.baselineY, 0);
    EXPECT_EQ(a.frameStep, 0);
    EXPECT_EQ(a.elapsed, 0);
    EXPECT_EQ(a.seenThisAct, 0);
}

}  // namespace
