#!/usr/bin/env python3
"""The page's weight and how soon it shows its first frame in headless
Chromium, beside a floor page that only paints one 640 x 480 picture into a
canvas, and beside the desktop saver's start-up, all measured in the same run.

  python3 tools/measure_page.py build/web/page [LOADS] [DESKTOP_BUILD]

The page's times are from the start of navigation (performance.now() in the
page), the median of LOADS loads each (default 9), the page and the floor in
turn: in a browser that is already running, and each in a browser of its own
that starts for it, as a screen saver's web view starts with the page. The desktop's is exec to the
first frame shown, 640 x 480 under Xvfb, measured by tools/measure_saver.sh
(its start rows alone) from DESKTOP_BUILD (default build/ci), the median of
LOADS starts beside its own floor; skipped when that build has no saver.
CPU: the milliseconds the page's renderer process ran until the first frame
(all its threads), which a busy machine stretches less than the wall clock."""
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "system"))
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


def renderer_cpu_ms(profile):
    """CPU time of the browser's renderer processes so far, in ms."""
    total = 0
    for proc in glob.glob("/proc/[0-9]*"):
        try:
            with open(proc + "/cmdline") as f:
                command = f.read()
            if profile not in command or "--type=renderer" not in command:
                continue
            for task in glob.glob(proc + "/task/*/schedstat"):
                with open(task) as f:
                    total += int(f.read().split()[0])
        except (OSError, ValueError):
            continue
    return total / 1e6


def load(browser, url):
    """Opens url in a new tab: its first frame's time and the renderer's CPU until then."""
    browser.open("about:blank")
    time.sleep(0.3)  # the new tab's own start settles first
    before = renderer_cpu_ms(browser.profile)
    browser.call("Page.navigate", url=url)
    first = browser.wait_for("snowlarkTest.firstFrameMs", 30)
    return first, renderer_cpu_ms(browser.profile) - before


def cold_loads(url, loads):
    """The first frame's time of url opened as the first page of a new browser, LOADS times."""
    times = []
    for _ in range(loads):
        browser = Browser()
        try:
            browser.open(url)
            times.append(browser.wait_for("snowlarkTest.firstFrameMs", 30))
        finally:
            browser.close()
    return times


def desktop_start(build, starts):
    """The desktop saver's and its floor's exec to first frame, from measure_saver.sh's start rows."""
    if not os.access(os.path.join(build, "snowlark"), os.X_OK):
        return None
    env = dict(os.environ, SIZES="640x480", STARTS=str(starts), STARTS_ONLY="1")
    out = subprocess.run(["bash", os.path.join(HERE, "measure_saver.sh"), build], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    for line in out.splitlines():
        if "exec to first frame" in line:
            words = line.split()
            return float(words[-3]), float(words[-2])
    return None


def median(values):
    return statistics.median(v for v in values if v is not None)


def main():
    page = os.path.abspath(sys.argv[1])
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    desktop_build = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.path.join(HERE, "..", "build", "ci"))
    floor_dir = tempfile.mkdtemp(prefix="snowlark-floor-")
    with open(os.path.join(floor_dir, "index.html"), "w") as f:
        f.write(FLOOR)
    names = ("scriptMs", "wasmMs", "setUpMs", "firstFrameMs")
    page_times = {name: [] for name in names}
    page_cpu, floor_times, floor_cpu = [], [], []
    load_before = os.getloadavg()[0]
    browser = Browser()
    try:
        for _ in range(loads):
            first, cpu = load(browser, "file://" + page + "/index.html")
            page_cpu.append(cpu)
            for name in names:
                page_times[name].append(browser.evaluate(f"snowlarkTest.{name}"))
            first, cpu = load(browser, "file://" + floor_dir + "/index.html")
            floor_times.append(first)
            floor_cpu.append(cpu)
    finally:
        browser.close()
    cold_page, cold_floor = [], []
    for _ in range(loads):
        cold_page += cold_loads("file://" + page + "/index.html", 1)
        cold_floor += cold_loads("file://" + floor_dir + "/index.html", 1)
    desktop = desktop_start(desktop_build, loads)
    load_after = os.getloadavg()[0]

    firsts = [t for t in page_times["firstFrameMs"] if t is not None]
    print(f"load average {load_before:.1f} at the start, {load_after:.1f} at the end ({os.cpu_count()} cores)")
    print(f"page weight without the sound font: {weight(page, {'soundfont', 'licences'}) / 1e6:.2f} MB"
          f" (the sound font's script: {weight(os.path.join(page, 'soundfont'), set()) / 1e6:.2f} MB)")
    print(f"page, first frame, median of {loads} loads: {median(firsts):.0f} ms"
          f" (range {min(firsts):.0f}-{max(firsts):.0f}), renderer CPU {median(page_cpu):.0f} ms;"
          f" floor page {median(floor_times):.0f} ms, renderer CPU {median(floor_cpu):.0f} ms")
    print("  of which: the scripts had run at {:.0f} ms, the WebAssembly was compiled at {:.0f} ms,"
          " the scene set up at {:.0f} ms".format(*(median(page_times[n]) for n in names[:3])))
    print(f"  the first page of a browser that starts for it: {median(cold_page):.0f} ms"
          f" (range {min(t for t in cold_page if t):.0f}-{max(t for t in cold_page if t):.0f});"
          f" floor page {median(cold_floor):.0f} ms")
    if desktop:
        print(f"desktop saver, exec to first frame (640 x 480, Xvfb), median of {loads} starts: {desktop[0]:.0f} ms;"
              f" its floor {desktop[1]:.0f} ms")
    else:
        print(f"desktop saver: not measured (no saver in {desktop_build})")


if __name__ == "__main__":
    main()
