// SIGTERM, SIGINT and SIGHUP end the program in every state: the window loop
// notices them between messages, and every GTK loop (message boxes, the
// password prompt, the settings dialog) through a watch on the default main
// context that the GTK module puts on the pipe. After the clean-up the
// program dies by the same signal, so that its parent sees why it ended.
#pragma once

// Installs the handlers once. `endNow` runs from a GTK loop when a signal
// arrives there; it tears down and does not return.
void installStopSignals(void (*endNow)());
// 1 once a stop signal has arrived.
int stopSignalArrived();
// The read end of the pipe a stop signal writes to (-1 none), and what a
// loop watching it calls when it becomes readable: ends the program.
int stopSignalPipe();
void stopSignalPipeReadable();
// Once cleaned up: restores the default action of the signal that arrived
// and raises it again. Returns only when no stop signal has arrived.
void dieByStopSignal();
