#!/usr/bin/env bash
# Puts the page together from a build of the web preset:
#   bash platform/web/make_page.sh build/web OUT_DIR
# OUT_DIR gets index.html, its scripts, a read-me, the scene's WebAssembly (compressed,
# inside a script so that the page works from file://), the synthesizer from
# the npm registry (exact versions from package-lock.json) and the TimGM6mb
# sound font with its licence.
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2

[ -f "$build/snowlark.wasm" ] || { echo "make_page: no $build/snowlark.wasm: build the web preset first" >&2; exit 1; }
[ -f "$soundfont" ] || { echo "make_page: no $soundfont (Debian: apt-get install timgm6mb-soundfont)" >&2; exit 1; }

# The synthesizer, installed from the lock file into the build folder.
npm_dir="$build/npm"
mkdir -p "$npm_dir"
cp "$here/package.json" "$here/package-lock.json" "$npm_dir/"
if ! cmp -s "$here/package-lock.json" "$npm_dir/installed-lock.json" 2>/dev/null; then
  (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$here/package-lock.json" "$npm_dir/installed-lock.json"
fi
synth="$npm_dir/node_modules/js-synthesizer"

rm -rf "$out.tmp"
mkdir -p "$out.tmp/soundfont" "$out.tmp/licences"
cp "$here"/page/index.html "$here"/page/*.js "$here"/page/README.txt "$build/snowlark.js" "$out.tmp/"
cp "$here/../../LICENSE" "$out.tmp/licences/snowlark.txt"
{ printf 'window.SNOWLARK_WASM_GZ="'; gzip -9cn "$build/snowlark.wasm" | base64 -w0; printf '";\n'; } \
  > "$out.tmp/snowlark-wasm.js"
cp "$synth/dist/js-synthesizer.min.js" "$synth/externals/libfluidsynth-2.4.6.js" "$out.tmp/"
cp "$synth/LICENSE" "$out.tmp/licences/js-synthesizer.txt"
cp "$synth/externals/LICENSE.fluidsynth.txt" "$out.tmp/licences/fluidsynth.txt"
{ printf 'window.SNOWLARK_SOUNDFONT="'; base64 -w0 "$soundfont"; printf '";\n'; } \
  > "$out.tmp/soundfont/TimGM6mb.sf2.js"
cp /usr/share/doc/timgm6mb-soundfont/copyright "$out.tmp/soundfont/TimGM6mb-copyright.txt"
rm -rf "$out"
mv "$out.tmp" "$out"
