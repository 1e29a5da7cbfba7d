#!/usr/bin/env bash
# The page with saver=1 ends on a key and shows a blank to click; without it,
# a key does not stop the scene. A pointer that trembles ends neither.
source "$(dirname "$0")/lib.sh"
page=$SOURCE/build/web/page
[ -f "$page/index.html" ] || fail "no page in $page: build it as scripts/test does (web preset, platform/web/make_page.sh)"
/usr/bin/python3 "$SOURCE/tests/system/web_page_checks.py" saver "$page" "$WORK" || fail "saver behaviour of the page"
echo "web_saver: all checks passed"
