// The safe-name rule for folder and file names that come from the interface.
#pragma once

#include <string>
#include <string_view>

namespace tekvor {

/// Every character other than an ASCII letter, digit, space, "_", "-" or "." becomes "_" (one
/// per character, so an accented letter, a path separator or a control character is one "_");
/// then white space is trimmed and leading and trailing "." removed. An empty result, or one
/// containing "..", gives `default_name`.
std::string safe_name(std::string_view text, std::string_view default_name);

}  // namespace tekvor
