// Fixed user-visible texts, as Shift_JIS byte strings (code page 932). The
// readable form is in the comment beside each.
#pragma once

// DIB HDC協調に失敗
#define TEXT_DIB_HDC_FAILED "DIB HDC\x8b\xa6\x92\xb2\x82\xc9\x8e\xb8\x94\x73"
#define CAPTION_COMPATIBLE_DIB "Error(compatibleDIBSURFACE)"
// サーフェス作成に失敗
#define TEXT_SURFACE_CREATE_FAILED "\x83\x54\x81\x5b\x83\x74\x83\x46\x83\x58\x8d\xec\x90\xac\x82\xc9\x8e\xb8\x94\x73"
// サーフェスＧＤＩとの同調に失敗
#define TEXT_SURFACE_GDI_FAILED "\x83\x54\x81\x5b\x83\x74\x83\x46\x83\x58\x82\x66\x82\x63\x82\x68\x82\xc6\x82\xcc\x93\xaf\x92\xb2\x82\xc9\x8e\xb8\x94\x73"
#define CAPTION_CHECK "check"
