#include "snow/wind_field.h"

#include "snow/random.h"

#include <cmath>

// The wider variant is picked at load through ELF's indirect functions; other
// object formats get the default build only.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define WIND_LOOP_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define WIND_LOOP_CLONES
#endif

namespace {
constexpr double kRadiansPerStep = 0.024543692606170234;  // 2 pi / 256
}  // namespace

// Zero stays zero under the decay, so the loop writes every component
// unconditionally: that keeps it a straight run the compiler turns into
// vector code, in a wider form where the processor has it.
WIND_LOOP_CLONES void relaxWindField(WindField& field) {
    for (auto& row : field.cells) {
        for (WindCell& cell : row) {
            cell.dx = relaxWindValue(cell.dx);
            cell.dy = relaxWindValue(cell.dy);
        }
    }
}

void applyWindImpulse(WindCell& cell, int32_t m, int32_t k) {
    const double theta = k * kRadiansPerStep;
    // Each product is truncated toward zero on its own before it is added.
    cell.dx += (int32_t)(m * std::sin(theta));
    cell.dy -= (int32_t)(m * std::cos(theta));
}

void updateWindField(WindField& field) {
    for (int32_t n = 0; n < WindImpulsesPerFrame; ++n) {
        const int32_t r1 = nextRandom();
        const int32_t r2 = nextRandom();
        const int32_t r3 = nextRandom();
        const int32_t r4 = nextRandom();
        const int32_t i = r1 % 256;
        const int32_t j = r2 % 256;
        const int32_t m = r3 % 512 + 128;
        const int32_t k = r4 % 256;
        applyWindImpulse(windCell(field, i, j), m, k);
    }
    relaxWindField(field);
}
