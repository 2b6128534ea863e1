// UTF-8 repair for text that comes from bytes (decoded URLs, file-system paths).
#pragma once

#include <string>
#include <string_view>

namespace tekvor {

/// `in` with every invalid UTF-8 sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view in);

}  // namespace tekvor
