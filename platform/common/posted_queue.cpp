/*
 * Holds window messages first in, first out, with quit kept as a flag beside them, so that
 * takeQuit reports it only once the queue is empty, even if messages were pushed after postQuit.
 */
#include "platform/common/posted_queue.h"

namespace posted {

void push(Queue* queue, const WindowMessage& message) { queue->messages.push_back(message); }

int take(Queue* queue, WindowMessage* message) {
    if (queue->messages.empty()) return 0;
    *message = queue->messages.front();
    queue->messages.pop_front();
    return 1;
}

int empty(const Queue* queue) { return queue->messages.empty(); }

void dropWindow(Queue* queue, WindowHandle window) {
    for (auto it = queue->messages.begin(); it != queue->messages.end();)
        it = it->window == window ? queue->messages.erase(it) : it + 1;
}

void postQuit(Queue* queue, int exitCode) {
    queue->quitPosted = 1;
    queue->quitCode = exitCode;
}

int takeQuit(const Queue* queue, WindowMessage* message) {
    // The flag stays set, so quit is reported again on each later call that finds the queue empty.
    if (!queue->quitPosted || !queue->messages.empty()) return 0;
    *message = WindowMessage{0, WM_QUIT, (uintptr_t)queue->quitCode, 0};
    return 1;
}

}  // namespace posted
