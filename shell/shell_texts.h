// Fixed texts of the shell, as Shift_JIS byte strings.
#pragma once

#define TEXT_WINDOW_FAILED \
    "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\xaa\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"  // ウィンドウが作成できません
// The settings store's folders are refused (not the user's own, or writable by
// others): the saver cannot start. English: "The settings folder cannot be used".
#define TEXT_STORE_REFUSED \
    "\x90\xdd\x92\xe8\x83\x74\x83\x48\x83\x8b\x83\x5f\x82\xf0\x8e\x67\x97\x70\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"  // 設定フォルダを使用できません
// The same cause for a host's log (standard error).
#define REPORT_STORE_REFUSED \
    "the settings folder is refused: it and the folders of its store must belong to you and be writable by no one " \
    "else"
#define CAPTION_INIT_ERROR "\x8f\x89\x8a\xfa\x89\xbb\x83\x47\x83\x89\x81\x5b"  // 初期化エラー
#define SAVER_WINDOW_TITLE "Screen Saver"
