// Reading one HTTP/1.1 request from the bytes a connection delivered. Pure: no I/O. The input is
// hostile (any bytes, cut anywhere); the answer is a request, "need more bytes" or "drop the
// connection without an answer".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tekvor::wifi {

struct HttpRequest {
  /// First word of the request line, ASCII upper-cased.
  std::string method;
  /// Target before the first "?", decoded ("%XX" bytes, "+" as space, UTF-8 repaired).
  std::string path;
  /// Target after the first "?", raw; empty without "?".
  std::string query;
  /// Bearer token of the last usable `authorization` header; empty when none.
  std::string token;
  /// From `content-length`: 0 when absent or malformed, at most the body cap.
  std::uint64_t content_length = 0;
  /// At most `content_length` bytes; shorter when the peer stopped sending early.
  std::string body;
  /// The client's IPv4 address in dotted form; set by the connection, not read from the bytes.
  std::string peer;
};

/// Position just past the first CR LF CR LF of `buffer`, searching from `from`.
std::optional<std::size_t> find_header_end(std::string_view buffer, std::size_t from = 0);

/// Everything but the body, read from a complete header block (CR LF CR LF included). Nothing
/// when the request line lacks its method or target.
std::optional<HttpRequest> parse_head(std::string_view header_block);

/// Value of a `content-length` header: digits with at most one leading "+"; anything else, or a
/// number past 64 bits, is 0; capped at the body limit.
std::uint64_t parse_content_length(std::string_view value);

enum class ParseStatus { NeedMore, Reject, Complete };

struct ParseResult {
  ParseStatus status = ParseStatus::NeedMore;
  /// Complete: the whole request. NeedMore with `head_complete`: the request without its body,
  /// so that the reader can decide whether the announced body is welcome before reading it.
  HttpRequest request;
  bool head_complete = false;
};

/// Reads a request from all the bytes received so far (the one reader of requests: the
/// connection feeds it everything it has read). `input_ended` says the peer closed or a
/// read failed: a short body is then taken as it is, a missing header end rejects. A header
/// block still unfinished at the header cap rejects.
ParseResult parse_request(std::string_view bytes, bool input_ended);

}  // namespace tekvor::wifi
