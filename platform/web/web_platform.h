// The page's platform: the browser drives everything from its animation
// callback. Time is the page's clock with hidden stretches taken out; window
// timers and the music's periodic timer are deadlines that the page's loop
// runs when they are due; input comes in as posted window messages; a
// presented frame is the back buffer itself, which the page copies to its
// canvas. These are the controls the page's loop holds.
#pragma once
#include "platform/common/headless/stepped_midi_out.h"
#include "platform/common/headless/stepped_time.h"
#include "platform/handles.h"

#include <cstdint>

namespace web {

// The clock and the music's periodic timer: page time, stepped by the loop
// (platform/common/headless/stepped_time.h).

// ---- the window ----
// The page's one saver window, 0 before it was made or once it is gone.
WindowHandle saverWindow();
// The window timer's deadline and id; 0 when none runs.
int frameTimerDue(int64_t* dueMs, uintptr_t* id);
// The next tick at once: the first frame as soon as the scene is set up.
void frameTimerDueNow();
// Moves the window timer on past `nowMs`, keeping its phase: a late tick is
// delivered once, never piled up.
void frameTimerDelivered(int64_t nowMs);
// The last frame presented: the back buffer, bottom-up rows of 5-5-5 pixels.
int presentedFrame(const uint16_t** bits, int* width, int* height);
// The oldest posted message: 1, or 0 when none waits.
int takePosted(WindowMessage* message);
int quitPosted();
// The cursor counter below 0 hides the page's pointer.
int cursorShown();
void setCursorPos(int x, int y);

// ---- the MIDI output ----
// From now on the messages go to the page's script, with the song tick this reads.
void sendMidiToPage(stepped::TickReader tickReader);

}  // namespace web
