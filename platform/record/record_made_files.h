// What a run makes on disk, so that a failed run takes it away again and
// leaves alone whatever was there before it. Single files are written under a
// temporary name beside their place and put in place only when the whole run
// has succeeded, so a file that was there before survives a failed run whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace record {

struct MadeFiles {
    std::vector<std::string> folders;     // made by this run, parents first
    std::vector<std::string> temporaries;  // not yet put in place
};

// The folder as it is, or made with its parents: 1, or 0 when it cannot be.
int makeFolders(MadeFiles* made, const std::string& path);
// Creates an empty file beside `path` for its contents, with the permissions
// a new file at `path` would get: 1 with its name in *temporary, else 0.
int makeTemporaryBeside(MadeFiles* made, const std::string& path, std::string* temporary);
// Renames the temporary to its place: 1 done.
int putInPlace(MadeFiles* made, const std::string& temporary, const std::string& path);
// Removes one temporary now.
void removeTemporary(MadeFiles* made, const std::string& temporary);
// Removes the temporaries left, then the folders this run made, newest first
// (a folder that is not empty stays).
void removeMade(MadeFiles* made);

}  // namespace record
