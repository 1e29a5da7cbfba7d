// The fixed tables that drive the two walking characters: which sheet
// sequence plays for a character and action, the jitter pattern, and the two
// scripts of acts.
#pragma once
#include <cstdint>

struct Act {
    int16_t character;   // row of the animation index; -1 ends the script
    int16_t action;      // column of the animation index
    int16_t holdFrames;  // each frame is shown holdFrames + 1 steps
    int16_t startX;      // -1 keep x; 0 just off the left edge; else the frame's left edge
    int16_t dx;          // columns per move
    int16_t baselineY;   // screen row just below the frame
    int16_t moveMode;    // 0 every step; 1 on steps whose holdCounter is 0; else never
    int16_t jitterRow;   // row of the jitter table, -1 none
    int16_t endRule;     // -1 left the screen; -2 last frame shown; n > 0 after n steps; else never
};
static_assert(sizeof(Act) == 18, "an act is nine 16-bit values");

constexpr int kAnimationCharacters = 8;
constexpr int kAnimationActions = 8;

// Sequence number by character x 8 + action. Character 0 plays sequences
// 0..4, character 1 sequences 5..9; the other cells fall back to sequence 0.
inline constexpr int16_t kAnimationIndex[kAnimationCharacters * kAnimationActions] = {
    0, 1, 2, 3, 4, 0, 0, 0,  //
    5, 6, 7, 8, 9, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
};

// The sheet must hold every sequence the index names.
constexpr int32_t animationSequencesNeeded() {
    int32_t highest = 0;
    for (int16_t s : kAnimationIndex)
        if (s > highest) highest = s;
    return highest + 1;
}

constexpr int kJitterRows = 3;
constexpr int kJitterSteps = 8;
struct JitterOffset {
    int16_t dx, dy;
};
// Row 0 shakes sideways, row 1 up and down, row 2 visits the four neighbours.
inline constexpr JitterOffset kJitterTable[kJitterRows][kJitterSteps] = {
    {{-1, 0}, {1, 0}, {-1, 0}, {1, 0}, {-1, 0}, {1, 0}, {-1, 0}, {1, 0}},
    {{0, -1}, {0, 1}, {0, -1}, {0, 1}, {0, -1}, {0, 1}, {0, -1}, {0, 1}},
    {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, 0}, {0, 1}},
};

// character, action, holdFrames, startX, dx, baselineY, moveMode, jitterRow, endRule
inline constexpr Act kActor0Script[] = {
    {0, 0, 1, 640, -3, 476, 1, -1, -1},  // walks in from the right and across
    {0, 1, 1, 0, 3, 476, 1, -1, -1},     // back from the left
    {0, 3, 1, 640, -5, 480, 1, -1, -1},  // hurries across, nearer
    {0, 3, 1, 0, 0, 480, 1, -1, 96},     // waits out of sight at the left
    {0, 1, 1, 0, 3, 480, 1, -1, 106},    // walks in and stops
    {0, 2, 1, -1, 0, 480, 1, -1, -2},    // four gestures on the spot
    {0, 2, 1, -1, 0, 480, 1, -1, -2},
    {0, 2, 1, -1, 0, 480, 1, -1, -2},
    {0, 2, 1, -1, 0, 480, 1, -1, -2},
    {0, 3, 1, -1, -5, 480, 1, -1, -1},  // leaves to the left
    {0, 4, 1, 0, 5, 478, 1, -1, -1},    // and runs across to the right
    {-1, 0, 0, 0, 0, 0, 0, 0, 0},
};
inline constexpr Act kActor1Script[] = {
    {1, 4, 1, 0, 4, 480, 1, -1, -1},     // crosses to the right
    {1, 0, 1, 640, -6, 480, 1, -1, -1},  // and back to the left
    {1, 1, 1, 0, 7, 476, 1, -1, 40},     // comes in from the left
    {1, 2, 1, -1, 0, 476, 1, -1, -2},    // gesture
    {1, 1, 1, -1, 7, 476, 1, -1, -1},    // goes on out to the right
    {1, 3, 1, 640, -4, 482, 1, -1, 80},  // comes in from the right
    {1, 2, 1, -1, 0, 482, 1, -1, -2},    // two gestures
    {1, 2, 1, -1, 0, 482, 1, -1, -2},
    {1, 0, 1, -1, -6, 482, 1, -1, -1},  // leaves to the left
    {-1, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Every act names a cell of the index and a jitter row (or none) and the
// script is closed, so an actor never reads outside these tables.
template <int N>
constexpr bool scriptIsSound(const Act (&script)[N]) {
    for (int i = 0; i + 1 < N; ++i) {
        if (script[i].character < 0 || script[i].character >= kAnimationCharacters) return false;
        if (script[i].action < 0 || script[i].action >= kAnimationActions) return false;
        if (script[i].jitterRow < -1 || script[i].jitterRow >= kJitterRows) return false;
    }
    return script[N - 1].character == -1;
}
static_assert(scriptIsSound(kActor0Script), "actor 0's script leaves the animation index");
static_assert(scriptIsSound(kActor1Script), "actor 1's script leaves the animation index");
