// Time for a platform whose own loop moves it: the recorder's virtual time and
// the page's time. The clock stands still between the loop's steps; the
// periodic timer's callbacks run only when the loop runs them, each at its own
// deadline. The wall clock the set-up seeds the snow with starts at the
// seconds the loop gives.
#pragma once
#include <cstdint>

namespace stepped {

// ---- the clock ----
// Wall-clock seconds at time 0.
void setStartSeconds(int64_t seconds);
void setNowMs(int64_t ms);
int64_t nowMs();

// ---- the periodic timer ----
// The deadline of the next callback; 0 when no timer runs.
int nextTimerDue(int64_t* dueMs);
// Moves the clock to the next deadline and runs that callback. 0 when no
// timer runs.
int runNextTimer();
// The running callback and its user value, for a MIDI log's song tick.
struct CallbackContext {
    int inCallback;
    uintptr_t user;
};
CallbackContext currentCallback();

}  // namespace stepped
