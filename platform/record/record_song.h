// The song given with --song: read safely and checked with the sequencer that
// will play it, before any output is made.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace record {

// Far above any song the saver plays: the built-in one is a few kilobytes.
constexpr size_t kMostSongBytes = 4 * 1024 * 1024;

// Reads the song into *bytes and checks that the sequencer loads it with at
// least one track. 1 when it will play; otherwise 0 with the reason in *problem.
int readSong(const char* path, std::vector<uint8_t>* bytes, const char** problem);

}  // namespace record
