"""Checks of the page in headless Chromium against the recorder.

  web_page_checks.py scene PAGE_DIR RECORDER WORK   frames, MIDI, settings, sound
  web_page_checks.py saver PAGE_DIR WORK            what input does with and without saver=1

Prints one FAIL line per failed check; exit code 1 when any failed."""
import base64
import os
import subprocess
import sys
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_browser import Browser  # noqa: E402

FAILURES = []
SEED = 1225
FRAMES = [0, 7, 40, 81]
MIDI_SECONDS = 5


def check(ok, text):
    if not ok:
        FAILURES.append(text)
        print("FAIL: " + text, flush=True)
    return ok


def recorder_frames(recorder, work, settings, name):
    """The recorder's back buffers at FRAMES, as raw bytes, for these settings."""
    folder = os.path.join(work, name)
    subprocess.run([recorder, "--seed", str(SEED), "--frames", str(FRAMES[-1] + 1), "--settings", settings,
                    "--out", folder], check=True, stdout=subprocess.DEVNULL)
    frames = {}
    for index in FRAMES:
        with open(os.path.join(folder, f"frame_{index:05d}.bmp"), "rb") as f:
            bmp = f.read()
        offset = int.from_bytes(bmp[10:14], "little")
        frames[index] = bmp[offset:offset + 640 * 480 * 2]
    return frames


def page_url(page, query):
    return "file://" + os.path.join(os.path.abspath(page), "index.html") + "?" + query


def compare_frames(browser, expected, what):
    got = browser.wait_for(f"Object.keys(snowlarkTest.frames).length >= {len(FRAMES)} && snowlarkTest.frames", 30)
    if not check(got, f"{what}: the page did not draw frames {FRAMES}"):
        return
    for index in FRAMES:
        page_bytes = base64.b64decode(got[str(index)])
        same = page_bytes == expected[index]
        differing = sum(1 for a, b in zip(page_bytes[::2], expected[index][::2]) if a != b)
        check(same, f"{what}: frame {index} differs from the recorder's ({differing} of 307200 pixels' low bytes)")


def scene(page, recorder, work):
    expected = recorder_frames(recorder, work, "1,2,1", "default")
    log_path = os.path.join(work, "midi.log")
    subprocess.run([recorder, "--seed", str(SEED), "--frames", str(MIDI_SECONDS * 20), "--midi-log", log_path],
                   check=True, stdout=subprocess.DEVNULL)
    with open(log_path) as f:
        expected_midi = f.read().splitlines()

    browser = Browser()
    try:
        capture = ",".join(map(str, FRAMES))
        browser.open(page_url(page, f"seed={SEED}&capture={capture}&midilog=1"))
        compare_frames(browser, expected, "default settings")
        first = os.path.join(work, "page-1.png")
        second = os.path.join(work, "page-2.png")
        browser.screenshot(first)
        time.sleep(0.5)
        browser.screenshot(second)
        a, b = Image.open(first).convert("RGB"), Image.open(second).convert("RGB")
        check(ImageChops.difference(a, b).getbbox() is not None, "the page did not move between two screenshots")
        # 800 x 600 window: the scene scaled to 800 x 600 fills it; the station's lit windows and sky are not black.
        colours = len(set(a.getdata()))
        check(colours > 50, f"the screenshot has {colours} colours: no station drawn")

        # The MIDI messages of the first seconds, exactly as the recorder logs them.
        browser.wait_for(f"snowlarkTest.framesDrawn() > {MIDI_SECONDS * 20 + 2}", 30)
        lines = browser.evaluate("snowlarkTest.midi")
        page_midi = [line for line in lines if int(line.split()[0]) < MIDI_SECONDS * 1000]
        check(len(expected_midi) > 20, f"the recorder logged only {len(expected_midi)} messages")
        if not check(page_midi == expected_midi, "the page's MIDI messages differ from the recorder's log"):
            for i, (p, r) in enumerate(zip(page_midi, expected_midi)):
                if p != r:
                    print(f"  first difference at line {i + 1}: page '{p}', recorder '{r}'")
                    break
            print(f"  page {len(page_midi)} lines, recorder {len(expected_midi)}")

        # Silent until a gesture; after a click the synthesizer plays the carol.
        check(browser.evaluate("snowlarkTest.peak()") == 0, "the page made sound before any gesture")
        check(browser.evaluate("getComputedStyle(document.getElementById('hint')).opacity") != "0",
              "no hint that a click starts the music")
        browser.click(400, 300)
        check(browser.wait_for("snowlarkTest.audioState() === 'running'", 10), "the audio did not start on a click")
        check(browser.wait_for("snowlarkTest.peak() > 0.01", 20),
              f"the synthesizer rendered silence (peak {browser.evaluate('snowlarkTest.peak()')})")
        check(not browser.evaluate("snowlarkTest.ended"), "a click ended the page without saver=1")

        # Settings from the address; one that is not valid keeps the stored one.
        expected_second = recorder_frames(recorder, work, "0,1,0", "second")
        browser.open(page_url(page, f"seed={SEED}&capture={capture}&characters=0&background=1&music=0&remember=1"
                                    "&midilog=1"))
        compare_frames(browser, expected_second, "characters=0&background=1&music=0")
        check(browser.evaluate("snowlarkTest.midi.length") == 0, "music=0: the page sent MIDI messages")
        browser.open(page_url(page, f"seed={SEED}&capture={capture}&characters=yes&background=7&music="))
        compare_frames(browser, expected_second, "bad values after remember=1")

        # A browser without Uint8Array.fromBase64 (Safari before 18.2) reads
        # the WebAssembly's text through a data: address instead.
        browser.open(page_url(page, f"seed={SEED}&capture={capture}&characters=1&background=2&music=1"),
                     first_script="delete Uint8Array.fromBase64;")
        compare_frames(browser, expected, "without Uint8Array.fromBase64")
    finally:
        browser.close()
        if FAILURES:
            for line in browser.console:
                print("  console: " + line)


def saver(page, work):
    browser = Browser()
    try:
        for query, ends in (("saver=1&lang=ja", True), ("", False)):
            browser.open(page_url(page, query))
            browser.wait_for("snowlarkTest.framesDrawn() > 20", 20)
            # Pointer moves of a few pixels are no reason to end.
            for step in range(10):
                browser.move(400 + step % 2, 300)
            time.sleep(0.3)
            check(not browser.evaluate("snowlarkTest.ended"), f"?{query}: a pointer trembling by one pixel ended it")
            browser.key()
            ended = browser.wait_for("snowlarkTest.ended", 3)
            check(bool(ended) == ends, f"?{query}: a key {'did not end' if ends else 'ended'} the scene")
            if ends:
                browser.screenshot(os.path.join(work, "ended.png"))
                text = browser.evaluate("document.getElementById('blank').textContent")
                check(text == "クリックで戻ります", f"no 'click to return' in Japanese after the end: {text!r}")
                drawn = browser.evaluate("snowlarkTest.framesDrawn()")
                time.sleep(0.3)
                check(browser.evaluate("snowlarkTest.framesDrawn()") == drawn, "frames went on after the end")
            else:
                drawn = browser.evaluate("snowlarkTest.framesDrawn()")
                time.sleep(0.3)
                check(browser.evaluate("snowlarkTest.framesDrawn()") > drawn, "the plain page stopped after a key")
    finally:
        browser.close()


def main():
    if sys.argv[1] == "scene":
        scene(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        saver(sys.argv[2], sys.argv[3])
    sys.exit(1 if FAILURES else 0)


if __name__ == "__main__":
    main()
