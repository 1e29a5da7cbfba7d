// SIGINT, SIGTERM and SIGHUP stop a recording: the run notices them between
// frames (and while it waits for ffmpeg), fails, removes what it made as on
// any failure, and then dies by the signal.
#pragma once

namespace record {

void installStopSignals();
// The signal that arrived, 0 none.
int stopSignal();

}  // namespace record
