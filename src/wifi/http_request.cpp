/*
 * Turns the bytes received so far into a request and tells the caller whether to read on, refuse
 * or answer. parse_request looks for the blank line that ends the headers, parse_head splits that
 * block into request line and headers, and the body is then cut to the declared length. Nothing is
 * kept between calls, so the buffer must start at the request's first byte each time.
 */
#include "wifi/http_request.h"

#include <vector>

#include "app/limits.h"
#include "core/utf8.h"
#include "wifi/wifi_text.h"

namespace tekvor::wifi {

namespace {

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_ascii_space(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_ascii_space(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string ascii_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

void read_header_line(std::string_view line, HttpRequest& request) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string name = ascii_lower(trim(line.substr(0, colon)));
  const std::string value = trim(line.substr(colon + 1));
  if (name == "authorization") {
    const bool bearer = value.rfind("Bearer ", 0) == 0 || value.rfind("bearer ", 0) == 0;
    if (bearer && value.size() >= 7) request.token = trim(std::string_view(value).substr(7));
  } else if (name == "content-length") {
    request.content_length = parse_content_length(value);
  }
}

}  // namespace

// Returns the index just past the blank line. A search resumed through from must step back three
// bytes, as the four-byte ending may be split between two reads.
std::optional<std::size_t> find_header_end(std::string_view buffer, std::size_t from) {
  const std::size_t at = buffer.find("\r\n\r\n", from);
  if (at == std::string_view::npos) return std::nullopt;
  return at + 4;
}

std::uint64_t parse_content_length(std::string_view value) {
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  if (value.empty()) return 0;
  std::uint64_t n = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return 0;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Checked before multiplying, because unsigned overflow wraps silently: n * 10 + digit fits in
    // 64 bits exactly when n is at most (UINT64_MAX - digit) / 10.
    if (n > (UINT64_MAX - digit) / 10) return 0;
    n = n * 10 + digit;
  }
  return n > limits::kWifiBodyMaxBytes ? limits::kWifiBodyMaxBytes : n;
}

std::optional<HttpRequest> parse_head(std::string_view header_block) {
  // Must stay alive and unchanged until the return, because lines, words and target are views into
  // it.
  const std::string text = to_valid_utf8(header_block);
  std::vector<std::string_view> lines;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    rest.remove_prefix(lf + 1);
  }
  if (lines.empty()) return std::nullopt;
  const auto words = split_words(lines.front());
  if (words.size() < 2) return std::nullopt;

  HttpRequest request;
  request.method = ascii_upper(words[0]);
  const std::string_view target = words[1];
  const std::size_t question = target.find('?');
  // Splitting at the question mark comes before decoding, so an encoded one stays in the path:
  // "/a%3Fb?x=1" gives path "/a?b" and the query "x=1", which is stored undecoded.
  request.path = decode_form_component(target.substr(0, question));
  if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
  for (std::size_t i = 1; i < lines.size(); ++i) read_header_line(lines[i], request);
  return request;
}

ParseResult parse_request(std::string_view bytes, bool input_ended) {
  const auto end = find_header_end(bytes);
  if (!end) {
    const bool give_up = input_ended || bytes.size() >= limits::kWifiHeaderBlockMaxBytes;
    return {give_up ? ParseStatus::Reject : ParseStatus::NeedMore, {}};
  }
  auto head = parse_head(bytes.substr(0, *end));
  if (!head) return {ParseStatus::Reject, {}};
  const std::string_view body = bytes.substr(*end);
  // While the body is short, the parsed head goes back with NeedMore, so the caller can already
  // look at it. Once input has ended, the body is taken as far as it came.
  if (body.size() < head->content_length && !input_ended) return {ParseStatus::NeedMore, std::move(*head), true};
  // Bytes beyond the declared length are left out: 12 received with a Content-Length of 5 keep 5.
  head->body =
      std::string(body.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(body.size(), head->content_length))));
  return {ParseStatus::Complete, std::move(*head), true};
}

}  // namespace tekvor::wifi
