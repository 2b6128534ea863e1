/*
 * Reads the head of an HTTP request and decides which route, if any, the request may take.
 * parse_head() splits the request line and headers into a RequestHead, and decide() checks that
 * against the window's port and launch secret. The closing route leaves decide() without a secret
 * check, so the caller must then pass its body to body_holds_secret(). response_text() builds the
 * bytes of an answer. Nothing here keeps state or touches a socket.
 */
#include "window/browser_request.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "wifi/http_response.h"
#include "wifi/wifi_text.h"

namespace tekvor::browser {

namespace {

// Header names go through here before they are stored, because the map compares bytes. The lambda
// takes unsigned char since std::tolower is undefined for most negative values, which a plain char
// can hold.
std::string lower_ascii(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trim_spaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Decision keeps only a view of `reason`, so pass a string literal or other text that outlives it.
Decision refuse(int status, std::string_view reason) { return {Route::Refused, status, reason}; }

}  // namespace

std::optional<RequestHead> parse_head(std::string_view block) {
  const auto line_end = block.find("\r\n");
  if (line_end == std::string_view::npos) return std::nullopt;
  const std::string_view line = block.substr(0, line_end);
  const auto first_space = line.find(' ');
  // If there is no first space, npos + 1 wraps to 0 and this search is still valid; the test below
  // then rejects the line.
  const auto second_space = line.find(' ', first_space + 1);
  if (first_space == std::string_view::npos || second_space == std::string_view::npos || first_space == 0)
    return std::nullopt;
  RequestHead head;
  head.method = std::string(line.substr(0, first_space));
  const std::string_view target = line.substr(first_space + 1, second_space - first_space - 1);
  if (target.empty() || target.front() != '/') return std::nullopt;
  // Without a "?" find() gives npos and the whole target is kept; "/a?b=1" becomes "/a".
  head.path = std::string(target.substr(0, target.find('?')));
  std::size_t at = line_end + 2;
  while (at < block.size()) {
    const auto end = block.find("\r\n", at);
    if (end == std::string_view::npos || end == at) break;
    const std::string_view header = block.substr(at, end - at);
    at = end + 2;
    const auto colon = header.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    head.headers[lower_ascii(header.substr(0, colon))] = std::string(trim_spaces(header.substr(colon + 1)));
  }
  if (const auto it = head.headers.find("content-length"); it != head.headers.end()) {
    // Digits only; a number too large for 64 bits stays "too large" rather than wrapping.
    const std::string& text = it->second;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    // Nineteen digits reach at most 9999999999999999999, below the 64-bit limit
    // 18446744073709551615, so stoull cannot overflow. Longer texts, leading zeros included,
    // become UINT64_MAX.
    head.content_length = text.size() > 19 ? UINT64_MAX : std::stoull(text);
  }
  return head;
}

Decision decide(const RequestHead& head, std::uint16_t port, std::string_view secret) {
  const std::string own_host = "127.0.0.1:" + std::to_string(port);
  // A missing header reads as empty text, which can never equal the Host or Origin expected below.
  const auto header = [&](std::string_view name) -> std::string_view {
    const auto it = head.headers.find(std::string(name));
    return it == head.headers.end() ? std::string_view() : std::string_view(it->second);
  };
  // Any other name, even one that resolves to this machine, is a page of another site.
  if (header("host") != own_host) return refuse(403, "Hôte refusé");

  const bool page_call = head.path == kCommandPath || head.path == kHeartbeatPath || head.path == kClosingPath;
  if (!page_call) {
    if (head.method == "GET" || head.method == "HEAD") return {Route::File, 200, {}};
    return refuse(405, "Méthode refusée");
  }
  if (head.method != "POST") return refuse(405, "Méthode refusée");
  if (header("origin") != "http://" + own_host) return refuse(403, "Origine refusée");
  if (head.path == kClosingPath) return {Route::Closing, 200, {}};
  if (!wifi::equal_constant_time(header(kSecretHeader), secret)) return refuse(403, "Clé de lancement refusée");
  return {head.path == kCommandPath ? Route::Command : Route::Heartbeat, 200, {}};
}

bool body_holds_secret(std::string_view body, std::string_view secret) {
  // Without the first test an empty body would match an empty secret.
  return !secret.empty() && wifi::equal_constant_time(body, secret);
}

std::string response_text(int status, std::string_view content_type, std::string_view body,
                          std::string_view content_security_policy) {
  // Content-Length counts bytes, not characters: an "é" in UTF-8 adds 2.
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(wifi::reason_phrase(status)) +
                    "\r\nContent-Type: " + std::string(content_type) +
                    "\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nContent-Security-Policy: " + std::string(content_security_policy) +
                    "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
  out.append(body);
  return out;
}

}  // namespace tekvor::browser
