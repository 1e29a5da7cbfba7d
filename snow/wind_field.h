// The turbulent wind: a 256 x 256 grid of velocity increments over world X and
// Y from -480 to 543, four world units a cell, stirred by random impulses
// every frame and relaxed by a fixed decay. Values are 1/1024 world unit per
// frame per frame.
#pragma once
#include <cstdint>

constexpr int32_t WindGridSize = 256;
constexpr int32_t WindImpulsesPerFrame = 1024;

struct WindCell {
    int32_t dx;  // horizontal increment
    int32_t dy;  // vertical increment, positive is down
};

struct WindField {
    WindCell cells[WindGridSize][WindGridSize];  // [j][i]: row j along world y, column i along world x
};

inline WindCell& windCell(WindField& field, int32_t i, int32_t j) { return field.cells[j][i]; }
inline const WindCell& windCell(const WindField& field, int32_t i, int32_t j) { return field.cells[j][i]; }

// v * 8 / 256 truncated toward zero, that is v / 32 toward zero: negative
// values are biased by 31 before the arithmetic shift. Written with shifts so
// that the loop over the whole grid stays plain vector code.
inline int32_t thirtySecondTowardZero(int32_t v) { return (v + ((v >> 31) & 31)) >> 5; }

// One component after a frame's decay: v - v * 8 / 256, so values within
// +-31 never die out.
inline int32_t relaxWindValue(int32_t v) { return v - thirtySecondTowardZero(v); }

// Pushes one cell with strength m in direction k (0 up, 64 right, 128 down,
// 192 left, 256 steps a turn).
void applyWindImpulse(WindCell& cell, int32_t m, int32_t k);

// Decays every component of the grid once.
void relaxWindField(WindField& field);

// The frame's stirring (1024 impulses from four draws each) and relaxation.
void updateWindField(WindField& field);
