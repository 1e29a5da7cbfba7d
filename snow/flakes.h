// The flake pool: 384 fixed slots of particles falling in a world in front of
// the screen. Positions and velocities carry 10 fraction bits (1/1024 world
// unit); depth is in whole units. At depth 0 one world unit is one pixel.
#pragma once
#include "snow/wind_field.h"

#include <cstdint>

constexpr int32_t FlakePoolSize = 384;
constexpr int32_t FlakeGravity = 144;

struct Snowflake {
    int16_t active;  // 1 while the slot holds a falling flake
    int32_t x;       // world x, 1/1024 units
    int32_t y;       // world y, 1/1024 units, down is positive
    int32_t z;       // depth, whole units, fixed at spawn
    int32_t vx;      // 1/1024 units per frame
    int32_t vy;
    int32_t ax;      // 1/1024 units per frame per frame
    int32_t ay;      // gravity
};

struct FlakePool {
    Snowflake slots[FlakePoolSize];
};

// Puts a flake into the first free slot; x and y in whole world units, vx and
// vy in 1/1024 units per frame. A full pool drops the request.
void spawnFlake(FlakePool& pool, int32_t x, int32_t y, int32_t z, int32_t vx, int32_t vy);

// The frame's spawn: three draws (x, depth, fall speed) and one spawnFlake,
// high above the wind grid.
void spawnScheduledFlake(FlakePool& pool);

// Velocity after a frame's drag: v - v * 8 / 256, truncating toward zero.
inline int32_t dragVelocity(int32_t v) { return v - thirtySecondTowardZero(v); }

// One frame of wind, drag, gravity and motion for every live flake.
void moveFlakes(FlakePool& pool, const WindField& wind);
