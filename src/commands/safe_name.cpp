/*
 * Turns arbitrary text into one file or folder name in a single pass over its UTF-8 bytes, then
 * trims the ends. The result is ASCII, provided the default name is, and the default replaces a
 * result that is empty or still contains "..".
 */
#include "commands/safe_name.h"

namespace tekvor {

namespace {

bool is_allowed(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '-' || c == '.';
}

// Length of the UTF-8 sequence starting with byte `b`; a stray byte counts as one character.
std::size_t sequence_length(unsigned char b) {
  if (b >= 0xF0 && b <= 0xF4) return 4;
  if (b >= 0xE0) return 3;
  if (b >= 0xC2 && b < 0xE0) return 2;
  return 1;
}

}  // namespace

std::string safe_name(std::string_view text, std::string_view default_name) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      // Separators and control characters are replaced here: "a/b" becomes "a_b".
      out += is_allowed(b) ? static_cast<char>(b) : '_';
      ++i;
      continue;
    }
    // One "_" for the whole sequence: "é" is the bytes C3 A9 and gives a single "_".
    out += '_';
    std::size_t len = sequence_length(b);
    // Only consume continuation bytes that are really there.
    std::size_t n = 1;
    while (n < len && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    // n is at least 1, so the loop advances even on a broken sequence. With C3 followed by "a",
    // just C3 is skipped and "a" is kept.
    i += n;
  }
  const auto is_space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  // White space goes first so that dots behind it are reached: " .notes. " becomes "notes".
  std::size_t first = 0, last = out.size();
  while (first < last && is_space(out[first])) ++first;
  while (last > first && is_space(out[last - 1])) --last;
  while (first < last && out[first] == '.') ++first;
  while (last > first && out[last - 1] == '.') --last;
  std::string result = out.substr(first, last - first);
  // Tested after trimming, so "../x" becomes "_x" and is kept, while "a..b" gives the default.
  if (result.empty() || result.find("..") != std::string::npos) return std::string(default_name);
  return result;
}

}  // namespace tekvor
