#!/usr/bin/env python3
"""The page's weight and how soon it shows its first frame in headless
Chromium, beside a floor page that only paints one 640 x 480 picture into a
canvas, measured in turn in the same run.

  python3 tools/measure_page.py build/web/page [LOADS]

Times are from the start of navigation (performance.now() in the page), the
median of LOADS loads each (default 7)."""
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "system"))
from web_browser import Browser  # noqa: E402

FLOOR = """<!DOCTYPE html><html><body style="margin:0;background:#000">
<canvas id="c" width="640" height="480"></canvas><script>
const c = document.getElementById("c").getContext("2d");
const image = c.createImageData(640, 480);
image.data.fill(128);
window.snowlarkTest = { firstFrameMs: null };
requestAnimationFrame(() => { c.putImageData(image, 0, 0); snowlarkTest.firstFrameMs = performance.now(); });
</script></body></html>"""


def weight(folder, leave_out):
    total = 0
    for root, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if d not in leave_out]
        total += sum(os.path.getsize(os.path.join(root, f)) for f in files)
    return total


def main():
    page = os.path.abspath(sys.argv[1])
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    floor_dir = tempfile.mkdtemp(prefix="snowlark-floor-")
    with open(os.path.join(floor_dir, "index.html"), "w") as f:
        f.write(FLOOR)
    names = ("scriptMs", "wasmMs", "setUpMs", "firstFrameMs")
    page_times = {name: [] for name in names}
    floor_times = []
    browser = Browser()
    try:
        for _ in range(loads):
            browser.open("file://" + page + "/index.html")
            browser.wait_for("snowlarkTest.firstFrameMs", 30)
            for name in names:
                page_times[name].append(browser.evaluate(f"snowlarkTest.{name}"))
            browser.open("file://" + floor_dir + "/index.html")
            floor_times.append(browser.wait_for("snowlarkTest.firstFrameMs", 30))
    finally:
        browser.close()
    print(f"page weight without the sound font: {weight(page, {'soundfont', 'licences'}) / 1e6:.2f} MB"
          f" (the sound font's script: {weight(os.path.join(page, 'soundfont'), set()) / 1e6:.2f} MB)")
    print(f"first frame, median of {loads} loads: {statistics.median(page_times['firstFrameMs']):.0f} ms"
          f" (range {min(page_times['firstFrameMs']):.0f}-{max(page_times['firstFrameMs']):.0f});"
          f" floor page {statistics.median(floor_times):.0f} ms")
    print("  of which: scripts parsed {:.0f} ms, WebAssembly compiled {:.0f} ms, scene set up {:.0f} ms".format(
        *(statistics.median(page_times[n]) for n in names[:3])))


if __name__ == "__main__":
    main()
