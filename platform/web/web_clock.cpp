// Page time: the page's loop sets it from the browser's clock, less the time
// the page was hidden; the wall clock the set-up seeds the snow with starts at
// the seconds the page was given.
#include "platform/clock.h"
#include "platform/web/web_platform.h"

namespace {

int64_t gStartSeconds = 0;
int64_t gNowMs = 0;

}  // namespace

namespace web {

void setStartSeconds(int64_t seconds) { gStartSeconds = seconds; }
void setNowMs(int64_t ms) { gNowMs = ms; }
int64_t nowMs() { return gNowMs; }

}  // namespace web

int64_t platTimeSeconds() { return gStartSeconds + gNowMs / 1000; }
uint64_t platMonotonicMs() { return (uint64_t)gNowMs; }
