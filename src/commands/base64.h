// Strict Base64 decoding for file contents sent by the interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tekvor {

/// Decodes with the standard alphabet. Stops at the first "="; leftover bits that do not fill a
/// byte are dropped. Any other character outside the alphabet (white space and line breaks
/// included) makes the whole text invalid: nothing is returned.
std::optional<std::string> decode_base64_strict(std::string_view text);

}  // namespace tekvor
