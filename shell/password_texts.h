// Fixed texts of the password check and change, as Shift_JIS byte strings.
#pragma once

#define DESKTOP_KEY "Control Panel\\desktop"
#define PASSWORD_SWITCH_VALUE "ScreenSaveUsePassword"
#define PASSWORD_HASH_VALUE "ScreenSavePasswordHash"  // kept by the password components
#define PASSWORD_PROVIDER "SCRSAVE"

#define LOG_REGCREATEKEY_FAILED "RegCreateKey False(checkPassword)"
#define LOG_REGQUERYVALUE_FAILED "RegQueryValue False(checkPassword)"
#define LOG_LOADLIBRARY_FAILED "LoadLibrary False(checkPassword)"
#define LOG_VERIFY_MISSING "ScreenSavePwd False(checkPassword)"

#define TEXT_CANNOT_VERIFY                                                                                           \
    "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68\x82\xf0\x8a\x6d\x94\x46\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"  // パスワードを確認できません
#define CAPTION_SETTING_ERROR "\x90\xdd\x92\xe8\x92\x6c\x8e\xe6\x93\xbe\x83\x47\x83\x89\x81\x5b"  // 設定値取得エラー
#define TEXT_MPR_MISSING \
    "MPR.DLL\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1"  // MPR.DLLが見つかりません
#define CAPTION_SAVER "saver"
