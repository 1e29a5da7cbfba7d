#!/bin/sh
# Gives every dispatcher of a function built in several variants (target_clones)
# in the static library $1 the function's own name, as GCC names it. Clang
# before version 18 names the dispatcher "<name>.ifunc" and adds the plain
# name only in a file that calls the function itself, so a call from any other
# file finds nothing to link to.
set -eu
library=$1
map=$library.dispatchers
nm --defined-only -P "$library" 2>/dev/null |
    awk '$2 == "i" && $1 ~ /\.ifunc$/ { plain = $1; sub(/\.ifunc$/, "", plain); print $1, plain }' |
    sort -u >"$map"
if [ -s "$map" ]; then objcopy --redefine-syms="$map" "$library"; fi
rm -f "$map"
