// Fixed texts of the shell, as Shift_JIS byte strings.
#pragma once

#define TEXT_WINDOW_FAILED \
    "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\xaa\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"  // ウィンドウが作成できません
#define CAPTION_INIT_ERROR "\x8f\x89\x8a\xfa\x89\xbb\x83\x47\x83\x89\x81\x5b"  // 初期化エラー
#define SAVER_WINDOW_TITLE "Screen Saver"
// The error log line for a MIDI device that could not be opened, with the
// code the open returned.
#define LOG_MIDIOUTOPEN_FAILED "midiOutOpen False(%u)"
