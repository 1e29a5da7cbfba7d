// The page: starts the scene, runs it from the browser's animation callback
// on a clock that stops while the page is hidden, draws each frame into the
// canvas, and posts keys, clicks and pointer moves to the scene's window.
//
// Address: ?background=0|1|2&characters=0|1&music=0|1 over the settings stored
// in this browser (a value that is not one of these keeps the stored one);
// remember=1 stores them; saver=1 lets input end the scene as a screen saver
// does; seed=N starts the snow from N instead of the clock; lang=en|ja
// chooses the language of the page's few texts instead of the browser's.
"use strict";
(function () {
  const WM_KEYDOWN = 0x0100, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_RBUTTONDOWN = 0x0204;
  const WM_ACTIVATEAPP = 0x001c;
  const kWidth = 640, kHeight = 480;

  const music = window.SnowlarkMusic;
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("scene");
  const hint = document.getElementById("hint");
  const blank = document.getElementById("blank");
  const context2d = canvas.getContext("2d", { alpha: false });
  // The frame as the canvas takes it, read where the scene converted it in
  // the WebAssembly's memory (made anew when that memory grows), not copied.
  let image = null;

  function choice(name, values) {
    const value = params.get(name);
    return values.includes(value) ? Number(value) : -1;
  }
  function seedFromAddress() {
    const text = params.get("seed");
    if (text === null || !/^[0-9]{1,10}$/.test(text) || Number(text) > 4294967295) return Date.now() / 1000;
    return Number(text);
  }
  const saver = params.get("saver") === "1";

  // What a test reads: frames the address names by number (capture=1,20,...),
  // the MIDI messages as the recorder logs them (midilog=1), and when the
  // WebAssembly was compiled, the scene set up and the first frame drawn.
  const capture = new Set((params.get("capture") || "").split(",").filter((s) => /^[0-9]+$/.test(s)).map(Number));
  const logMidi = params.get("midilog") === "1";
  const test = (window.snowlarkTest = { frames: {}, midi: [], firstFrameMs: null, ended: false, started: false,
                                        wasmMs: null, setUpMs: null,
                                        audioState: () => music.audioState(), peak: () => music.peak(),
                                        framesDrawn: () => 0 });

  // Page time: the browser's clock less the stretches the page was hidden.
  let origin = 0, hiddenSince = null, hiddenTotal = 0;
  const pageNow = () => performance.now() - origin - hiddenTotal;

  function hex(bytes) {
    return Array.from(bytes, (b) => b.toString(16).toUpperCase().padStart(2, "0")).join(" ");
  }
  function base64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  // The WebAssembly comes compressed inside a script, so that the page works
  // from file:// where nothing can be fetched. The browser decodes its text
  // itself (Uint8Array.fromBase64, or where that is missing a data: address,
  // which fetch may read) and it is unpacked and compiled as a stream: no
  // loop of the page's own touches the bytes.
  function packedWasm(text) {
    if (Uint8Array.fromBase64) return Promise.resolve(new Blob([Uint8Array.fromBase64(text)]).stream());
    return fetch("data:application/octet-stream;base64," + text).then((response) => response.body);
  }
  function instantiateWasm(imports, receive) {
    test.scriptMs = performance.now();
    const text = window.SNOWLARK_WASM_GZ;
    window.SNOWLARK_WASM_GZ = null;
    packedWasm(text).then((packed) => {
      const unpacked = packed.pipeThrough(new DecompressionStream("gzip"));
      return WebAssembly.instantiateStreaming(new Response(unpacked, { headers: { "Content-Type": "application/wasm" } }),
                                              imports);
    }).then((result) => {
      test.wasmMs = performance.now();
      receive(result.instance);
    }, (e) => console.error("snowlark: the WebAssembly could not be loaded:", e));
    return {};
  }

  function showHint() {
    const waiting = music.wanted() && !music.playing();
    hint.textContent = pageText(0);
    hint.classList.toggle("gone", !waiting);
  }

  let core = null;
  // The texts are Shift_JIS as the program keeps them; the browser's decoder
  // for it is the Windows code page the program's tables use.
  function pageText(which) {
    const begin = core._snowlark_text(which);
    let end = begin;
    while (core.HEAPU8[end]) ++end;
    return new TextDecoder("shift_jis").decode(core.HEAPU8.subarray(begin, end));
  }

  function frameImage(rgba) {
    const buffer = core.HEAPU8.buffer;
    if (!image || image.data.buffer !== buffer || image.data.byteOffset !== rgba)
      image = new ImageData(new Uint8ClampedArray(buffer, rgba, kWidth * kHeight * 4), kWidth, kHeight);
    return image;
  }

  function drawFrame() {
    const rgba = core._snowlark_rgba();
    if (!rgba) return;
    context2d.putImageData(frameImage(rgba), 0, 0);
    const index = core._snowlark_frame_counter() - 1;
    if (capture.has(index)) {
      const bits = core._snowlark_back_buffer();
      test.frames[index] = base64(core.HEAPU8.subarray(bits, bits + kWidth * kHeight * 2));
    }
    if (test.firstFrameMs === null) {
      test.firstFrameMs = performance.now();
      // The music's first try makes an audio context, which takes a while:
      // after the first frame is on the screen.
      requestAnimationFrame(() => setTimeout(() => {
        music.tryAtOnce();
        showHint();
      }));
    }
    canvas.classList.toggle("pointerless", !core._snowlark_cursor_shown());
  }

  function ended() {
    test.ended = true;
    music.pause();
    hint.classList.add("gone");
    // Ask whoever embeds the page to close it; a screen saver host that shows
    // the page ends it on input itself. Where nothing closes it, a blank stays.
    try { if (window.parent !== window) window.parent.postMessage({ snowlark: "close" }, "*"); } catch (e) {}
    window.dispatchEvent(new Event("snowlark-close"));
    try { window.close(); } catch (e) {}
    canvas.style.display = "none";
    blank.textContent = pageText(1);
    blank.style.display = "flex";
    blank.addEventListener("click", () => location.reload());
  }

  function step() {
    if (document.hidden || test.ended) return;
    const result = core._snowlark_advance(pageNow());
    if (result === 1) drawFrame();
    if (result === -1) return ended();
    requestAnimationFrame(step);
  }

  // Pointer positions in the scene's pixels, as the desktop reports them.
  function scenePoint(event) {
    const box = canvas.getBoundingClientRect();
    return [Math.round(((event.clientX - box.left) * kWidth) / box.width),
            Math.round(((event.clientY - box.top) * kHeight) / box.height)];
  }
  function post(message, wParam, event) {
    if (!core || test.ended) return;
    const [x, y] = event ? scenePoint(event) : [0, 0];
    core._snowlark_input(message, wParam, x, y);
  }
  function gesture() {
    music.start();
  }

  function listen() {
    window.addEventListener("keydown", (e) => { gesture(); post(WM_KEYDOWN, e.keyCode || 0, null); });
    window.addEventListener("pointerdown", (e) => {
      gesture();
      post(e.button === 2 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, e);
    });
    window.addEventListener("pointermove", (e) => post(WM_MOUSEMOVE, 0, e));
    window.addEventListener("contextmenu", (e) => { if (saver) e.preventDefault(); });
    window.addEventListener("focus", () => post(WM_ACTIVATEAPP, 1, null));
    window.addEventListener("blur", () => post(WM_ACTIVATEAPP, 0, null));
    document.addEventListener("visibilitychange", () => {
      if (document.hidden) {
        hiddenSince = performance.now();
        music.pause();
      } else if (hiddenSince !== null) {
        hiddenTotal += performance.now() - hiddenSince;
        hiddenSince = null;
        music.resume();
        requestAnimationFrame(step);
      }
    });
  }

  async function main() {
    const moduleOptions = { instantiateWasm: instantiateWasm,
                            snowlarkMidi(ms, tick, bytes) {
                              if (logMidi) test.midi.push(ms + " " + tick + " " + hex(bytes));
                              music.midi(ms, bytes);
                            },
                            snowlarkMidiReset() { music.reset(); } };
    core = await createSnowlark(moduleOptions);
    core._snowlark_choose_language();
    music.attach(pageNow, showHint);
    origin = performance.now();
    const ok = core._snowlark_start(saver ? 1 : 0, seedFromAddress(), choice("characters", ["0", "1"]),
                                    choice("background", ["0", "1", "2"]), choice("music", ["0", "1"]),
                                    params.get("remember") === "1" ? 1 : 0);
    test.started = !!ok;
    test.setUpMs = performance.now();
    test.framesDrawn = () => core._snowlark_frame_counter();
    if (!ok) return ended();
    listen();
    step();
  }

  main().catch((e) => console.error("snowlark:", e));
})();
