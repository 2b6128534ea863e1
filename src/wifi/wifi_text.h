// Small text and JSON helpers of the team server: Unicode trimming and lower-casing of
// identifiers, constant-time comparison, timestamp text, form decoding and lenient field reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.h"

namespace tekvor::wifi {

/// `text` without Unicode white space at either end.
std::string trim(std::string_view text);

/// `text` with every character lower-cased (Unicode simple case mapping). Invalid UTF-8 is
/// replaced first.
std::string to_lower(std::string_view text);

/// The first `max_chars` characters (code points) of valid UTF-8 `text`.
std::string first_chars(std::string_view text, std::size_t max_chars);

/// True when `a` and `b` have the same length and the same bytes; once the lengths agree,
/// every byte is examined whatever the outcome.
bool equal_constant_time(std::string_view a, std::string_view b);

/// The instant `ms` (milliseconds since 1970-01-01 UTC) as YYYY-MM-DDTHH:MM:SS.mmmZ.
std::string iso_utc_from_ms(std::int64_t ms);

/// Decodes a request path or a query value: "%" and two hexadecimal digits become that byte,
/// "+" becomes a space, anything else stays; the bytes are read as UTF-8, invalid sequences
/// replaced.
std::string decode_form_component(std::string_view text);

/// The string at `key` of `object`, or `fallback` when `object` is no object, the key is absent
/// or its value is not a string.
std::string text_field(const Json& object, std::string_view key, std::string_view fallback = "");

/// True only when `object` holds the JSON value true at `key`.
bool is_true_field(const Json& object, std::string_view key);

/// `value` when it is a JSON integer of 0 or more.
std::optional<std::uint64_t> non_negative_integer(const Json& value);

/// The value at `key` of `object`, or nothing when `object` is no object or lacks the key.
const Json* field(const Json& object, std::string_view key);

/// Parses `text` as JSON; nothing when it is not JSON or nests arrays and objects deeper than
/// `max_depth` (so that no later walk over it can exhaust the stack).
std::optional<Json> parse_json_bounded(std::string_view text, std::size_t max_depth);

/// Compact JSON with keys in ascending byte order; invalid UTF-8 in texts is replaced.
std::string compact_json(const Json& value);

}  // namespace tekvor::wifi
