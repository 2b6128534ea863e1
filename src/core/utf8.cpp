/*
 * Walks the bytes once: the lead byte gives the sequence length and the range allowed for the
 * second byte, then the whole sequence is copied or one U+FFFD is written.
 */
#include "core/utf8.h"

namespace tekvor {

// Replaces every invalid UTF-8 sequence by U+FFFD, one replacement per maximal invalid prefix.
std::string to_valid_utf8(std::string_view in) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const auto c = static_cast<unsigned char>(in[i]);
    std::size_t len = 0;
    // Only the second byte can have a narrowed range; it keeps out overlong forms (E0, F0),
    // surrogates (ED) and values above U+10FFFF (F4).
    unsigned char lo = 0x80, hi = 0xBF;
    if (c < 0x80)
      len = 1;
    else if (c >= 0xC2 && c <= 0xDF)
      len = 2;
    else if (c == 0xE0) {
      len = 3;
      lo = 0xA0;
    } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
      len = 3;
    else if (c == 0xED) {
      len = 3;
      hi = 0x9F;
    } else if (c == 0xF0) {
      len = 4;
      lo = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3)
      len = 4;
    else if (c == 0xF4) {
      len = 4;
      hi = 0x8F;
    }
    if (len == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t ok = 1;
    while (ok < len && i + ok < in.size()) {
      const auto b = static_cast<unsigned char>(in[i + ok]);
      const unsigned char min = ok == 1 ? lo : 0x80, max = ok == 1 ? hi : 0xBF;
      if (b < min || b > max) break;
      ++ok;
    }
    if (ok == len)
      out.append(in.substr(i, len));
    else
      out += kReplacement;
    // A byte that breaks a sequence is read again as a lead: E2 82 41 gives one U+FFFD, then the
    // letter A.
    i += ok;
  }
  return out;
}

}  // namespace tekvor
