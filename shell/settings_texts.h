// Fixed texts of the settings store, the settings dialog and the error log, as
// Shift_JIS byte strings.
#pragma once

#define SETTINGS_KEY ".Default\\ScreenSaver\\Snowlark"
#define SETTINGS_VALUE "setupdata"

#define TEXT_STATION_1 "\x89\x77\x82\x50"                  // 駅１
#define TEXT_STATION_2 "\x89\x77\x82\x51"                  // 駅２
#define TEXT_ALTERNATE "\x8e\xa9\x93\xae\x90\xd8\x91\xd6"  // 自動切替

#define TEXT_CANNOT_STORE_SETTINGS \
    "\x90\xdd\x92\xe8\x82\xf0\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"  // 設定を保存できません
#define CAPTION_STORE_ERROR "\x90\xdd\x92\xe8\x92\x6c\x95\xdb\x91\xb6\x83\x47\x83\x89\x81\x5b"  // 設定値保存エラー

#define LOG_GETREGDATA_FAILED                                                                                       \
    "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x82\xa9\x82\xe7\x8f\xee\x95\xf1\x82\xf0\x8e\xe6\x93\xbe\x82\xc5\x82\xab" \
    "\x82\xdc\x82\xb9\x82\xf1(GetRegData)"  // レジストリから情報を取得できません(GetRegData)
#define LOG_SETREGDATA_FAILED                                                                                       \
    "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x82\xd6\x93\x6f\x98\x5e\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"         \
    "(SetRegData)"  // レジストリへ登録できません(SetRegData)
