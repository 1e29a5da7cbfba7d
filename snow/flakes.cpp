/*
 * Flakes live in fixed slots: spawning claims an inactive one, and each frame's move applies wind,
 * drag and gravity to the active ones until drawing clears their flag.
 */
#include "snow/flakes.h"

#include "snow/random.h"
#include "snow/wind_field.h"

void spawnFlake(FlakePool& pool, int32_t x, int32_t y, int32_t z, int32_t vx, int32_t vy) {
    for (Snowflake& f : pool.slots) {
        if (f.active != 0) continue;
        f.x = x * 1024;
        f.y = y * 1024;
        f.z = z;
        f.vx = vx;
        f.vy = vy;
        f.ax = 0;
        f.ay = FlakeGravity;
        f.active = 1;
        return;
    }
}

void spawnScheduledFlake(FlakePool& pool) {
    // Separate statements fix the order of the draws; as call arguments their evaluation order
    // would be unspecified.
    const int32_t r1 = nextRandom();
    const int32_t r2 = nextRandom();
    const int32_t r3 = nextRandom();
    spawnFlake(pool, r1 % 960 - 480, -720, r2 % 256 + 16, 0, r3 % 512 + 256);
}

void moveFlakes(FlakePool& pool, const WindField& wind) {
    for (Snowflake& f : pool.slots) {
        if (f.active == 0) continue;
        // Wind of the cell under the flake; none outside the grid.
        const int32_t i = ((f.x >> 10) + 480) >> 2;
        const int32_t j = ((f.y >> 10) + 480) >> 2;
        if (i >= 0 && i < WindGridSize && j >= 0 && j < WindGridSize) {
            const WindCell& cell = windCell(wind, i, j);
            f.vx += cell.dx;
            f.vy += cell.dy;
        }
        // Drag comes before gravity, so in still air vy climbs to 4608, 4.5 units a frame, where a
        // drag of 144 cancels gravity.
        f.vx = dragVelocity(f.vx);
        f.vy = dragVelocity(f.vy);
        f.vx += f.ax;
        f.vy += f.ay;
        f.x += f.vx;
        f.y += f.vy;
    }
}
