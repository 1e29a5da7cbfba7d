// Fixed texts of the character sheet's failure message, as Shift_JIS bytes.
#pragma once

#define TEXT_BRD_LOAD_FAILED "\x42\x52\x44\x20\x4c\x4f\x41\x44\x82\xc9\x8e\xb8\x94\x73"  // BRD LOADに失敗
#define CAPTION_BRD_LOAD "\x42\x52\x44\x20\x4c\x4f\x41\x44"                              // BRD LOAD
