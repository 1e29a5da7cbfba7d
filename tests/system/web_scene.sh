#!/usr/bin/env bash
# The page from file:// in headless Chromium: the frames it draws are the
# recorder's, byte for byte, for the same seed and settings; its MIDI messages
# of the first seconds are the recorder's log; it moves, stays silent until a
# click and then plays; settings come from the address over the stored ones.
source "$(dirname "$0")/lib.sh"
page=$SOURCE/build/web/page
[ -f "$page/index.html" ] || fail "no page in $page: build it as scripts/test does (web preset, platform/web/make_page.sh)"
/usr/bin/python3 "$SOURCE/tests/system/web_page_checks.py" scene "$page" "$BUILD/snowlark-record" "$WORK" ||
  fail "the page differs from the recorder"
echo "web_scene: all checks passed"
