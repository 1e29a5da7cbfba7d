// The texts of the command line that people read: the usage, in English and
// in Japanese (Shift_JIS, the readable form beside each line).
#pragma once

inline constexpr const char* kUsageEnglish =
    "usage: snowlark [MODE] [SETTING...]\n"
    "  /s                  the saver, full screen\n"
    "  /p ID               a preview inside window ID\n"
    "  /c, or nothing      the settings dialog\n"
    "  /a                  change the password\n"
    "  --root              the scene inside the window a screen saver host hands\n"
    "                      over ($XSCREENSAVER_WINDOW), else the root window\n"
    "  --window-id ID      the scene inside window ID (hex 0x... or decimal)\n"
    "  --characters, --no-characters, --background 0|1|2, --music, --no-music\n"
    "                      override the stored settings for this run\n"
    "  --install-xscreensaver  add snowlark to the programs in ~/.xscreensaver\n"
    "  --help              this text\n"
    "  --version           the name and version";

inline constexpr const char* kUsageJapanese =
    "\x8eg\x82\xa2\x95\xfb: snowlark [\x83\x82\x81[\x83h] [\x90\xdd\x92\xe8...]\n"  // 使い方: snowlark [モード] [設定...]
    "  /s                  \x91S\x89\xe6\x96\xca\x82\xcc\x83X\x83N\x83\x8a\x81[\x83\x93\x83Z\x81[\x83o\x81[\n"  //   /s                  全画面のスクリーンセーバー
    "  /p ID               \x83" "E\x83" "B\x83\x93\x83h\x83" "E ID \x82\xcc\x92\x86\x82\xcc\x83v\x83\x8c\x83r\x83\x85\x81[\n"  //   /p ID               ウィンドウ ID の中のプレビュー
    "  /c\x81" "A\x82\xdc\x82\xbd\x82\xcd\x8ew\x92\xe8\x82\xc8\x82\xb5  \x90\xdd\x92\xe8\x83_\x83" "C\x83" "A\x83\x8d\x83O\n"  //   /c、または指定なし  設定ダイアログ
    "  /a                  \x83p\x83X\x83\x8f\x81[\x83h\x82\xcc\x95\xcf\x8dX\n"  //   /a                  パスワードの変更
    "  --root              \x83X\x83N\x83\x8a\x81[\x83\x93\x83Z\x81[\x83o\x81[\x82\xcc\x83z\x83X\x83g\x82\xaa\x93n\x82\xb7\x83" "E\x83" "B\x83\x93\x83h\x83" "E\n"  //   --root              スクリーンセーバーのホストが渡すウィンドウ
    "                      ($XSCREENSAVER_WINDOW)\x81" "A\x82\xc8\x82\xaf\x82\xea\x82\xce\x83\x8b\x81[\x83g\x83" "E\x83" "B\x83\x93\x83h\x83" "E\x82\xc9\x95`\x82\xad\n"  //                       ($XSCREENSAVER_WINDOW)、なければルートウィンドウに描く
    "  --window-id ID      \x83" "E\x83" "B\x83\x93\x83h\x83" "E ID (16 \x90i 0x... \x82\xdc\x82\xbd\x82\xcd 10 \x90i) \x82\xcc\x92\x86\x82\xc9\x95`\x82\xad\n"  //   --window-id ID      ウィンドウ ID (16 進 0x... または 10 進) の中に描く
    "  --characters, --no-characters, --background 0|1|2, --music, --no-music\n"
    "                      \x95\xdb\x91\xb6\x82\xb3\x82\xea\x82\xbd\x90\xdd\x92\xe8\x82\xf0\x82\xb1\x82\xcc\x8e\xc0\x8ds\x82\xbe\x82\xaf\x95\xcf\x82\xa6\x82\xe9\n"  //                       保存された設定をこの実行だけ変える
    "  --install-xscreensaver  ~/.xscreensaver \x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xc9 snowlark \x82\xf0\x89\xc1\x82\xa6\x82\xe9\n"  //   --install-xscreensaver  ~/.xscreensaver のプログラムに snowlark を加える
    "  --help              \x82\xb1\x82\xcc\x90\xe0\x96\xbe\n"  //   --help              この説明
    "  --version           \x96\xbc\x91O\x82\xc6\x83o\x81[\x83W\x83\x87\x83\x93"  //   --version           名前とバージョン
    ;
