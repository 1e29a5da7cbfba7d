// The scene's font face, as Shift_JIS bytes; a name, not a text people read.
#pragma once

#define FONT_FACE_MINCHO "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"  // ＭＳ 明朝
