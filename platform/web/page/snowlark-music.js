// The music in the page: the scene's sequencer sends its MIDI messages here
// with the page time of the callback that sent them; they are played by
// FluidSynth built for the browser (js-synthesizer) with the TimGM6mb sound
// font, each placed on its 64-sample block of the audio clock. Browsers let a
// page sound only after a gesture: until then the messages that set up the
// channels are kept (notes are not), and the synthesizer starts from them.
"use strict";
window.SnowlarkMusic = (function () {
  const kBlock = 64;          // samples between the points where messages take effect
  const kLeadSeconds = 0.1;   // how far ahead of the page the audio clock plays

  const music = {
    wanted: false,     // the scene opened the MIDI output
    context: null,
    synth: null,
    node: null,
    starting: null,
    offset: 0,         // audio time of page time 0, in seconds
    pending: [],       // {ms, bytes} not yet played
    setup: new Map(),  // what set up the channels before the synthesizer ran
    peak: 0,           // the loudest sample rendered, for the page's test hook
    onStateChange: null,
  };

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error("cannot load " + src));
      document.head.appendChild(script);
    });
  }

  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function play(bytes) {
    const synth = music.synth;
    const status = bytes[0];
    const channel = status & 0x0f;
    switch (status & 0xf0) {
      case 0x80: synth.midiNoteOff(channel, bytes[1]); break;
      case 0x90: synth.midiNoteOn(channel, bytes[1], bytes[2]); break;  // velocity 0 is a note off
      case 0xa0: synth.midiKeyPressure(channel, bytes[1], bytes[2]); break;
      case 0xb0: synth.midiControl(channel, bytes[1], bytes[2]); break;
      case 0xc0: synth.midiProgramChange(channel, bytes[1]); break;
      case 0xd0: synth.midiChannelPressure(channel, bytes[1]); break;
      case 0xe0: synth.midiPitchBend(channel, bytes[1] | (bytes[2] << 7)); break;
      case 0xf0: {
        // FluidSynth takes system exclusive data without its framing bytes.
        let begin = bytes[0] === 0xf0 || bytes[0] === 0xf7 ? 1 : 0;
        let end = bytes.length && bytes[bytes.length - 1] === 0xf7 ? bytes.length - 1 : bytes.length;
        if (end > begin) synth.midiSysEx(bytes.slice(begin, end));
        break;
      }
    }
  }

  // The last message of each kind that outlasts a note: controllers per
  // number, programs, pressures and bends per channel, system exclusive in order.
  function keepSetup(bytes) {
    const kind = bytes[0] & 0xf0;
    if (kind === 0x80 || kind === 0x90 || kind === 0xa0) return;
    const key = kind === 0xb0 ? bytes[0] * 256 + bytes[1] : kind === 0xf0 ? "sysex" + music.setup.size : bytes[0];
    music.setup.delete(key);
    music.setup.set(key, bytes);
  }

  function render(event) {
    const left = event.outputBuffer.getChannelData(0);
    const right = event.outputBuffer.getChannelData(1);
    const rate = music.context.sampleRate;
    for (let i = 0; i < left.length; i += kBlock) {
      const at = event.playbackTime + i / rate;
      while (music.pending.length && music.pending[0].ms / 1000 + music.offset <= at) play(music.pending.shift().bytes);
      const n = Math.min(kBlock, left.length - i);
      music.synth.render([left.subarray(i, i + n), right.subarray(i, i + n)]);
    }
    for (let i = 0; i < left.length; ++i) music.peak = Math.max(music.peak, Math.abs(left[i]), Math.abs(right[i]));
  }

  // Page time now, for placing the messages on the audio clock.
  let pageNow = () => 0;

  function align() {
    music.offset = music.context.currentTime + kLeadSeconds - pageNow() / 1000;
  }

  async function startSynth() {
    await loadScript("libfluidsynth-2.4.6.js");
    await loadScript("js-synthesizer.min.js");
    await loadScript("soundfont/TimGM6mb.sf2.js");
    await JSSynth.waitForReady();
    const synth = new JSSynth.Synthesizer();
    synth.init(music.context.sampleRate);
    await synth.loadSFont(decodeBase64(window.SNOWLARK_SOUNDFONT).buffer);
    window.SNOWLARK_SOUNDFONT = null;
    music.synth = synth;
    for (const bytes of music.setup.values()) play(bytes);
    music.setup.clear();
    music.node = music.context.createScriptProcessor(1024, 0, 2);
    music.node.onaudioprocess = render;
    music.node.connect(music.context.destination);
    align();
    if (music.onStateChange) music.onStateChange();
  }

  return {
    // The page's clock, and a call for when the music starts or stops.
    attach(now, onStateChange) {
      pageNow = now;
      music.onStateChange = onStateChange;
    },
    // A message from the scene's sequencer at page time ms.
    midi(ms, bytes) {
      music.wanted = true;
      if (music.synth) music.pending.push({ ms: ms, bytes: bytes });
      else keepSetup(bytes);
    },
    reset() {
      music.pending.length = 0;
      if (music.synth) music.synth.midiAllSoundsOff();
    },
    wanted() { return music.wanted; },
    playing() { return !!music.synth && music.context.state === "running"; },
    peak() { return music.peak; },
    audioState() { return music.context ? music.context.state : "none"; },
    // Where the embedding lets a page play at once, the music starts at once.
    tryAtOnce() {
      if (!music.wanted || music.context) return;
      const context = new AudioContext();
      if (context.state === "running") {
        music.context = context;
        music.starting = startSynth();
      } else {
        context.close();
      }
    },
    // Called from a gesture's handler: resuming must happen inside it.
    start() {
      if (!music.wanted) return;
      if (!music.context) music.context = new AudioContext();
      if (music.context.state !== "running") music.context.resume();
      if (!music.starting) music.starting = startSynth().catch((e) => console.error("snowlark: no music:", e));
    },
    // The page hidden: no sound and no rendering; back, in step again.
    pause() {
      if (music.context && music.context.state === "running") music.context.suspend();
    },
    resume() {
      if (!music.context || !music.synth) return;
      music.context.resume().then(align);
    },
  };
})();
