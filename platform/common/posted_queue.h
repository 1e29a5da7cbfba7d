// The thread's posted messages and its pending quit. Posted messages come out
// in the order they were posted and before any input the platform has still to
// read; the quit comes out only once none is left. Nothing posted is dropped:
// a close request must arrive however much input came before it.
#pragma once
#include "platform/handles.h"

#include <deque>

namespace posted {

struct Queue {
    std::deque<WindowMessage> messages;
    int quitPosted;
    int quitCode;
};

void push(Queue* queue, const WindowMessage& message);
// Takes the oldest posted message: 1, or 0 when none is waiting.
int take(Queue* queue, WindowMessage* message);
int empty(const Queue* queue);
// Forgets what was posted to a window that is gone.
void dropWindow(Queue* queue, WindowHandle window);

void postQuit(Queue* queue, int exitCode);
// The WM_QUIT message once a quit was posted and no message is left: 1, else 0.
int takeQuit(const Queue* queue, WindowMessage* message);

}  // namespace posted
