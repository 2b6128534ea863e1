/*
 * Lower-cases one code point by a round trip through UTF-16 and the system's case mapping.
 */
#include <windows.h>

#include "wifi/text_case.h"

namespace tekvor::wifi {

char32_t lower_code_point(char32_t cp) {
  // As UTF-16 (one unit, or a surrogate pair), mapped with the invariant locale's tables.
  wchar_t in[2];
  int units = 1;
  if (cp < 0x10000) {
    in[0] = static_cast<wchar_t>(cp);
  } else {
    // U+10400 gives v = 0x400, so the pair D801 DC00.
    const char32_t v = cp - 0x10000;
    in[0] = static_cast<wchar_t>(0xD800 + (v >> 10));
    in[1] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
    units = 2;
  }
  wchar_t out[4] = {};
  const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, in, units, out, 4, nullptr, nullptr, 0);
  if (n == 1) return static_cast<char32_t>(out[0]);
  if (n == 2 && out[0] >= 0xD800 && out[0] < 0xDC00 && out[1] >= 0xDC00 && out[1] < 0xE000)
    return 0x10000 + ((static_cast<char32_t>(out[0]) - 0xD800) << 10) + (static_cast<char32_t>(out[1]) - 0xDC00);
  // Reached when the mapping fails (n is 0) or its result is not exactly one code point.
  return cp;
}

}  // namespace tekvor::wifi
