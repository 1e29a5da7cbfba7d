#include "platform/win32/sjis_text.h"

#include "platform/win32/win32_api.h"

namespace {
constexpr UINT kShiftJis = 932;
}

wchar_t* sjisToWide(const char* sjis, wchar_t* wide, int capacity) {
    if (capacity <= 0) return wide;
    wide[0] = 0;
    if (!sjis || capacity == 1) return wide;
    if (MultiByteToWideChar(kShiftJis, 0, sjis, -1, wide, capacity) == 0) {
        // Too long for the buffer: keep the whole characters that fit. (A
        // length of 0 would ask for the size needed instead of converting.)
        int length = 0;
        while (sjis[length]) ++length;
        int written = 0;
        for (int cut = length; cut > 0 && written == 0; --cut)
            written = MultiByteToWideChar(kShiftJis, MB_ERR_INVALID_CHARS, sjis, cut, wide, capacity - 1);
        wide[written] = 0;
    }
    return wide;
}
