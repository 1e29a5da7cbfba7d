// Virtual time: it moves only when the recorder's loop moves it, and the
// wall clock the set-up seeds the snow with starts at the recorder's seed.
#include "platform/clock.h"
#include "platform/record/record_platform.h"

namespace {

int64_t gStartSeconds = 0;
int64_t gNowMs = 0;

}  // namespace

namespace record {

void setStartSeconds(int64_t seconds) { gStartSeconds = seconds; }
void setNowMs(int64_t ms) { gNowMs = ms; }
int64_t nowMs() { return gNowMs; }

}  // namespace record

int64_t platTimeSeconds() { return gStartSeconds + gNowMs / 1000; }
uint64_t platMonotonicMs() { return (uint64_t)gNowMs; }
