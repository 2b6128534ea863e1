#include <locale.h>
#include <wctype.h>

#include "wifi/text_case.h"

namespace tekvor::wifi {

namespace {

// The C.UTF-8 locale carries Unicode case tables; without it only ASCII is lower-cased.
locale_t unicode_ctype() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

char32_t lower_code_point(char32_t cp) {
  const locale_t loc = unicode_ctype();
  if (loc == static_cast<locale_t>(nullptr)) return cp;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc));
}

}  // namespace tekvor::wifi
