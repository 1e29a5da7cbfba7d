// The lines --install-xscreensaver prints, in English and in Japanese
// (Shift_JIS byte strings, the readable form beside each), kept together
// here until the texts are chosen by language. The Japanese take their
// arguments in the same order as the English.
#pragma once

struct InstallTexts {
    const char* cannotRead;  // path, reason
    const char* changing;  // path
    const char* notResources;  // path
    const char* tooLarge;  // path
    const char* cannotWrite;  // path, reason
    const char* alreadySelected;  // path, program
    const char* changed;  // path, the changes, backup or newFile
    const char* listed;  // program
    const char* modeSet;  // old mode
    const char* selectedSet;  // program, old value
    const char* unset;
    const char* separator;
    const char* backup;  // path
    const char* newFile;
};

inline constexpr InstallTexts kInstallTextsEnglish = {
    "snowlark: cannot read %s: %s; nothing was changed",
    "snowlark: %s is being written by another program; nothing was changed (run this again once it is saved)",
    "snowlark: %s is not an xscreensaver settings file (a line without ':' or a NUL byte); nothing was changed",
    "snowlark: %s is too large; nothing was changed",
    "snowlark: cannot write %s: %s; nothing was changed",
    "snowlark: %s already runs snowlark (program %d, mode one); nothing was changed",
    "snowlark: changed %s: %s%s",
    "listed snowlark --root as program %d",
    "mode: one (was %s)",
    "selected: %d (was %s)",
    "unset",
    ", ",
    "; the old file is kept as %s.bak",
    " (a new file)",
};

inline constexpr InstallTexts kInstallTextsJapanese = {
    // snowlark: %s を読めません: %s; 何も変更していません
    "snowlark: %s \x82\xf0\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1: %s; \x89\xbd\x82\xe0\x95\xcf\x8dX\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1",
    // snowlark: %s は他のプログラムが書き込み中です; 何も変更していません (保存が終わってからもう一度実行してください)
    "snowlark: %s \x82\xcd\x91\xbc\x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xaa\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x92\x86\x82\xc5\x82\xb7; \x89\xbd\x82\xe0\x95\xcf\x8dX\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1 (\x95\xdb\x91\xb6\x82\xaa\x8fI\x82\xed\x82\xc1\x82\xc4\x82\xa9\x82\xe7\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2)",
    // snowlark: %s は xscreensaver の設定ファイルではありません (':' のない行または NUL バイト); 何も変更していません
    "snowlark: %s \x82\xcd xscreensaver \x82\xcc\x90\xdd\x92\xe8\x83t\x83@\x83" "C\x83\x8b\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1 (':' \x82\xcc\x82\xc8\x82\xa2\x8ds\x82\xdc\x82\xbd\x82\xcd NUL \x83o\x83" "C\x83g); \x89\xbd\x82\xe0\x95\xcf\x8dX\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1",
    // snowlark: %s は大きすぎます; 何も変更していません
    "snowlark: %s \x82\xcd\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xdc\x82\xb7; \x89\xbd\x82\xe0\x95\xcf\x8dX\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1",
    // snowlark: %s に書き込めません: %s; 何も変更していません
    "snowlark: %s \x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1: %s; \x89\xbd\x82\xe0\x95\xcf\x8dX\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1",
    // snowlark: %s ではすでに snowlark が選ばれています (プログラム %d, mode one); 何も変更していません
    "snowlark: %s \x82\xc5\x82\xcd\x82\xb7\x82\xc5\x82\xc9 snowlark \x82\xaa\x91I\x82\xce\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7 (\x83v\x83\x8d\x83O\x83\x89\x83\x80 %d, mode one); \x89\xbd\x82\xe0\x95\xcf\x8dX\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1",
    // snowlark: %s を変更しました: %s%s
    "snowlark: %s \x82\xf0\x95\xcf\x8dX\x82\xb5\x82\xdc\x82\xb5\x82\xbd: %s%s",
    // snowlark --root をプログラム %d として追加
    "snowlark --root \x82\xf0\x83v\x83\x8d\x83O\x83\x89\x83\x80 %d \x82\xc6\x82\xb5\x82\xc4\x92\xc7\x89\xc1",
    // mode: one (以前は %s)
    "mode: one (\x88\xc8\x91O\x82\xcd %s)",
    // selected: %d (以前は %s)
    "selected: %d (\x88\xc8\x91O\x82\xcd %s)",
    // 未設定
    "\x96\xa2\x90\xdd\x92\xe8",
    // 、
    "\x81" "A",
    // ; 元のファイルは %s.bak に残しました
    "; \x8c\xb3\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x82\xcd %s.bak \x82\xc9\x8e" "c\x82\xb5\x82\xdc\x82\xb5\x82\xbd",
    //  (新しいファイル)
    " (\x90V\x82\xb5\x82\xa2\x83t\x83@\x83" "C\x83\x8b)",
};
