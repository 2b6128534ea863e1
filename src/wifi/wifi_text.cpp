/*
 * Text, date and JSON helpers for data that may be malformed. The text functions walk UTF-8 one
 * code point at a time through a shared decoder; trim and to_lower first make their input valid,
 * while first_chars works on the bytes it is given. The JSON readers build on field and answer a
 * missing or wrongly typed value with a fallback, false or nothing instead of throwing. Parsing
 * checks the nesting depth before the parser runs, and writing replaces invalid UTF-8.
 */
#include "wifi/wifi_text.h"

#include "assets/resolve.h"

#include <cstdio>

#include "core/utf8.h"
#include "wifi/text_case.h"

namespace tekvor::wifi {

namespace {

// Decodes one code point of valid UTF-8 at `i`, advancing `i`.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  // Needs i < s.size(). The first byte gives the length and the high bits, and each following byte
  // adds six more: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
  // A sequence cut off by the end of the text is shortened, so the loop below does not read past
  // it.
  if (i + len > s.size()) len = s.size() - i;
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

// The reverse of next_code_point: 0xE9 becomes 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Covers Unicode spaces such as the no-break space 0xA0, which a byte-wise test would miss in
// UTF-8. The zero-width space 0x200B is not included.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::string trim(std::string_view text) {
  const std::string valid = to_valid_utf8(text);
  const std::string_view s = valid;
  // begin at the size means no visible character seen yet; a text of white space alone leaves
  // begin >= end and gives an empty string.
  std::size_t begin = s.size(), end = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t at = i;
    if (!is_white_space(next_code_point(s, i))) {
      if (begin == s.size()) begin = at;
      // i is already past the character, so a multi-byte last character is kept whole.
      end = i;
    }
  }
  return begin < end ? std::string(s.substr(begin, end - begin)) : std::string();
}

// Maps one code point to one code point. The byte length may change, so the reserved size is only
// a hint.
std::string to_lower(std::string_view text) {
  const std::string valid = to_valid_utf8(text);
  const std::string_view s = valid;
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = next_code_point(s, i);
    if (cp < 0x80) {
      out += static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp);
    } else {
      append_utf8(out, lower_code_point(cp));
    }
  }
  return out;
}

// Counts code points, not bytes, so the cut falls between characters: "été" limited to 2 gives
// "ét", three bytes. Expects valid UTF-8.
std::string first_chars(std::string_view text, std::size_t max_chars) {
  std::size_t i = 0, count = 0;
  while (i < text.size() && count < max_chars) {
    next_code_point(text, i);
    ++count;
  }
  return std::string(text.substr(0, i));
}

bool equal_constant_time(std::string_view a, std::string_view b) {
  // Different lengths answer at once; only the contents of equally long texts are compared in
  // constant time.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  // Keep the compiler from ending the loop early on a known difference.
  volatile unsigned char result = diff;
  return result == 0;
}

std::string iso_utc_from_ms(std::int64_t ms) {
  std::int64_t days = ms / 86'400'000;
  std::int64_t rest = ms % 86'400'000;
  // Division truncates towards zero, so times before 1970 are moved to the previous day: -1 ms
  // becomes day -1 with 86,399,999 ms, 23:59:59.999 on 1969-12-31.
  if (rest < 0) {
    rest += 86'400'000;
    --days;
  }
  // Civil date from a day count (proleptic Gregorian calendar, eras of 400 years).
  const std::int64_t z = days + 719'468;
  // Years are counted from 1 March here, which puts the leap day last. Day 0 gives z = 719468, era
  // 4, doe 135080, yoe 369, doy 306, mp 10: day 1, month 1, year 369 + 1600 + 1 = 1970.
  const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const std::int64_t doe = z - era * 146'097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next calendar year.
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char out[64];
  std::snprintf(out, sizeof out, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(rest / 3'600'000),
                static_cast<long long>(rest / 60'000 % 60), static_cast<long long>(rest / 1000 % 60),
                static_cast<long long>(rest % 1000));
  return out;
}

std::string decode_form_component(std::string_view text) { return percent_decode(text, PlusSign::Space); }

// The pointer refers into object and lasts only while that is alive and unchanged. A key holding
// JSON null still gives a non-null pointer.
const Json* field(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// The fallback replaces a missing or non-text value, not an empty string, which is returned as it
// is.
std::string text_field(const Json& object, std::string_view key, std::string_view fallback) {
  const Json* v = field(object, key);
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

// The number 1 and the text "true" do not count.
bool is_true_field(const Json& object, std::string_view key) {
  const Json* v = field(object, key);
  return v != nullptr && v->is_boolean() && v->get<bool>();
}

std::optional<std::uint64_t> non_negative_integer(const Json& value) {
  // Tested first because is_number_integer also accepts unsigned values, and one above INT64_MAX
  // would turn negative when read as signed. A float such as 5.0 gives nothing.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

// Too deep and malformed both give nullopt. With max_depth 1, "[[1]]" is refused at the second
// bracket, before the parser sees it.
std::optional<Json> parse_json_bounded(std::string_view text, std::size_t max_depth) {
  // Count the nesting outside strings before handing the text to the parser.
  std::size_t depth = 0;
  bool in_string = false, escaped = false;
  for (const char c : text) {
    // Brackets inside strings do not nest, and an escaped quote must not end the string, or the
    // count would go wrong from there on.
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"')
      in_string = true;
    else if (c == '[' || c == '{') {
      // A closing bracket too many leaves depth at 0 instead of wrapping round; the parser then
      // rejects the text.
      if (++depth > max_depth) return std::nullopt;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// The replace handler puts U+FFFD in place of invalid UTF-8, where the default one would throw.
std::string compact_json(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace tekvor::wifi
