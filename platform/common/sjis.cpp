#include "platform/common/sjis.h"

#include <cstring>
#include <iconv.h>

// CP932 rather than SHIFT_JIS: the latter maps 0x5C to the yen sign and
// differs from the Windows code page in the vendor rows.
std::string sjisToUtf8(const char* sjis) {
    if (!sjis) return std::string();
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == (iconv_t)-1) return std::string(sjis);
    size_t inLeft = strlen(sjis);
    std::string out(inLeft * 3 + 4, '\0');
    char* in = const_cast<char*>(sjis);
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == (size_t)-1) {
            // Skip a byte that is not valid CP932 rather than give up.
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}
